# Sourced by the test scripts: settings, data folders and temporary files of the
# tests live in one scratch folder, removed when the script ends, and windows are
# drawn off screen.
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
