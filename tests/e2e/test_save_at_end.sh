# Saves in flight outlive the program's end: SIGTERM right after Ctrl+S quits cleanly with all three
# files written, and so does the loss of the X server (exit 1, as Qt ends it); staged files that an
# ended run left are removed at the next start, and only those.
source "$(dirname "$0")/lib.sh"
QM_XVFB_SCREEN=2560x1440x24
qm_setup "$1"
qm_quiet_saves '[Display]' 'ToolbarHeight=85'

# Noise takes the encoders a while: the end comes while the files are being written.
convert -size 2560x1440 xc:gray +noise Random -monochrome "$QM_TMP/noise.xbm"
qm_x xsetroot -bitmap "$QM_TMP/noise.xbm" -fg '#3366CC' -bg '#F0E0A0'

staged() { compgen -G "$data/.qm-*.tmp" >/dev/null; }
started() { staged || [[ -e $data/img$1.json ]]; }
complete() { [[ -s $data/img$1.jpg && -s $data/img$1.json && -s $data/img$1.png ]]; }
save_now()
{
    qm_open_capture "$app"
    qm_confirm_region "$app"
    qm_key ctrl+s
    qm_wait 10 "the save to start" started "$1"
}

qm_run_program
app=$QM_PID
save_now 001
kill -TERM "$app"
qm_wait_exit "$app"
[[ $QM_STATUS == 0 ]] || qm_fail "SIGTERM during a save ended the program with $QM_STATUS"
complete 001 || qm_fail "files after SIGTERM: $(ls -A "$data")"
! staged || qm_fail "staged files left after SIGTERM: $(ls -A "$data")"

# An abandoned staged file, one still young, and one not of our naming.
printf x >"$data/.qm-0123456789abcdef.tmp"
touch -d '-2 minutes' "$data/.qm-0123456789abcdef.tmp"
printf x >"$data/.qm-fedcba9876543210.tmp"
printf x >"$data/.qm-notours.tmp"
touch -d '-2 minutes' "$data/.qm-notours.tmp"
qm_start_app --a11y
app=$QM_PID
qm_wait_tray_icon "$app"
[[ ! -e $data/.qm-0123456789abcdef.tmp ]] || qm_fail "the abandoned staged file is still there"
[[ -e $data/.qm-fedcba9876543210.tmp && -e $data/.qm-notours.tmp ]] || qm_fail "files removed: $(ls -A "$data")"
rm "$data/.qm-fedcba9876543210.tmp" "$data/.qm-notours.tmp"

save_now 002
for p in $(qm_token_pids); do
    [[ $(cat "/proc/$p/comm" 2>/dev/null) == Xvfb ]] && kill -KILL "$p"
done
qm_wait_exit "$app"
grep -q "The X11 connection broke" "$QM_TMP/app.log" || qm_fail "the program did not lose its display"
complete 002 || qm_fail "files after the display went: $(ls -A "$data")"
! staged || qm_fail "staged files left after the display went: $(ls -A "$data")"
echo PASS
