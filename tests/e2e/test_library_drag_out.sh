# A capture dragged out of the library onto another program: the program receives the JPEG's file
# URL and the JPEG itself, the file stays in the save folder and the list as it was.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

data="$QM_APP_DIR/data"
convert -size 32x48 xc:red -size 32x48 xc:blue +append -quality 95 "$data/a.jpg"
convert -size 80x20 xc:lime -size 80x20 xc:white -append -quality 95 "$data/b.jpg"
printf '[Save]\nFolder=%s/\n' "$data" >"$QM_APP_INI"
label_shows() { qm_a11y "$app" showing label "$1" >/dev/null 2>&1; }

qm_run_program
app=$QM_PID
qm_key ctrl+shift+F11
main=$(qm_wait_window "$app" '^Quillmark$')
read -r x y _ _ < <(qm_geometry "$main")

# The other program, well away from the library.
mkdir "$QM_TMP/dropped"
qm_spawn drop.log "${QM_DROP_TARGET:?QM_DROP_TARGET names qm_drop_target}" "$QM_TMP/dropped" 1300 600
target=$(qm_wait_window "$QM_SPAWNED" '^qm-drop-target$')
read -r tx ty tw th < <(qm_geometry "$target")

# The second entry (15 pixels high, below the 41-pixel top row) dragged onto the other program.
qm_x xdotool mousemove $((x + 60)) $((y + 41 + 15 + 7)) mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    qm_x xdotool mousemove $((x + 60 + (tx + tw / 2 - x - 60) * step / 8)) $((y + 63 + (ty + th / 2 - y - 63) * step / 8))
    sleep 0.1
done
qm_x xdotool mouseup 1
qm_wait "$QM_WAIT" "the drop" grep -qx dropped "$QM_TMP/drop.log"

[[ $(cat "$QM_TMP/dropped/urls") == "file://$data/b.jpg" ]] || qm_fail "the drop carried: $(cat "$QM_TMP/dropped/urls")"
cmp -s "$QM_TMP/dropped/image.jpeg" "$data/b.jpg" || qm_fail "the dropped picture is not b.jpg ($(cat "$QM_TMP/dropped/formats" | tr '\n' ' '))"
[[ -f $data/a.jpg && -f $data/b.jpg ]] || qm_fail "a picture left the folder: $(ls "$data")"
qm_a11y "$app" press "→次の画像" >/dev/null 2>&1 || true
label_shows "b.jpg    2 / 2" || qm_fail "the list changed: b.jpg is no longer second"
echo PASS
