# Sourced by the screen checks: a work folder, $work, and the processes a
# check starts, added to $pids; at the check's exit the processes are ended
# and the folder removed.
work=$(mktemp -d)
pids=()
end_check_work() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap end_check_work EXIT
