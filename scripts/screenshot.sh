#!/usr/bin/env bash
# Retakes docs/capture-window.png, the README's picture of the capture window: the program under
# Xvfb (1920 x 1080) over a sample desktop, Ctrl+Shift+F12, a dragged region, Enter, then a few
# annotations drawn with real clicks on the toolbar and mouse drags, as a user would. Tools that are
# not there yet simply leave their drag out of the picture; run it again when they are.
#   bash scripts/screenshot.sh [QUILLMARK]   (default: builds build/src/quillmark)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out="$root/docs/capture-window.png"

source scripts/release_build.sh
qm_release_build qm_x11_helper "$@"
program=$(realpath "${1:-$root/build/src/quillmark}")

export QM_X11_HELPER="$root/build/tests/e2e/qm_x11_helper" QM_E2E_BUDGET=150
source tests/e2e/lib.sh
qm_setup "$program"
printf '[Display]\nToolbarHeight=85\n' >"$QM_APP_INI"

# A sample desktop: a window with a title bar and some text on a calm background.
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
convert -size 1920x1080 gradient:'#dfe8f1'-'#9fb4c8' \
    -fill white -stroke '#8093a6' -draw 'rectangle 360,180 1560,880' \
    -fill '#3b5b7a' -stroke none -draw 'rectangle 361,181 1559,236' \
    -font "$font" -pointsize 26 -fill white -annotate +390+220 '週次レポート - エディター' \
    -pointsize 30 -fill '#1f2d3a' -annotate +420+320 '売上の推移（第 3 四半期）' \
    -fill '#4f81bd' -draw 'rectangle 460,700 540,820' -draw 'rectangle 600,620 680,820' \
    -draw 'rectangle 740,520 820,820' -draw 'rectangle 880,430 960,820' \
    -pointsize 24 -fill '#1f2d3a' -annotate +1060+460 '・前期比 +18%' -annotate +1060+520 '・新規顧客 42 社' \
    -annotate +1060+580 '・解約率 1.2%' "$QM_TMP/desktop.png"
qm_x display -window root "$QM_TMP/desktop.png" || true

drag()
{
    local x1=$1 y1=$2 x2=$3 y2=$4 i
    qm_x xdotool mousemove "$x1" "$y1" mousedown 1
    for i in 1 2 3 4 5 6 7 8; do
        qm_x xdotool mousemove $((x1 + (x2 - x1) * i / 8)) $((y1 + (y2 - y1) * i / 8))
        sleep 0.05
    done
    qm_x xdotool mouseup 1
    sleep 0.2
}

qm_start_app
app=$QM_PID
qm_wait_tray_icon "$app"
qm_key ctrl+shift+F12
qm_wait_window "$app" '^frmCapture$' >/dev/null
sleep 0.5
drag 340 160 1580 900
qm_key Return
sleep 1
# Where the region's points are shown once it is fitted below the toolbar: s = 995 / 1080 for the
# whole screen, here the region (1240 x 740) is fitted into 1920 x 995.
at() { echo $((($1 - 340) * 995 / 740 + (1920 - 1240 * 995 / 740) / 2)) $((($2 - 160) * 995 / 740 + 85)); }
# The tools are chosen on the toolbar (its buttons' centres), as a user clicks them.
click() { qm_x xdotool mousemove "$1" "$2" click 1; sleep 0.2; }
read -r ax ay < <(at 1000 760)
read -r bx by < <(at 935 460)
click 210 20 # 矢印
drag "$ax" "$ay" "$bx" "$by"
read -r rx ry < <(at 1040 420)
read -r sx sy < <(at 1330 610)
click 90 20 # 四角形
drag "$rx" "$ry" "$sx" "$sy"
read -r px py < <(at 420 312)
read -r qx qy < <(at 830 312)
click 27 20 # ペン
click 176 60 # 蛍光
click 132 60 # yellow
drag "$px" "$py" "$qx" "$qy"
click 176 60
click 42 60 # red
read -r mx my < <(at 1075 555)
read -r nx ny < <(at 1250 600)
click 377 20 # モザイク
drag "$mx" "$my" "$nx" "$ny"
click 27 20 # ペン
sleep 0.5
qm_x xdotool mousemove 1919 1079
sleep 0.5
mkdir -p "$(dirname "$out")"
qm_x import -silent -window root "$QM_TMP/shot.png"
convert "$QM_TMP/shot.png" -resize 50% -strip "$out"
echo "wrote $out"
