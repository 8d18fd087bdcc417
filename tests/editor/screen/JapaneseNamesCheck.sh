#!/usr/bin/env bash
# Japanese file and folder names with no locale set, as on a fresh minimal
# install: the programs run with LANG, LC_* and LANGUAGE unset (the check's
# own tools read titles in UTF-8). The editor opens a worksheet named in
# Japanese in a Japanese folder, shows its name in the title, saves it in
# place and under another Japanese name in another Japanese folder through
# the save dialog, and opens that copy again; the launcher finds the
# search library, the bank and the editor in Japanese folders and shows the
# wizard's window; a simple-mode finish there writes its print into a
# Japanese temporary folder and starts the editor installed in a Japanese
# folder on it, which saves the worksheet as 二年生/期末.qvp, and that file
# opens again under its name; the same wizard then finishes to HTML through
# its save dialog into 二年生/期末.htm, which it hands to the desktop's
# opener. Both finishes again with the library's and the temporary folders
# named with 😀 and the bank's with café, then with 😀. Each launcher
# closes with 1, no sanitizer's report on its standard error.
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
# shellcheck source=../../support/SanitizerReport.sh
source "$(dirname "$0")/../../support/SanitizerReport.sh"
fail() {
  echo "$1" >&2
  # What the launchers (and the editor the finish started) said.
  cat "$work"/launcher-*.log >&2 2>/dev/null || true
  "$grab" "$out/failure.png" || true
  echo "windows:" >&2
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do xdotool getwindowname "$id" >&2 || true; done
  ls -R "$work" | grep -v '^$' >&2
  exit 1
}

# The programs see no locale at all. Started in the background only: the
# program takes the place of the background shell, so that $! is its id.
bare() { exec env -u LANG -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE "$@"; }
saved_text() { iconv -f UTF-16 -t UTF-8 "$1" 2>/dev/null; }
saved_holds() { saved_text "$1" | grep -q "$2"; }
editor_title() { echo "$1 - ソルヴァロ　英語 - 問題作成エディタ"; }
# Answers the save dialog $1 with the path $2. The name goes in through the
# clipboard: typing keys for characters the keyboard map lacks is not
# reliable.
# Each step waits for what it needs: the dialog drawn, the clipboard
# holding the name, the name shown in the dialog.
clipboard_holds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
save_dialog_answer() {
  wait_for "the save dialog to show" window_shown "$1" || return 1
  "$grab" --still "$1"
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  printf '%s' "$2" | xclip -selection clipboard -i 2>/dev/null
  wait_for "the clipboard to hold $2" clipboard_holds "$2" || return 1
  "$grab" --after "$1" -- xdotool key --clearmodifiers ctrl+a ctrl+v
  xdotool key Return
}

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
"$grab" --after "$frame" -- xdotool mousemove $((X + 160)) $((Y + 205)) click 1
xdotool type --delay 30 "inplace"
xdotool key --clearmodifiers ctrl+s
wait_for "期末テスト.qvp saved with the typed text" saved_holds "$sheet" inplace || fail "not saved in place"

# 2. Saved under another Japanese name in another Japanese folder.
copy="$work/保存先/写し.qvp"
# ファイル, then its fourth item, 名前を付けて保存.
xdotool windowfocus --sync "$frame"
# The menu shows over the frame before the keys that walk it.
"$grab" --after "$frame" -- xdotool key --clearmodifiers alt+f
for _ in 1 2 3; do xdotool key Down; done
xdotool key Return
dialog=$(wait_for_window "名前を付けて保存") || fail "no save dialog"
save_dialog_answer "$dialog" "$copy"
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
cp "$(dirname "$library")/libQvpCnv.so" "$inst/libQvpCnv.so"
cp "$launcher" "$inst/ruko"
"$builder" "$bank" > /dev/null
# The settings file is UTF-8 text.
printf '[Path]\nInstPath=%s/\nEditPath=%s\nMdbPath=%s\nDiscPath=%s/disc\n' "$inst" "$folder" "$bank" "$bank" |
  cat > "$work/config/Korvane Belstraden/Ruko.conf"
XDG_CONFIG_DIRS="$work/config" TMPDIR="$work/tmp" bare "$inst/ruko" 2> "$work/launcher-4.log" &
pids+=($!)
wizard=$(wait_for_window "ソルヴァロ - 英語") || fail "the launcher shows no wizard window"
xdotool mousemove --window "$wizard" 705 576 click 1
status=0
wait "${pids[-1]}" || status=$?
# Built with the sanitizers, a report (or the leak checker's own fault at
# exit) is no close of the launcher's, whatever its status.
! sanitizer_report "$work/launcher-4.log" || fail "the launcher ended in a sanitizer's report"
[ "$status" = 1 ] || fail "the launcher ended with $status, not 1"
echo "launcher: wizard shown from Japanese folders, closed with 1"

# 5, 6. A simple-mode finish from the launcher installed in $2 on the bank
# in $3 (built there when missing), with the editor installed in $4 and the
# temporary folder $5: the print is written there and handed to the editor,
# which saves it as $6/期末.qvp, and that file opens again; the same wizard
# then finishes to HTML through its save dialog into $6/期末.htm, which it
# hands to the desktop's opener. $1 names the round's log and pictures.
# shellcheck source=../../search/wizard/screen/SimpleModeSteps.sh
source "$(dirname "$0")/../../search/wizard/screen/SimpleModeSteps.sh"
# The desktop's opener is a stand-in that notes what it was given.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s/opened.txt"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
search_finish() {
  local round=$1 inst=$2 bank=$3 editor_folder=$4 temporary=$5 target=$6
  mkdir -p "$inst" "$editor_folder" "$temporary" "$target"
  cp "$library" "$inst/libRuko.so"
  cp "$(dirname "$library")/libQvpCnv.so" "$inst/libQvpCnv.so"
  cp "$launcher" "$inst/ruko"
  cp "$vako" "$editor_folder/vako"
  [ -f "$bank/RukoKEY.mdb" ] || "$builder" "$bank" > /dev/null
  printf '[Path]\nInstPath=%s/\nEditPath=%s\nMdbPath=%s\nDiscPath=%s/disc\n' "$inst" "$editor_folder" "$bank" "$bank" |
    cat > "$work/config/Korvane Belstraden/Ruko.conf"
  PATH="$work/bin:$PATH" XDG_CONFIG_DIRS="$work/config" TMPDIR="$temporary" bare "$inst/ruko" 2> "$work/launcher-$round.log" &
  launcher_pid=$!
  pids+=("$launcher_pid")
  find_wizard || fail "$round: the launcher shows no wizard window for the finish"
  simple_mode_to_finish 1 "finish-$round"
  mapfile -t editors < <(wait_for_editors "$launcher_pid" "$editor_folder/vako" 1)
  [ "${#editors[@]}" = 1 ] || fail "$round: ${#editors[@]} editors started by the finish, not 1"
  pids+=("${editors[0]}")
  mapfile -t argv < <(tr '\0' '\n' < "/proc/${editors[0]}/cmdline")
  [ "${argv[0]}" = "$editor_folder/vako" ] && [ "${argv[1]}" = "-k1" ] && [[ "${argv[2]}" == "$temporary"/* ]] ||
    fail "$round: the editor was started as: ${argv[*]}"
  frame=$(wait_for_editor_frame "${editors[0]}" "$(editor_title 無題)") ||
    fail "$round: the editor shows no window titled '$(editor_title 無題)'"
  picture_of "$frame" "$out/finish-$round-editor.png"
  [ ! -e "${argv[2]}" ] || fail "$round: the editor kept the handed-over print ${argv[2]}"
  sheet="$target/期末.qvp"
  xdotool windowfocus --sync "$frame"
  xdotool key --clearmodifiers ctrl+s
  dialog=$(wait_for_window "名前を付けて保存" "${editors[0]}") || fail "$round: no save dialog for the finished print"
  save_dialog_answer "$dialog" "$sheet"
  wait_for_window "$(editor_title 期末.qvp)" "${editors[0]}" > /dev/null || fail "$round: the title does not name 期末.qvp"
  wait_for "期末.qvp written with the wizard's questions" package_holds "$sheet" "次の英語の意味を日本語で書きなさい" ||
    fail "$round: $sheet does not hold the wizard's questions"
  end_editor "${editors[0]}"
  bare "$editor_folder/vako" "$sheet" > "$work/editor-$round.log" 2>&1 &
  pids+=($!)
  wait_for_window_past_notice "$(editor_title 期末.qvp)" > /dev/null || fail "$round: $sheet does not open"
  # The editors would cover the wizard's Close button.
  end_editor "${pids[-1]}"
  echo "finish ($round): the print written in $temporary, opened by the editor in $editor_folder, saved as $sheet and opened again"

  # 6. The same wizard finishes to HTML, saved through its dialog.
  page="$target/期末.htm"
  click 217 108                         # Html 形式
  picture "finish-$round-html.png"
  next_step
  dialog=$(wait_for_window "名前を付けて保存" "$launcher_pid") || fail "$round: no save dialog for the HTML page"
  save_dialog_answer "$dialog" "$page"
  # The page is UTF-16 text.
  wait_for "期末.htm written with the wizard's questions" saved_holds "$page" "次の英語の意味を日本語で書きなさい" ||
    fail "$round: $page does not hold the wizard's questions"
  wait_for "the desktop's opener given 期末.htm" opened_names_page || fail "$round: the page was not handed on as $page"
  # The wizard says the conversion is done.
  done_box=$(wait_for_window "ソルヴァロ" "$launcher_pid") || fail "$round: no message after the conversion"
  xdotool windowfocus --sync "$done_box" key Return 2>/dev/null || xdotool key Return
  wait_for "the message after the conversion to close" no_window_titled "ソルヴァロ" ||
    fail "$round: the message after the conversion stayed"
  echo "finish ($round): the HTML page saved as $page and handed to the desktop's opener"
  close_wizard_and_wait "$launcher_pid" || fail "$round: the wizard of the finish did not close"
  ! sanitizer_report "$work/launcher-$round.log" || fail "$round: the launcher of the finish ended in a sanitizer's report"
  [ "$launcher_status" = 1 ] || fail "$round: the launcher of the finish ended with $launcher_status, not 1"
}
opened_names_page() {
  [ -f "$work/opened.txt" ] &&
    python3 -c 'import sys, urllib.parse; sys.exit(0 if any(urllib.parse.unquote(l.strip()).endswith(sys.argv[1]) for l in open(sys.argv[2], encoding="utf-8")) else 1)' \
      "$page" "$work/opened.txt"
}

# The copy's editor would cover the wizard's Close button.
end_editor "${pids[1]}"
# Every folder named in Japanese.
search_finish 5 "$inst" "$bank" "$work/ソルヴァロ/問題作成エディタ" "$work/一時ファイル" "$work/二年生"
# The library's folder and the temporary folder holding a character code
# page 932 lacks, the bank's a Latin letter it lacks; then the bank's too
# named with a character beyond the basic plane.
search_finish outside "$work/r😀/inst😀" "$work/rcafé/bank" "$work/r😀/問題作成エディタ" "$work/tmp😀" "$work/out😀"
search_finish bank "$work/r😀/inst😀" "$work/r😀/bank" "$work/r😀/問題作成エディタ" "$work/tmp😀" "$work/out😀/２"
