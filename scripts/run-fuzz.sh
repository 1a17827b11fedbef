#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds on its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${STIRPEX_FUZZ_BUILD_DIR:-build/fuzz}
seconds=${STIRPEX_FUZZ_SECONDS:-5}
# a fixed seed makes a run repeatable (CI sets one); none lets libFuzzer choose
seed=${STIRPEX_FUZZ_SEED:-0}
jobs=${STIRPEX_JOBS:-$(nproc)}
# -O1 with line tables, as libFuzzer is meant to be built: the sanitizer's
# reports name files and lines, the build stays affordable in CI, and the
# assertions stay on (no NDEBUG) so that a broken invariant stops the run.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -gline-tables-only" \
  -DSTIRPEX_BUILD_FUZZ=ON -DSTIRPEX_BUILD_TESTS=OFF -DSTIRPEX_BUILD_BENCH=OFF >/dev/null
targets=()
for src in tests/fuzz/*.cpp; do
  targets+=("fuzz_$(basename "$src" .cpp)")
done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  corpus=$(mktemp -d)
  seeds=tests/fuzz/$name
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "fuzzing $name for ${seconds}s"
  LSAN_OPTIONS=suppressions=$PWD/scripts/fuzz-leaks.supp \
    "$build/$t" -max_total_time="$seconds" -seed="$seed" -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$build/" \
    "$corpus" 2>"$corpus.log" || {
    tail -50 "$corpus.log"; echo "fuzz target $name failed"; exit 1; }
  rm -rf "$corpus" "$corpus.log"
done
