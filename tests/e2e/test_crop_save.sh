# A region, a rectangle drawn, C, a crop dragged, Enter, Ctrl+S: the saved pictures have the crop's
# size and the record's rectangle is moved by the crop's corner. Then a stroke and the window
# manager's close: the save question, answered No, closes without writing anything.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

qm_quiet_saves '[Display]' 'ToolbarHeight=85'

# Points are given in the canvas from its top-left corner, origin_x and origin_y on the screen.
drag()
{
    local x0=$1 y0=$2 x1=$3 y1=$4 i points=()
    for i in 0 1 2 3 4; do
        points+=("$((x0 + (x1 - x0) * i / 4)),$((y0 + (y1 - y0) * i / 4))")
    done
    qm_drag "$origin_x" "$origin_y" "${points[@]}"
}
saved() { [[ -s $data/img001.json && -s $data/img001.png && -s $data/img001.jpg ]]; }
marked() { qm_a11y "$app" showing "push button" "$1" >/dev/null; }

qm_x xsetroot -solid '#3366CC'
qm_run_program
app=$QM_PID

qm_open_capture "$app"
cap=$QM_CAPTURE
origin_x=$QM_CAPTURE_X
origin_y=$QM_CAPTURE_Y
sleep 0.5
# A region of 960 x 497: below the 85-pixel toolbar it is shown at twice its size from the
# canvas's top-left corner, so picture point (x, y) is canvas point (2x, 2y).
drag 200 100 1160 597
qm_confirm_region "$app"
origin_y=$((origin_y + 85))

qm_key q
marked "[ 四角形 ]" || qm_fail "Q did not choose the rectangle"
drag 200 200 600 400
qm_key c
marked "[ トリミング ]" || qm_fail "C did not choose the crop tool"
drag 100 120 900 620
qm_key Return
marked "トリミング" || qm_fail "Enter did not apply the crop"
qm_key ctrl+s
qm_wait "$QM_WAIT" "the saved capture" saved

size() { identify -format '%wx%h' "$1"; }
[[ $(size "$data/img001.png") == 400x250 ]] || qm_fail "the PNG is $(size "$data/img001.png")"
[[ $(size "$data/img001.jpg") == 400x250 ]] || qm_fail "the JPEG is $(size "$data/img001.jpg")"
# The rectangle from (100, 100) to (300, 200), cropped at (50, 60).
record=$(/usr/bin/python3 - "$data/img001.json" <<'PY'
import json, sys
record = json.load(open(sys.argv[1], encoding="utf-8-sig"))
print(record["image"]["width"], record["image"]["height"],
      *(f"{s['left']},{s['top']},{s['right']},{s['bottom']}" for s in record["shapes"]))
PY
)
[[ $record == "400 250 50,40,250,140" ]] || qm_fail "the record's size and rectangles are: $record"

# A stroke, then the window manager's close: the question, No, closed, nothing written.
qm_key p
drag 800 400 1100 500
qm_helper close-window "$cap"
box=$(qm_a11y "$app" alert --press いいえ)
[[ $box == *"変更内容を保存しますか？"* ]] || qm_fail "the close asked: $box"
qm_wait_no_window "$app" '^frmCapture$'
[[ $(ls "$data") == $'img001.jpg\nimg001.json\nimg001.png' ]] || qm_fail "files: $(ls "$data")"
echo PASS
