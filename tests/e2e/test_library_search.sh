# The library's search on a real X server: the folder's captures are read in the background when it
# is listed, typing in the search box leaves the captures whose pictures show the words, with the
# matching words shown, and the list comes back whole, in its order, when the box is emptied.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

data="$QM_APP_DIR/data"
gothic=$(fc-match -f '%{file}' 'IPAGothic')
convert -background white -fill '#202020' -font "$gothic" -pointsize 20 \
    label:'設定を保存しました' -bordercolor white -border 16 -quality 95 "$data/a.jpg"
convert -background '#2b2b2b' -fill '#e8e8e8' -font DejaVu-Sans -pointsize 20 \
    label:'ERROR Connection refused' -bordercolor '#2b2b2b' -border 16 -quality 95 "$data/b.jpg"
convert -background white -fill black -font DejaVu-Sans -pointsize 20 \
    label:'Hello world' -bordercolor white -border 16 -quality 95 "$data/c.jpg"
printf '[Save]\nFolder=%s/\n' "$data" >"$QM_APP_INI"
label_shows() { qm_a11y "$app" showing label "$1" >/dev/null 2>&1; }

qm_run_program
app=$QM_PID

qm_key ctrl+shift+F11
main=$(qm_wait_window "$app" '^Quillmark$')
qm_wait "$QM_WAIT" "the main window to take the focus" sh -c "[ \"\$(xdotool getwindowfocus)\" = $main ]"
label_shows "a.jpg    1 / 3" || qm_fail "the list does not start at a.jpg"

# The search box sits left of the About button.
read -r bx by _ bh < <(qm_a11y "$app" extents "push button" "バージョン情報")
qm_x xdotool mousemove $((bx - 100)) $((by + bh / 2)) click 1
sleep 0.5
qm_x xdotool type --delay 80 'connection'
label_shows "b.jpg    1 / 1（全 3 件中）" || qm_fail "the search did not make b.jpg current, counted among the found"
label_shows "一致：Connection" || qm_fail "no matching words for b.jpg"

qm_key ctrl+a BackSpace
qm_x xdotool type --delay 80 '保存'
label_shows "a.jpg    1 / 1（全 3 件中）" || qm_fail "the Japanese search did not make a.jpg current"
label_shows "一致：設定を保存しました" || qm_fail "no matching words for a.jpg"

# Nothing found: no entry is current, and the list is whole again once the box is empty.
qm_key ctrl+a BackSpace
qm_x xdotool type --delay 80 'zebra'
qm_wait "$QM_WAIT" "the header to empty" sh -c "! /usr/bin/python3 '$QM_E2E_DIR/a11y.py' $app --timeout 1 showing label 'a.jpg    1 / 3' >/dev/null 2>&1"
qm_key ctrl+a BackSpace
qm_a11y "$app" press "→次の画像"
qm_a11y "$app" press "→次の画像"
label_shows "c.jpg    3 / 3" || qm_fail "the emptied search did not bring the list back whole"
[[ $(ls "$data") == $'a.jpg\nb.jpg\nc.jpg' ]] || qm_fail "the capture folder changed: $(ls "$data")"
ls "$XDG_CACHE_HOME"/*/search_index.json >/dev/null || qm_fail "no search index in the cache folder"
echo PASS
