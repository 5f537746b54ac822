# On headless sway, the first capture after login starts the program through the bound key
# ("quillmark --capture"): the capture window opens with nothing under or before it, takes Esc, and
# only then does the notice about the hot keys come (sway binds none), taking Enter itself.
source "$(dirname "$0")/wayland_lib.sh"
qm_wl_setup "$1"

qm_quiet_saves
views() { qm_wl_views "$app"; }
has_views() { [[ $(views | grep -c "$1") -eq $2 ]]; }

qm_wl_pointer move 1900 1060
qm_wl_start_app --capture
app=$QM_PID
qm_wait "$QM_WAIT" "the capture window" has_views fullscreen 1
# The desktop's answer about the keys comes meanwhile; the notice must wait for the capture.
for _ in $(seq 15); do
    has_views floating 0 || qm_fail "a window opened during the capture: $(views)"
    sleep 0.1
done
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "the capture window to close on Esc" has_views fullscreen 0
qm_wl_answer_notice "$app"
qm_alive "$app" || qm_fail "the program ended"
echo PASS
