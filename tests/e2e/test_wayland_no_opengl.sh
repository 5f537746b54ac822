# On headless sway, which draws window decorations itself: the program draws nothing with OpenGL, and
# no OpenGL renderer is loaded into it, neither at start nor by a capture (each would map tens of MB).
source "$(dirname "$0")/wayland_lib.sh"
qm_wl_setup "$1"

qm_quiet_saves
views() { qm_wl_views "$app"; }
has_views() { [[ $(views | grep -c "$1") -eq $2 ]]; }
no_opengl()
{
    local loaded
    loaded=$(grep -E 'libLLVM|_mesa|_dri\.so|swrast' "/proc/$app/maps" | awk '{print $6}' | sort -u || true)
    [[ -z $loaded ]] || qm_fail "OpenGL loaded $1: $loaded"
}

qm_wl_start_app
app=$QM_PID
qm_wl_answer_notice "$app"
no_opengl "at start"
qm_wl_pointer move 1900 1060
(cd "$QM_APP_DIR" && exec env QM_E2E_TOKEN="$QM_TMP" timeout 20 ./quillmark --capture) >>"$QM_TMP/second.log" 2>&1 \
    || qm_fail "quillmark --capture did not hand over"
qm_wait "$QM_WAIT" "the capture window" has_views fullscreen 1
sleep 0.5
qm_wl_drag 300 200 940 560
qm_wl_key -k Return
sleep 0.3
qm_wl_key -M ctrl -k s -m ctrl
qm_wait "$QM_WAIT" "the saved capture" test -s "$data/img001.png"
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "the capture window to close" has_views fullscreen 0
no_opengl "by a capture"
echo PASS
