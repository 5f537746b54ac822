# On headless sway: Ctrl+C in the capture window puts the annotated picture on the Wayland clipboard,
# where another program ("wl-paste") reads it as PNG and as JPEG; nothing is saved, and the clipboard
# keeps it once the window is closed. A picture put there by wl-copy then opens with
# "quillmark --clipboard" and saves pixel for pixel.
source "$(dirname "$0")/wayland_lib.sh"
qm_wl_setup "$1"
command -v wl-paste >/dev/null || qm_wl_skip "no wl-paste (wl-clipboard) on this machine"

qm_quiet_saves
psnr() { compare -metric PSNR "$1" "$2" null: 2>&1 || true; }

qm_wl_start_app
app=$QM_PID
qm_wl_answer_notice "$app"
qm_wl_pointer move 1900 1060
qm_wl_capture_region "$app" 700 300 1340 660
qm_wl_drag 900 500 1200 800
qm_wl_key -M ctrl -k c -m ctrl
qm_wait "$QM_WAIT" "a picture on the clipboard" sh -c 'wl-paste --list-types 2>/dev/null | grep -qx image/png'
wl-paste --list-types | grep -qx image/jpeg || qm_fail "the clipboard offers no image/jpeg"
timeout 5 wl-paste --type image/png >"$QM_TMP/copied.png"
[[ -z $(ls -A "$data") ]] || qm_fail "Ctrl+C wrote files: $(ls "$data")"

qm_wl_key -M ctrl -k s -m ctrl
qm_wait "$QM_WAIT" "the saved capture" test -s "$data/img001.jpg"
timeout 5 wl-paste --type image/jpeg >"$QM_TMP/copied.jpg"
[[ $(compare -metric AE "$QM_TMP/copied.jpg" "$data/img001.jpg" null: 2>&1) == 0 ]] || qm_fail "the copied JPEG is not the saved one"
to_saved=$(psnr "$QM_TMP/copied.png" "$data/img001.jpg")
to_untouched=$(psnr "$QM_TMP/copied.png" "$data/img001.png")
awk -v a="$to_saved" -v b="$to_untouched" 'BEGIN { exit !(a > 38 && a > b + 3) }' ||
    qm_fail "the copied PNG is not the saved picture (PSNR $to_saved dB to it, $to_untouched dB to the untouched one)"
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "the capture window to close" qm_wl_fullscreen "$app" 0
timeout 5 wl-paste --type image/png >"$QM_TMP/after.png"
cmp -s "$QM_TMP/copied.png" "$QM_TMP/after.png" || qm_fail "the clipboard lost the copy when the window closed"

convert -size 64x40 xc:orange -size 64x40 xc:navy +append "$QM_TMP/sent.png"
wl-copy --type image/png <"$QM_TMP/sent.png"
qm_wl_second --clipboard
qm_wait "$QM_WAIT" "the clipboard's picture" qm_wl_fullscreen "$app" 1
sleep 0.5
qm_wl_key -M ctrl -k s -m ctrl
qm_wait "$QM_WAIT" "the clipboard's picture saved" test -s "$data/img002.png"
[[ $(compare -metric AE "$QM_TMP/sent.png" "$data/img002.png" null: 2>&1) == 0 ]] ||
    qm_fail "the saved picture is not the clipboard's"
echo "PASS"
