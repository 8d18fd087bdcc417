#!/usr/bin/env bash
# Japanese file and folder names with no locale set, as on a fresh minimal
# install: the programs run with LANG, LC_* and LANGUAGE unset (the check's
# own tools read titles in UTF-8). The editor opens a worksheet named in
# Japanese in a Japanese folder, shows its name in the title, saves it in
# place and under another Japanese name in another Japanese folder through
# the save dialog, and opens that copy again; the launcher finds the
# search library, the bank and the editor in Japanese folders and shows the
# wizard's window.
#   JapaneseNamesCheck.sh <vako> <vako-screen-grab> <print file> <ruko> <libRuko.so> <bank builder>
#                         <package reader> <output folder>
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  export VAKO_IN_XVFB=1
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -s "-screen 0 1280x900x24" -- bash "$0" "$@"
fi

vako=$1 grab=$2 fixture=$3 launcher=$4 library=$5 builder=$6 reader=$7 out=$8
mkdir -p "$out"
rm -f "$out"/*.png
# shellcheck source=../../support/CheckWork.sh
source "$(dirname "$0")/../../support/CheckWork.sh"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
unset QT_QPA_PLATFORM
# shellcheck source=WaitForWindow.sh
source "$(dirname "$0")/WaitForWindow.sh"
fail() {
  echo "$1" >&2
  "$grab" "$out/failure.png" || true
  echo "windows:" >&2
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do xdotool getwindowname "$id" >&2 || true; done
  ls -R "$work" | grep -v '^$' >&2
  exit 1
}

# The programs see no locale at all.
bare() { env -u LANG -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE "$@"; }
saved_text() { iconv -f UTF-16 -t UTF-8 "$1" 2>/dev/null; }
saved_holds() { saved_text "$1" | grep -q "$2"; }
editor_title() { echo "$1 - ソルヴァロ　英語 - 問題作成エディタ"; }

folder="$work/二年生の問題"
mkdir -p "$folder" "$work/保存先"
sheet="$folder/期末テスト.qvp"
cp "$fixture" "$sheet"
cp "${fixture%.qvp}"-0* "$folder/" 2>/dev/null || true

# 1. Opened by its Japanese name; typed into and saved in place.
bare "$vako" "$sheet" > "$work/editor-1.log" 2>&1 &
pids+=($!)
frame=$(wait_for_window_past_notice "$(editor_title 期末テスト.qvp)") ||
  fail "the editor shows no window titled '$(editor_title 期末テスト.qvp)'"
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool windowfocus --sync "$frame"
xdotool mousemove $((X + 160)) $((Y + 205)) click 1
sleep 0.5
xdotool type --delay 30 "inplace"
xdotool key --clearmodifiers ctrl+s
wait_for "期末テスト.qvp saved with the typed text" saved_holds "$sheet" inplace || fail "not saved in place"

# 2. Saved under another Japanese name in another Japanese folder.
copy="$work/保存先/写し.qvp"
# ファイル, then its fourth item, 名前を付けて保存.
xdotool windowfocus --sync "$frame"
xdotool key --clearmodifiers alt+f
sleep 0.5
for _ in 1 2 3; do xdotool key Down; done
xdotool key Return
dialog=$(wait_for_window "名前を付けて保存") || fail "no save dialog"
sleep 0.5
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
# The name goes in through the clipboard: typing keys for characters the
# keyboard map lacks is not reliable.
printf '%s' "$copy" | xclip -selection clipboard -i 2>/dev/null
xdotool key --clearmodifiers ctrl+a ctrl+v
sleep 0.5
xdotool key Return
wait_for_window "$(editor_title 写し.qvp)" > /dev/null || fail "the title does not name the copy"
# A worksheet saved under a new name is a print package.
package_holds() { python3 "$reader" "$1" 2>/dev/null | grep -q "$2"; }
wait_for "写し.qvp written" package_holds "$copy" inplace || fail "the copy was not written"
kill "${pids[0]}"

# 3. The copy opened again by its name.
bare "$vako" "$copy" > "$work/editor-2.log" 2>&1 &
pids+=($!)
wait_for_window_past_notice "$(editor_title 写し.qvp)" > /dev/null || fail "the copy does not open"
echo "editor: 期末テスト.qvp opened and saved, 写し.qvp saved and opened"

# 4. The launcher with every folder named in Japanese.
inst="$work/ソルヴァロ/本体" bank="$work/ソルヴァロ/問題集"
mkdir -p "$inst" "$work/config/Korvane Belstraden" "$work/tmp"
cp "$library" "$inst/libRuko.so"
cp "$launcher" "$inst/ruko"
"$builder" "$bank" > /dev/null
# The settings file is UTF-8 text.
printf '[Path]\nInstPath=%s/\nEditPath=%s\nMdbPath=%s\nDiscPath=%s/disc\n' "$inst" "$folder" "$bank" "$bank" |
  cat > "$work/config/Korvane Belstraden/Ruko.conf"
XDG_CONFIG_DIRS="$work/config" TMPDIR="$work/tmp" bare "$inst/ruko" &
pids+=($!)
wizard=$(wait_for_window "ソルヴァロ - 英語") || fail "the launcher shows no wizard window"
xdotool mousemove --window "$wizard" 705 576 click 1
status=0
wait "${pids[-1]}" || status=$?
[ "$status" = 1 ] || fail "the launcher ended with $status, not 1"
echo "launcher: wizard shown from Japanese folders, closed with 1"
