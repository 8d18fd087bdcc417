# Sourced by the screen checks: waiting for an event (a window, a file, a
# process's end) by looking again every tenth of a second, up to a bound
# generous enough for a loaded machine, and saying what was waited for when
# giving up.
#   VAKO_WAIT_SECONDS: the bound, 60 s unless set.

# wait_for WHAT COMMAND [ARG...]: until COMMAND succeeds; its standard output
# is passed on from the run that succeeded. Gives up with status 1 and
# "gave up after N s waiting for WHAT" on standard error.
wait_for() {
  local what=$1 bound=${VAKO_WAIT_SECONDS:-60}
  shift
  local deadline=$((SECONDS + bound))
  local found
  while ! found=$("$@"); do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "gave up after $bound s waiting for $what" >&2
      return 1
    fi
    sleep 0.1
  done
  [ -z "$found" ] || printf '%s\n' "$found"
}

# window_titled TITLE [EXCEPT]: the first mapped window titled exactly TITLE
# other than the window EXCEPT; fails when there is none. Titles are
# compared as UTF-8 text: the display helper sets a UTF-8 locale for the
# checks whatever the programs run in.
window_titled() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    if [ "$id" != "${2:-}" ] && [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# window_shown ID: true once window ID is mapped and viewable (a program
# may name its window before it shows it).
window_shown() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# no_window_titled TITLE: true while no mapped window is titled TITLE.
no_window_titled() {
  ! window_titled "$1" > /dev/null
}

# process_ended PID: true once the process has ended (it may be a child).
process_ended() {
  ! kill -0 "$1" 2>/dev/null
}

# file_written PATH: true once PATH exists and is not empty.
file_written() {
  [ -s "$1" ]
}
