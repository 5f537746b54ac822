#!/usr/bin/env bash
# Builds dist/quillmark_<version>_<arch>.deb from the Release tree in build/ (the one
# scripts/test.sh builds); only the program is brought up to date, nothing else is rebuilt.
set -euo pipefail
cd "$(dirname "$0")/.."

# Prints the package's path, and nothing else, on stdout.
bash scripts/setup-deps.sh >&2
build=build
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >&2
fi
[[ $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt") == Release ]] ||
    { echo "package.sh: $build is not a Release tree" >&2; exit 1; }
# Also brings the package's configuration up to date in a tree configured before it existed.
cmake --build "$build" -j"$(nproc)" --target quillmark >&2
rm -rf "$build/cpack"
cpack --config "$build/CPackConfig.cmake" -B "$PWD/$build/cpack" >/dev/null
mkdir -p dist
deb=$(ls "$build"/cpack/quillmark_*.deb)
mv "$deb" dist/
echo "dist/$(basename "$deb")"
