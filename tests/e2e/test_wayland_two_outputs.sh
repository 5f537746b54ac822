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
# Saves with Ctrl+S, then checks FILE: SIZE pixels, and no more than 1 % of them differ from EXPECTED
# by more than FUZZ; closes the editor with Esc.
saved_as_shown() {
    local file=$1 size=$2 expected=$3 fuzz=$4 actual diff
    qm_wl_key -M ctrl -k s -m ctrl
    qm_wait "$QM_WAIT" "the saved capture $file" test -s "$file"
    actual=$(identify -format '%wx%h' "$file")
    [[ $actual == "$size" ]] || qm_fail "$file is $actual, not $size"
    diff=$(compare -metric AE -fuzz "$fuzz" "$file" "$expected" null: 2>&1 || true)
    ((diff < ${size%x*} * ${size#*x} / 100)) || qm_fail "$file differs from the screen in $diff pixels"
    qm_wl_key -k Escape
    qm_wait "$QM_WAIT" "the editor to close" has_views fullscreen 0
}

swaymsg focus output HEADLESS-1 >/dev/null
qm_wl_start_app
app=$QM_PID
qm_wl_answer_notice "$app"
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
# Drawn at scale 2 and brought down to 1, edges of text differ a little from sway's own scale-1 picture.
saved_as_shown "$data/img001.png" 640x360 "$QM_TMP/expected.png" 25%

# Enter alone takes the whole output the user is at, in its own pixels.
swaymsg focus output HEADLESS-2 >/dev/null
qm_wl_pointer move 2500 500
grim -o HEADLESS-2 "$QM_TMP/expected2.png"
capture
qm_wl_key -k Return
qm_wait "$QM_WAIT" "the first output's window to close" has_views "fullscreen 1920x1080" 0
# Only the pointer, drawn into the portal's picture, may differ.
saved_as_shown "$data/img002.png" 2560x1440 "$QM_TMP/expected2.png" 10%

capture
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "Esc to close both windows" has_views fullscreen 0
qm_alive "$app" || qm_fail "the instance ended"
echo "PASS"
