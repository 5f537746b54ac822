#!/usr/bin/env bash
# Fuzzes the edit record reader (bytes opened as a record over a small picture, read into
# a model, painted, flattened, written and read back) for two thirds of the given number of
# seconds (default 3600), then the picture reader (bytes read as a capture's PNG, JPEG and
# preview) for the rest, under AddressSanitizer and UBSan, from the checked-in seeds and what
# earlier runs kept in build-fuzz/corpus*. A finding, a slow input (-timeout) or a heavy one
# (-rss_limit_mb) stops the run with its report and leaves the input in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-3600}"

bash scripts/setup-deps.sh --test
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)"

mkdir -p build-fuzz/corpus build-fuzz/corpus-pictures build-fuzz/findings
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Seed folders are only read; new inputs go to the first folder. Inputs stay within 8 KB
# (the larger seeds count in their first 8 KB); each is drawn on a 4K canvas, and the worst
# the drawing bound admits takes a few seconds there, many times that under the sanitizers.
build-fuzz/tests/fuzz/fuzz_edit_record build-fuzz/corpus tests/fuzz/seeds tests/fixtures/hostile \
  -max_total_time="$((seconds * 2 / 3))" -max_len=8192 -timeout=30 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/findings/ -print_final_stats=1
# Every picture file is decoded or refused within a second on this kind of machine; the
# sanitizers slow decoding several times over.
build-fuzz/tests/fuzz/fuzz_picture_file build-fuzz/corpus-pictures tests/fuzz/picture_seeds \
  -max_total_time="$((seconds - seconds * 2 / 3))" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/findings/ -print_final_stats=1
