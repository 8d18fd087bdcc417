#!/usr/bin/env bash
# Runs a command on a virtual X display of its own.
#   OnDisplay.sh [-s "-screen 0 WxHxD"] [-r] [--] COMMAND [ARG...]
# With -r the server resets whenever its last client leaves, as a desktop's
# X server may (without it the server never resets, so checks that start
# programs one after another do not depend on its reset).
# The X server picks a free display number itself (-displayfd), so checks
# started together never share one; the command starts only once the server
# answers. The command's exit status is this script's. The locale is set to
# UTF-8 when the environment names none, so tools that read window titles
# (xdotool) match Japanese text on a bare machine too.
set -euo pipefail

screen="-screen 0 1280x1024x24"
reset=-noreset
while [ $# -gt 0 ]; do
  case $1 in
    -s) screen=$2; shift 2 ;;
    -r) reset=; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: OnDisplay.sh [-s SCREEN] [-r] [--] COMMAND [ARG...]" >&2; exit 2; }

if [ -z "${LC_ALL:-}" ] && [ -z "${LANG:-}" ] || [ "${LC_ALL:-${LANG:-}}" = C ] || [ "${LC_ALL:-${LANG:-}}" = POSIX ]; then
  export LC_ALL=C.UTF-8
fi

work=$(mktemp -d)
xpid=
cleanup() {
  if [ -n "$xpid" ]; then
    kill "$xpid" 2>/dev/null || true
    wait "$xpid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

mkfifo "$work/displayfd"
# shellcheck disable=SC2086
Xvfb -displayfd 3 -nolisten tcp $reset $screen 3>"$work/displayfd" 2>"$work/xvfb.log" &
xpid=$!
# Should this script be killed outright (a test's time-out), the server
# goes with it rather than living on.
( while kill -0 $$ 2>/dev/null; do sleep 1; done; kill "$xpid" 2>/dev/null ) </dev/null >/dev/null 2>&1 &

number=
if ! read -r -t 60 number < "$work/displayfd" || [ -z "$number" ]; then
  echo "OnDisplay.sh: the X server (Xvfb) did not start: no display number within 60 s" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"
unset XAUTHORITY

# The server has written its number once it listens; wait until it answers.
answered=
for _ in $(seq 1 600); do
  if xdpyinfo >/dev/null 2>&1 || xdotool getdisplaygeometry >/dev/null 2>&1; then
    answered=1
    break
  fi
  if ! kill -0 "$xpid" 2>/dev/null; then
    echo "OnDisplay.sh: the X server on $DISPLAY ended before it answered" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$answered" ]; then
  echo "OnDisplay.sh: gave up after 60 s waiting for the X server on $DISPLAY to answer" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
