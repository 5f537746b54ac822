# On headless sway with two outputs: a capture reopened from the library (a double click on it) opens
# its editor full screen on the output the library is on, not on the first, and the editor has the
# keyboard: Esc closes it.
source "$(dirname "$0")/wayland_lib.sh"
qm_wl_setup "$1"

swaymsg create_output >/dev/null
swaymsg output HEADLESS-2 resolution 1920x1080 position 1920 0 >/dev/null
qm_wait "$QM_WAIT" "the second output" sh -c 'swaymsg -t get_outputs | grep -q HEADLESS-2'
qm_wl_pointer extent 3840 1080

qm_quiet_saves
convert -size 400x300 xc:red -size 400x300 xc:blue +append "$data/a.jpg"
views() { qm_wl_views "$app"; }
has_views() { [[ $(views | grep -c "$1") -eq $2 ]]; }
# The left edge of the program's full-screen view in the layout.
fullscreen_x()
{
    swaymsg -t get_tree -r | /usr/bin/python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(node):
    if node.get("pid") == pid and node.get("fullscreen_mode"):
        print(node["rect"]["x"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$app"
}

swaymsg focus output HEADLESS-2 >/dev/null
qm_wl_start_app
app=$QM_PID
qm_wl_answer_notice "$app"
qm_wait "$QM_WAIT" "the library" has_views tiled 1
sleep 0.5
# The library fills the second output; its first entry is 15 pixels high below the 41-pixel top row.
qm_wl_pointer move 1980 50
sleep 0.1
for _ in 1 2; do
    qm_wl_pointer down
    qm_wl_pointer up
done
# A picture without its edit record: the library says it opens as a plain picture.
qm_wait "$QM_WAIT" "the message about the plain picture" has_views floating 1
qm_wl_key -k Return
qm_wait "$QM_WAIT" "the editor" has_views fullscreen 1
[[ $(fullscreen_x) == 1920 ]] || qm_fail "the editor opened at x $(fullscreen_x), not on the library's output"
sleep 0.3
qm_wl_key -k Escape
qm_wait 5 "the editor to close on Esc" has_views fullscreen 0
echo PASS
