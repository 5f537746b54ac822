# The library window on a real X server: Ctrl+Shift+F11 shows it at its size, Ctrl+C puts the current picture
# on the clipboard where another program reads it, "→次の画像" moves on, and a mouse drag reorders the list.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

data="$QM_APP_DIR/data"
# Two pictures no other could pass for: red|blue side by side, green over white.
convert -size 32x48 xc:red -size 32x48 xc:blue +append -quality 95 "$data/a.jpg"
convert -size 80x20 xc:lime -size 80x20 xc:white -append -quality 95 "$data/b.jpg"
printf '[Save]\nFolder=%s/\n' "$data" >"$QM_APP_INI"

# What another program pastes equals the file: same size, every pixel within JPEG noise.
clipboard_holds()
{
    qm_x xclip -selection clipboard -t image/png -o >"$QM_TMP/clip.png" &&
        qm_x compare -metric AE -fuzz 8% "$QM_TMP/clip.png" "$1" null: 2>/dev/null
}
label_shows() { qm_a11y "$app" showing label "$1" >/dev/null 2>&1; }

qm_run_program
app=$QM_PID

qm_key ctrl+shift+F11
main=$(qm_wait_window "$app" '^Quillmark$')
qm_wait "$QM_WAIT" "the main window to take the focus" sh -c "[ \"\$(xdotool getwindowfocus)\" = $main ]"
read -r x y w h < <(qm_geometry "$main")
[[ "$w $h" == "873 548" ]] || qm_fail "the main window's client area is $w x $h"

# The first entry is current from the start, before anything is shown.
qm_key ctrl+c
qm_wait "$QM_WAIT" "a.jpg on the clipboard" clipboard_holds "$data/a.jpg"
qm_x xclip -selection clipboard -t TARGETS -o | grep -qx image/png || qm_fail "the clipboard offers no image/png"
clipboard_holds "$data/b.jpg" && qm_fail "the clipboard check does not tell the pictures apart"

qm_a11y "$app" press "→次の画像"
label_shows "b.jpg    2 / 2" || qm_fail "no label b.jpg    2 / 2 after →次の画像"
qm_key ctrl+c
qm_wait "$QM_WAIT" "b.jpg on the clipboard" clipboard_holds "$data/b.jpg"

# Drag the first entry (15 pixels high, below the 41-pixel top row) onto the space below the last.
qm_x xdotool mousemove $((x + 60)) $((y + 41 + 9)) mousedown 1
for dy in 12 20 40 80 110; do
    qm_x xdotool mousemove $((x + 60)) $((y + 41 + dy))
    sleep 0.1
done
qm_x xdotool mouseup 1
label_shows "a.jpg    2 / 2" || qm_fail "the dragged entry did not move to the end"
qm_key ctrl+c
qm_wait "$QM_WAIT" "a.jpg on the clipboard again" clipboard_holds "$data/a.jpg"
[[ -f $data/a.jpg && -f $data/b.jpg ]] || qm_fail "a picture left the folder"
echo PASS
