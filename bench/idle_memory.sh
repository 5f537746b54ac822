#!/usr/bin/env bash
# Resident memory of the program idle in the tray, under Xvfb at 1920 x 1080 with a tray host as the
# end-to-end tests run it: VmRSS and its parts (anonymous, shared memory, file pages) from
# /proc/PID/status, a few seconds after start-up and again after one capture closed with Esc.
#
#   bash bench/idle_memory.sh [QUILLMARK]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

source scripts/release_build.sh
qm_release_build qm_x11_helper "$@"
program=$(realpath "${1:-$root/build/src/quillmark}")

export QM_X11_HELPER="$root/build/tests/e2e/qm_x11_helper" QM_E2E_BUDGET=120
source tests/e2e/lib.sh
qm_setup "$program"
qm_start_app
app=$QM_PID
qm_wait_tray_icon "$app"

memory() { grep -E '^(VmRSS|RssAnon|RssFile|RssShmem)' "/proc/$app/status" | tr -s ' \t' ' ' | paste -sd ' '; }
sleep 3
echo "idle after start-up: $(memory)"
qm_key ctrl+shift+F12
qm_wait_window "$app" '^frmCapture$' >/dev/null
qm_key Escape
qm_wait_no_window "$app" '^frmCapture$'
echo "just after a capture: $(memory)"
# The program lets go of a closed capture's pictures after 30 s without a capture.
sleep 33
echo "idle after a capture: $(memory)"
kill "$app"
qm_wait_exit "$app"
