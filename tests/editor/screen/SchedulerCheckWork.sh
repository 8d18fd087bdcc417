# Sourced by the checks that run the editor beside a CUPS scheduler of their
# own and stop it (SIGSTOP) on the way: the folders, and the clean-up that
# ends the editor, lets the scheduler go on and stops it whatever ends the
# check.
#   scheduler_check_work WHAT OUT
# Exits 77 (skipped), naming WHAT, when CUPS is not installed; else empties
# OUT of pictures, makes the work folder $work and sets the trap.
# shellcheck source=../../support/PrivateCups.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/PrivateCups.sh"
scheduler_check_work() {
  if ! private_cups_installed; then
    echo "CUPS (cupsd, lpadmin) is not installed: the $1 check is skipped" >&2
    exit 77
  fi
  mkdir -p "$2"
  rm -f "$2"/*.png
  work=$(mktemp -d)
  vako_pid=
  trap scheduler_check_cleanup EXIT
}
scheduler_check_cleanup() {
  [ -n "$vako_pid" ] && kill "$vako_pid" 2>/dev/null || true
  [ -n "$private_cups_pid" ] && kill -CONT "$private_cups_pid" 2>/dev/null || true
  stop_private_cups
  rm -rf "$work"
}
