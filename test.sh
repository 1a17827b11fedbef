#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh

build=${STIRPEX_BUILD_DIR:-build/test}
jobs=${STIRPEX_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTIRPEX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

source scripts/test-env.sh

ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300

# The fuzz targets ran above on their seeds and mutations. STIRPEX_CLANG_FUZZ=1
# also builds them with clang's libFuzzer and runs each coverage-guided.
if [ "${STIRPEX_CLANG_FUZZ:-0}" = 1 ]; then
  bash scripts/run-fuzz.sh
fi
