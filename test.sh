#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh

# STIRPEX_OPTIMISED=1 builds optimised as users run the program, with assertions
# kept on, so that faults only the optimiser brings out are found (CI runs this).
if [ "${STIRPEX_OPTIMISED:-0}" = 1 ]; then
  build=${STIRPEX_BUILD_DIR:-build/test-optimised}
  config=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2)
else
  build=${STIRPEX_BUILD_DIR:-build/test}
  config=(-DCMAKE_BUILD_TYPE=Debug)
fi
# STIRPEX_PCH=0 builds without precompiled headers and compiles each test file
# on its own (the grouped files name their sources by absolute path): then the
# objects are the same in every checkout, so the compiler cache serves one
# worktree from another's.
if [ "${STIRPEX_PCH:-1}" = 0 ]; then
  [ -n "${STIRPEX_BUILD_DIR:-}" ] || build=$build-nopch
  config+=(-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DSTIRPEX_UNITY_TESTS=OFF)
fi
jobs=${STIRPEX_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja "${config[@]}" -DSTIRPEX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

source scripts/test-env.sh

ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300

# The fuzz targets ran above on their seeds and mutations. STIRPEX_CLANG_FUZZ=1
# also builds them with clang's libFuzzer and runs each coverage-guided.
if [ "${STIRPEX_CLANG_FUZZ:-0}" = 1 ]; then
  bash scripts/run-fuzz.sh
fi
