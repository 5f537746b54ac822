# On headless sway with a second output at scale 2 beside the first: the portal hands one picture of
# the whole layout at scale 2, and the capture opens a full-screen window on each output, each over
# that output's part at its own scale. A region dragged on the output away from the pointer saves what
# the screen shows there and closes the other window; the output under the pointer starts selected
# and has the keys; Esc in one window closes both.
source "$(dirname "$0")/wayland_lib.sh"
qm_wl_setup "$1"

swaymsg create_output >/dev/null
swaymsg output HEADLESS-2 resolution 2560x1440 position 1920 0 scale 2 >/dev/null
qm_wait "$QM_WAIT" "the second output" sh -c 'swaymsg -t get_outputs | grep -q HEADLESS-2'
qm_wl_pointer extent 3200 1080

qm_quiet_saves
views() { qm_wl_views "$app"; }
has_views() { [[ $(views | grep -c "$1") -eq $2 ]]; }
# A fullscreen window takes its output's logical size: 1920x1080 on the first, 1280x720 on the second.
on_both() { has_views "fullscreen 1920x1080" 1 && has_views "fullscreen 1280x720" 1; }
capture() {
    (cd "$QM_APP_DIR" && exec env QM_E2E_TOKEN="$QM_TMP" timeout 20 ./quillmark --capture) >>"$QM_TMP/second.log" 2>&1 \
        || qm_fail "quillmark --capture did not hand over"
    # The portal writes, and the program reads, a 6400 x 2160 picture: slow on a loaded machine.
    qm_wait 90 "a full-screen capture window on each output" on_both
    sleep 0.5
}

swaymsg focus output HEADLESS-1 >/dev/null
qm_wl_start_app
app=$QM_PID
qm_wait "$QM_WAIT" "the notice about the hot keys" has_views floating 1
qm_wl_key -k Return
qm_wait "$QM_WAIT" "the notice to close" has_views floating 0
sleep 0.5
# The user is at the second output; the region is taken from the first.
swaymsg focus output HEADLESS-2 >/dev/null
qm_wl_pointer move 2500 500
grim -g "300,200 640x360" "$QM_TMP/expected.png"

capture
qm_wl_drag 300 200 940 560
qm_wl_key -k Return
qm_wait "$QM_WAIT" "the other output's window to close" has_views "fullscreen 1280x720" 0
has_views "fullscreen 1920x1080" 1 || qm_fail "the editor is not where the region was: $(views)"
qm_wl_key -M ctrl -k s -m ctrl
qm_wait "$QM_WAIT" "the saved capture" test -s "$data/img001.png"

size=$(identify -format '%wx%h' "$data/img001.png")
[[ $size == 640x360 ]] || qm_fail "the saved PNG is $size, not 640x360"
# Drawn at scale 2 and brought down to 1, edges of text differ a little from sway's own scale-1 picture.
diff=$(compare -metric AE -fuzz 25% "$data/img001.png" "$QM_TMP/expected.png" null: 2>&1 || true)
((diff < 640 * 360 / 100)) || qm_fail "the saved PNG differs from the screen in $diff pixels"
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "the editor to close" has_views fullscreen 0

# Enter alone takes the whole output the user is at, in its own pixels.
swaymsg focus output HEADLESS-2 >/dev/null
qm_wl_pointer move 2500 500
grim -o HEADLESS-2 "$QM_TMP/expected2.png"
capture
qm_wl_key -k Return
qm_wait "$QM_WAIT" "the first output's window to close" has_views "fullscreen 1920x1080" 0
qm_wl_key -M ctrl -k s -m ctrl
qm_wait "$QM_WAIT" "the saved output" test -s "$data/img002.png"
size=$(identify -format '%wx%h' "$data/img002.png")
[[ $size == 2560x1440 ]] || qm_fail "the saved output is $size, not 2560x1440"
# Only the pointer, drawn into the portal's picture, may differ.
diff=$(compare -metric AE -fuzz 10% "$data/img002.png" "$QM_TMP/expected2.png" null: 2>&1 || true)
((diff < 2560 * 1440 / 100)) || qm_fail "the saved output differs from the screen in $diff pixels"
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "the editor to close" has_views fullscreen 0

capture
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "Esc to close both windows" has_views fullscreen 0
qm_alive "$app" || qm_fail "the instance ended"
echo "PASS"
