# On headless sway: a capture is saved, the library ("quillmark --library") shows it, and its "コピー"
# button clicked with the pointer puts the picture on the Wayland clipboard, where another program
# ("wl-paste") reads the saved JPEG's pixels.
source "$(dirname "$0")/wayland_lib.sh"
qm_wl_setup "$1"
command -v wl-paste >/dev/null || qm_wl_skip "no wl-paste (wl-clipboard) on this machine"

qm_quiet_saves
# A picture for the library to show, so that the capture of its preview is nothing like a plain window.
convert -size 400x300 xc:red -size 400x300 xc:blue +append \
    \( -size 400x300 xc:lime -size 400x300 gradient:yellow-black +append \) -append "$data/a.jpg"
views() { qm_wl_views "$app"; }
has_views() { [[ $(views | grep -c "$1") -eq $2 ]]; }

qm_wl_start_app
app=$QM_PID
qm_wl_answer_notice "$app"
qm_wl_pointer move 1900 1060
qm_wl_capture_region "$app" 700 300 1340 660
qm_wl_key -M ctrl -k s -m ctrl
qm_wait "$QM_WAIT" "the saved capture" test -s "$data/img001.jpg"
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "the capture window to close" has_views fullscreen 0

qm_wl_second --library
qm_wait "$QM_WAIT" "the library" has_views tiled 1
# The library fills the output: entries are 15 pixels high below the 41-pixel top row, the buttons sit
# in the bottom row. a.jpg is clicked first, so that the click on img001.jpg selects it anew.
click() { qm_wl_pointer move "$1" "$2"; sleep 0.1; qm_wl_pointer down; sleep 0.1; qm_wl_pointer up; sleep 0.3; }
click 60 50
click 60 65
wl-paste --list-types >/dev/null 2>&1 && qm_fail "something is on the clipboard before the copy"
click 330 1025

# What another program pastes equals the saved JPEG as decoded: same size, every pixel within decoder noise.
clipboard_holds()
{
    timeout 5 wl-paste --type image/png >"$QM_TMP/clip.png" &&
        [[ $(compare -metric AE -fuzz 2% "$QM_TMP/clip.png" "$1" null: 2>&1) == 0 ]]
}
qm_wait "$QM_WAIT" "img001.jpg on the clipboard" clipboard_holds "$data/img001.jpg"
clipboard_holds "$data/a.jpg" && qm_fail "the clipboard check does not tell the pictures apart"
wl-paste --list-types | grep -qx image/png || qm_fail "the clipboard offers no image/png"
echo "PASS"
