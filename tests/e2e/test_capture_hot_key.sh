# Ctrl+Shift+F12 grabs the screen into the capture window, once at a time; Ctrl+Shift+F11 and the
# main window's close button.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

screen_shows() { [[ $(qm_pixel 960 540) == "$1" ]]; }
toolbar_shown() { qm_a11y "$app" --timeout "$1" showing "push button" "[ ペン ]" >/dev/null 2>&1; }

qm_x xsetroot -solid '#3366CC'
qm_run_program
app=$QM_PID

qm_key ctrl+shift+F12
cap=$(qm_wait_window "$app" '^frmCapture$')
[[ $(qm_geometry "$cap") == "0 0 1920 1080" ]] || qm_fail "the capture window is at $(qm_geometry "$cap")"
state=$(qm_x xprop -id "$cap" _NET_WM_STATE)
for s in _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_ABOVE _NET_WM_STATE_MODAL; do
    [[ $state == *"$s"* ]] || qm_fail "the capture window lacks $s: $state"
done
# Motif hints: flags bit 1 set, decorations 0.
motif=$(qm_x xprop -id "$cap" _MOTIF_WM_HINTS)
[[ $motif =~ =\ 0x[0-9a-f]*[2367abef],\ 0x[0-9a-f]+,\ 0x0 ]] || qm_fail "the capture window has a frame: $motif"
# It shows the grabbed screen, not the live one underneath.
qm_wait "$QM_WAIT" "the grabbed screen" screen_shows 3366CC
qm_x xsetroot -solid '#CC3333'
sleep 0.3
screen_shows 3366CC || qm_fail "the capture window shows $(qm_pixel 960 540), not the grabbed screen"

# Enter confirms the preselected whole screen: the toolbar appears.
toolbar_shown 0 && qm_fail "the toolbar shows before Enter"
qm_key Return
toolbar_shown "$QM_WAIT" || qm_fail "no toolbar after Enter"

# A second press while the window is open neither resets it nor opens another.
qm_key ctrl+shift+F12
sleep 0.5
[[ $(qm_windows "$app" '^frmCapture$') == "$cap" ]] || qm_fail "a second grab changed the capture windows"
toolbar_shown 0 || qm_fail "a second press reset the open capture"

# Esc asks whether to save the confirmed capture; No closes it. The next press grabs again,
# the live screen of now.
qm_key Escape
qm_a11y "$app" alert --press いいえ >/dev/null
qm_wait_no_window "$app" '^frmCapture$'
qm_key ctrl+shift+F12
cap=$(qm_wait_window "$app" '^frmCapture$')
qm_wait "$QM_WAIT" "the new grab" screen_shows CC3333
toolbar_shown 0 && qm_fail "the new grab starts with the toolbar"

# Ctrl+Shift+F11 works while the capture is open, too.
qm_key ctrl+shift+F11
main=$(qm_wait_window "$app" '^Quillmark$')
qm_helper close-window "$cap"
qm_wait_no_window "$app" '^frmCapture$'

# The close button only hides the main window; the hot keys and the icon stay.
qm_helper close-window "$main"
qm_wait_no_window "$app" '^Quillmark$'
qm_alive "$app" || qm_fail "closing the main window ended the program"
qm_tray_icon "$app" >/dev/null || qm_fail "the tray icon left with the main window"
qm_key ctrl+shift+F11
[[ $(qm_wait_window "$app" '^Quillmark$') == "$main" ]] || qm_fail "F11 showed another window"
qm_key ctrl+shift+F12
qm_wait_window "$app" '^frmCapture$' >/dev/null
echo PASS
