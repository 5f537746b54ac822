# "文字をコピー" on a real X server: a Japanese line on the desktop is captured, O chooses the tool, a drag
# over the line reads it with Tesseract, and the dialog's コピー puts the line on the clipboard, where
# another program reads it.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"
qm_quiet_saves '[Display]' 'ToolbarHeight=85'
line="設定を保存しました"

# The line at a known place on an otherwise white desktop: 1920 x 1080, text from (100, 100).
convert -size 1920x1080 xc:white -font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf -pointsize 20 \
    -fill black -annotate +100+120 "$line" -monochrome "$QM_TMP/desktop.xbm"
qm_x xsetroot -bitmap "$QM_TMP/desktop.xbm" -fg black -bg white
qm_run_program
app=$QM_PID
qm_open_capture "$app"
qm_confirm_region "$app"

# The whole screen is shown below the 85-pixel toolbar at 995/1080 of its size, centred.
canvas()
{
    local x=$1 y=$2
    echo "$((QM_CAPTURE_X + (1920 - 1920 * 995 / 1080) / 2 + x * 995 / 1080)),$((QM_CAPTURE_Y + 85 + y * 995 / 1080))"
}
qm_key o
qm_a11y "$app" showing "push button" "[ 文字をコピー ]" >/dev/null || qm_fail "O did not choose the text tool"
echo "before" | qm_x xclip -selection clipboard -i
qm_drag 0 0 "$(canvas 90 90)" "$(canvas 200 110)" "$(canvas 330 135)"
qm_wait_window "$app" '^文字をコピー$' >/dev/null
# コピー does nothing until the text is read.
copied() { qm_a11y "$app" press "コピー" --in "文字をコピー" && [[ $(qm_x xclip -selection clipboard -o) != before ]]; }
qm_wait 20 "the read text on the clipboard" copied
got=$(qm_x xclip -selection clipboard -o)
[[ $got == "$line" ]] || qm_fail "the clipboard holds '$got', not '$line'"
echo PASS
