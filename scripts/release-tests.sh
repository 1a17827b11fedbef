#!/usr/bin/env bash
# Builds the document, records and application test programs optimised as users run
# the program (Release), with assertions kept on, and runs their tests headless:
# faults that only the optimiser brings out are found before a user meets them.
# STIRPEX_RELEASE_TESTS_DIR names the build folder (build/release-tests) and
# STIRPEX_JOBS the number of jobs (all processors).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${STIRPEX_RELEASE_TESTS_DIR:-build/release-tests}
jobs=${STIRPEX_JOBS:-$(nproc)}
programs=(document records app)
# Release without NDEBUG: optimised, assertions on.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2" \
  -DSTIRPEX_BUILD_TESTS=ON -DSTIRPEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${programs[@]/#/tests_}"

source scripts/test-env.sh

# Each test program's tests carry its folder's name as their label.
labels=$(IFS='|'; echo "^(${programs[*]})\$")
ctest --test-dir "$build" -L "$labels" -j "$jobs" --output-on-failure --timeout 300
