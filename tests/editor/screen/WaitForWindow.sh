# Sourced by the real-window checks.
# Waits up to ten seconds for a window whose title is exactly $1; prints its id.
wait_for_window() {
  for _ in $(seq 1 100); do
    for id in $(xdotool search --name . 2>/dev/null); do
      if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}
