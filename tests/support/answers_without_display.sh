#!/bin/sh
# Runs the program ($1) with one switch ($2) where no display can be reached, and passes
# when it ends with status 0 having printed a line that matches $3. A program that went
# on to start would fail to reach the X server.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$1" "$2") || exit 1
printf '%s\n' "$out" | grep -q "$3"
