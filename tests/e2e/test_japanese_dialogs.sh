# The platform's own dialogs speak Japanese whatever the locale (the test runs in C.UTF-8): the close
# question's buttons and the file dialog of "開く".
source "$(dirname "$0")/lib.sh"
qm_setup "$1"
printf '[Display]\nToolbarHeight=85\n' >"$QM_APP_INI"

qm_x xsetroot -solid '#3366CC'
qm_run_program
app=$QM_PID
qm_open_capture "$app"
qm_confirm_region "$app"

qm_key Escape
box=$(qm_a11y "$app" alert --buttons --press キャンセル)
buttons=${box#*$'\n--\n'}
for caption in はい いいえ キャンセル; do
    grep -qE "^$caption(\\([A-Z]\\))?\$" <<<"$buttons" || qm_fail "the close question has no $caption: $box"
done
qm_a11y "$app" showing "push button" "[ ペン ]" >/dev/null || qm_fail "キャンセル closed the capture"

# 開く asks about the unsaved capture first; No goes on to the file dialog.
qm_a11y "$app" press 開く
qm_a11y "$app" alert --press いいえ >/dev/null
qm_a11y "$app" showing "push button" "キャンセル" >/dev/null || qm_fail "the file dialog has no キャンセル"
qm_a11y "$app" --timeout 1 showing "push button" "Cancel" >/dev/null 2>&1 && qm_fail "the file dialog says Cancel"
qm_a11y "$app" press キャンセル
qm_a11y "$app" showing "push button" "[ ペン ]" >/dev/null || qm_fail "the capture went with the file dialog"
echo PASS
