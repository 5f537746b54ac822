# Ctrl+Shift+F12 with NumLock, with CapsLock and with both on still grabs the screen: the lock keys'
# modifiers are part of the key event's state on the X server.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

# Whether xset reports the lock (Caps or Num) as on or off.
lock_is() { qm_x xset q | grep -q "$1 Lock: *$2"; }

set_lock()
{
    local lock=$1 state=$2 key=${1}_Lock
    [[ $lock == Caps ]] && key=Caps_Lock
    lock_is "$lock" "$state" || qm_key "$key"
    qm_wait "$QM_WAIT" "$lock Lock $state" lock_is "$lock" "$state"
}

capture_once()
{
    qm_key ctrl+shift+F12
    local cap
    cap=$(qm_wait_window "$app" '^frmCapture$') || qm_fail "no capture with $1"
    qm_key Escape
    qm_wait_no_window "$app" '^frmCapture$'
}

qm_start_app
app=$QM_PID
qm_wait_tray_icon "$app"

set_lock Num on
set_lock Caps off
capture_once "NumLock on"
set_lock Num off
set_lock Caps on
capture_once "CapsLock on"
set_lock Num on
capture_once "NumLock and CapsLock on"
set_lock Num off
set_lock Caps off
capture_once "no lock on"
echo PASS
