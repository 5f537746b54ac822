# On headless KWin: the program hands its hot keys to the global-shortcuts portal at start, KWin binds
# Ctrl+Shift+F12, and that key typed (through KWin's fake input) makes the program capture: it asks
# the screenshot portal for the screen. (KDE's screenshot portal needs the Plasma workspace, absent
# here, so the grab itself is tested on sway.)
source "$(dirname "$0")/wayland_lib.sh"
qm_kwin_setup "$1"

# Every screenshot request on the bus, whoever sends it.
qm_spawn monitor.log dbus-monitor --session "type='method_call',interface='org.freedesktop.portal.Screenshot'"
qm_wait "$QM_WAIT" "the bus monitor" grep -q NameLost "$QM_TMP/monitor.log"
qm_wl_start_app
app=$QM_PID

bound() { grep -qs '^capture=Ctrl+Shift+F12' "$XDG_CONFIG_HOME/kglobalshortcutsrc"; }
qm_wait "$QM_WAIT" "KWin to bind Ctrl+Shift+F12 to the program's capture" bound
grep -qs '^show-library=Ctrl+Shift+F11' "$XDG_CONFIG_HOME/kglobalshortcutsrc" \
    || qm_fail "Ctrl+Shift+F11 is not bound: $(cat "$XDG_CONFIG_HOME/kglobalshortcutsrc")"
grep -q 'member=Screenshot' "$QM_TMP/monitor.log" && qm_fail "a screenshot was asked for before the key"

timeout 10 "$QM_KWIN_KEYS" 29 42 88 || qm_fail "the fake-input client failed"
qm_wait "$QM_WAIT" "the program to ask the portal for the screen" grep -q 'member=Screenshot' "$QM_TMP/monitor.log"
qm_alive "$app" || qm_fail "the instance ended"
echo "PASS"
