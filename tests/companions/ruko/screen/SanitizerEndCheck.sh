#!/usr/bin/env bash
# Under the sanitized test command's options (scripts/sanitizer-options.sh)
# a sanitizer's end is told from a program's own close: a program that
# leaks and then ends with 1 ends with the sanitizers' status instead,
# where the report's status was 1 too. And the launcher, its wizard shown
# and closed at once, ends with its own 1 after a leak check that ran to
# its end, with nothing to report.
#   SanitizerEndCheck.sh <leaking program> <ruko> <libRuko.so> <bank builder>
set -euo pipefail
if [ "${1:-}" != "--on-display" ]; then
  exec bash "$(dirname "$0")/../../../support/OnDisplay.sh" -s "-screen 0 1280x1024x24" -- bash "$0" --on-display "$@"
fi
shift
leaker=$1 launcher=$2 library=$3 builder=$4
here=$(dirname "$0")
# shellcheck source=../../../../scripts/sanitizer-options.sh
source "$here/../../../../scripts/sanitizer-options.sh"
# shellcheck source=../../../support/WaitFor.sh
source "$here/../../../support/WaitFor.sh"
# shellcheck source=../../../support/SanitizerReport.sh
source "$here/../../../support/SanitizerReport.sh"
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

status=0
"$leaker" 2> "$work/leaker.log" || status=$?
if [ "$status" != "$VAKO_SANITIZER_STATUS" ]; then
  cat "$work/leaker.log" >&2
  echo "a program that leaked ended with $status, not the sanitizers' $VAKO_SANITIZER_STATUS" >&2
  exit 1
fi
echo "a leak ends its program with the sanitizers' status $VAKO_SANITIZER_STATUS"

mkdir -p "$work/inst" "$work/config/Korvane Belstraden" "$work/tmp" "$work/home"
cp "$library" "$work/inst/libRuko.so"
cp "$launcher" "$work/inst/ruko"
"$builder" "$work/bank" > /dev/null
printf '[Path]\nInstPath=%s/\nEditPath=%s\nMdbPath=%s\nDiscPath=%s/disc\n' "$work/inst" "$work/editor" \
  "$work/bank" "$work/bank" > "$work/config/Korvane Belstraden/Ruko.conf"
export XDG_CONFIG_DIRS="$work/config" XDG_CONFIG_HOME="$work/home" HOME="$work/home" TMPDIR="$work/tmp"
unset QT_QPA_PLATFORM
"$work/inst/ruko" 2> "$work/launcher.log" &
pid=$!
wizard=$(wait_for "the wizard's window" window_titled "ソルヴァロ - 英語") || exit 1
launcher_gone() { ! kill -0 "$pid" 2>/dev/null || [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = Z ]; }
# Close, the bottom bar's button of the 750 x 600 window; clicked again
# while the wizard still stands (a click before it takes input is lost).
for _ in $(seq 1 12); do
  xdotool mousemove --window "$wizard" 705 576 click 1 2>/dev/null || true
  VAKO_WAIT_SECONDS=5 wait_for "the launcher to end after Close" launcher_gone 2>/dev/null && break
done
status=0
wait "$pid" || status=$?
pid=""
cat "$work/launcher.log" >&2
if sanitizer_report "$work/launcher.log"; then
  echo "the launcher ended in a sanitizer's report (status $status)" >&2
  exit 1
fi
[ "$status" = 1 ] || { echo "the launcher ended with $status, not 1" >&2; exit 1; }
echo "the launcher closed with 1 after a leak check that ran"
