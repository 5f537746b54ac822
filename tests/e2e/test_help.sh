# "quillmark --help" prints the usage and exits 0 with no display at all; an unknown option prints
# it as an error and exits 2; neither starts the program.
set -euo pipefail
bin=${1:?usage: test_help.sh PATH-TO-QUILLMARK}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR=$tmp HOME=$tmp
unset DISPLAY WAYLAND_DISPLAY

timeout 10 "$bin" --help >"$tmp/out" 2>"$tmp/err" || { echo "FAIL: --help exited $?"; exit 1; }
for option in --capture --library --clipboard --help; do
    grep -q -- "$option" "$tmp/out" || { echo "FAIL: the usage does not name $option"; cat "$tmp/out"; exit 1; }
done
[[ ! -s $tmp/err ]] || { echo "FAIL: --help wrote to stderr"; cat "$tmp/err"; exit 1; }

rc=0
timeout 10 "$bin" --frobnicate >"$tmp/out" 2>"$tmp/err" || rc=$?
[[ $rc == 2 ]] || { echo "FAIL: an unknown option exited $rc, not 2"; exit 1; }
grep -q -- --capture "$tmp/err" || { echo "FAIL: no usage on stderr for an unknown option"; exit 1; }
head -1 "$tmp/err" | grep -q -- "unknown option: --frobnicate" || { echo "FAIL: the error does not name the option"; cat "$tmp/err"; exit 1; }
[[ ! -e $tmp/Quillmark_{1D34CC79-28B6-4F28-944E-36C574C60B73}.lock ]] || { echo "FAIL: the program started"; exit 1; }
echo PASS
