#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh

build=${STIRPEX_BUILD_DIR:-build/test}
jobs=${STIRPEX_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTIRPEX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

# Settings, data folders and temporary files of the tests live in one scratch folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch/tmp"
# each test process keeps its settings in a file of its own under this folder
export STIRPEX_TEST_SCRATCH="$scratch"
unset STIRPEX_REGISTRY
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TMPDIR"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300

# The fuzz targets ran above on their seeds and mutations. STIRPEX_CLANG_FUZZ=1
# also builds them with clang's libFuzzer and runs each coverage-guided.
if [ "${STIRPEX_CLANG_FUZZ:-0}" = 1 ]; then
  bash scripts/run-fuzz.sh
fi
