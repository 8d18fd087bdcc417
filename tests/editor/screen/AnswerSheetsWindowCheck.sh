#!/usr/bin/env bash
# By-hand check of editing across the separate answer sheet (別紙解答) and
# the answer display, in the editor's real window under a virtual X
# display, driven with xdotool as a teacher does: menus by their mnemonics,
# the page setup sheet, the display dialog's presets, 小問削除, Ctrl+X and
# Ctrl+V over rows, Ctrl+Z and Ctrl+Y, Ctrl+S, the print into a PDF file.
# Each case works on a copy of a sample worksheet; what it made is saved,
# the saved file is opened again in a second editor and printed as the
# student's copy (in-sentence answers hidden), and the print is read:
#  - no page without text (a blank page);
#  - no 〔解説〕 line and no red (an answer) where the worksheet hid them;
#  - the texts each case names (an answer field that must show);
# and, where the case undoes all it did, the worksheet saved after the
# undos is byte for byte the one saved as it opened.
#   1. course: パターン1, the display dialog closed with OK, undo;
#   2. course: パターン1, then 問題と解答、解説を表示, then 問題と解答を表示;
#   3. course: 1 段, パターン3;
#   4. editor: 問題と解答欄を表示, 小問削除 on [1]'s only sub-question;
#   5. course: パターン1, rows from the question sheet's end into [1]'s
#      answer fields cut and pasted further down, then しない, パターン2 and
#      パターン3 in turn;
#   6. course: テストABC typed into page 1's name box, undone twice,
#      Ctrl+S, redone: saved again, the file holds it.
# Not in ctest (a few minutes, and pictures to look at). Run by hand:
#   AnswerSheetsWindowCheck.sh <vako> <vako-screen-grab> <output folder> [CASE...]
# e.g. bash tests/editor/screen/AnswerSheetsWindowCheck.sh build/editor/program/vako \
#        build/tests/editor/screen/vako-screen-grab /tmp/answer-sheets 1 4
# Every print, a picture of each printed page (page-N.png) and of the
# window at each step land in the output folder, one folder per case; the
# last lines say PASS or FAIL per check. Exit status 1 when a check failed.
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  export VAKO_IN_XVFB=1
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -s "-screen 0 1280x1024x24" -- bash "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
vako=$(realpath "$1") grab=$(realpath "$2") results=$(realpath -m "$3")
shift 3
selected=("$@")
[ ${#selected[@]} -gt 0 ] || selected=(1 2 3 4 5 6)

# shellcheck source=../../support/CheckWork.sh
source "$here/../../support/CheckWork.sh"
# shellcheck source=../../search/wizard/screen/SimpleModeSteps.sh
source "$root/tests/search/wizard/screen/SimpleModeSteps.sh"
# shellcheck source=EditorCommands.sh
source "$here/EditorCommands.sh"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
caption="ソルヴァロ　英語 - 問題作成エディタ"
mkdir -p "$results"

# A check's outcome: PASS or FAIL, the case and what was checked, said and
# added to the run's summary.
report() {
  echo "$1 case $case: $2" | tee -a "$results/summary.txt"
}
# A step that could not be taken ends the case, not the run.
fail() {
  "$grab" "$out/failure.png" 2>/dev/null || true
  echo "case $case stopped: $1" >&2
  exit 1
}

# ---- the editors -------------------------------------------------------------

# Starts the editor on print file $1; sets $editor (its process) and
# $frame (its window).
start_editor() {
  "$vako" "$1" > "$out/editor-$(basename "$1").log" 2>&1 &
  editor=$!
  pids+=("$editor")
  frame=$(wait_for_editor_frame "$editor" "$(basename "$1") - $caption") || fail "no window for $1"
  picture_of "$frame"
}
focus_frame() { xdotool windowfocus --sync "$frame" 2>/dev/null || true; }
# Keys $@ in the editor's window, each drawn before the next.
keys() {
  local key
  focus_frame
  for key in "$@"; do after_input "$frame" xdotool key --clearmodifiers "$key"; done
}
# Ctrl+S, waiting until the file $1 has been written again (its time
# stamp, to the nanosecond, changes).
file_stamp() { stat -c %y "$1" 2>/dev/null || echo none; }
restamped() { [ "$(file_stamp "$1")" != "$2" ]; }
save() {
  local before
  before=$(file_stamp "$1")
  keys ctrl+s
  wait_for "$1 saved" restamped "$1" "$before" || fail "Ctrl+S did not write $1"
}

# ---- the page setup sheet and the display dialog --------------------------------

# The sheet, as its pixels are on this display: 381 x 306, the arrangement
# list at (140, 53) of its 別紙解答 page, the columns' なし at (212, 68) of
# its paper page, OK at (253, 287).
open_sheet() {
  menu_command l "$1"
  sheet=$(wait_for_window "ページ設定" "$editor") || fail "no page setup sheet"
  picture_of "$sheet"
}
close_sheet() {
  shot "$sheet" "$1"
  close_with_ok "$sheet" 381 306 253 287
}
# レイアウト > 別紙解答...: the arrangement $1 (0 しない, 1-3 パターン1-3),
# pictured as $2.
arrange() {
  open_sheet 1
  click_in_dialog "$sheet" 381 306 140 53
  after_input "$sheet" xdotool key Home
  for _ in $(seq 1 "$1"); do after_input "$sheet" xdotool key Down; done
  after_input "$sheet" xdotool key Return
  close_sheet "$2"
}
# レイアウト > 段組...: one column, pictured as $1.
one_column() {
  open_sheet 0
  click_in_dialog "$sheet" 381 306 212 68
  close_sheet "$1"
}
# The display dialog's presets, by the middle of their buttons in dialog
# units.
preset_fields=27 preset_answers=41 preset_explanations=55
# 表示 > 解答・解説 表示・非表示... opened and closed with OK, nothing
# touched; pictured as $1.
display_unchanged() {
  local dialog
  menu_command v 4
  dialog=$(wait_for_window "解答・解説　の表示・非表示" "$editor") || fail "no answer display dialog"
  shot "$dialog" "$1"
  close_with_ok "$dialog" 149 237 115 223
}

# ---- the saved worksheet, opened again and printed --------------------------------

# Opens the saved file $1 in a second editor, hides the in-sentence answers
# (the student's copy), prints it into $2.pdf and closes that editor; the
# first editor is the one worked in again.
print_reopened() {
  local first_editor=$editor first_frame=$frame
  start_editor "$1"
  shot "$frame" "$2-reopened.png"
  menu_command v 3
  print_to_pdf "$out/$2.pdf" "$2-print-dialog.png"
  end_editor "$editor" || true
  editor=$first_editor frame=$first_frame
  picture_of "$frame"
}

# The number of red pixels (an answer's colour) on page image $1 (PPM).
red_pixels() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    if data[at:at + 1] == b'#':
        at = data.index(b'\n', at)
        continue
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
pixels = data[at + 1:]
print(sum(1 for i in range(0, len(pixels), 3)
          if pixels[i] > 170 and pixels[i + 1] < 110 and pixels[i + 2] < 110))
PY
}

# Reads print $1.pdf as the student's copy: every page holds text, no
# 〔解説〕, no red; each further argument is a text the print must hold.
# Pictures of the pages go beside it ($1-page-N.png).
check_student_copy() {
  local name=$1 pdf=$out/$1.pdf pages page text blank="" red="" want missing=""
  shift
  [ -s "$pdf" ] || { report FAIL "$name: no print"; return; }
  pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
  pdftotext -layout "$pdf" "$out/$name.txt"
  for page in $(seq 1 "$pages"); do
    text=$(pdftotext -layout -f "$page" -l "$page" "$pdf" - | tr -d '[:space:]\f')
    [ -n "$text" ] || blank+=" $page"
    pdftoppm -r 40 -f "$page" -l "$page" -singlefile "$pdf" "$work/page"
    [ "$(red_pixels "$work/page.ppm")" = 0 ] || red+=" $page"
    pdftoppm -r 50 -png -f "$page" -l "$page" -singlefile "$pdf" "$out/$name-page-$page"
  done
  [ -z "$blank" ] && report PASS "$name: $pages pages, none blank" ||
    report FAIL "$name: $pages pages, blank:$blank"
  grep -q '〔解説〕' "$out/$name.txt" && report FAIL "$name: prints 〔解説〕 lines ($(grep -c '〔解説〕' "$out/$name.txt"))" ||
    report PASS "$name: no 〔解説〕"
  [ -z "$red" ] && report PASS "$name: no red on any page" || report FAIL "$name: red on pages$red"
  for want in "$@"; do
    grep -qF -- "$want" "$out/$name.txt" || missing+=" '$want'"
  done
  [ $# = 0 ] || { [ -z "$missing" ] && report PASS "$name: holds $*" || report FAIL "$name: lacks$missing"; }
}

# Undoes $1 steps, saves, and compares the file with the one saved as the
# worksheet opened ($work/opened.qvp).
check_undone() {
  for _ in $(seq 1 "$1"); do keys ctrl+z; done
  shot "$frame" undone.png
  save "$sheet_file"
  cp "$sheet_file" "$out/undone.qvp"
  if cmp -s "$sheet_file" "$work/opened.qvp"; then
    report PASS "undo all the way back saves the worksheet as it opened"
  else
    report FAIL "undone worksheet differs from the opened one ($out/undone.qvp, $out/opened.qvp)"
  fi
}

# Copies fixture $1 with its side files into the case's folder under its
# own name (the print file names its pictures by it), opens it and saves
# it at once: the reference for the undos.
open_case() {
  sheet_file=$work/case$case/$(basename "$1")
  mkdir -p "$work/case$case"
  cp "$1" "${1%.qvp}"-0* "$work/case$case/"
  start_editor "$sheet_file"
  shot "$frame" opened.png
  save "$sheet_file"
  cp "$sheet_file" "$work/opened.qvp"
  cp "$sheet_file" "$out/opened.qvp"
}
# Saves the worksheet, keeps a copy as $1.qvp, and prints it reopened.
save_and_print() {
  save "$sheet_file"
  cp "$sheet_file" "$out/$1.qvp"
  print_reopened "$sheet_file" "$1"
}

course=$root/tests/officeexport/wizard/course-worksheet.qvp
editor_sample=$root/tests/printfile/fixtures/editor.qvp

case_1() {
  open_case "$course"
  print_reopened "$sheet_file" opened-print
  check_student_copy opened-print
  arrange 1 pattern1.png
  display_unchanged display-dialog.png
  keys ctrl+z
  shot "$frame" undone.png
  save_and_print undone-print
  check_student_copy undone-print
  cmp -s "$sheet_file" "$work/opened.qvp" &&
    report PASS "the undo gives back the worksheet as it opened (しない, its parts hidden)" ||
    report FAIL "after the undo the worksheet differs from the opened one ($out/undone-print.qvp)"
}

case_2() {
  open_case "$course"
  arrange 1 pattern1.png
  answer_display "$preset_explanations" explanations-dialog.png
  shot "$frame" explanations.png
  save_and_print explanations-print
  check_student_copy explanations-print
  answer_display "$preset_answers" answers-dialog.png
  shot "$frame" answers.png
  save_and_print answers-print
  check_student_copy answers-print
}

rm -f "$results/summary.txt"
for case in "${selected[@]}"; do
  out=$results/case$case
  rm -rf "$out"
  mkdir -p "$out"
  echo "---- case $case"
  # A case runs apart: a step it could not take ends it alone, and the
  # editors it started go with it.
  if ! (
    trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
    "case_$case"
  ); then
    report FAIL "the case stopped before its end (see $out/failure.png)"
  fi
done
echo "---- summary"
cat "$results/summary.txt"
! grep -q '^FAIL' "$results/summary.txt"
