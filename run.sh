#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts Stirpex.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTIRPEX_BUILD_TESTS=OFF -DSTIRPEX_BUILD_BENCH=OFF >/dev/null
jobs=${STIRPEX_JOBS:-$(nproc)}
# The program and the files it finds beside it: the guides and the sample pictures.
cmake --build "$build" -j "$jobs" --target stirpex guides sample_pictures frame_pictures
bash scripts/install-desktop-entry.sh "$build/stirpex"
exec "$build/stirpex" "$@"
