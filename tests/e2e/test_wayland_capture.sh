# On headless sway: "quillmark --capture" hands the capture to the running instance and exits; the
# capture window covers the output with the portal's picture; a region dragged with a virtual
# pointer, Enter and Ctrl+S save exactly what the screen showed there; Esc closes the window.
source "$(dirname "$0")/wayland_lib.sh"
qm_wl_setup "$1"

qm_quiet_saves

views() { qm_wl_views "$app"; }
has_views() { [[ $(views | grep -c "$1") -eq $2 ]]; }

# No status-notifier host here: the main window stands in for the tray, and gives the screen content.
qm_wl_start_app
app=$QM_PID
qm_wait "$QM_WAIT" "the main window" has_views tiled 1
# sway has no global-shortcuts portal: the program says so once, pointing to the command line.
qm_wl_answer_notice "$app"
sleep 0.5
# The pointer is drawn into the portal's picture: it stays out of the region compared.
qm_wl_pointer move 1900 1060
grim -g "300,200 640x360" "$QM_TMP/expected.png"

# The portal's file is removed once read; it is this backend's fixed file.
rm -f /tmp/out.png
hand_over() {
    (cd "$QM_APP_DIR" && exec env QM_E2E_TOKEN="$QM_TMP" timeout 20 ./quillmark --capture) >>"$QM_TMP/second.log" 2>&1 \
        || qm_fail "quillmark --capture did not hand over and exit 0"
}
hand_over
qm_wait "$QM_WAIT" "the full-screen capture window" has_views 'fullscreen 1920x1080' 1
qm_alive "$app" || qm_fail "the instance ended"
[[ ! -e /tmp/out.png ]] || qm_fail "the portal's picture file was left behind"
sleep 0.5

qm_wl_drag 300 200 940 560
qm_wl_key -k Return
sleep 0.3
qm_wl_key -M ctrl -k s -m ctrl
qm_wait "$QM_WAIT" "the saved capture" test -s "$data/img001.png"

size=$(identify -format '%wx%h' "$data/img001.png")
[[ $size == 640x360 ]] || qm_fail "the saved PNG is $size, not 640x360"
diff=$(compare -metric AE "$data/img001.png" "$QM_TMP/expected.png" null: 2>&1 || true)
[[ $diff == 0 ]] || qm_fail "the saved PNG differs from the screen in $diff pixels"

qm_wl_key -k Escape
qm_wait "$QM_WAIT" "the capture window to close" has_views fullscreen 0
has_views tiled 1 || qm_fail "the main window went away with the capture window"
has_views floating 0 || qm_fail "a second notice: $(views)"

# Without its backend the portal fails the request: a message says so, and no capture window opens.
kill "$QM_WL_PORTAL_WLR"
qm_wait "$QM_WAIT" "the wlroots portal to end" qm_dead "$QM_WL_PORTAL_WLR"
hand_over
qm_wait "$QM_WAIT" "the message about the failed grab" has_views floating 1
has_views fullscreen 0 || qm_fail "a capture window opened without a picture"
qm_wl_key -k Return
qm_wait "$QM_WAIT" "the message to close" has_views floating 0
has_views fullscreen 0 || qm_fail "a capture window opened after the message"
qm_alive "$app" || qm_fail "the instance ended after a failed grab"
echo "PASS"
