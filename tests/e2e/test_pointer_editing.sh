# Drawing with the mouse on the real X server: a rectangle, an arrow and a pen stroke dragged with
# xdotool over a whole-screen capture, then "保存": the record lists the three at the picture points
# under the pointer, and the JPEG shows their red there.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

qm_quiet_saves '[Display]' 'ToolbarHeight=85'

qm_x xsetroot -solid '#3366CC'
qm_run_program
app=$QM_PID

qm_open_capture "$app"
# Enter confirms the preselected whole screen once the window has the keyboard.
qm_confirm_region "$app"

# The whole 1920 x 1080 screen is the picture, fitted into the canvas below the 85-pixel toolbar.
origin_x=$QM_CAPTURE_X
origin_y=$((QM_CAPTURE_Y + 85))

# Canvas points of each drag; "x,y" pairs from press to release.
rectangle="300,200 400,260 500,330 600,400"
arrow="700,300 800,300 900,300 1000,300"
stroke="300,600 375,625 450,650 525,625 600,600 675,625 750,650"

choose()
{
    qm_a11y "$app" press "$1"
    qm_a11y "$app" showing "push button" "[ $1 ]" >/dev/null || qm_fail "$1 is not marked after its click"
}

choose 四角形
qm_drag "$origin_x" "$origin_y" $rectangle
choose 矢印
qm_drag "$origin_x" "$origin_y" $arrow
choose ペン
qm_drag "$origin_x" "$origin_y" $stroke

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
