# The primary screen right of another: the capture window covers both, each monitor's picture in its
# place, and the editor opens on the monitor under the pointer, the primary one.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

# Two monitors side by side on the one X screen, the right one primary; the left half red, the right blue.
qm_x xrandr --setmonitor left 960/254x1080/286+0+0 none
qm_x xrandr --setmonitor '*right' 960/254x1080/286+960+0 none
convert -size 960x1080 xc:black -size 960x1080 xc:white +append "$QM_TMP/halves.xbm"
qm_x xsetroot -bitmap "$QM_TMP/halves.xbm" -fg '#FF0000' -bg '#0000FF'

qm_start_a11y
qm_start_app --a11y
app=$QM_PID
qm_wait_tray_icon "$app"
qm_x xdotool mousemove 1400 500
qm_key ctrl+shift+F12
cap=$(qm_wait_window "$app" '^frmCapture$')
[[ $(qm_geometry "$cap") == "0 0 1920 1080" ]] || qm_fail "the capture window is at $(qm_geometry "$cap")"
# The left monitor dimmed outside the preselected right one, which shows its own blue.
shows_both() { [[ $(qm_pixel 970 10) == 0000FF && $(qm_pixel 1440 540) == 0000FF && $(qm_pixel 1900 1060) == 0000FF
    && $(qm_pixel 100 540) == [89A]?0000 ]]; }
qm_wait "$QM_WAIT" "both monitors' pictures" shows_both
for _ in 1 2 3 4 5; do
    qm_key Return
    qm_a11y "$app" --timeout 3 showing "push button" "[ ペン ]" >/dev/null 2>&1 && break
done
[[ $(qm_geometry "$cap") == "960 0 960 1080" ]] || qm_fail "the editor is at $(qm_geometry "$cap")"
echo PASS
