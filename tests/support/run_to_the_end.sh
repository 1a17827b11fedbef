#!/bin/sh
# Runs one test program (the command line given) and fails it when the program
# ended before GoogleTest had finished its tests, even with exit status 0: a
# test that reaches the program's own _exit(0) must not pass silently.
# GoogleTest creates TEST_PREMATURE_EXIT_FILE when it starts its tests and
# removes it when they have all run.
marker=$(mktemp "${TMPDIR:-/tmp}/test-run.XXXXXX") || exit 1
rm -f "$marker"
TEST_PREMATURE_EXIT_FILE=$marker "$@"
status=$?
if [ -e "$marker" ]; then
    rm -f "$marker"
    if [ "$status" -eq 0 ]; then
        echo "The test program ended before its tests had finished." >&2
        status=1
    fi
fi
exit "$status"
