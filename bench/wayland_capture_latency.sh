#!/usr/bin/env bash
# "quillmark --capture" to the visible capture window on headless sway (1920 x 1080, scale 1) with
# the screenshot portal, as the Wayland end-to-end tests run the program: the time from starting the
# second process until sway shows the full-screen window. Rounds in one running instance (QM_ROUNDS,
# default 5); then the portal's own time for a screenshot, measured the same number of times. Prints
# each round and the medians, in ms.
#
#   bash bench/wayland_capture_latency.sh [QUILLMARK]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=${QM_ROUNDS:-5}

source scripts/release_build.sh
qm_release_build qm_wl_pointer "$@"
program=$(realpath "${1:-$root/build/src/quillmark}")

export QM_WL_POINTER="$root/build/tests/e2e/qm_wl_pointer" QM_E2E_BUDGET=300
source tests/e2e/wayland_lib.sh
qm_wl_setup "$program"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Mapped in sway's tree: the capture window's title is its object name.
shown() { swaymsg -t get_tree | grep -q '"name": "frmCapture"'; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

qm_wl_start_app
app=$QM_PID
# The notice that sway binds no hot keys, then a settled instance.
qm_wait "$QM_WAIT" "the notice about the hot keys" sh -c "swaymsg -t get_tree | grep -q floating_con"
qm_wl_key -k Return
sleep 1

shown=()
for ((round = 1; round <= rounds; ++round)); do
    start=$(now_ms)
    (cd "$QM_APP_DIR" && ./quillmark --capture) >>"$QM_TMP/second.log" 2>&1
    handed=$(($(now_ms) - start))
    until shown; do sleep 0.005; done
    ms=$(($(now_ms) - start))
    printf 'round %d: second process done after %d ms, capture window shown after %d ms\n' "$round" "$handed" "$ms"
    shown+=("$ms")
    # Esc once the window has the keyboard.
    for _ in $(seq 20); do
        sleep 0.3
        qm_wl_key -k Escape
        shown || break
    done
    shown && qm_fail "Esc did not close the capture window"
    sleep 0.5
done
printf 'median --capture to visible: %s ms\n' "$(printf '%s\n' "${shown[@]}" | median)"

mapfile -t portal < <(/usr/bin/python3 bench/portal_screenshot_time.py "$rounds")
printf 'portal round: %s ms\n' "${portal[@]}"
printf 'median portal screenshot: %s ms\n' "$(printf '%s\n' "${portal[@]}" | median)"
