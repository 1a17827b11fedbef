#!/bin/bash
# exit_time.sh PROGRAM [DATABASE.gzk] [ROUNDS]
#
# How long the program takes to end after Exit, as a user meets it: each round starts
# PROGRAM in a new process on its own Xvfb display with openbox (scratch HOME, XDG
# folders and settings file), opens a copy of DATABASE (else a new database), waits
# until the main window is shown and settled, then chooses Exit from the Database menu
# with real keys (Alt+D, X) and times, from that key press:
#   windows_gone  the last of the program's windows unmapped
#   process_end   the process ended (reaped)
# Prints each round's figures, then the median and the largest of each, in seconds.
#
# EXIT_DISPLAY: first display number tried (default 60; the next free one is used).
# EXIT_WORK: folder for the scratch files (default: a new one under /tmp, removed).
set -u

PROG=$(readlink -f "${1:?usage: exit_time.sh PROGRAM [DATABASE.gzk] [ROUNDS]}")
DB_SRC=${2:-}
ROUNDS=${3:-5}
[ -x "$PROG" ] || { echo "no program $PROG" >&2; exit 2; }
[ -z "$DB_SRC" ] || [ -f "$DB_SRC" ] || { echo "no database $DB_SRC" >&2; exit 2; }
for tool in Xvfb openbox xdotool xwininfo; do
    command -v $tool > /dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

WORK=${EXIT_WORK:-$(mktemp -d -t exit_time.XXXXXX)}
KEEP_WORK=${EXIT_WORK:+1}
XVFB_PID= WM_PID= PROG_PID=
cleanup() {
    [ -n "$PROG_PID" ] && kill "$PROG_PID" 2> /dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2> /dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2> /dev/null
    wait 2> /dev/null
    [ -z "$KEEP_WORK" ] && rm -rf "$WORK"
}
trap cleanup EXIT

now() { date +%s.%N; }
# Running: an ended process that is not yet reaped (a zombie) counts as ended.
alive() { [ -r /proc/$1/stat ] && [ "$(awk '{print $3}' /proc/$1/stat 2> /dev/null)" != Z ]; }
# The program's windows that are mapped.
viewable() {
    xwininfo -root -tree 2> /dev/null | awk '/\("stirpex" "stirpex"\)/{print $1}' | while read -r window; do
        xwininfo -id "$window" 2> /dev/null | grep -q IsViewable && echo "$window"
    done | wc -l
}

N=${EXIT_DISPLAY:-60}
while [ -e /tmp/.X11-unix/X$N ] || [ -e /tmp/.X$N-lock ]; do N=$((N + 1)); done
export DISPLAY=:$N
Xvfb :$N -screen 0 1400x900x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for i in $(seq 50); do xwininfo -root > /dev/null 2>&1 && break; sleep 0.1; done
openbox > "$WORK/openbox.log" 2>&1 &
WM_PID=$!
sleep 1.5

gone_list=() end_list=()
for round in $(seq "$ROUNDS"); do
    R=$WORK/round$round
    mkdir -p "$R"/{home,config,data,cache,runtime,tmp,db}
    chmod 700 "$R/runtime" "$R/tmp"
    # No tutorial question and no tip at start: the main window alone.
    cat > "$R/registry.txt" << EOF
; Stirpex settings (the HKEY_CURRENT_USER tree). Written by the program;
; edit only while it is not running.
STIRPEX REGISTRY 1
[Software]
[Software\\Dralec Technologies Ltd]
[Software\\Dralec Technologies Ltd\\Stirpex Breeder Edition 1]
[Software\\Dralec Technologies Ltd\\Stirpex Breeder Edition 1\\MessageBoxes]
"Settings"=sz:"22,b,1,RunTutorialPrompt=-8"
[Software\\Dralec Technologies Ltd\\Stirpex Breeder Edition 1\\TipOfTheDay]
"ShowAtStartup"=dword:00000000
EOF
    args=()
    if [ -n "$DB_SRC" ]; then
        cp "$DB_SRC" "$R/db/Kennel.gzk"
        chmod u+w "$R/db/Kennel.gzk"
        args=("$R/db/Kennel.gzk")
    fi
    (cd "$R/home" && exec env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$R/home" USER="${USER:-root}" \
        LANG="${LANG:-C.UTF-8}" XDG_CONFIG_HOME="$R/config" XDG_DATA_HOME="$R/data" XDG_CACHE_HOME="$R/cache" \
        XDG_RUNTIME_DIR="$R/runtime" TMPDIR="$R/tmp" STIRPEX_REGISTRY="$R/registry.txt" \
        "$PROG" "${args[@]}" > "$R/program.out" 2> "$R/program.err") &
    PROG_PID=$!
    # Shown, and settled: one window alone for a while (the start-up picture gone).
    settled=0
    for i in $(seq 300); do
        alive $PROG_PID || break
        if [ "$(viewable)" = 1 ]; then settled=$((settled + 1)); else settled=0; fi
        [ $settled -ge 10 ] && break
        sleep 0.1
    done
    if [ $settled -lt 10 ]; then
        echo "round $round: the main window did not settle (see $R)" >&2
        KEEP_WORK=1
        exit 1
    fi
    sleep 2
    window=$(xdotool search --pid $PROG_PID --onlyvisible 2> /dev/null | head -1)
    [ -n "$window" ] && xdotool windowactivate --sync "$window" 2> /dev/null
    sleep 0.5
    xdotool key alt+d
    sleep 0.5
    start=$(now)
    xdotool key x
    # The windows are watched beside: a look at them takes longer than the end does.
    (while alive $PROG_PID && [ "$(viewable)" != 0 ]; do sleep 0.02; done; now > "$R/gone") &
    watcher=$!
    end=
    for i in $(seq 2000); do
        if ! alive $PROG_PID; then
            end=$(now)
            break
        fi
        sleep 0.01
    done
    wait $watcher
    gone=$(cat "$R/gone" 2> /dev/null)
    if [ -z "$end" ]; then
        echo "round $round: still running long after Exit (see $R)" >&2
        KEEP_WORK=1
        exit 1
    fi
    wait $PROG_PID 2> /dev/null
    PROG_PID=
    [ -z "$gone" ] && gone=$end
    # Seen gone after the end: the windows went with the process.
    [ "$(echo "$gone > $end" | bc)" = 1 ] && gone=$end
    g=$(echo "$gone - $start" | bc) e=$(echo "$end - $start" | bc)
    printf 'round %d: windows_gone %.2f s  process_end %.2f s\n' "$round" "$g" "$e"
    gone_list+=("$g") end_list+=("$e")
done

stats() { # name values...
    local name=$1
    shift
    printf '%s\n' "$@" | sort -n | awk -v name="$name" '{v[NR] = $1} END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%-13s median %.2f s  largest %.2f s  (%d rounds)\n", name, m, v[NR], NR }'
}
stats windows_gone "${gone_list[@]}"
stats process_end "${end_list[@]}"
