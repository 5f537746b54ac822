# On headless sway: once a closed capture has rested, its windows' shared-memory buffers (a screenful
# each) are given back, as its pictures are; the next capture opens as before.
source "$(dirname "$0")/wayland_lib.sh"
qm_wl_setup "$1"

qm_quiet_saves
shared_kb() { awk '/^RssShmem:/ {print $2}' "/proc/$app/status"; }
capture()
{
    qm_wl_capture_region "$app" 300 200 940 560
    qm_wl_key -M ctrl -k s -m ctrl
    qm_wait "$QM_WAIT" "the saved capture $1" test -s "$data/$1"
    qm_wl_key -k Escape
    qm_wait "$QM_WAIT" "the capture window to close" qm_wl_fullscreen "$app" 0
}

qm_wl_start_app
app=$QM_PID
qm_wl_answer_notice "$app"
qm_wl_pointer move 1900 1060
idle=$(shared_kb)
capture img001.png
closed=$(shared_kb)
# A 1920 x 1080 screenful is 8,100 kB; the window draws into two in turn.
((closed - idle > 8000)) || qm_fail "no buffers to give back: $idle kB idle, $closed kB after the capture"
given_back() { (($(shared_kb) < closed - 12000)); }
for _ in $(seq 45); do given_back && break; sleep 1; done
given_back || qm_fail "buffers kept after the rest: $idle kB idle, $closed kB after the capture, $(shared_kb) kB after the rest"
rested=$(shared_kb)
capture img002.png
echo "PASS (shared memory: $idle kB idle, $closed kB after a capture, $rested kB after the rest, $(shared_kb) kB after the next)"
