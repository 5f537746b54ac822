# A region, a rectangle drawn, C, a crop dragged, Enter, Ctrl+S: the saved pictures have the crop's
# size and the record's rectangle is moved by the crop's corner. Then a change and the window
# manager's close: the save question, answered No, closes without writing anything.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

# The toolbar collapsed, so the canvas is the whole screen and a 960 x 540 region is shown at
# twice its size from the top-left corner: picture point (x, y) is screen point (2x, 2y).
printf '[Save]\r\nShowSaveMessage=0\r\n[Display]\r\nToolbarHeight=0\r\n' >"$QM_APP_INI"

drag()
{
    local x0=$1 y0=$2 x1=$3 y1=$4
    qm_x xdotool mousemove "$x0" "$y0" mousedown 1
    for i in 1 2 3 4; do
        qm_x xdotool mousemove $((x0 + (x1 - x0) * i / 4)) $((y0 + (y1 - y0) * i / 4))
        sleep 0.05
    done
    qm_x xdotool mouseup 1
    sleep 0.2
}
saved() { [[ -f $QM_APP_DIR/data/img001.json ]]; }

qm_x xsetroot -solid '#3366CC'
qm_start_a11y
qm_start_app --a11y
app=$QM_PID
qm_wait_tray_icon "$app"

qm_key ctrl+shift+F12
cap=$(qm_wait_window "$app" '^frmCapture$')
sleep 0.5
drag 200 100 1160 640
qm_key Return
sleep 0.5

qm_key q
drag 200 200 600 400
qm_key c
drag 100 120 900 620
qm_key Return
sleep 0.3
qm_key ctrl+s
qm_wait "$QM_WAIT" "the saved capture" saved

png=$QM_APP_DIR/data/img001.png
jpg=$QM_APP_DIR/data/img001.jpg
[[ $(identify -format '%wx%h' "$png") == 400x250 ]] || qm_fail "the PNG is $(identify -format '%wx%h' "$png")"
[[ $(identify -format '%wx%h' "$jpg") == 400x250 ]] || qm_fail "the JPEG is $(identify -format '%wx%h' "$jpg")"
# The rectangle from (100, 100) to (300, 200), cropped at (50, 60).
shape=$(/usr/bin/python3 - "$QM_APP_DIR/data/img001.json" <<'PY'
import json, sys
record = json.load(open(sys.argv[1], encoding="utf-8-sig"))
print(record["image"]["width"], record["image"]["height"],
      *(f"{s['left']},{s['top']},{s['right']},{s['bottom']}" for s in record["shapes"]))
PY
)
[[ $shape == "400 250 50,40,250,140" ]] || qm_fail "the record's size and rectangles are: $shape"

# Something new, then the window manager's close: the question, No, closed, nothing written.
qm_key p
drag 300 300 500 400
qm_helper close-window "$cap"
box=$(qm_a11y "$app" alert --press No)
[[ $box == *"変更内容を保存しますか？"* ]] || qm_fail "the close asked: $box"
qm_wait_no_window "$app" '^frmCapture$'
[[ $(ls "$QM_APP_DIR/data") == $'img001.jpg\nimg001.json\nimg001.png' ]] || qm_fail "files: $(ls "$QM_APP_DIR/data")"
echo PASS
