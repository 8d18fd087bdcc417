#!/usr/bin/env bash
# A program started 20 times, one start after the other, on a virtual X
# display whose server resets each time its last client leaves (as a
# desktop's may): each start must show its window (the editor's frame, the
# launcher's wizard, the updater's confirmation box). A program that asked
# the display in one connection and opened its windows in another met the
# server in its reset now and then, and ran without a window or not at all.
# Then once each with a Wayland display the toolkit cannot use named beside
# DISPLAY: the windows must go to DISPLAY. Last, once on a display whose
# server drops the first connections before its greeting, closed before
# the program writes on them: the program must ask again and show its
# window, where it took the display for one without a server or ended on
# the broken connection (SIGPIPE) without a word. Then once on a display
# whose server greets 8 s late: the program must wait for it.
#   ResettingDisplayStarts.sh vako <vako> <print file>
#   ResettingDisplayStarts.sh ruko <ruko> <libRuko.so> <bank builder>
#   ResettingDisplayStarts.sh ostrel <ostrel>
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  export VAKO_IN_XVFB=1
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -s "-screen 0 1280x1024x24" -r -- bash "$0" "$@"
fi

kind=$1 program=$2
starts=20
work=$(mktemp -d)
pid=
wrapper=()
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export XDG_CONFIG_DIRS=$work/machine TMPDIR=$work/tmp
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
mkdir -p "$HOME" "$work/tmp" "$work/machine/Korvane Belstraden"
arguments=()
case $kind in
  vako)
    arguments=("$3")
    title="$(basename "$3") - ソルヴァロ　英語 - 問題作成エディタ" ;;
  ruko)
    mkdir -p "$work/install"
    cp "$3" "$work/install/libRuko.so"
    "$4" "$work/bank" > /dev/null
    printf '[Path]\nInstPath=%s/\nEditPath=%s\nMdbPath=%s\nDiscPath=%s\n' "$work/install" "$work/editor" \
      "$work/bank" "$work/bank/disc" > "$work/machine/Korvane Belstraden/Ruko.conf"
    title="ソルヴァロ - 英語" ;;
  ostrel)
    # shellcheck source=../../support/OldInstallation.sh
    source "$(dirname "$0")/../../support/OldInstallation.sh"
    old_installation "$work" "2, 5, 0, 0"
    title="確認" ;;
  *)
    echo "usage: ResettingDisplayStarts.sh vako|ruko|ostrel PROGRAM [...]" >&2
    exit 2 ;;
esac

# shellcheck source=../../editor/screen/WaitForWindow.sh
source "$(dirname "$0")/../../editor/screen/WaitForWindow.sh"

# The program's window, or "ended" once the program has ended without one.
window_or_end() {
  if window_past_notice "$title"; then
    return 0
  fi
  if process_ended "$pid"; then
    echo ended
    return 0
  fi
  return 1
}

# Starts the program (through the command in wrapper, when there is one)
# with the environment settings given, waits for its window and ends it; $1
# names the start in messages.
start_and_see() {
  local start=$1 found status=0
  shift
  env "$@" "${wrapper[@]}" "$program" "${arguments[@]}" 2> "$work/stderr" &
  pid=$!
  if ! found=$(wait_for "$start: a window titled '$title'" window_or_end) || [ "$found" = ended ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" || status=$?
    echo "$start of $kind: no window titled '$title' (the program ended with status $status)" >&2
    cat "$work/stderr" >&2
    if [ -f "$work/writes" ]; then
      echo "its connections and writes:" >&2
      grep -E 'X11-unix|EPIPE|SIGPIPE|exited|killed' "$work/writes" >&2 || true
    fi
    exit 1
  fi
  kill "$pid"
  wait "$pid" || true
  pid=
}

for start in $(seq 1 "$starts"); do
  start_and_see "start $start"
done
echo "$kind showed its window in each of $starts starts on a display that resets"

# A Wayland session whose compositor the toolkit cannot use (it has no
# plug-in for it here, and nothing listens on the socket): the windows go
# to DISPLAY.
start_and_see "a dead Wayland session" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$work/no-compositor"
start_and_see "Wayland named" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$work/no-compositor"
echo "and with a dead Wayland display named beside DISPLAY"

# Each of two stand-in servers, on a display of its own, closes the first
# connections (the program's look at whether a server listens among them)
# and passes later ones through to DISPLAY:
# - the first 0.1 s after it took it, while the program's first writes in
#   each thread wait 0.3 s (strace): the program writes on a closed
#   connection (SIGPIPE);
# - the first at once, while the program's first connect in each thread
#   returns 0.3 s late: the program finds it closed before writing
#   (whatever errno then holds).
# strace passes the signal that ends the program on to it (-I2; with -o it
# would keep it).
command -v strace > /dev/null || { echo "strace is needed (scripts/setup.sh --tests)" >&2; exit 1; }
drop_cases=("0.1 0 0 0|-e inject=writev:delay_enter=300000:when=1..2 -e inject=sendmsg:delay_enter=300000:when=1..2"
            "0 0 0 0|-e inject=connect:delay_exit=300000:when=1")
for drop_case in "${drop_cases[@]}"; do
  read -r -a pauses <<< "${drop_case%%|*}"
  read -r -a holds <<< "${drop_case#*|}"
  coproc STAND_IN { exec python3 "$(dirname "$0")/../../support/DroppingXServer.py" "$DISPLAY" "${pauses[@]}"; }
  read -r -t 60 dropping <&"${STAND_IN[0]}" || { echo "the stand-in X server did not start" >&2; exit 1; }
  wrapper=(strace -I2 -f --seccomp-bpf -o "$work/writes" -e "trace=connect,writev,sendmsg" "${holds[@]}")
  start_and_see "a display that drops the first connections (closed after ${pauses[0]} s)" DISPLAY="$dropping"
  kill "$STAND_IN_PID"
  wait "$STAND_IN_PID" || true
done
echo "and on displays whose server drops the first connections before the program writes on them or after"

# A stand-in server that holds the program's first connection 8 s before
# passing it through to DISPLAY, as a server on a busy machine or one
# restarting greets late: the program waits for the greeting and shows its
# window.
# Its number is kept at once: bash unsets a coprocess's variables once it
# has reaped one, and under load they were found unset here (once in nine
# runs) by the time the stand-in was to be ended.
coproc LATE_STAND_IN { exec python3 "$(dirname "$0")/../../support/DroppingXServer.py" --late 8 "$DISPLAY"; }
late_stand_in=$LATE_STAND_IN_PID
read -r -t 60 late <&"${LATE_STAND_IN[0]}" || { echo "the stand-in X server did not start" >&2; exit 1; }
wrapper=()
rm -f "$work/writes"
started=$(date +%s%3N)
start_and_see "a display that greets 8 s late" DISPLAY="$late"
waited=$(($(date +%s%3N) - started))
kill "$late_stand_in" 2>/dev/null || true
wait "$late_stand_in" 2>/dev/null || true
if [ "$waited" -lt 8000 ]; then
  echo "the window showed $waited ms after the start, before the server greeted: the late greeting was not met" >&2
  exit 1
fi
echo "and on a display whose server greets 8 s late (the window $waited ms after the start)"
