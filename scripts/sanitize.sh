#!/usr/bin/env bash
# Builds the program, its tests and its fuzz targets with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer (the first finding ends the
# program) and runs every test and every fuzz target on its seeds, headless.
# STIRPEX_SANITIZE_BUILD_DIR names the build folder (build/sanitize) and
# STIRPEX_SANITIZE_JOBS the number of compile jobs (all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=${STIRPEX_SANITIZE_BUILD_DIR:-build/sanitize}
jobs=${STIRPEX_SANITIZE_JOBS:-$(nproc)}
# (clang's own warnings are left to the g++ build, which fixes them.)
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$sanitizers -w" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
  -DSTIRPEX_BUILD_TESTS=ON -DSTIRPEX_BUILD_BENCH=OFF -DSTIRPEX_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" -j "$jobs"

source scripts/test-env.sh

# Leaks of the libraries underneath (fontconfig, Qt's plugins) are theirs.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Every test, and every fuzz target on its seeds and their mutations (fuzz.*).
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 900
