# Two monitors side by side on one X screen, at the scales a desktop sets: a region on the right
# monitor, one across both and the right monitor preselected are saved with exactly the screen's
# pixels; at every scale the right monitor is saved in its physical pixels, a stroke lands on the
# picture pixels under the pointer and the toolbar's buttons keep their logical size.
source "$(dirname "$0")/lib.sh"
QM_XVFB_SCREEN=3840x1080x24 qm_setup "$1"

qm_x xrandr --setmonitor LEFT 1920/508x1080/286+0+0 screen
qm_x xrandr --setmonitor RIGHT 1920/508x1080/286+1920+0 none
# Noise: a picture moved, scaled or blended by a single pixel no longer matches.
convert -seed 19 -size 3840x1080 xc: +noise Random -channel G -separate -threshold 50% "$QM_TMP/noise.xbm"
qm_x xsetroot -bitmap "$QM_TMP/noise.xbm" -fg '#20A040' -bg '#F0E0C0'

qm_quiet_saves '[Display]' 'ToolbarHeight=85'
qm_start_a11y

# The screen as the hot key will freeze it, the tray icon drawn at the scale included.
start()
{
    qm_start_app --a11y
    app=$QM_PID
    qm_wait_tray_icon "$app"
    sleep 0.5
    timeout 60 import -window root "$QM_TMP/root.png"
}
stop() { kill "$app"; qm_wait_exit "$app"; }
grab()
{
    qm_key ctrl+shift+F12
    cap=$(qm_wait_window "$app" '^frmCapture$')
    sleep 0.5
}
drag()
{
    local x0=$1 y0=$2 x1=$3 y1=$4 i
    qm_x xdotool mousemove "$x0" "$y0" mousedown 1
    for i in 1 2 3 4; do
        # Each position its own motion event: Qt folds motions that queue up.
        sleep 0.1
        qm_x xdotool mousemove $((x0 + (x1 - x0) * i / 4)) $((y0 + (y1 - y0) * i / 4))
    done
    sleep 0.1
    qm_x xdotool mouseup 1
    sleep 0.2
}
confirm()
{
    for _ in 1 2 3 4 5; do
        qm_key Return
        qm_a11y "$app" --timeout 3 showing "push button" "[ ペン ]" >/dev/null 2>&1 && return
    done
    qm_fail "no toolbar after Enter ($1)"
}
# The names go on counting within a run: whichever capture the folder holds.
saved() { compgen -G "$data/img*.json" && compgen -G "$data/img*.png"; }
# Saves the capture; the saved files' base name in $saved_base, the folder emptied for the next.
save()
{
    qm_key ctrl+s
    qm_wait "$QM_WAIT" "the saved capture ($1)" saved
    sleep 0.2
    local png
    png=$(compgen -G "$data/img*.png")
    saved_base="$QM_TMP/saved"
    cp "$png" "$saved_base.png"
    cp "${png%.png}.json" "$saved_base.json"
    rm -f "$data"/img*
}
# Saves the capture and compares its PNG with the screen's pixels in GEOMETRY.
save_and_check()
{
    local geometry=$1 what=$2 ae
    save "$what"
    convert "$QM_TMP/root.png" -crop "$geometry" +repage "$QM_TMP/expected.png"
    ae=$(compare -metric AE "$saved_base.png" "$QM_TMP/expected.png" null: 2>&1) || true
    [[ $ae == 0 ]] || qm_fail "$what: the saved picture is $(identify -format '%wx%h' "$saved_base.png"),\
 $ae pixels differ from the screen's $geometry"
}
close_capture() { qm_key Escape; qm_wait_no_window "$app" '^frmCapture$'; }

# Enter alone with the pointer on the right monitor at scale RATIO (HOW names the setting): the
# right monitor saved in its physical pixels, then a pen stroke there.
preselected_right()
{
    local how=$1 ratio=$2 bw bh canvas_top
    qm_x xdotool mousemove 3000 500
    grab
    confirm "$how"
    [[ $(qm_geometry "$cap") == "1920 0 1920 1080" ]] || qm_fail "$how: the editor is at $(qm_geometry "$cap")"
    save_and_check 1920x1080+1920+0 "the right monitor preselected ($how)"
    drag 2400 600 2900 600
    read -r _ _ bw bh < <(qm_a11y "$app" extents "push button" "[ ペン ]")
    # The toolbar takes as many lines as the monitor's logical width needs: the canvas starts below.
    read -r _ canvas_top _ _ < <(qm_a11y "$app" layout filler panel canvas unknown | awk -F'\t' '$2 == "キャンバス" { print $3 }')
    [[ -n $canvas_top ]] || qm_fail "$how: no canvas on the accessibility bus"
    save "a stroke ($how)"
    close_capture
    # The picture is fitted into the canvas below the toolbar, in device pixels; half a picture
    # pixel of slack each way for the toolbar's rounding.
    /usr/bin/python3 - "$saved_base.json" "$ratio" "$canvas_top" <<'PY' || qm_fail "$how: the stroke is not under the pointer"
import json, sys
record = json.load(open(sys.argv[1], encoding="utf-8-sig"))
ratio = float(sys.argv[2])
toolbar = round(int(sys.argv[3]) * ratio)
cw, ch = 1920, 1080 - toolbar
scale = min(cw / 1920, ch / 1080)
ox, oy = (cw - round(1920 * scale)) // 2, toolbar + (ch - round(1080 * scale)) // 2
points = record["lines"][0]["points"]
want = [((x - 1920 - ox) / scale, (600 - oy) / scale) for x in (2400, 2900)]
got = [(points[0]["x"], points[0]["y"]), (points[-1]["x"], points[-1]["y"])]
print("stroke", got, "expected", want, file=sys.stderr)
sys.exit(0 if all(abs(g[0] - w[0]) <= 1.5 and abs(g[1] - w[1]) <= 1.5 for g, w in zip(got, want)) else 1)
PY
    # The toolbar is laid out in logical pixels, which the accessibility bus reports: its buttons keep
    # their size at 100 % (fonts scaled alone would widen them).
    [[ "$bw $bh" == "$base_w $base_h" ]] || qm_fail "$how: the pen button is ${bw}x${bh}, at 100 % ${base_w}x${base_h}"
}

# A region at odd physical pixels, of an odd size: at a fractional scale Qt's logical positions
# fall between them.
odd_region()
{
    grab
    drag 2101 201 2802 498
    confirm "an odd region ($1)"
    save_and_check 701x297+2101+201 "an odd region ($1)"
    close_capture
}

# At 100 %: a region on the right monitor, one across both, the pen button's size and the right
# monitor preselected.
start
grab
[[ $(qm_geometry "$cap") == "0 0 3840 1080" ]] || qm_fail "the capture window is at $(qm_geometry "$cap")"
drag 2100 200 2500 500
confirm "right"
[[ $(qm_geometry "$cap") == "1920 0 1920 1080" ]] || qm_fail "the editor is at $(qm_geometry "$cap")"
read -r _ _ base_w base_h < <(qm_a11y "$app" extents "push button" "[ ペン ]")
save_and_check 400x300+2100+200 "a region on the right monitor"
close_capture
grab
drag 1700 300 2200 700
confirm "across"
save_and_check 500x400+1700+300 "a region across both monitors"
close_capture
preselected_right 100% 1
stop

# Each scale setting with the right monitor's ratio under it.
for setting in "QT_SCALE_FACTOR=1.5 1.5" "QT_SCALE_FACTOR=1.25 1.25" "QT_SCALE_FACTOR=2 2" "Xft.dpi:144 1.5" \
    "Xft.dpi:192 2" "QT_SCREEN_SCALE_FACTORS=LEFT=1;RIGHT=2 2"; do
    read -r how ratio <<<"$setting"
    case $how in
    Xft.dpi:*) echo "Xft.dpi: ${how#Xft.dpi:}" | qm_x xrdb -merge ;;
    *) export "${how?}" ;;
    esac
    start
    preselected_right "$how" "$ratio"
    odd_region "$how"
    stop
    case $how in
    Xft.dpi:*) qm_x xrdb -load /dev/null ;;
    *) unset "${how%%=*}" ;;
    esac
done
echo PASS
