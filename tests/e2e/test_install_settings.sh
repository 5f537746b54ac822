# A first installation (what scripts/run.sh does) ships the INI file with the toolbar open; a later
# one keeps the file the user has.
#   bash test_install_settings.sh CMAKE BUILD-DIR
set -euo pipefail
cmake=${1:?usage: test_install_settings.sh CMAKE BUILD-DIR}
build=${2:?usage: test_install_settings.sh CMAKE BUILD-DIR}
dest=$(mktemp -d "${TMPDIR:-/tmp}/qm-install.XXXXXX")
trap 'rm -rf "$dest"' EXIT
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$dest" >/dev/null
[[ -x $dest/quillmark ]] || fail "nothing installed"
[[ $(cat "$dest/quillmark.ini") == $'[Display]\nToolbarHeight=85' ]] || fail "installed INI: $(cat "$dest/quillmark.ini")"

printf '[Display]\nToolbarHeight=0\n[Number]\nimg=12\n' >"$dest/quillmark.ini"
cp "$dest/quillmark.ini" "$dest/before"
"$cmake" --install "$build" --prefix "$dest" >/dev/null
cmp -s "$dest/quillmark.ini" "$dest/before" || fail "a second installation changed the user's INI file"
echo PASS
