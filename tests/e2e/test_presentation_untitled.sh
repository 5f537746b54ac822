# "PowerPoint作成" hands the presentation to the office suite so that it starts a new, untitled
# presentation from it: the user's Save then asks where to keep it, instead of writing into the
# temporary folder the program handed the file over in. What the program put into the temporary
# folder goes when it quits.
source "$(dirname "$0")/lib.sh"
qm_setup "$1"

data="$QM_APP_DIR/data"
convert -size 64x48 xc:red -quality 95 "$data/a.jpg"
printf '[Save]\nFolder=%s/\n' "$data" >"$QM_APP_INI"

# The office suite's window names its document: a new one "Untitled 1", an opened file by its name.
impress=
impress_shown()
{
    impress=$(qm_x xdotool search --all --onlyvisible --name 'LibreOffice Impress$' getwindowname %@ 2>/dev/null |
        head -n 1)
    [[ -n $impress ]]
}

export TMPDIR="$QM_TMP/tmp"
mkdir -p "$TMPDIR"
ours() { find "$TMPDIR" -name 'Quillmark-*'; }

qm_run_program
app=$QM_PID
qm_key ctrl+shift+F11
qm_wait_window "$app" '^Quillmark$' >/dev/null
qm_a11y "$app" press "PowerPoint作成"
qm_wait 120 "the office suite's window" impress_shown
[[ $impress == "Untitled 1 - LibreOffice Impress" ]] || qm_fail "the presentation opened as \"$impress\""
[[ -n $(ours) ]] || qm_fail "no presentation file in the temporary folder $TMPDIR"

# The office suite's window covers the tray (there is no window manager): out of the way with it.
qm_x xdotool search --all --onlyvisible --name 'LibreOffice' windowunmap %@ || true
qm_tray_menu "$app" Up Return
qm_wait_exit "$app"
[[ -z $(ours) ]] || qm_fail "left in the temporary folder after quitting: $(ours)"
echo PASS
