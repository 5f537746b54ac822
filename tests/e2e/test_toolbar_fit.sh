# With the system's own fonts every caption on the toolbar shows whole: no two controls overlap, and
# no button's caption reaches its edges, also when it is marked as the active tool ("[ ぼかし ]"),
# and every control is on the screen, however narrow (QM_XVFB_SCREEN): the rows go on in lines below.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"
printf '[Display]\nToolbarHeight=85\n' >"$QM_APP_INI"

qm_x xsetroot -solid '#FFFFFF'
qm_run_program
app=$QM_PID
qm_open_capture "$app"
qm_confirm_region "$app"

check()
{
    qm_a11y "$app" layout "push button" label "check box" "combo box" >"$QM_TMP/layout.txt"
    qm_x import -silent -window root -colorspace Gray -depth 8 "gray:$QM_TMP/screen.gray"
    /usr/bin/python3 - "$QM_TMP/layout.txt" "$QM_TMP/screen.gray" "$QM_CAPTURE_Y" "${QM_XVFB_SCREEN:-1920x1080}" <<'PY' || qm_fail "after $1: see above"
import sys

layout, screen, top = sys.argv[1], open(sys.argv[2], "rb").read(), int(sys.argv[3])
W, H = map(int, sys.argv[4].split("x")[:2])
# In edit mode the toolbar holds every control the window shows.
controls = []
for line in open(layout, encoding="utf-8"):
    role, name, box = line.rstrip("\n").split("\t")
    controls.append((role, name) + tuple(map(int, box.split())))
if len(controls) < 30:
    sys.exit("FAIL: only %d controls on the toolbar" % len(controls))
failed = False
for i, (r1, n1, x1, y1, w1, h1) in enumerate(controls):
    if x1 < 0 or y1 < top or x1 + w1 > W or y1 + h1 > H:
        print("FAIL: %s %s at %d,%d %dx%d is not on the %dx%d screen" % (r1, n1, x1, y1, w1, h1, W, H))
        failed = True
        continue
    for r2, n2, x2, y2, w2, h2 in controls[i + 1:]:
        if min(x1 + w1, x2 + w2) > max(x1, x2) and min(y1 + h1, y2 + h2) > max(y1, y2):
            print("FAIL: %s %s overlaps %s %s" % (r1, n1, r2, n2))
            failed = True
    if r1 in ("push button", "check box") and n1:
        # Dark ink of the caption within 4 pixels of the right edge, or of a button's left edge,
        # means the caption runs into or past it (frames and bevels are far lighter).
        columns = list(range(x1 + w1 - 4, x1 + w1 - 1))
        if r1 == "push button":
            columns += list(range(x1 + 1, x1 + 4))
        ink = [(c, r) for c in columns for r in range(y1 + h1 // 4, y1 + 3 * h1 // 4) if screen[r * W + c] < 90]
        if ink:
            print("FAIL: the caption of %s %s at %d,%d %dx%d reaches its edge at %s" % (r1, n1, x1, y1, w1, h1, ink[0]))
            failed = True
sys.exit(1 if failed else 0)
PY
}

check "the toolbar's first showing"
# Each tool marked as the active one: its caption grows by the brackets.
for tool in l:ぼかし c:トリミング d:消しゴム m:モザイク q:四角形; do
    qm_key "${tool%%:*}"
    qm_a11y "$app" showing "push button" "[ ${tool#*:} ]" >/dev/null || qm_fail "${tool%%:*} did not mark ${tool#*:}"
    check "${tool#*:}"
done
qm_key 8
check "the width 8"
echo PASS
