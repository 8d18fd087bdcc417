#!/bin/bash
# The editor the wizard started on its print: answers its start-up notice,
# saves a picture of its frame, opens ページ設定 from the ファイル menu and
# saves a picture of each page of that sheet (the paper page, then the
# margins page), then closes the sheet.
# Arguments: the screen grabber, the output folder.
set -euo pipefail
grab=$1 out=$2

# The id of a window whose title matches the pattern, if one shows now.
wait_for_once() {
  local id
  for id in $(xdotool search --name . 2>/dev/null); do
    if [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == $1 ]]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# Waits up to twenty seconds for a window whose title matches the pattern;
# prints its id.
wait_for() {
  for _ in $(seq 1 200); do
    for id in $(xdotool search --name . 2>/dev/null); do
      if [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == $1 ]]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# Waits up to twenty seconds until window $1 is mapped and viewable (a
# window is named before it shows).
wait_until_shown() {
  for _ in $(seq 1 200); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
    sleep 0.1
  done
  echo "gave up after 20 s waiting for window $1 to show" >&2
  return 1
}

# A start-up notice (no re-search library beside the editor) is answered.
frame=""
for _ in $(seq 1 200); do
  frame=$(wait_for_once "*問題作成エディタ") && break
  if notice=$(wait_for_once "Vako"); then
    xdotool windowfocus --sync "$notice" key Return 2>/dev/null || xdotool key Return
  fi
  sleep 0.1
done
[ -n "$frame" ] || { echo "no editor frame" >&2; exit 1; }
# Each picture waits until its window has finished drawing; the menu is
# drawn before the key that picks its item.
wait_until_shown "$frame"
"$grab" --still "$frame" "$out/8-editor.png"
xdotool windowfocus --sync "$frame"
"$grab" --after "$frame" -- xdotool key --window "$frame" alt+f
xdotool key u
sheet=$(wait_for "ページ設定") || { echo "no page setup sheet" >&2; exit 1; }
wait_until_shown "$sheet"
"$grab" --still "$sheet" "$out/9-editor-page-setup-paper.png"
# The margins tab, the second of the sheet's tabs.
"$grab" --after "$sheet" -- xdotool mousemove --window "$sheet" 88 19 click 1
"$grab" "$out/10-editor-page-setup-margins.png"
xdotool key Escape
for picture in 8-editor 9-editor-page-setup-paper 10-editor-page-setup-margins; do
  [ -s "$out/$picture.png" ] || { echo "missing $picture.png" >&2; exit 1; }
done
