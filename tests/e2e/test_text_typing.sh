# A text on the real X server: "文字", a click on the capture, keys typed with xdotool into the box,
# Enter; after "保存" the record lists the text at the clicked picture point and the JPEG shows it.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

qm_quiet_saves '[Display]' 'ToolbarHeight=85'

qm_x xsetroot -solid '#FFFFFF'
qm_run_program
app=$QM_PID

qm_open_capture "$app"
qm_confirm_region "$app"
left=$QM_CAPTURE_X
top=$QM_CAPTURE_Y

qm_a11y "$app" press 文字
qm_a11y "$app" showing "push button" "[ 文字 ]" >/dev/null || qm_fail "文字 is not marked after its click"
# The canvas starts below the 85-pixel toolbar.
qm_x xdotool mousemove $((left + 400)) $((top + 85 + 300)) click 1
sleep 0.5
qm_x xdotool type --delay 60 'Quillmark 42'
qm_key Return
sleep 0.3

qm_a11y "$app" press 保存
qm_wait "$QM_WAIT" "the saved record" test -s "$data/img001.json"

/usr/bin/python3 - "$data/img001.json" "$data/img001.jpg" <<'EOF' || qm_fail "the saved files do not show the text"
import json, subprocess, sys

record_path, jpeg_path = sys.argv[1:]
W, H, CW, CH = 1920, 1080, 1920, 1080 - 85
s = min(CW / W, CH / H)
ox = (CW - round(W * s)) // 2
x, y = round((400 - ox) / s), round(300 / s)

record = json.load(open(record_path, encoding="utf-8-sig"))
texts = record["texts"]
expected = {"x": x, "y": y, "text": "Quillmark 42", "color": 0x0000FF, "size": 20, "font": "ＭＳ ゴシック",
            "bold": False, "italic": False}
if texts != [expected]:
    sys.exit("FAIL: texts %s, expected %s" % (texts, [expected]))

# The label's cell: red ink inside it, none left of it.
out = subprocess.run(["convert", jpeg_path, "-crop", "260x40+%d+%d" % (x - 20, y), "-depth", "8", "txt:-"],
                     capture_output=True, text=True, check=True).stdout
red = {}
for line in out.splitlines()[1:]:
    where, colour = line.split(":")[0], line.split("(")[1].split(")")[0].split(",")
    px = int(where.split(",")[0])
    r, g, b = (int(float(v)) for v in colour[:3])
    if r > 170 and g < 110 and b < 110:
        red[px < 20] = red.get(px < 20, 0) + 1
if red.get(False, 0) < 100 or red.get(True, 0):
    sys.exit("FAIL: red pixels in the text's cell %d, left of it %d" % (red.get(False, 0), red.get(True, 0)))
EOF
echo PASS
