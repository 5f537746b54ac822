# "quillmark --capture --delay 2" hands the wait to the running instance: what the screen shows when
# the time is up is captured (the desktop changed a second after the command is in the picture);
# Esc while a capture waits cancels it.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"
qm_quiet_saves '[Display]' 'ToolbarHeight=85'

second() { (cd "$QM_APP_DIR" && exec env QM_E2E_TOKEN="$QM_TMP" timeout 20 ./quillmark "$@") >>"$QM_TMP/second.log" 2>&1; }
pixel_of() { convert "$1" -crop 1x1+10+10 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1; }

qm_x xsetroot -solid '#3366CC'
qm_run_program
app=$QM_PID

second --capture --delay 2 || qm_fail "--capture --delay 2 did not hand over"
sleep 1
qm_x xsetroot -solid '#CC3300'
qm_has_window "$app" '^frmCapture$' && qm_fail "the capture came before its time"
cap=$(qm_wait_window "$app" "^frmCapture$" 10)
qm_confirm_region "$app"
qm_key ctrl+s
qm_wait "$QM_WAIT" "the saved capture" test -s "$data/img001.png"
[[ $(pixel_of "$data/img001.png") == '#CC3300' ]] || qm_fail "the capture shows $(pixel_of "$data/img001.png"), not what the screen showed at its time"
qm_key Escape
qm_wait_no_window "$app" '^frmCapture$'

# Esc while it waits: nothing is captured.
second --capture --delay 3 || qm_fail "--capture --delay 3 did not hand over"
sleep 1
qm_key Escape
sleep 3
qm_lacks_window "$app" '^frmCapture$' || qm_fail "Esc did not cancel the waiting capture"
echo PASS
