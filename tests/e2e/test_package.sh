# The Debian package: lintian and the two validators, then installed with dpkg on this machine: a
# first start with a fresh HOME writes its INI file under ~/.config with the toolbar open, a capture
# is saved into ~/Pictures/Quillmark, the settings' check box writes and removes the autostart
# entry, and removing the package leaves the user's files.
#   bash test_package.sh DEB        (QM_X11_HELPER names qm_x11_helper)
set -euo pipefail
deb=$(realpath "${1:?usage: test_package.sh DEB}")
desktop="$(cd "$(dirname "$0")/../../resources/desktop" && pwd)"
id=org.quillmark.Quillmark

lintian --fail-on error "$deb" || { echo "FAIL: lintian" >&2; exit 1; }
desktop-file-validate "$desktop/$id.desktop"
appstreamcli validate --no-net "$desktop/$id.metainfo.xml" >/dev/null

if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: installing the package needs root; lintian and the validators passed"
    exit 0
fi
dpkg-query -W -f='${Status}' quillmark 2>/dev/null | grep -q 'install ok installed' &&
    { echo "FAIL: a quillmark package is already installed here; this test would replace it" >&2; exit 1; }

source "$(dirname "$0")/lib.sh"
dpkg -i "$deb" >/dev/null
qm_setup /usr/bin/quillmark
# Removed also when the test fails.
trap 'rc=$?; dpkg -r quillmark >/dev/null 2>&1; (exit $rc); qm_teardown' EXIT

[[ $(dpkg -L quillmark) == *"/usr/share/applications/$id.desktop"* ]] || qm_fail "no menu entry installed"
[[ -f /usr/share/icons/hicolor/scalable/apps/$id.svg ]] || qm_fail "no scalable icon installed"

pictures="$HOME/Pictures/Quillmark"
ini="$HOME/.config/quillmark/quillmark.ini"
entry="$HOME/.config/autostart/$id.desktop"
saved() { [[ -s $pictures/img001.jpg && -s $pictures/img001.png && -s $pictures/img001.json ]]; }
settings()
{
    qm_tray_menu "$app" Up Up Up Return
    qm_a11y "$app" checkbox "ログイン時に起動する" --toggle
    qm_a11y "$app" press OK
}

qm_start_a11y
(cd / && exec env QM_E2E_TOKEN="$QM_TMP" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 /usr/bin/quillmark) \
    >>"$QM_TMP/app.log" 2>&1 &
app=$!
QM_PIDS+=("$app")
qm_wait_tray_icon "$app"
grep -qx 'ToolbarHeight=85' "$ini" || qm_fail "first start's INI: $(cat "$ini" 2>&1)"
[[ ! -e /usr/bin/quillmark.ini && ! -e /usr/bin/data ]] || qm_fail "settings written beside /usr/bin/quillmark"
[[ ! -e $pictures ]] || qm_fail "the save folder exists before the first save"

qm_key ctrl+shift+F12
qm_wait_window "$app" '^frmCapture$' >/dev/null
sleep 0.5
for _ in 1 2 3 4 5; do
    qm_key Return
    qm_a11y "$app" --timeout 3 showing "push button" "[ ペン ]" >/dev/null 2>&1 && break
done
qm_a11y "$app" --timeout 1 showing "push button" "[ ペン ]" >/dev/null || qm_fail "no toolbar after Enter"
qm_key ctrl+s
qm_a11y "$app" alert --press OK >/dev/null
qm_wait "$QM_WAIT" "the capture in $pictures" saved
# The press is handled a moment later: an Esc before then would go to the message box.
message_gone() { ! qm_a11y "$app" --timeout 0.5 alert >/dev/null 2>&1; }
qm_wait "$QM_WAIT" "the message to close" message_gone
qm_key Escape
qm_wait_no_window "$app" '^frmCapture$'
grep -q '^\[Number\]' "$ini" && grep -qx 'img=2' "$ini" || qm_fail "the INI after a save: $(cat "$ini")"

[[ $(settings) == unchecked ]] || qm_fail "the check box is ticked with no autostart entry"
qm_wait "$QM_WAIT" "the autostart entry" test -s "$entry"
grep -qx 'Exec="/usr/bin/quillmark"' "$entry" || qm_fail "the autostart entry: $(cat "$entry")"
desktop-file-validate "$entry"
[[ $(settings) == checked ]] || qm_fail "the check box does not show the autostart entry"
qm_wait "$QM_WAIT" "the autostart entry to go" test ! -e "$entry"

qm_tray_menu "$app" Up Return
qm_wait_exit "$app"
dpkg -r quillmark >/dev/null
[[ ! -e /usr/bin/quillmark && ! -e /usr/share/applications/$id.desktop ]] || qm_fail "dpkg -r left the program"
saved || qm_fail "dpkg -r took the captures"
[[ -s $ini ]] || qm_fail "dpkg -r took the settings"
echo PASS
