# With a window manager that draws frames (openbox), a window of known colour on the desktop: during
# region selection a click inside it and Enter save exactly its frame's pixels, title bar and borders
# included; over the desktop the outline is the monitor's; a drag still selects a free region.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"
qm_quiet_saves '[Display]' 'ToolbarHeight=85'
size() { identify -format '%wx%h' "$1"; }
value() { sed -n "s/^ *$1: *//p" <<<"$2"; }

qm_x xsetroot -solid '#3366CC'
qm_spawn openbox.log openbox --sm-disable
qm_wait "$QM_WAIT" "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
convert -size 240x160 xc:'#E0A020' "$QM_TMP/probe.png"
qm_spawn display.log display -geometry +400+300 -title probe "$QM_TMP/probe.png"
qm_wait "$QM_WAIT" "the probe window" sh -c 'xdotool search --onlyvisible --name "^probe$" >/dev/null'
client=$(qm_x xdotool search --onlyvisible --name '^probe$' | head -n 1)

# The window manager's frame: the probe's ancestor that is a child of the root window.
root=$(qm_x xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
frame=$(printf '0x%x' "$client")
while :; do
    parent=$(qm_x xwininfo -tree -id "$frame" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [[ $parent == "$root" ]] && break
    frame=$parent
done
info=$(qm_x xwininfo -id "$frame")
bw=$(value "Border width" "$info")
fx=$(($(value "Absolute upper-left X" "$info") - bw))
fy=$(($(value "Absolute upper-left Y" "$info") - bw))
fw=$(($(value "Width" "$info") + 2 * bw))
fh=$(($(value "Height" "$info") + 2 * bw))
((fw > 240 && fh > 160)) || qm_fail "the window manager drew no frame: ${fw}x$fh"

qm_run_program
app=$QM_PID
sleep 0.5
qm_x import -window root "$QM_TMP/desktop.png"
qm_open_capture "$app"
read -r cx cy < <(qm_x xdotool getwindowgeometry --shell "$client" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x + 120, y + 80}')
qm_x xdotool mousemove "$cx" "$cy"
sleep 0.3
qm_x xdotool click 1
qm_confirm_region "$app"
qm_key ctrl+s
qm_wait "$QM_WAIT" "the saved window" test -s "$data/img001.png"
[[ $(size "$data/img001.png") == "${fw}x$fh" ]] || qm_fail "saved $(size "$data/img001.png"), the frame is ${fw}x$fh"
convert "$QM_TMP/desktop.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage "$QM_TMP/frame.png"
[[ $(compare -metric AE "$QM_TMP/frame.png" "$data/img001.png" null: 2>&1) == 0 ]] ||
    qm_fail "the saved picture is not the frame's pixels"
qm_key Escape
qm_wait_no_window "$app" '^frmCapture$'

# A drag that starts on the window selects the dragged region only.
qm_open_capture "$app"
qm_drag 0 0 "$cx,$cy" "$((cx + 100)),$((cy + 50))" "$((cx + 300)),$((cy + 200))"
qm_confirm_region "$app"
qm_key ctrl+s
qm_wait "$QM_WAIT" "the saved region" test -s "$data/img002.png"
[[ $(size "$data/img002.png") == 300x200 ]] || qm_fail "the drag saved $(size "$data/img002.png"), not 300x200"
echo PASS
