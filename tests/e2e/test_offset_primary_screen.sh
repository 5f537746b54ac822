# The primary screen right of another: the grab copies that screen, and the capture window covers it.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

# Two monitors side by side on the one X screen, the right one primary; the left half red, the right blue.
qm_x xrandr --setmonitor left 960/254x1080/286+0+0 none
qm_x xrandr --setmonitor '*right' 960/254x1080/286+960+0 none
convert -size 960x1080 xc:black -size 960x1080 xc:white +append "$QM_TMP/halves.xbm"
qm_x xsetroot -bitmap "$QM_TMP/halves.xbm" -fg '#FF0000' -bg '#0000FF'

qm_start_app
app=$QM_PID
qm_wait_tray_icon "$app"
qm_open_capture "$app"
cap=$QM_CAPTURE
[[ $(qm_geometry "$cap") == "960 0 960 1080" ]] || qm_fail "the capture window is at $(qm_geometry "$cap")"
shows_primary() { [[ $(qm_pixel 970 10) == 0000FF && $(qm_pixel 1440 540) == 0000FF && $(qm_pixel 1900 1060) == 0000FF ]]; }
qm_wait "$QM_WAIT" "the primary screen's picture" shows_primary
[[ $(qm_pixel 100 540) == FF0000 ]] || qm_fail "the other screen is covered"
echo PASS
