#!/usr/bin/env bash
# Resident memory of the program idle in the tray, under Xvfb at 1920 x 1080 with a tray host as the
# end-to-end tests run it: VmRSS and its parts (anonymous, shared memory, file pages) from
# /proc/PID/status, a few seconds after start-up and again after one capture closed with Esc; then
# after a capture of a screen full of text saved with Ctrl+S, whose words the program reads in the
# background: once they are read, and again once the language models are unloaded (a minute unused).
#
#   bash bench/idle_memory.sh [QUILLMARK]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

source scripts/release_build.sh
qm_release_build qm_x11_helper "$@"
program=$(realpath "${1:-$root/build/src/quillmark}")

export QM_X11_HELPER="$root/build/tests/e2e/qm_x11_helper" QM_E2E_BUDGET=240
source tests/e2e/lib.sh
qm_setup "$program"
printf '[Save]\nShowSaveMessage=0\n' >"$QM_APP_INI"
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

# A window of log text on the screen, captured whole and saved.
lines=()
for ((y = 30; y < 1000; y += 26)); do
    lines+=(-annotate "+30+$y" "2026-12-18 04:12:$((y % 60)) INFO 設定を保存しました port 8080 file /var/log/app-$y.log")
done
convert -size 1600x1000 xc:'#f5f5f5' -font "$(fc-match -f '%{file}' 'Noto Sans CJK JP')" -pointsize 15 \
    -fill '#202020' "${lines[@]}" "$QM_TMP/log.png"
qm_spawn display.log display -geometry +0+0 "$QM_TMP/log.png"
sleep 2
qm_key ctrl+shift+F12
qm_wait_window "$app" '^frmCapture$' >/dev/null
qm_key Return
sleep 1
qm_key ctrl+s
qm_wait "$QM_WAIT" "the saved capture" test -s "$QM_APP_DIR/data/img001.jpg"
qm_has_window "$app" '^frmCapture$' && qm_key Escape
# The index is written once the words of every listed capture are read.
qm_wait 60 "the capture's words" sh -c "ls '$XDG_CACHE_HOME'/*/search_index.json"
echo "just after its words were read: $(memory)"
sleep 65
echo "after the models' unloading: $(memory)"
kill "$app"
qm_wait_exit "$app"
