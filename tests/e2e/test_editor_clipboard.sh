# The capture window's Ctrl+C puts the annotated picture on the real clipboard, as PNG and JPEG, and
# writes nothing; the clipboard keeps it once the window is closed. "quillmark --clipboard" opens the
# picture another program put there as a new capture, and says so when there is none.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"
qm_quiet_saves '[Display]' 'ToolbarHeight=85'

second() { (cd "$QM_APP_DIR" && exec env QM_E2E_TOKEN="$QM_TMP" timeout 20 ./quillmark "$@") >>"$QM_TMP/second.log" 2>&1; }
paste_png() { qm_x xclip -selection clipboard -t image/png -o >"$1"; }
psnr() { compare -metric PSNR "$1" "$2" null: 2>&1 || true; }
files() { find "$data" -type f | wc -l; }

qm_x xsetroot -solid '#3366CC'
qm_run_program
app=$QM_PID

qm_open_capture "$app"
qm_confirm_region "$app"
qm_drag "$QM_CAPTURE_X" "$((QM_CAPTURE_Y + 85))" 100,100 300,150 500,300
qm_key ctrl+c
qm_wait "$QM_WAIT" "a picture on the clipboard" sh -c "xclip -selection clipboard -t TARGETS -o | grep -qx image/png"
targets=$(qm_x xclip -selection clipboard -t TARGETS -o)
grep -qx image/jpeg <<<"$targets" || qm_fail "the clipboard offers no image/jpeg: $targets"
paste_png "$QM_TMP/copied.png"
[[ $(files) == 0 ]] || qm_fail "Ctrl+C wrote files: $(ls "$data")"

# Saved now: the copied JPEG has the saved one's pixels (the same picture, encoded alike), and
# the copied PNG is that picture, strokes and all, not the untouched one.
qm_key ctrl+s
qm_wait "$QM_WAIT" "the saved capture" test -s "$data/img001.jpg"
qm_x xclip -selection clipboard -t image/jpeg -o >"$QM_TMP/copied.jpg"
[[ $(compare -metric AE "$QM_TMP/copied.jpg" "$data/img001.jpg" null: 2>&1) == 0 ]] || qm_fail "the copied JPEG is not the saved one"
to_saved=$(psnr "$QM_TMP/copied.png" "$data/img001.jpg")
to_untouched=$(psnr "$QM_TMP/copied.png" "$data/img001.png")
awk -v a="$to_saved" -v b="$to_untouched" 'BEGIN { exit !(a > 38 && a > b + 3) }' ||
    qm_fail "the copied PNG is not the saved picture (PSNR $to_saved dB to it, $to_untouched dB to the untouched one)"
qm_key Escape
qm_wait_no_window "$app" '^frmCapture$'
paste_png "$QM_TMP/after.png"
cmp -s "$QM_TMP/copied.png" "$QM_TMP/after.png" || qm_fail "the clipboard lost the copy when the window closed"

# Another program's picture: opened by --clipboard, it saves as the next set, pixel for pixel.
convert -size 64x40 xc:orange -size 64x40 xc:navy +append "$QM_TMP/sent.png"
qm_x xclip -selection clipboard -t image/png -i "$QM_TMP/sent.png"
second --clipboard || qm_fail "--clipboard did not hand over"
qm_wait_window "$app" '^frmCapture$' >/dev/null
qm_a11y "$app" showing "push button" "[ ペン ]" >/dev/null || qm_fail "the clipboard's picture did not open for editing"
qm_key ctrl+s
qm_wait "$QM_WAIT" "the clipboard's picture saved" test -s "$data/img002.png"
[[ $(compare -metric AE "$QM_TMP/sent.png" "$data/img002.png" null: 2>&1) == 0 ]] ||
    qm_fail "the saved picture is not the clipboard's"
qm_key Escape
qm_wait_no_window "$app" '^frmCapture$'

# Only text there: the program says so and opens nothing.
echo "no picture" | qm_x xclip -selection clipboard -i
second --clipboard || qm_fail "--clipboard did not hand over"
qm_a11y "$app" showing label "クリップボードに画像がありません。" >/dev/null || qm_fail "no message for a clipboard without a picture"
qm_lacks_window "$app" '^frmCapture$' || qm_fail "a capture opened without a picture"
echo PASS
