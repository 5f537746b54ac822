#!/usr/bin/env bash
# Installs what the build and the tests need, builds, runs every test through ctest (the Wayland
# ones as a step of their own, scripts/test-wayland.sh), builds the Debian package and tries it on
# this machine, then runs the unit and widget tests again in an AddressSanitizer + UBSan build,
# then fuzzes the edit record reader for a minute (scripts/fuzz.sh runs it longer).
set -euo pipefail
cd "$(dirname "$0")/.."

# Each phase's time goes to the log, so a slow CI run shows where it went.
phase() { printf '== %s (%d s so far)\n' "$1" "$SECONDS"; }

phase "packages"
bash scripts/setup-deps.sh --test
jobs="$(nproc)"

phase "Release build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
phase "Release tests"
ctest --test-dir build --output-on-failure -j"$jobs" -LE wayland
phase "Wayland tests"
bash scripts/test-wayland.sh

phase "package"
# The Debian package from the tree just built, linted, installed, used and removed.
deb=$(bash scripts/package.sh)
QM_X11_HELPER="$PWD/build/tests/e2e/qm_x11_helper" QM_E2E_BUDGET=100 bash tests/e2e/test_package.sh "$deb"

phase "sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
phase "sanitizer tests"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -L 'unit|widget'

phase "fuzzing"
bash scripts/fuzz.sh 60
phase "done"
