#!/usr/bin/env bash
# Applies the house style (.clang-format) to every C++ file of the project.
# New files count before they are added to git.
# --check changes nothing and fails, listing the files, when any is unformatted.
set -euo pipefail
cd "$(dirname "$0")/.."
# The folders under tests/fuzz hold seed files and the fuzz driver, except for
# the seed writers, which are the project's code.
mapfile -t files < <(
  git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | grep -v '^tests/fuzz/[^/]*/'
  git ls-files --cached --others --exclude-standard 'tests/fuzz/seed_writers/*.cpp' 'tests/fuzz/seed_writers/*.h'
)
if [ "${1:-}" = "--check" ]; then
  # clang-format names each file that would change in a warning of its own
  bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 40 clang-format --dry-run -Werror 2>&1 \
        | grep -oE '^[^: ]+\.(cpp|h):' | sort -u | tr -d ':' || true)
  if [ -n "$bad" ]; then
    echo "Not in the house style (run scripts/format.sh):"
    printf '  %s\n' $bad
    exit 1
  fi
  exit 0
fi
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 clang-format -i
