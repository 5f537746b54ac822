#!/usr/bin/env bash
# Hot key to visible capture window: the time from sending Ctrl+Shift+F12 (xdotool) until the screen
# shows the capture window's first paint (the red frame at its top-left corner), under Xvfb at
# 1920 x 1080 with a tray host, as the end-to-end tests run the program. Rounds in one running
# program (QM_ROUNDS, default 5); prints each round (mapped, painted) and the median painted, in ms.
# QM_PAUSE sets the seconds between rounds (default 0.5); past 30 the program has let go of the
# closed capture's pictures, and each round measures a capture after a rest.
# QM_MONITORS=2 measures two 1920 x 1080 monitors side by side (3840 x 1080), the pointer on the left.
# QM_INDEXING=1 measures each program twice, idle and then while it reads the words of a library
# of QM_CAPTURES (default 30) screen-sized captures not yet in its index, and prints both medians
# and their ratio; the program's processor time during the rounds shows the reading went on.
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

export QM_X11_HELPER="$root/build/tests/e2e/qm_x11_helper" QM_E2E_BUDGET=$((120 + 120 * ${#programs[@]}))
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

# A screen-sized capture full of text, the same picture under QM_CAPTURES names.
write_library()
{
    local data=$1 lines=() y
    for ((y = 40; y < 1040; y += 28)); do
        lines+=(-annotate "+40+$y" "2026-12-18 04:12:$((y % 60)) INFO Server started on port 8080; file /var/log/app-$y.log rotated")
    done
    convert -size 1920x1080 xc:'#f5f5f5' -font DejaVu-Sans -pointsize 15 -fill '#202020' "${lines[@]}" \
        -quality 90 "$data/img001.jpg"
    for ((i = 2; i <= ${QM_CAPTURES:-30}; ++i)); do cp "$data/img001.jpg" "$(printf '%s/img%03d.jpg' "$data" "$i")"; done
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cpu_seconds() { awk '{ printf "%.2f", ($14 + $15) / 100 }' "/proc/$1/stat"; }

# Runs the rounds in a program just started; sets MEDIAN.
measure()
{
    local label=$1 painted=() before
    qm_start_app
    app=$QM_PID
    qm_wait_tray_icon "$app"
    sleep 1
    before=$(cpu_seconds "$app")
    echo "== $label"
    for ((round = 1; round <= rounds; ++round)); do
        read -r mapped ms < <(qm_helper time-to-pixel 0 0 FF0000 xdotool key ctrl+shift+F12)
        printf 'round %d: mapped %s ms, painted %s ms\n' "$round" "$mapped" "$ms"
        painted+=("$ms")
        qm_key Escape
        qm_wait_no_window "$app" '^frmCapture$'
        sleep "${QM_PAUSE:-0.5}"
    done
    MEDIAN=$(median "${painted[@]}")
    printf 'median: %s ms (program used %s s of processor time during the rounds)\n' "$MEDIAN" \
        "$(awk -v a="$(cpu_seconds "$app")" -v b="$before" 'BEGIN { printf "%.2f", a - b }')"
    kill "$app"
    qm_wait_exit "$app"
}

for program in "${programs[@]}"; do
    install -m 755 "$program" "$QM_APP_DIR/quillmark"
    if [[ ${QM_INDEXING:-0} != 1 ]]; then
        measure "$program"
        continue
    fi
    rm -rf "$QM_APP_DIR/data"/* "$XDG_CACHE_HOME"
    measure "$program, idle"
    idle=$MEDIAN
    write_library "$QM_APP_DIR/data"
    rm -rf "$XDG_CACHE_HOME"
    measure "$program, reading the words of $(ls "$QM_APP_DIR/data" | wc -l) captures"
    # The index is written once the whole folder is read.
    if compgen -G "$XDG_CACHE_HOME/*/search_index.json" >/dev/null; then
        echo "warning: the reading ended before the last round"
    fi
    printf 'while reading / idle: %s\n' "$(awk -v a="$MEDIAN" -v b="$idle" 'BEGIN { printf "%.3f", a / b }')"
    rm -rf "$QM_APP_DIR/data"/*
done
