# Shared set-up of the end-to-end tests: source it from a test script, then call qm_setup "$1".
#
# qm_setup BIN              Starts a private world and installs a copy of BIN into it: Xvfb 1920x1080x24
#                           (QM_XVFB_SCREEN overrides) on
#                           a free display, a session bus with no StatusNotifierItem watcher (so the tray
#                           is XEmbed), trayer as the tray host, a private XDG_RUNTIME_DIR (0700) and HOME.
#                           Exports DISPLAY and the rest; sets QM_TMP (scratch folder), QM_APP_DIR (the
#                           installed program's folder: the executable, its INI and data/), QM_APP_INI.
#                           Everything started is ended on exit, whatever the outcome, and the test is
#                           ended after QM_E2E_BUDGET seconds (default 100).
# qm_quiet_saves [LINE...]  Writes QM_APP_INI: saves into $QM_APP_DIR/data (set as $data) without the save
#                           message; LINEs (other sections) come first.
# qm_start_a11y             Starts the accessibility bus; call before qm_start_app --a11y.
# qm_start_app [--a11y]     Starts the installed program (--a11y: reachable through qm_a11y); its pid in
#                           QM_PID, its output appended to $QM_TMP/app.log.
# qm_run_program            The usual start: the accessibility bus, the program reachable through it, and its
#                           tray icon waited for. Its pid in QM_PID.
# qm_open_capture PID       Presses the capture hot key and waits for the capture window: its id in QM_CAPTURE,
#                           its top-left corner on the screen in QM_CAPTURE_X and QM_CAPTURE_Y.
# qm_confirm_region PID     Presses Enter until the toolbar shows (the window takes the keyboard a moment after
#                           it maps); fails the test if it never does.
# qm_drag OX OY X,Y...      Drags with the left button through the points, given from the screen point (OX, OY);
#                           each point its own motion event.
# qm_wait SECS DESC CMD...  Runs CMD every 0.1 s until it succeeds; fails the test after SECS seconds.
#                           QM_WAIT (default 20) is the usual SECS.
# qm_fail MESSAGE           Fails the test.
# qm_alive PID / qm_dead PID          Whether a process still runs.
# qm_windows PID REGEX      Ids of the mapped windows of process PID whose title matches REGEX.
# qm_has_window PID REGEX / qm_lacks_window PID REGEX   Whether such a window is mapped.
# qm_mapped PID             Ids of all mapped windows of process PID, sorted.
# qm_wait_window PID REGEX [SECS]     Waits for such a window; prints its id. Call as wid=$(...), not
#                                     local wid=$(...), so that a time-out fails the test.
# qm_wait_no_window PID REGEX [SECS]  Waits until no such window is mapped.
# qm_geometry WID           Prints "X Y WIDTH HEIGHT" of a window on the root.
# qm_pixel X Y              Prints the colour the screen shows at (X, Y) as RRGGBB (upper case).
# qm_tray_icon PID          Prints the id of the process's icon window embedded in the tray; fails if none.
# qm_wait_tray_icon PID [SECS]
# qm_tray_menu PID KEYS...  Opens the tray icon's menu with the right button and presses KEYS in it. The
#                           menu: キャプチャー, メイン画面を表示, 設定, バージョン情報, 終了; Down picks the
#                           first, Up the last.
# qm_wait_exit PID [SECS]   Waits until a process started here ends; its exit status in QM_STATUS (not
#                           in a $(...) subshell: only this shell can collect it).
# qm_key KEYS...            xdotool key, bounded.
# qm_x CMD...               Runs an X client (xdotool, xwininfo, xprop, ...) with a time limit.
# qm_a11y PID ARGS...       Runs a11y.py (see its header) against the accessibility bus; waits QM_WAIT
#                           seconds unless ARGS start with their own --timeout.
# qm_helper ARGS...         Runs qm_x11_helper (see x11_helper.cpp); QM_X11_HELPER names it.
# qm_spawn LOG CMD...       Starts CMD in the background in this world, output to $QM_TMP/LOG; pid in
#                           QM_SPAWNED. It is ended on exit.
#
# Every process started here carries QM_E2E_TOKEN=$QM_TMP in its environment; the clean-up ends the
# recorded ones and then whatever else carries the token (bus-activated services), by pid. A failing
# test prints the tail of every log in $QM_TMP; QM_E2E_KEEP=1 keeps the folder.

set -euo pipefail

QM_E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
QM_PIDS=()
QM_WAIT=${QM_WAIT:-20}

qm_fail()
{
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

qm_wait()
{
    local secs=$1 desc=$2
    shift 2
    local deadline=$((SECONDS + secs))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || qm_fail "timed out after ${secs}s waiting for ${desc}"
        sleep 0.1
    done
}

qm_x() { timeout 10 "$@"; }

qm_key() { qm_x xdotool key "$@"; }

qm_helper() { timeout 10 "${QM_X11_HELPER:?QM_X11_HELPER names qm_x11_helper}" "$@"; }

qm_spawn()
{
    local log=$1
    shift
    QM_E2E_TOKEN="$QM_TMP" "$@" >>"$QM_TMP/$log" 2>&1 &
    QM_SPAWNED=$!
    QM_PIDS+=("$QM_SPAWNED")
}

qm_alive()
{
    [[ -e /proc/$1 ]] && [[ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]]
}

qm_dead() { ! qm_alive "$1"; }

# Whatever carries our token. This shell never has it in its own environment.
qm_token_pids()
{
    grep -lzxF "QM_E2E_TOKEN=$QM_TMP" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true
}

qm_teardown()
{
    local rc=$?
    set +e
    trap - EXIT
    if [[ -n "${QM_TMP:-}" ]]; then
        if ((rc != 0)); then
            local log
            for log in "$QM_TMP"/*.log; do
                [[ -s $log ]] && { echo "--- $(basename "$log")" >&2; tail -n 40 "$log" >&2; }
            done
        fi
        local pids=("${QM_PIDS[@]}") round p
        for round in TERM TERM KILL; do
            pids+=($(qm_token_pids))
            local alive=()
            for p in "${pids[@]}"; do qm_alive "$p" && alive+=("$p"); done
            ((${#alive[@]})) || break
            kill -"$round" "${alive[@]}" 2>/dev/null
            for _ in $(seq 20); do
                local any=0
                for p in "${alive[@]}"; do qm_alive "$p" && any=1; done
                ((any)) || break
                sleep 0.1
            done
            pids=()
        done
        wait 2>/dev/null
        [[ ${QM_E2E_KEEP:-0} == 1 ]] && echo "kept $QM_TMP" >&2 || rm -rf "$QM_TMP"
    fi
    exit "$rc"
}

qm_start_xvfb()
{
    qm_spawn xvfb.log Xvfb -displayfd 3 -screen 0 "${QM_XVFB_SCREEN:-1920x1080x24}" -nolisten tcp -noreset \
        3>"$QM_TMP/display"
    local xvfb=$QM_SPAWNED
    qm_wait "$QM_WAIT" "Xvfb to choose a display" grep -q '[0-9]' "$QM_TMP/display"
    qm_alive "$xvfb" || qm_fail "Xvfb did not start"
    export DISPLAY=":$(tr -dc 0-9 <"$QM_TMP/display")"
    qm_wait "$QM_WAIT" "the X server on $DISPLAY" xdpyinfo
}

qm_start_session_bus()
{
    # A bare session bus: nothing on it registers org.kde.StatusNotifierWatcher.
    QM_E2E_TOKEN="$QM_TMP" dbus-daemon --session --fork --address="unix:dir=$XDG_RUNTIME_DIR" \
        --print-address=1 --print-pid=1 >"$QM_TMP/dbus.out" 2>>"$QM_TMP/dbus.log"
    export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p "$QM_TMP/dbus.out")"
    QM_PIDS+=("$(sed -n 2p "$QM_TMP/dbus.out")")
    [[ -n $DBUS_SESSION_BUS_ADDRESS ]] || qm_fail "no session bus"
}

qm_start_tray()
{
    qm_spawn trayer.log trayer --edge top --align right --widthtype request --height 32 --SetDockType true
    qm_wait "$QM_WAIT" "the tray host" qm_helper tray-owner
}

qm_install()
{
    QM_APP_DIR="$QM_TMP/app"
    mkdir -p "$QM_APP_DIR/data"
    install -m 755 "$1" "$QM_APP_DIR/quillmark"
    QM_APP_INI="$QM_APP_DIR/quillmark.ini"
}

qm_quiet_saves()
{
    data="$QM_APP_DIR/data"
    printf '%s\n' "$@" '[Save]' "Folder=$data/" 'ShowSaveMessage=0' >"$QM_APP_INI"
}

qm_setup()
{
    local bin=${1:?usage: test.sh PATH-TO-QUILLMARK}
    [[ -x $bin ]] || qm_fail "not an executable: $bin"
    QM_TMP="$(mktemp -d "${TMPDIR:-/tmp}/qm-e2e.XXXXXX")"
    trap qm_teardown EXIT
    trap 'exit 130' INT TERM

    mkdir -p "$QM_TMP/home" "$QM_TMP/run"
    chmod 700 "$QM_TMP/run"
    export HOME="$QM_TMP/home" XDG_RUNTIME_DIR="$QM_TMP/run"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
    export XAUTHORITY="$QM_TMP/Xauthority" LC_ALL=C.UTF-8 LANG=C.UTF-8
    export QT_QPA_PLATFORM=xcb XDG_SESSION_TYPE=x11
    unset WAYLAND_DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY AT_SPI_BUS_ADDRESS SESSION_MANAGER
    touch "$XAUTHORITY"

    # Ends the test, clean-up included, before ctest's own time-out would kill this shell alone.
    qm_spawn watchdog.log sh -c "sleep ${QM_E2E_BUDGET:-100}; echo 'time budget spent'; kill -TERM $$"

    qm_start_xvfb
    qm_start_session_bus
    qm_start_tray
    qm_install "$bin"
}

qm_start_a11y()
{
    qm_spawn a11y-bus.log /usr/libexec/at-spi-bus-launcher --launch-immediately
    qm_wait "$QM_WAIT" "the accessibility bus" sh -c 'xprop -root AT_SPI_BUS | grep -q unix:'
}

qm_start_app()
{
    local a11y=()
    [[ ${1:-} == --a11y ]] && a11y=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    # exec keeps the subshell's pid, so $! is the program's.
    (cd "$QM_APP_DIR" && exec env QM_E2E_TOKEN="$QM_TMP" "${a11y[@]}" ./quillmark) >>"$QM_TMP/app.log" 2>&1 &
    QM_PID=$!
    QM_PIDS+=("$QM_PID")
}

qm_windows()
{
    qm_x xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null || true
}

qm_has_window() { [[ -n "$(qm_windows "$1" "$2")" ]]; }

qm_lacks_window() { [[ -z "$(qm_windows "$1" "$2")" ]]; }

qm_wait_window()
{
    local pid=$1 re=$2 secs=${3:-$QM_WAIT}
    qm_wait "$secs" "a window '$re' of process $pid" qm_has_window "$pid" "$re"
    qm_windows "$pid" "$re" | head -n 1
}

qm_wait_no_window()
{
    local pid=$1 re=$2 secs=${3:-$QM_WAIT}
    qm_wait "$secs" "no window '$re' of process $pid" qm_lacks_window "$pid" "$re"
}

qm_geometry()
{
    qm_x xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

qm_pixel()
{
    qm_x import -silent -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1 | tr -d '#'
}

# The tray host's panel holds the embedded icons; ours is the one carrying our pid.
qm_tray_icon()
{
    local pid=$1 w
    local embedded
    embedded="$(qm_x xwininfo -root -tree | awk '
        /\("panel" "trayer"\)/ { match($0, /^ */); depth = RLENGTH; inside = 1; next }
        inside { match($0, /^ */); if (RLENGTH <= depth && $1 ~ /^0x/) inside = 0; else if ($1 ~ /^0x/) print $1 }')"
    for w in $embedded; do
        if qm_x xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -qx "_NET_WM_PID(CARDINAL) = $pid"; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

qm_wait_tray_icon() { qm_wait "${2:-$QM_WAIT}" "the tray icon of process $1" qm_tray_icon "$1"; }

qm_mapped() { qm_x xdotool search --all --onlyvisible --pid "$1" 2>/dev/null | sort || true; }

qm_has_new_window() { [[ -n "$(comm -13 <(echo "$2") <(qm_mapped "$1"))" ]]; }

qm_tray_menu()
{
    local pid=$1 icon before
    shift
    icon=$(qm_tray_icon "$pid") || qm_fail "process $pid has no tray icon"
    before=$(qm_mapped "$pid")
    qm_x xdotool mousemove --window "$icon" 5 5 click 3
    qm_wait "$QM_WAIT" "the tray menu" qm_has_new_window "$pid" "$before"
    qm_key "$@"
}

qm_wait_exit()
{
    local pid=$1 secs=${2:-$QM_WAIT}
    qm_wait "$secs" "process $pid to end" qm_dead "$pid"
    QM_STATUS=0
    wait "$pid" 2>/dev/null || QM_STATUS=$?
}

qm_a11y()
{
    local pid=$1
    shift
    timeout 90 /usr/bin/python3 "$QM_E2E_DIR/a11y.py" "$pid" --timeout "$QM_WAIT" "$@"
}

qm_run_program()
{
    qm_start_a11y
    qm_start_app --a11y
    qm_wait_tray_icon "$QM_PID"
}

qm_open_capture()
{
    qm_key ctrl+shift+F12
    QM_CAPTURE=$(qm_wait_window "$1" '^frmCapture$')
    read -r QM_CAPTURE_X QM_CAPTURE_Y _ _ < <(qm_geometry "$QM_CAPTURE")
}

qm_confirm_region()
{
    local _
    for _ in 1 2 3 4 5; do
        qm_key Return
        qm_a11y "$1" --timeout 3 showing "push button" "[ ペン ]" >/dev/null 2>&1 && return 0
    done
    qm_fail "no toolbar after Enter"
}

qm_drag()
{
    local ox=$1 oy=$2 first=1 p
    shift 2
    for p in "$@"; do
        local x=$((ox + ${p%,*})) y=$((oy + ${p#*,}))
        if ((first)); then
            qm_x xdotool mousemove "$x" "$y" mousedown 1
            first=0
        else
            qm_x xdotool mousemove "$x" "$y"
        fi
        # Qt folds motions that queue up.
        sleep 0.1
    done
    qm_x xdotool mouseup 1
    sleep 0.2
}
