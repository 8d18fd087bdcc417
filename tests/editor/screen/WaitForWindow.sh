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

# Waits up to twenty seconds for the window titled $1 and prints its id;
# a start-up notice of the editor (a window titled "Vako", shown when its
# re-search library cannot be loaded) is answered with Return on the way.
wait_for_window_past_notice() {
  local id name
  for _ in $(seq 1 200); do
    for id in $(xdotool search --name . 2>/dev/null); do
      name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
      if [ "$name" = "$1" ]; then
        echo "$id"
        return 0
      fi
      if [ "$name" = "Vako" ]; then
        xdotool windowfocus --sync "$id" key Return 2>/dev/null || xdotool key Return
      fi
    done
    sleep 0.1
  done
  return 1
}
