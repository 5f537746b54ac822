#!/usr/bin/env bash
# Builds a Release tree with the benchmarks in build-bench and runs every benchmark
# program; extra arguments go to each (Google Benchmark flags, e.g. --benchmark_filter=).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for bench in build-bench/bench/bench_*; do
  [[ -f "$bench" && -x "$bench" ]] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
# A pen drag's repaints at scale 2 (the whole canvas, and what the shown window repaints):
# the same 1920 x 1080 canvas has 3840 x 2160 device pixels.
echo "== bench_pointer_editing at scale 2"
QT_SCALE_FACTOR=2 build-bench/bench/bench_pointer_editing --benchmark_filter=BM_PenMove "$@"
