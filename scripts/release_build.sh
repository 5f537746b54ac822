# Sourced by the scripts that drive the Release program under a test display:
# qm_release_build HELPER [PROGRAM...] installs the test packages and builds the Release tree's HELPER
# target, and the program itself unless one was given.
qm_release_build()
{
    local targets=("$1")
    shift
    bash scripts/setup-deps.sh --test
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    (($# == 0)) && targets+=(quillmark)
    cmake --build build -j"$(nproc)" --target "${targets[@]}" >/dev/null
}
