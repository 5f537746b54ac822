# A hot key another program holds: start-up names it, the other one still works (also while the
# message waits), and the tray menu still reaches its action.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"
qm_start_a11y

# Starts the program while KEY is held elsewhere and checks the one message, still open on return;
# the grabber's pid in holder, the program's in app.
start_with_key_taken()
{
    local key=$1 message=$2 box
    qm_spawn "holder-$key.log" "$QM_X11_HELPER" grab-key "$key"
    holder=$QM_SPAWNED
    qm_wait "$QM_WAIT" "$key to be held" grep -qx ready "$QM_TMP/holder-$key.log"
    qm_start_app --a11y
    app=$QM_PID
    box=$(qm_a11y "$app" alert)
    [[ $box == "Quillmark"$'\n'"$message" ]] || qm_fail "with $key taken, start-up showed: $box"
    qm_wait_tray_icon "$app"
}

# Whether N windows titled "Quillmark" (the message, the main window) are mapped.
titled_quillmark() { [[ $(qm_windows "$app" '^Quillmark$' | wc -l) -eq $1 ]]; }

# Presses OK on the message, which leaves N windows titled "Quillmark"; no second message follows.
dismiss_message()
{
    qm_a11y "$app" alert --press OK >/dev/null
    qm_wait "$QM_WAIT" "the message to close" titled_quillmark "$1"
    # Had the other key failed too, its message would follow at once.
    if qm_a11y "$app" --timeout 1 alert >/dev/null 2>&1; then qm_fail "a second message at start-up"; fi
}

start_with_key_taken ctrl+shift+F12 $'キャプチャ用ショートカット\nCtrl + Shift + F12 を登録できませんでした。'
# While the message waits, the held key does nothing and the other shows the main window.
qm_key ctrl+shift+F12 ctrl+shift+F11
qm_wait "$QM_WAIT" "the main window beside the message" titled_quillmark 2
qm_lacks_window "$app" '^frmCapture$' || qm_fail "the held key still reached the program"
dismiss_message 1
qm_key ctrl+shift+F12
sleep 0.5
qm_lacks_window "$app" '^frmCapture$' || qm_fail "the held key still reached the program"
# "キャプチャー" is the menu's first item.
qm_tray_menu "$app" Down Return
cap=$(qm_wait_window "$app" '^frmCapture$')
qm_helper close-window "$cap"
qm_wait_no_window "$app" '^frmCapture$'
kill "$app" "$holder"
qm_wait_exit "$app"
qm_wait_exit "$holder"

start_with_key_taken ctrl+shift+F11 $'メイン画面表示用ショートカット\nCtrl + Shift + F11 を登録できませんでした。'
# While the message waits, the other key already captures: the capture window exists.
qm_key ctrl+shift+F11 ctrl+shift+F12
cap=$(qm_wait_window "$app" '^frmCapture$')
qm_helper close-window "$cap"
qm_wait_no_window "$app" '^frmCapture$'
dismiss_message 0
qm_key ctrl+shift+F12
qm_wait_window "$app" '^frmCapture$' >/dev/null
echo PASS
