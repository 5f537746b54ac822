# Japanese typed through a real input method (ibus with mozc, Qt's ibus input context): romaji typed with
# xdotool and converted ends as Japanese text in the saved record, in a text and in a callout typed into
# as soon as its box is drawn; a composition cancelled with Esc and followed by Enter stores nothing.
#
# mozc will not serve root, so as root the test runs itself again as nobody: the X server, the session
# bus, ibus and the program under test then all run as that user with the test's private HOME. What it
# runs is copied to a folder that user can read first: the checkout may lie in one only root can enter.
if [[ $(id -u) == 0 ]]; then
    stage=$(mktemp -d)
    chmod 755 "$stage"
    install -m 644 "$0" "$(dirname "$0")/lib.sh" "$(dirname "$0")/a11y.py" "$stage/"
    install -m 755 "$1" "$stage/quillmark"
    install -m 755 "$QM_X11_HELPER" "$stage/qm_x11_helper"
    status=0
    QM_X11_HELPER="$stage/qm_x11_helper" setpriv --reuid=nobody --regid=nogroup --clear-groups \
        bash "$stage/$(basename "$0")" "$stage/quillmark" || status=$?
    rm -rf "$stage"
    exit "$status"
fi
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

qm_quiet_saves '[Display]' 'ToolbarHeight=85'

# mozc starts in direct input unless told otherwise before ibus starts it.
mkdir -p "$HOME/.config/mozc"
cat >"$HOME/.config/mozc/ibus_config.textproto" <<EOF
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
EOF

qm_spawn ibus.log ibus-daemon --single --emoji-extension disable --verbose
qm_wait "$QM_WAIT" "ibus to list mozc" sh -c 'ibus list-engine --name-only 2>/dev/null | grep -qx mozc-jp'
# It may report a failure although it worked: what counts is the engine it reports afterwards.
ibus engine mozc-jp >>"$QM_TMP/ibus.log" 2>&1 || true
qm_wait "$QM_WAIT" "mozc as the engine" sh -c '[ "$(ibus engine 2>/dev/null)" = mozc-jp ]'
# Qt reads ibus's address file once, at start.
qm_wait "$QM_WAIT" "ibus's address file" sh -c "ls \"$HOME\"/.config/ibus/bus/*-unix-${DISPLAY#:}* >/dev/null 2>&1"
ibus_address=$(ibus address)

input_context()
{
    dbus-send --address="$ibus_address" --print-reply --dest=org.freedesktop.IBus /org/freedesktop/IBus \
        org.freedesktop.DBus.Properties.Get string:org.freedesktop.IBus string:CurrentInputContext 2>/dev/null |
        grep -o '/org/freedesktop/IBus/InputContext_[0-9]*' || true
}

qm_x xsetroot -solid '#FFFFFF'
no_program_context=$(input_context)
export QT_IM_MODULE=ibus
qm_run_program
app=$QM_PID

qm_open_capture "$app"
cap=$QM_CAPTURE
qm_confirm_region "$app"
left=$QM_CAPTURE_X
top=$QM_CAPTURE_Y

# A box at a canvas point, with the program's input context focused in ibus: Qt keeps one for the
# program, which ibus makes current once a box of the program has the keyboard.
open_box()
{
    qm_a11y "$app" press 文字
    qm_a11y "$app" showing "push button" "[ 文字 ]" >/dev/null || qm_fail "文字 is not marked after its click"
    qm_x xdotool mousemove $((left + $1)) $((top + 85 + $2)) click 1
    qm_x xdotool windowfocus --sync "$cap"
    if [[ -z ${program_context:-} ]]; then
        qm_wait "$QM_WAIT" "the input method to attach to the box" context_other_than "$no_program_context"
        program_context=$(input_context)
    fi
    qm_wait "$QM_WAIT" "the program's input context to be current" context_is "$program_context"
}

context_other_than() { [[ $(input_context) != "$1" ]]; }
context_is() { [[ $(input_context) == "$1" ]]; }

keys()
{
    local k
    for k in "$@"; do
        qm_key "$k"
        sleep 0.4
    done
}

# にほん, converted to 日本, the conversion confirmed, then the box's Enter.
open_box 400 300
qm_x xdotool type --delay 150 nihon
sleep 0.5
keys space Return Return

# A reading, converted, taken back with Esc and cancelled with a second Esc, then Enter: nothing.
open_box 400 600
qm_x xdotool type --delay 150 nihon
sleep 0.5
keys space Escape Escape Return

# A callout: its box dragged out from the point it aims at, then typed into at once.
qm_a11y "$app" press 吹き出し
qm_a11y "$app" showing "push button" "[ 吹き出し ]" >/dev/null || qm_fail "吹き出し is not marked after its click"
qm_x xdotool mousemove $((left + 900)) $((top + 85 + 300)) mousedown 1 \
    mousemove $((left + 1000)) $((top + 85 + 360)) mousemove $((left + 1300)) $((top + 85 + 420)) mouseup 1
qm_x xdotool windowfocus --sync "$cap"
qm_wait "$QM_WAIT" "the program's input context to be current" context_is "$program_context"
qm_x xdotool type --delay 150 nihon
sleep 0.5
keys space Return Return
qm_a11y "$app" press 保存
qm_wait "$QM_WAIT" "the saved record" test -s "$data/img001.json"

/usr/bin/python3 - "$data/img001.json" <<'EOF' || qm_fail "the saved record does not hold the converted text alone"
import json, sys

W, H, CW, CH = 1920, 1080, 1920, 1080 - 85
s = min(CW / W, CH / H)
ox = (CW - round(W * s)) // 2
record = json.load(open(sys.argv[1], encoding="utf-8-sig"))
got = [(t["text"], t["x"], t["y"]) for t in record["texts"]]
expected = [("日本", round((400 - ox) / s), round(300 / s))]
if got != expected:
    sys.exit("FAIL: texts %s, expected %s" % (got, expected))
callouts = [(c["text"], c["pointX"], c["pointY"]) for c in record.get("callouts", [])]
expected = [("日本", round((900 - ox) / s), round(300 / s))]
if callouts != expected:
    sys.exit("FAIL: callouts %s, expected %s" % (callouts, expected))
EOF
echo PASS
