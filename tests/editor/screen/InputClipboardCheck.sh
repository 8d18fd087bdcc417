#!/usr/bin/env bash
# Typing, the mouse and the clipboard in real windows under a virtual X
# display: keys typed into the editor, text (under each name programs offer
# it by), a picture and made-up private data offered by xclip and pasted (the
# picture shown and saved beside the
# worksheet), the editor's own copy read back by
# xclip and pasted into a second editor process, a drag selection and a
# context menu photographed. The worksheets are saved and their files
# checked.
#   InputClipboardCheck.sh <vako> <vako-screen-grab> <print file> <output folder>
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  export VAKO_IN_XVFB=1
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -s "-screen 0 1280x900x24" -- bash "$0" "$@"
fi

vako=$1 grab=$2 fixture=$3 out=$4
mkdir -p "$out"
rm -f "$out"/*.png
# shellcheck source=../../support/CheckWork.sh
source "$(dirname "$0")/../../support/CheckWork.sh"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset QT_QPA_PLATFORM
cp "$fixture" "$work/first.qvp"
cp "$fixture" "$work/second.qvp"
# The side files the print file names.
base=${fixture%.qvp}
cp "$base"-0* "$work/" 2>/dev/null || true
private=application/x-qv-cf-list-char

# shellcheck source=WaitForWindow.sh
source "$(dirname "$0")/WaitForWindow.sh"

# Starts the editor on a file and answers its start-up notice; the frame's
# window id goes to $frame.
start_editor() {
  "$vako" "$1" > /dev/null 2>&1 &
  pids+=($!)
  frame=$(wait_for_window_past_notice "$(basename "$1") - ソルヴァロ　英語 - 問題作成エディタ")
}

# The clipboard offers data of type $1 (xclip owns the clipboard only once
# its background copy runs).
clipboard_offers() { xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qxF "$1"; }
# Clicks (or drags) with xdotool's arguments $2... in window $1 and waits
# until the window has drawn what the input made.
input_in() {
  local window=$1
  shift
  "$grab" --after "$window" -- xdotool "$@"
}

# The text of a saved print file (UTF-16).
saved_text() { iconv -f UTF-16 -t UTF-8 "$1" 2>/dev/null; }
# The saved print file $1 holds every word given after it.
saved_holds() {
  local text want
  text=$(saved_text "$1") || return 1
  shift
  for want in "$@"; do grep -q "$want" <<< "$text" || return 1; done
}

start_editor "$work/first.qvp"
first=$frame
"$grab" --still "$first"
# A click into the worksheet gives the view the keyboard.
eval "$(xdotool getwindowgeometry --shell "$first")"
xdotool windowfocus --sync "$first"
input_in "$first" mousemove $((X + 160)) $((Y + 205)) click 1
xdotool type --delay 30 "typed"
"$grab" "$out/typed.png" "$X" "$Y" "$WIDTH" "$HEIGHT"

# Text from another program.
printf 'fromxclip' | xclip -selection clipboard -i
wait_for "xclip to offer text" clipboard_offers UTF8_STRING || exit 1
input_in "$first" key --clearmodifiers ctrl+v
"$grab" "$out/pasted-text.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
# Made-up data in the editor's own format: nothing happens, the editor
# stays (it reads the keys after the paste: the save shows it did).
head -c 512 /dev/urandom > "$work/made-up.bin"
xclip -selection clipboard -t "$private" -i "$work/made-up.bin"
wait_for "xclip to offer $private" clipboard_offers "$private" || exit 1
xdotool key --clearmodifiers ctrl+v
xdotool key --clearmodifiers ctrl+s
wait_for "first.qvp saved with 'typed' and 'fromxclip'" saved_holds "$work/first.qvp" typed fromxclip || true
kill -0 "${pids[0]}" || { echo "the editor ended on made-up private data" >&2; exit 1; }
text=$(saved_text "$work/first.qvp")
for want in typed fromxclip; do
  grep -q "$want" <<< "$text" || { echo "the saved worksheet lacks '$want'" >&2; exit 1; }
done
# The editor's own copy, read back by xclip and pasted into a second
# editor.
xdotool key --clearmodifiers shift+Home
xdotool key --clearmodifiers ctrl+c
# The editor's copy takes the clipboard from xclip's made-up data.
editor_offers_copy() {
  clipboard_offers "$private" && ! xclip -o -selection clipboard -t "$private" | cmp -s - "$work/made-up.bin"
}
wait_for "the editor's copy offered as $private" editor_offers_copy || { echo "no $private offered" >&2; exit 1; }
xclip -o -selection clipboard -t "$private" > "$work/copy.bin"
[ -s "$work/copy.bin" ] || { echo "the copy is empty" >&2; exit 1; }
cp "$work/copy.bin" "$out/copy.bin"
# The copy pasted into a second editor.
start_editor "$work/second.qvp"
second=$frame
"$grab" --still "$second"
eval "$(xdotool getwindowgeometry --shell "$second")"
xdotool windowfocus --sync "$second"
input_in "$second" mousemove $((X + 160)) $((Y + 205)) click 1
xdotool key --clearmodifiers ctrl+v ctrl+s
wait_for "second.qvp saved with the pasted copy" saved_holds "$work/second.qvp" typed || true
saved_text "$work/second.qvp" | grep -q typed || { echo "the second editor did not paste the copy" >&2; exit 1; }
# The second editor's window lies over the first: it goes.
kill "${pids[1]}"
wait "${pids[1]}" 2>/dev/null || true
# The first editor repaints what the second one covered.
"$grab" --still "$first"

# Text from programs that offer it under one name only, each name other
# programs use (STRING in Latin-1): each is pasted, at the end of the line
# typed into.
eval "$(xdotool getwindowgeometry --shell "$first")"
xdotool windowfocus --sync "$first"
input_in "$first" mousemove $((X + 160)) $((Y + 205)) click 1
xdotool key --clearmodifiers End
declare -A offered=([UTF8_STRING]=viautf8string漢 ['text/plain;charset=utf-8']=viacharsetutf8字
                    [text/plain]=viatextplain語 [STRING]=vialatiné)
clipboard_gives() { xclip -o -selection clipboard -t "$1" 2>/dev/null | cmp -s - "$2"; }
for target in UTF8_STRING 'text/plain;charset=utf-8' text/plain STRING; do
  if [ "$target" = STRING ]; then
    printf '%s' "${offered[$target]}" | iconv -f UTF-8 -t LATIN1 > "$work/offered.txt"
  else
    printf '%s' "${offered[$target]}" > "$work/offered.txt"
  fi
  xclip -selection clipboard -t "$target" -i "$work/offered.txt"
  wait_for "xclip to offer ${offered[$target]} as $target" clipboard_gives "$target" "$work/offered.txt" || exit 1
  if [ "$target" != UTF8_STRING ] && clipboard_offers UTF8_STRING; then
    echo "xclip offers UTF8_STRING beside $target" >&2
    exit 1
  fi
  input_in "$first" key --clearmodifiers ctrl+v
done
xdotool key --clearmodifiers ctrl+s
wait_for "first.qvp saved with the text of each name" saved_holds "$work/first.qvp" "${offered[@]}" ||
  { echo "the text offered under one name only was not pasted" >&2; exit 1; }

# A picture from another program becomes a floating picture.
eval "$(xdotool getwindowgeometry --shell "$first")"
xdotool windowfocus --sync "$first"
input_in "$first" mousemove $((X + 160)) $((Y + 226)) click 1
xdotool key --clearmodifiers End
# A green picture: no other green stands in the window.
"$grab" --fill "$work/picture.png" 60 40 1ea05a
xclip -selection clipboard -t image/png -i "$work/picture.png"
wait_for "xclip to offer image/png" clipboard_offers image/png || exit 1
xdotool key --clearmodifiers ctrl+v
# The picture shows in the worksheet below the tool bar (inside the
# selected picture's frame), and the save writes it beside the worksheet as
# it came.
picture_shows() {
  "$grab" "$work/worksheet.png" "$X" $((Y + 110)) "$WIDTH" $((HEIGHT - 140)) &&
    "$grab" --contains "$work/worksheet.png" "$work/picture.png" 6
}
wait_for "the pasted picture to show in the worksheet" picture_shows ||
  { echo "the pasted picture does not show" >&2; exit 1; }
"$grab" --still "$first" "$out/pasted-picture.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
kill -0 "${pids[0]}"
xdotool key --clearmodifiers ctrl+s
wait_for "first.qvp saved naming a picture beside it" saved_holds "$work/first.qvp" 'first-[0-9]*\.png' || true
saved_pictures=0
for file in $(saved_text "$work/first.qvp" | grep -o 'first-[0-9]*\.png' | sort -u); do
  [ -s "$work/$file" ] || { echo "the saved worksheet names $file, which was not written" >&2; exit 1; }
  if "$grab" --contains "$work/$file" "$work/picture.png" && "$grab" --contains "$work/picture.png" "$work/$file"; then
    saved_pictures=$((saved_pictures + 1))
  fi
done
[ "$saved_pictures" -eq 1 ] || { echo "the pasted picture was not saved" >&2; exit 1; }

# A drag selection and a context menu in the first editor.
eval "$(xdotool getwindowgeometry --shell "$first")"
xdotool windowfocus --sync "$first"
input_in "$first" mousemove $((X + 100)) $((Y + 226)) mousedown 1 mousemove $((X + 200)) $((Y + 226)) \
  mousemove $((X + 300)) $((Y + 227)) mouseup 1
"$grab" "$out/drag-selection.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
input_in "$first" mousemove $((X + 150)) $((Y + 226)) click 3
"$grab" "$out/context-menu.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
xdotool key Escape
for picture in typed pasted-text pasted-picture drag-selection context-menu; do
  [ -s "$out/$picture.png" ] || { echo "missing $picture.png" >&2; exit 1; }
done
echo "clipboard checks passed; pictures in $out"
