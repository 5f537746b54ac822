# With the toolbar open (as installed), a full-screen capture keeps the screen's size: the picture is
# fitted into the area below the toolbar, so its bottom rows show at the bottom of the screen; and the
# toolbar's labels are readable, dark glyphs on the normal window colour.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"
printf '[Display]\nToolbarHeight=85\n' >"$QM_APP_INI"

# The screen: blue, its bottom 20 rows red.
convert -size 1920x1060 xc:'#3366CC' -size 1920x20 xc:'#CC3333' -append "$QM_TMP/screen.png"
shows() { [[ $(qm_pixel "$1" "$2") == "$3" ]]; }
# display sets the root window's background and exits with 1 all the same; the wait checks it.
qm_x display -window root "$QM_TMP/screen.png" || true
qm_wait "$QM_WAIT" "the screen's picture" shows 960 1070 CC3333

qm_run_program
app=$QM_PID
qm_open_capture "$app"
cap=$QM_CAPTURE
qm_wait "$QM_WAIT" "the grabbed screen" shows 960 1070 CC3333
qm_confirm_region "$app"

# 1920 x 1080 below an 85-pixel toolbar: s = 995 / 1080, the last screen row shows the picture's last.
qm_wait "$QM_WAIT" "the fitted picture" shows 960 1000 3366CC
[[ $(qm_geometry "$cap") == "0 0 1920 1080" ]] || qm_fail "the capture window is at $(qm_geometry "$cap")"
for y in 1065 1079; do
    shows 960 "$y" CC3333 || qm_fail "row $y of the screen shows $(qm_pixel 960 "$y"), not the picture's bottom rows"
done

# Each label: the darkest and the lightest grey within it lie far apart.
qm_x import -silent -window root "$QM_TMP/shot.png"
for label in "check box:塗り" "label:塗色" "label:透明度" "label:モザイクサイズ" "label:ぼかし"; do
    read -r x y w h < <(qm_a11y "$app" extents "${label%%:*}" "${label#*:}") || qm_fail "no ${label#*:} on the toolbar"
    read -r dark light < <(convert "$QM_TMP/shot.png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray \
        -format '%[fx:round(255*minima)] %[fx:round(255*maxima)]\n' info:)
    ((light - dark > 128)) || qm_fail "${label#*:} at $x,$y ${w}x$h has grey levels $dark to $light only"
    ((light > 160)) || qm_fail "${label#*:} stands on a dark background (grey $light at most)"
done
echo PASS
