# On headless sway every message takes the keyboard at once: the save message closes on Enter, and
# the question on closing a changed capture answers Esc (the capture stays) and then はい by Enter.
source "$(dirname "$0")/wayland_lib.sh"
qm_wl_setup "$1"

data="$QM_APP_DIR/data"
printf '%s\n' '[Save]' "Folder=$data/" 'ShowSaveMessage=1' >"$QM_APP_INI"
qm_wl_start_app
app=$QM_PID
qm_wl_answer_notice "$app"
qm_wl_pointer move 1900 1060
qm_wl_capture_region "$app" 700 300 1340 660
qm_wl_drag 900 500 1200 800
qm_wl_key -M ctrl -k s -m ctrl
qm_wait "$QM_WAIT" "the save message" qm_wl_floating "$app" 1
qm_wl_key -k Return
qm_wait "$QM_WAIT" "the save message to close on Enter" qm_wl_floating "$app" 0

qm_wl_drag 900 700 1000 800
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "the question about the changes" qm_wl_floating "$app" 1
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "the question to close on Esc" qm_wl_floating "$app" 0
qm_wl_fullscreen "$app" 1 || qm_fail "Esc on the question closed the capture"
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "the question again" qm_wl_floating "$app" 1
qm_wl_key -k Return
qm_wait "$QM_WAIT" "the second save" test -s "$data/img002.jpg"
qm_wait "$QM_WAIT" "the capture window to close after はい" qm_wl_fullscreen "$app" 0
qm_alive "$app" || qm_fail "the program ended"
echo PASS
