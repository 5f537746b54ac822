# Shared set-up of the Wayland end-to-end tests: source it, then call qm_wl_setup "$1". Builds on lib.sh
# (qm_wait, qm_fail, qm_spawn, the clean-up and the time budget).
#
# qm_wl_setup BIN     A private headless sway (1920x1080 at scale 1, as user nobody: sway refuses root),
#                     a session bus with pipewire, the wlr and GTK portal backends and xdg-desktop-portal, a
#                     virtual pointer (QM_WL_POINTER names the client) and one long-lived virtual
#                     keyboard. QM_WL_PORTAL_WLR is the wlroots portal's pid. Installs a copy of BIN as lib.sh's qm_install does. Exits 77 (skipped) with
#                     a clear line where this machine lacks what the test needs.
# qm_kwin_setup BIN   Instead of sway: a private headless KWin (1920x1080) with its global shortcuts,
#                     xdg-desktop-portal-kde and xdg-desktop-portal on a fresh HOME and bus. QM_KWIN_KEYS
#                     names the fake-input key client. Skips (77) as qm_wl_setup does.
# qm_wl_start_app [ARGS...]  Starts the installed program on sway; pid in QM_PID.
# qm_wl_views PID     The program's windows in sway's tree, one per line: "tiled|floating|fullscreen
#                     WIDTHxHEIGHT TITLE".
# qm_wl_pointer CMD   Sends a line to the virtual pointer ("move X Y", "down", "up") and waits for it.
# qm_wl_drag X0 Y0 X1 Y1   A left-button drag in layout coordinates, in small steps.
# qm_wl_key ARGS...   wtype with a time limit.
# qm_wl_answer_notice PID  Waits for the program's notice about the hot keys (sway binds none), answers
#                     it with Enter and waits for it to close.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

qm_wl_skip()
{
    echo "SKIP: $* (the Wayland tests need it)"
    exit 77
}

qm_wl_check_machine()
{
    local tool
    for tool in sway swaymsg grim wtype pipewire setpriv gdbus dbus-daemon compare; do
        command -v "$tool" >/dev/null || qm_wl_skip "no $tool on this machine"
    done
    local portal
    for portal in xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk; do
        [[ -x /usr/libexec/$portal ]] || qm_wl_skip "no $portal"
    done
    compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null \
        || qm_wl_skip "no Qt Wayland platform plugin (qt6-wayland)"
    id nobody >/dev/null 2>&1 || qm_wl_skip "no user nobody to run sway as"
    [[ -x ${QM_WL_POINTER:-} ]] || qm_wl_skip "no virtual pointer client (QM_WL_POINTER)"
}

qm_wl_teardown()
{
    local rc=$?
    set +e
    # The document portal's mount must be gone before the folder under it is deleted.
    if [[ -n ${XDG_RUNTIME_DIR:-} ]] && mountpoint -q "$XDG_RUNTIME_DIR/doc" 2>/dev/null; then
        fusermount3 -u -z "$XDG_RUNTIME_DIR/doc" 2>/dev/null || umount -l "$XDG_RUNTIME_DIR/doc"
    fi
    [[ -n ${QM_WL_POINTER_IN:-} ]] && exec {QM_WL_POINTER_IN}>&-
    (exit "$rc")
    qm_teardown
}

qm_wl_start_sway()
{
    local sway_run="$QM_TMP/sway-run"
    mkdir -p "$sway_run"
    chown nobody:nogroup "$sway_run"
    chmod 700 "$sway_run"
    cat >"$QM_TMP/sway.conf" <<CONF
xwayland disable
output HEADLESS-1 resolution 1920x1080 position 0 0 scale 1
default_border none
focus_follows_mouse no
CONF
    chmod 644 "$QM_TMP/sway.conf"
    qm_spawn sway.log env -i PATH="$PATH" HOME=/nonexistent XDG_RUNTIME_DIR="$sway_run" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
        QM_E2E_TOKEN="$QM_TMP" \
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- sway -c "$QM_TMP/sway.conf"
    qm_wait "$QM_WAIT" "sway's sockets" sh -c "ls '$sway_run'/wayland-? && ls '$sway_run'/sway-ipc.*.sock"
    export WAYLAND_DISPLAY="$(ls "$sway_run"/wayland-? | head -n 1)"
    export SWAYSOCK="$(ls "$sway_run"/sway-ipc.*.sock | head -n 1)"
    qm_wait "$QM_WAIT" "sway's outputs" sh -c 'swaymsg -t get_outputs | grep -q HEADLESS-1'
}

# A session bus that starts nothing on demand: a portal the test stops stays stopped, and no
# document portal mounts anything.
qm_wl_start_session_bus()
{
    cat >"$QM_TMP/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$XDG_RUNTIME_DIR</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    QM_E2E_TOKEN="$QM_TMP" dbus-daemon --config-file="$QM_TMP/bus.conf" --fork \
        --print-address=1 --print-pid=1 >"$QM_TMP/dbus.out" 2>>"$QM_TMP/dbus.log"
    export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p "$QM_TMP/dbus.out")"
    QM_PIDS+=("$(sed -n 2p "$QM_TMP/dbus.out")")
    [[ -n $DBUS_SESSION_BUS_ADDRESS ]] || qm_fail "no session bus"
}

qm_wl_start_portals()
{
    qm_spawn pipewire.log pipewire
    # xdg-desktop-portal-wlr gives up without a pipewire to talk to.
    qm_wait "$QM_WAIT" "pipewire" test -S "$XDG_RUNTIME_DIR/pipewire-0"
    qm_spawn portal-wlr.log /usr/libexec/xdg-desktop-portal-wlr
    QM_WL_PORTAL_WLR=$QM_SPAWNED
    qm_wait "$QM_WAIT" "the wlroots portal" timeout 5 gdbus wait --session org.freedesktop.impl.portal.desktop.wlr
    # xdg-desktop-portal offers no Screenshot without an Access backend, which the GTK one is.
    qm_spawn portal-gtk.log env GDK_BACKEND=wayland /usr/libexec/xdg-desktop-portal-gtk
    qm_wait "$QM_WAIT" "the GTK portal" timeout 5 gdbus wait --session org.freedesktop.impl.portal.desktop.gtk
    qm_spawn portal.log /usr/libexec/xdg-desktop-portal
    qm_wait "$QM_WAIT" "the desktop portal" timeout 5 gdbus wait --session org.freedesktop.portal.Desktop
}

qm_wl_start_input()
{
    mkfifo "$QM_TMP/pointer.in"
    qm_spawn pointer.log sh -c "'$QM_WL_POINTER' 1920 1080 <'$QM_TMP/pointer.in' >'$QM_TMP/pointer.out'"
    exec {QM_WL_POINTER_IN}>"$QM_TMP/pointer.in"
    qm_wait "$QM_WAIT" "the virtual pointer" grep -qx ready "$QM_TMP/pointer.out"
    # Each wtype run adds and removes a keyboard, and the first key after that can be lost: one
    # keyboard stays for the whole test.
    qm_spawn wtype.log wtype -s 4000000
}

qm_wl_setup()
{
    local bin=${1:?usage: test.sh PATH-TO-QUILLMARK}
    [[ -x $bin ]] || qm_fail "not an executable: $bin"
    qm_wl_check_machine
    QM_TMP="$(mktemp -d "${TMPDIR:-/tmp}/qm-wl.XXXXXX")"
    # sway, as nobody, must reach its own folder inside.
    chmod 711 "$QM_TMP"
    trap qm_wl_teardown EXIT
    trap 'exit 130' INT TERM

    mkdir -p "$QM_TMP/home" "$QM_TMP/run"
    chmod 700 "$QM_TMP/run"
    export HOME="$QM_TMP/home" XDG_RUNTIME_DIR="$QM_TMP/run"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
    export LC_ALL=C.UTF-8 LANG=C.UTF-8
    export QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
    unset DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY AT_SPI_BUS_ADDRESS SESSION_MANAGER

    qm_spawn watchdog.log sh -c "sleep ${QM_E2E_BUDGET:-100}; echo 'time budget spent'; kill -TERM $$"

    qm_wl_start_sway
    qm_wl_start_session_bus
    qm_wl_start_portals
    qm_wl_start_input
    qm_install "$bin"
}

qm_kwin_check_machine()
{
    local tool
    for tool in kwin_wayland gdbus dbus-daemon dbus-monitor; do
        command -v "$tool" >/dev/null || qm_wl_skip "no $tool on this machine"
    done
    [[ -x /usr/libexec/xdg-desktop-portal ]] || qm_wl_skip "no xdg-desktop-portal"
    QM_KDE_PORTAL=$(compgen -G "/usr/lib/*/libexec/xdg-desktop-portal-kde" | head -n 1) \
        || qm_wl_skip "no xdg-desktop-portal-kde"
    compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null \
        || qm_wl_skip "no Qt Wayland platform plugin (qt6-wayland)"
    [[ -x ${QM_KWIN_KEYS:-} ]] || qm_wl_skip "no fake-input key client (QM_KWIN_KEYS)"
}

qm_kwin_setup()
{
    local bin=${1:?usage: test.sh PATH-TO-QUILLMARK}
    [[ -x $bin ]] || qm_fail "not an executable: $bin"
    qm_kwin_check_machine
    QM_TMP="$(mktemp -d "${TMPDIR:-/tmp}/qm-kwin.XXXXXX")"
    trap qm_wl_teardown EXIT
    trap 'exit 130' INT TERM

    # A fresh HOME each time: KWin keeps a key bound to an earlier session and gives a new one none.
    mkdir -p "$QM_TMP/home" "$QM_TMP/run" "$QM_TMP/bin"
    chmod 700 "$QM_TMP/run"
    export HOME="$QM_TMP/home" XDG_RUNTIME_DIR="$QM_TMP/run"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
    export LC_ALL=C.UTF-8 LANG=C.UTF-8
    export QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
    export KWIN_COMPOSE=Q KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 WAYLAND_DISPLAY=wayland-kwin
    unset DISPLAY SWAYSOCK QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY AT_SPI_BUS_ADDRESS SESSION_MANAGER

    qm_spawn watchdog.log sh -c "sleep ${QM_E2E_BUDGET:-100}; echo 'time budget spent'; kill -TERM $$"
    qm_wl_start_session_bus
    # The installed binary carries a file capability a container refuses; a plain copy runs. KWin
    # checks that its name ends in kwin_wayland.
    cp "$(command -v kwin_wayland)" "$QM_TMP/bin/kwin_wayland"
    qm_spawn kwin.log "$QM_TMP/bin/kwin_wayland" --virtual --width 1920 --height 1080 --socket wayland-kwin \
        --no-lockscreen
    qm_wait 40 "KWin's global shortcuts" timeout 5 gdbus wait --session org.kde.kglobalaccel
    qm_spawn portal-kde.log "$QM_KDE_PORTAL"
    qm_wait "$QM_WAIT" "the KDE portal" timeout 5 gdbus wait --session org.freedesktop.impl.portal.desktop.kde
    qm_spawn portal.log /usr/libexec/xdg-desktop-portal
    qm_wait "$QM_WAIT" "the desktop portal" timeout 5 gdbus wait --session org.freedesktop.portal.Desktop
    qm_install "$bin"
}

qm_wl_start_app()
{
    (cd "$QM_APP_DIR" && exec env QM_E2E_TOKEN="$QM_TMP" ./quillmark "$@") >>"$QM_TMP/app.log" 2>&1 &
    QM_PID=$!
    QM_PIDS+=("$QM_PID")
}

qm_wl_views()
{
    swaymsg -t get_tree -r | /usr/bin/python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(node):
    if node.get("pid") == pid and node.get("type") in ("con", "floating_con"):
        r = node["rect"]
        kind = "fullscreen" if node.get("fullscreen_mode") else "floating" if node["type"] == "floating_con" else "tiled"
        print(kind, "%dx%d" % (r["width"], r["height"]), node.get("name") or "")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}

qm_wl_pointer()
{
    local before
    before=$(grep -c '^ok$' "$QM_TMP/pointer.out" || true)
    echo "$*" >&"$QM_WL_POINTER_IN"
    qm_wait 5 "the pointer to take '$*'" sh -c "[ \$(grep -c '^ok\$' '$QM_TMP/pointer.out') -gt $before ]"
}

qm_wl_drag()
{
    local x0=$1 y0=$2 x1=$3 y1=$4 i
    qm_wl_pointer move "$x0" "$y0"
    sleep 0.1
    qm_wl_pointer down
    for i in 1 2 3 4; do
        # Each position its own motion event: Qt folds motions that queue up.
        sleep 0.1
        qm_wl_pointer move $((x0 + (x1 - x0) * i / 4)) $((y0 + (y1 - y0) * i / 4))
    done
    sleep 0.1
    qm_wl_pointer up
    sleep 0.2
}

qm_wl_key() { timeout 10 wtype "$@"; }

qm_wl_floating() { [[ $(qm_wl_views "$1" | grep -c '^floating') -eq $2 ]]; }

qm_wl_answer_notice()
{
    qm_wait "$QM_WAIT" "the notice about the hot keys" qm_wl_floating "$1" 1
    qm_wl_key -k Return
    qm_wait "$QM_WAIT" "the notice to close on Enter" qm_wl_floating "$1" 0
}

qm_wl_fullscreen() { [[ $(qm_wl_views "$1" | grep -c '^fullscreen') -eq $2 ]]; }

# "quillmark ARGS…" handed to the running instance.
qm_wl_second()
{
    (cd "$QM_APP_DIR" && exec env QM_E2E_TOKEN="$QM_TMP" timeout 20 ./quillmark "$@") >>"$QM_TMP/second.log" 2>&1 \
        || qm_fail "quillmark $* did not hand over"
}

# The running instance (process $1) captures, and the region from x0,y0 to x1,y1 is dragged and confirmed.
qm_wl_capture_region()
{
    qm_wl_second --capture
    qm_wait "$QM_WAIT" "the capture window" qm_wl_fullscreen "$1" 1
    sleep 0.5
    qm_wl_drag "$2" "$3" "$4" "$5"
    qm_wl_key -k Return
    sleep 0.3
}
