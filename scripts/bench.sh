#!/usr/bin/env bash
# Builds a Release tree with the benchmarks in build-bench and runs every benchmark
# program; extra arguments go to each (Google Benchmark flags, e.g. --benchmark_filter=).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" QT_ENABLE_HIGHDPI_SCALING=0
for bench in build-bench/bench/bench_*; do
  [[ -f "$bench" && -x "$bench" ]] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
