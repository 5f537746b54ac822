#!/usr/bin/env bash
# Installs what the build and the tests need, builds, runs every test through ctest (the Wayland
# ones as a step of their own, scripts/test-wayland.sh), then
# the unit and widget tests again in an AddressSanitizer + UBSan build, then fuzzes the
# edit record reader for a minute (scripts/fuzz.sh runs it longer).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh --test
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" -LE wayland
bash scripts/test-wayland.sh

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -L 'unit|widget'

bash scripts/fuzz.sh 60
