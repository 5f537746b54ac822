# A bar without a menu protocol (swaybar) asks the tray item for ContextMenu: the program shows its
# menu at the pointer, and the menu takes the keyboard (Up twice is "バージョン情報", Enter opens it).
source "$(dirname "$0")/wayland_lib.sh"
qm_wl_setup "$1"

qm_spawn sni.log /usr/bin/python3 "$(dirname "$0")/sni_host.py"
qm_wait "$QM_WAIT" "the status-notifier host" timeout 5 gdbus wait --session org.kde.StatusNotifierWatcher
qm_wl_start_app
app=$QM_PID
qm_wl_answer_notice "$app"
qm_wait "$QM_WAIT" "the tray item to register" grep -q '^[:a-zA-Z]' "$QM_TMP/sni.log"
item=$(grep -m1 '^[:a-zA-Z]' "$QM_TMP/sni.log")

# Where swaybar's pointer would be: on the bar at the bottom right.
qm_wl_pointer move 1800 1070
gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.ContextMenu 1800 1070 >/dev/null || qm_fail "ContextMenu was refused"
# A menu is a popup, which sway's tree does not list: it is given a moment to map.
sleep 1
qm_wl_key -k Up
qm_wl_key -k Up
qm_wl_key -k Return
qm_wait "$QM_WAIT" "the about box from the tray menu" qm_wl_floating "$app" 1
qm_alive "$app" || qm_fail "the program ended"
echo PASS
