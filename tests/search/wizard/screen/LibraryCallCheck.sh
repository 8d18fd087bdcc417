#!/bin/bash
# The search library called through its entry point under a virtual X
# display: a settings file names the installation folder holding
# libRuko.so, the sample bank and its disc folder; the caller calls
# SearchProcA20 twice in one process; each time the wizard's window is
# found, its picture saved and its Close button clicked; both calls must
# return 1. Then the launcher, installed beside the library, opens the
# wizard the same way and must exit with 1 after Close.
# Arguments: the caller, the library, the bank builder, the screen grabber,
# the output folder, the launcher.
set -euo pipefail
if [ "${1:-}" != "--on-display" ]; then
    exec bash "$(dirname "$0")/../../../support/OnDisplay.sh" -s "-screen 0 1280x1024x24" -- bash "$0" --on-display "$@"
fi
shift
caller=$1 library=$2 builder=$3 grab=$4 out=$5 launcher=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/inst" "$work/config/Korvane Belstraden" "$work/tmp"
cp "$library" "$work/inst/libRuko.so"
"$builder" "$work/bank" > /dev/null
cat > "$work/config/Korvane Belstraden/Ruko.conf" <<CONF
[Path]
InstPath=$work/inst/
EditPath=$work/editor
MdbPath=$work/bank
DiscPath=$work/bank/disc
CONF

    export XDG_CONFIG_DIRS="$work/config" XDG_CONFIG_HOME="$work/home" TMPDIR="$work/tmp"
    unset QT_QPA_PLATFORM
    # shellcheck source=../../../support/WaitFor.sh
    source "$(dirname "$0")/../../../support/WaitFor.sh"
    # Waits for the wizard's window, saves its picture into $2 and clicks
    # the bottom bar's Close button of a 750 x 600 window; $1 names the run
    # in messages, $3 is the process that shows it.
    picture_and_close() {
        local window
        if ! window=$(wait_for "$1: the wizard's window" window_titled "ソルヴァロ - 英語"); then
            echo "$1: no wizard window" >&2
            kill "$3"
            exit 1
        fi
        sleep 1
        "$grab" "$2"
        xdotool mousemove --window "$window" 705 576 click 1
    }
    # The caller has printed the result of call $1.
    call_returned() { grep -q "^call $1:" "$work/calls.txt"; }

    "$caller" "$work/inst/libRuko.so" 2 > "$work/calls.txt" &
    pid=$!
    for call in 1 2; do
        picture_and_close "call $call" "$out/library-call-$call.png" $pid
        wait_for "call $call to return after Close" call_returned $call || { kill $pid; exit 1; }
    done
    wait $pid || true
    cat "$work/calls.txt"
    [ "$(cat "$work/calls.txt")" = "$(printf 'call 1: 1\ncall 2: 1')" ]

    cp "$launcher" "$work/inst/ruko"
    "$work/inst/ruko" &
    pid=$!
    picture_and_close launcher "$out/launcher.png" $pid
    status=0
    wait $pid || status=$?
    echo "launcher: $status"
    [ "$status" = 1 ]
