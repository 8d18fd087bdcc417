# Sourced by the real-window checks.
# shellcheck source=../../support/WaitFor.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/WaitFor.sh"

# Waits for a window whose title is exactly $1 (other than the window $2);
# prints its id.
wait_for_window() {
  wait_for "a window titled '$1'" window_titled "$1" "${2:-}"
}

# A message box the editor shows while it opens a worksheet (a picture of
# the worksheet that is missing): a dialog titled as the editor.
open_notice() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "ソルヴァロ　英語 - 問題作成エディタ" ] &&
       xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# The editor's question (a save before a close), or "closed" once the
# window titled $1 has gone; fails while neither.
asked_or_closed() { open_notice || { no_window_titled "$1" && echo closed; }; }

# The window titled $1, after answering a start-up notice of the editor (a
# window titled "Vako", shown when its re-search library cannot be loaded)
# and the notices of the open with Return; fails while it is not there.
window_past_notice() {
  local notice
  if notice=$(window_titled Vako) || notice=$(open_notice); then
    xdotool windowfocus --sync "$notice" key Return 2>/dev/null || xdotool key Return
  fi
  window_titled "$1"
}

# Waits for the window titled $1 and prints its id, answering a start-up
# notice of the editor on the way.
wait_for_window_past_notice() {
  wait_for "a window titled '$1'" window_past_notice "$1"
}

# box_text BOX: the text of the editor's box, as the toolkit's box copies it
# (Ctrl+C). The copy is asked for again at each look: on a loaded machine a
# box just mapped may not take the first key yet.
clipboard_text() { timeout 10 xclip -o -selection clipboard 2>/dev/null | grep .; }
copied_box_text() {
  xdotool windowfocus --sync "$1" key ctrl+c 2>/dev/null || true
  clipboard_text
}
box_text() {
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  wait_for "the box's text on the clipboard" copied_box_text "$1"
}
