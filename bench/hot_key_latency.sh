#!/usr/bin/env bash
# Hot key to visible capture window: the time from sending Ctrl+Shift+F12 (xdotool) until the screen
# shows the capture window's first paint (the red frame at its top-left corner), under Xvfb at
# 1920 x 1080 with a tray host, as the end-to-end tests run the program. Rounds in one running
# program (QM_ROUNDS, default 5); prints each round (mapped, painted) and the median painted, in ms.
# QM_PAUSE sets the seconds between rounds (default 0.5); past 30 the program has let go of the
# closed capture's pictures, and each round measures a capture after a rest.
# QM_MONITORS=2 measures two 1920 x 1080 monitors side by side (3840 x 1080), the pointer on the left.
#
#   bash bench/hot_key_latency.sh [QUILLMARK...]
#
# Without arguments it builds the Release program of the build folder and measures it; given several
# programs (before and after a change, say), it measures each in turn in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=${QM_ROUNDS:-5}

source scripts/release_build.sh
qm_release_build qm_x11_helper "$@"
(($# == 0)) && set -- "$root/build/src/quillmark"
programs=()
for p in "$@"; do programs+=("$(realpath "$p")"); done

export QM_X11_HELPER="$root/build/tests/e2e/qm_x11_helper" QM_E2E_BUDGET=$((120 + 60 * ${#programs[@]}))
source tests/e2e/lib.sh
if [[ ${QM_MONITORS:-1} == 2 ]]; then
    QM_XVFB_SCREEN=3840x1080x24 qm_setup "${programs[0]}"
    qm_x xrandr --setmonitor LEFT 1920/508x1080/286+0+0 screen
    qm_x xrandr --setmonitor RIGHT 1920/508x1080/286+1920+0 none
    # The monitor under the pointer is preselected: its frame starts at the left one's corner.
    qm_x xdotool mousemove 100 100
else
    qm_setup "${programs[0]}"
fi
qm_x xsetroot -solid '#3366CC'

for program in "${programs[@]}"; do
    install -m 755 "$program" "$QM_APP_DIR/quillmark"
    qm_start_app
    app=$QM_PID
    qm_wait_tray_icon "$app"
    sleep 1
    painted=()
    echo "== $program"
    for ((round = 1; round <= rounds; ++round)); do
        read -r mapped ms < <(qm_helper time-to-pixel 0 0 FF0000 xdotool key ctrl+shift+F12)
        printf 'round %d: mapped %s ms, painted %s ms\n' "$round" "$mapped" "$ms"
        painted+=("$ms")
        qm_key Escape
        qm_wait_no_window "$app" '^frmCapture$'
        sleep "${QM_PAUSE:-0.5}"
    done
    printf 'median: %s ms\n' "$(printf '%s\n' "${painted[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
    kill "$app"
    qm_wait_exit "$app"
done
