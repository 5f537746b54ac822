# Drawing with the mouse on the real X server: a rectangle, an arrow and a pen stroke dragged with
# xdotool over a whole-screen capture, then "保存": the record lists the three at the picture points
# under the pointer, and the JPEG shows their red there.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

data="$QM_APP_DIR/data"
cat >"$QM_APP_INI" <<EOF
[Display]
ToolbarHeight=85
[Save]
Folder=$data/
ShowSaveMessage=0
EOF

qm_x xsetroot -solid '#3366CC'
qm_start_a11y
qm_start_app --a11y
app=$QM_PID
qm_wait_tray_icon "$app"

qm_key ctrl+shift+F12
cap=$(qm_wait_window "$app" '^frmCapture$')
# Enter confirms the preselected whole screen once the window has the keyboard.
for _ in 1 2 3 4 5; do
    qm_key Return
    qm_a11y "$app" --timeout 3 showing "push button" "[ ペン ]" >/dev/null 2>&1 && break
done
qm_a11y "$app" --timeout 1 showing "push button" "[ ペン ]" >/dev/null || qm_fail "no toolbar after Enter"

# The whole 1920 x 1080 screen is the picture, fitted into the canvas below the 85-pixel toolbar.
read -r left top _ _ < <(qm_geometry "$cap")
origin_x=$left
origin_y=$((top + 85))

# Canvas points of each drag; "x,y" pairs from press to release.
rectangle="300,200 400,260 500,330 600,400"
arrow="700,300 800,300 900,300 1000,300"
stroke="300,600 375,625 450,650 525,625 600,600 675,625 750,650"

drag()
{
    local first=1 p
    for p in $1; do
        local x=$((origin_x + ${p%,*})) y=$((origin_y + ${p#*,}))
        if ((first)); then
            qm_x xdotool mousemove "$x" "$y" mousedown 1
            first=0
        else
            qm_x xdotool mousemove "$x" "$y"
        fi
        # Each position its own motion event: Qt folds motions that queue up.
        sleep 0.1
    done
    qm_x xdotool mouseup 1
    sleep 0.2
}

choose()
{
    qm_a11y "$app" press "$1"
    qm_a11y "$app" showing "push button" "[ $1 ]" >/dev/null || qm_fail "$1 is not marked after its click"
}

choose 四角形
drag "$rectangle"
choose 矢印
drag "$arrow"
choose ペン
drag "$stroke"

qm_a11y "$app" press 保存
qm_wait "$QM_WAIT" "the saved record" test -s "$data/img001.json"
qm_wait "$QM_WAIT" "the saved picture" test -s "$data/img001.jpg"

/usr/bin/python3 - "$data/img001.json" "$data/img001.jpg" "$rectangle" "$arrow" "$stroke" <<'EOF' || qm_fail "the saved files do not show the drags"
import json, subprocess, sys

record_path, jpeg_path, rectangle, arrow, stroke = sys.argv[1:]
W, H, CW, CH = 1920, 1080, 1920, 1080 - 85
s = min(CW / W, CH / H)
ox, oy = (CW - round(W * s)) // 2, (CH - round(H * s)) // 2


def image(p):
    """The picture point a canvas point shows: round() is halves to even, as the program rounds."""
    x, y = map(int, p.split(","))
    return round((x - ox) / s), round((y - oy) / s)


def ends(points):
    ps = points.split()
    return image(ps[0]), image(ps[-1])


def fail(message):
    sys.exit("FAIL: " + message)


record = json.load(open(record_path, encoding="utf-8-sig"))
if (record["image"]["width"], record["image"]["height"]) != (W, H):
    fail("picture size %s" % record["image"])
shapes, lines = record["shapes"], record["lines"]
if len(shapes) != 2 or len(lines) != 1 or record["texts"] or record["mosaics"] or record["blurs"]:
    fail("expected two shapes and one line: %s" % record)
for shape, kind, drag in ((shapes[0], 0, rectangle), (shapes[1], 2, arrow)):
    (l, t), (r, b) = ends(drag)
    got = (shape["type"], shape["left"], shape["top"], shape["right"], shape["bottom"])
    if got != (kind, l, t, r, b):
        fail("shape %s, expected %s" % (got, (kind, l, t, r, b)))
    if shape["borderColor"] != 0x0000FF or shape["borderWidth"] != 3:
        fail("shape pen %s" % shape)
line = lines[0]
points = [(p["x"], p["y"]) for p in line["points"]]
first, last = ends(stroke)
if points[0] != first or points[-1] != last or len(points) < 3:
    fail("stroke points %s, expected %s ... %s" % (points, first, last))
if line["color"] != 0x0000FF or line["width"] != 3 or line["alpha"] != 255:
    fail("stroke pen %s" % line)


def pixel(x, y):
    out = subprocess.run(["convert", jpeg_path, "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    rgb = out.splitlines()[1].split("(")[1].split(")")[0].split(",")
    return tuple(int(float(v)) for v in rgb[:3])


def red(c):
    return c[0] > 170 and c[1] < 90 and c[2] < 110


(l, t), (r, b) = ends(rectangle)
(al, at), (ar, ab) = ends(arrow)
mx, my = (points[2][0] + points[3][0]) // 2, (points[2][1] + points[3][1]) // 2
for what, x, y in (("rectangle top", (l + r) // 2, t), ("rectangle left", l, (t + b) // 2),
                   ("arrow shaft", (al + ar) // 2, at), ("stroke", mx, my)):
    if not red(pixel(x, y)):
        fail("%s at %d,%d is %s" % (what, x, y, pixel(x, y)))
inside = pixel((l + r) // 2, (t + b) // 2)
if red(inside) or inside[2] < 150:
    fail("inside the unfilled rectangle: %s" % (inside,))
EOF
echo PASS
