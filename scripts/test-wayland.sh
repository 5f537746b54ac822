#!/usr/bin/env bash
# The Wayland end-to-end tests: the program on headless sway with the desktop portals. Expects the
# Release build in build/ (scripts/test.sh makes it). Where this machine cannot run a compositor
# the tests say why and are skipped, not failed.
set -euo pipefail
cd "$(dirname "$0")/.."

listed=$(ctest --test-dir build -N -L wayland)
if [[ $listed != *wayland_* ]]; then
    echo "SKIP: Wayland tests not built (no wayland-client or wayland-scanner at configure time)"
    exit 0
fi
# Two such tests at once would share the portal's one screenshot file: one at a time.
rc=0
ctest --test-dir build --output-on-failure -j1 -L wayland || rc=$?
# A skipped test says why in its output, which ctest keeps only in its log.
grep -h '^SKIP:' build/Testing/Temporary/LastTest.log || true
exit "$rc"
