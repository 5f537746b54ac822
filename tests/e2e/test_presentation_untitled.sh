# "PowerPoint作成" hands the presentation to the office suite so that it starts a new, untitled
# presentation from it: the user's Save then asks where to keep it, instead of writing into the
# temporary folder the program handed the file over in.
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

qm_start_a11y
qm_start_app --a11y
app=$QM_PID
qm_wait_tray_icon "$app"
qm_key ctrl+shift+F11
qm_wait_window "$app" '^Quillmark$' >/dev/null
qm_a11y "$app" press "PowerPoint作成"
qm_wait 120 "the office suite's window" impress_shown
[[ $impress == "Untitled 1 - LibreOffice Impress" ]] || qm_fail "the presentation opened as \"$impress\""
echo PASS
