# On headless sway, which draws window decorations itself: the program draws nothing with OpenGL, and
# no OpenGL renderer is loaded into it, neither at start nor by a capture (each would map tens of MB).
source "$(dirname "$0")/wayland_lib.sh"
qm_wl_setup "$1"

qm_quiet_saves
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
qm_wl_capture_region "$app" 300 200 940 560
qm_wl_key -M ctrl -k s -m ctrl
qm_wait "$QM_WAIT" "the saved capture" test -s "$data/img001.png"
qm_wl_key -k Escape
qm_wait "$QM_WAIT" "the capture window to close" qm_wl_fullscreen "$app" 0
no_opengl "by a capture"
echo PASS
