# Start-up into the tray, the single-instance guard, "終了" from the tray menu, and a start after a crash.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

# Written by hand, with a comment and an order of our own: any rewrite would change its bytes.
cat >"$QM_APP_INI" <<EOF
; e2e
[Display]
ToolbarHeight=0
[Save]
Prefix=e2e
Folder=$QM_APP_DIR/data/
EOF
cp "$QM_APP_INI" "$QM_TMP/ini.before"

qm_start_a11y
qm_start_app --a11y
first=$QM_PID
qm_wait_tray_icon "$first"
icon=$(qm_tray_icon "$first")
qm_lacks_window "$first" '^Quillmark$' || qm_fail "the main window shows at start-up"

# A second start says so and ends; the first runs on with its icon.
qm_start_app --a11y
second=$QM_PID
qm_wait_window "$second" '^Quillmark$' >/dev/null
[[ $(qm_mapped "$second" | wc -l) == 1 ]] || qm_fail "the second start shows more than its message"
box=$(qm_a11y "$second" alert --press OK)
[[ $box == $'Quillmark\nQuillmarkはすでに起動しています。' ]] || qm_fail "second start showed: $box"
qm_wait_exit "$second"
[[ $QM_STATUS == 0 ]] || qm_fail "the second start ended with $QM_STATUS"
qm_alive "$first" || qm_fail "the first instance ended"
[[ $(qm_tray_icon "$first") == "$icon" ]] || qm_fail "the first instance's tray icon changed"

# With the main window shown, as its close button only hides it.
qm_key ctrl+shift+F11
qm_wait_window "$first" '^Quillmark$' >/dev/null
qm_tray_menu "$first" Up Return
qm_wait_exit "$first"
[[ $QM_STATUS == 0 ]] || qm_fail "\"終了\" ended the program with $QM_STATUS"
cmp -s "$QM_TMP/ini.before" "$QM_APP_INI" || qm_fail "the INI file changed: $(diff "$QM_TMP/ini.before" "$QM_APP_INI")"

# The guard is free again after "終了", and after a crash.
qm_start_app
qm_wait_tray_icon "$QM_PID"
kill -KILL "$QM_PID"
qm_wait_exit "$QM_PID"
qm_start_app
qm_wait_tray_icon "$QM_PID"
qm_lacks_window "$QM_PID" '^Quillmark$' || qm_fail "a start after a crash shows a window"
echo PASS
