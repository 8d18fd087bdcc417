#!/usr/bin/env bash
# A folder, a FIFO, a socket or an empty file under a worksheet's name, in
# the real window. Started on one, the editor shows its box naming the file
# and the cause at once, and ends as for any file it cannot open, never
# aborted (a folder aborted it before any window showed, a FIFO held it for
# ever, a socket was told by its error number, an empty file was refused
# without a cause). Started on a worksheet whose second picture is a FIFO,
# it says at once that the picture is left out and shows the worksheet (it
# stayed an unpainted frame). Opened from the recent-file
# list of a running editor, or the FIFO and the empty file through the
# open dialog, each says the same in its box and the window stays: it
# opens the worksheet of the list's first entry afterwards. The
# boxes' texts are read as the toolkit's box copies them (Ctrl+C); their
# pictures go to the output folder (start-*, recent-*, dialog-*.png).
#   OpenRefusalsCheck.sh <vako> <vako-screen-grab> <print file> <output folder>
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
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config
unset QT_QPA_PLATFORM
# shellcheck source=WaitForWindow.sh
source "$(dirname "$0")/WaitForWindow.sh"
fail() {
  echo "$1" >&2
  cat "$work"/*.log >&2 2>/dev/null || true
  "$grab" "$out/failure.png" || true
  exit 1
}

title="ソルヴァロ　英語 - 問題作成エディタ"
docs=$work/docs
mkdir -p "$docs/folder.qvp" "$HOME/config/Korvane Belstraden"
mkfifo "$docs/fifo.qvp"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$docs/socket.qvp"
: > "$docs/empty.qvp"
cp "$fixture" "$docs/sheet.qvp"
cp "${fixture%.qvp}"-0* "$docs/" 2>/dev/null || true
declare -A cause=(
  [folder]="原因: フォルダーは開けません。"
  [fifo]="原因: 通常のファイルではありません（名前付きパイプや装置などです）。"
  [socket]="原因: 通常のファイルではありません（名前付きパイプや装置などです）。"
  [empty]="原因: ファイルが空です（0 バイト）。"
)

# The editor's box over the open: titled as the editor, or "Vako" before
# the editor has a window.
refusal_box() { window_titled Vako || open_notice; }
# Waits for the box of the open of $1 (folder, fifo, socket, empty), keeps its
# picture as $2, checks it names the file and the cause, and answers it.
answer_refusal() {
  local box text
  box=$(wait_for "the box refusing $1.qvp" refusal_box) || fail "no box refuses $1.qvp"
  "$grab" --still "$box" "$out/$2"
  text=$(box_text "$box") || fail "the box refusing $1.qvp gives no text"
  grep -qF "ファイル: $docs/$1.qvp" <<< "$text" || fail "the box does not name $1.qvp: $text"
  grep -qF "${cause[$1]}" <<< "$text" || fail "the box does not say '${cause[$1]}': $text"
  xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
  echo "$1.qvp refused: $(tr '\n' ' ' <<< "$text")"
}
# Ended: no process, or one that only waits for its status to be taken.
gone() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
  [[ $state == Z* ]]
}

# 1. Started on each: the box, then the end of a program that opened
# nothing.
for kind in folder fifo socket empty; do
  "$vako" "$docs/$kind.qvp" > "$work/start-$kind.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  answer_refusal "$kind" "start-$kind.png"
  wait_for "the editor started on $kind.qvp to end" gone "$pid" || fail "the editor stays after refusing $kind.qvp"
  status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "the editor started on $kind.qvp ended with status $status"
done

# 2. From the recent-file list of an editor on a worksheet: each refused
# entry leaves the list, so the next is always the second.
printf '[Recent%%20File%%20List]\nFile1=%s\nFile2=%s\nFile3=%s\n' \
  "$docs/folder.qvp" "$docs/fifo.qvp" "$docs/empty.qvp" > "$HOME/config/Korvane Belstraden/Vako.conf"
"$vako" "$docs/sheet.qvp" > "$work/recent.log" 2>&1 &
pids+=($!)
frame=$(wait_for_window_past_notice "sheet.qvp - $title") || fail "the editor shows no window on sheet.qvp"
for kind in folder fifo empty; do
  xdotool windowfocus --sync "$frame"
  "$grab" --after "$frame" -- xdotool key --clearmodifiers alt+f
  xdotool key 2
  answer_refusal "$kind" "recent-$kind.png"
  frame=$(wait_for_window "無題 - $title") || fail "no window stays after refusing $kind.qvp"
done
# 3. Through the open dialog (Ctrl+O), the name typed: the dialog shows
# the FIFO without waiting on it. A folder's name there opens the folder
# in the dialog.
clipboard_holds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
for kind in fifo empty; do
  xdotool windowfocus --sync "$frame" key --clearmodifiers ctrl+o
  dialog=$(wait_for_window "ファイルを開く") || fail "no open dialog"
  "$grab" --still "$dialog"
  printf '%s' "$docs/$kind.qvp" | xclip -selection clipboard -i 2>/dev/null
  wait_for "the clipboard to hold $kind.qvp" clipboard_holds "$docs/$kind.qvp" || fail "no name on the clipboard"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  "$grab" --after "$dialog" -- xdotool key --clearmodifiers ctrl+a ctrl+v
  xdotool key Return
  answer_refusal "$kind" "dialog-$kind.png"
  frame=$(wait_for_window "無題 - $title") || fail "no window stays after refusing $kind.qvp"
done

# The window goes on: the list's first entry opens in it.
xdotool windowfocus --sync "$frame"
"$grab" --after "$frame" -- xdotool key --clearmodifiers alt+f
xdotool key 1
frame=$(wait_for_window_past_notice "sheet.qvp - $title") || fail "the window does not open sheet.qvp again"
"$grab" --still "$frame" "$out/recent-after.png"
echo "the window stayed and opened sheet.qvp again"

# 4. Started on a worksheet whose second picture is a FIFO: the box says
# the picture is left out, and the worksheet shows.
mkdir -p "$docs/fifo-picture"
cp "$fixture" "$docs/fifo-picture/"
cp "${fixture%.qvp}"-0* "$docs/fifo-picture/"
rm -f "$docs/fifo-picture/$(basename "${fixture%.qvp}")-02.png"
mkfifo "$docs/fifo-picture/$(basename "${fixture%.qvp}")-02.png"
sheet=$(basename "$fixture")
"$vako" "$docs/fifo-picture/$sheet" > "$work/fifo-picture.log" 2>&1 &
pids+=($!)
box=$(wait_for "the box leaving out the FIFO picture" open_notice) || fail "no box leaves out the FIFO picture"
"$grab" --still "$box" "$out/fifo-picture-box.png"
text=$(box_text "$box") || fail "the box leaving out the FIFO picture gives no text"
grep -qF "画像「$(basename "${fixture%.qvp}")-02.png」を読み込めないため、省きました。" <<< "$text" ||
  fail "the box does not leave out the FIFO picture: $text"
xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
frame=$(wait_for_window_past_notice "$sheet - $title") || fail "no window shows $sheet with its FIFO picture"
"$grab" --still "$frame" "$out/fifo-picture.png"
echo "the FIFO picture was left out: $(tr '\n' ' ' <<< "$text")"
