# Holding Ctrl+Shift+F12 grabs once: the key's auto-repeat must not start further grabs.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"
qm_x xset r on r rate 200 30

qm_start_app
app=$QM_PID
qm_wait_tray_icon "$app"

qm_x xdotool keydown ctrl+shift+F12
cap=$(qm_wait_window "$app" '^frmCapture$')
# Closed while the keys are still down, so a repeat would open it again.
qm_helper close-window "$cap"
qm_wait_no_window "$app" '^frmCapture$'
sleep 1.5
qm_lacks_window "$app" '^frmCapture$' || qm_fail "the held key grabbed again"
qm_x xdotool keyup F12
sleep 0.5
qm_lacks_window "$app" '^frmCapture$' || qm_fail "releasing the key grabbed again"

# Pressing F12 anew, the modifiers still held, is a new press.
qm_x xdotool key F12
qm_wait_window "$app" '^frmCapture$' >/dev/null
qm_x xdotool keyup ctrl+shift
echo PASS
