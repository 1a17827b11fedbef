#!/usr/bin/env bash
# Writes the seed files that the program's own code makes (the pictures of the
# picture targets and the registers of the register target) into
# tests/fuzz/<target>/, with the writers of tests/fuzz/seed_writers. Run it when
# one of those stored forms changes, and look at what changed before committing.
# STIRPEX_BUILD_DIR names a configured test build folder (build/test).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${STIRPEX_BUILD_DIR:-build/test}

writers=()
for src in tests/fuzz/seed_writers/*.cpp; do
  writers+=("write_$(basename "$src" .cpp)")
done
cmake --build "$build" --target "${writers[@]}"

# Headless, with scratch settings: the writers start the program's toolkit.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch/tmp"
unset STIRPEX_REGISTRY
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TMPDIR"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

for writer in "${writers[@]}"; do
  "$build/$writer" tests/fuzz
done
