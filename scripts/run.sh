#!/usr/bin/env bash
# Installs what is missing, builds Release, installs into a folder the user owns (a first
# installation brings an INI file with the toolbar open) and starts Quillmark on the current
# X display. QUILLMARK_HOME overrides ~/Quillmark.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
dest="${QUILLMARK_HOME:-$HOME/Quillmark}"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)"
cmake --install build-release --prefix "$dest" >/dev/null
mkdir -p "$dest/data"
echo "Quillmark installed in $dest"
exec "$dest/quillmark"
