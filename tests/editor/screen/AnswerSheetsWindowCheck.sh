#!/usr/bin/env bash
# By-hand check of editing across the separate answer sheet (別紙解答) and
# the answer display, in the editor's real window under a virtual X
# display, driven with xdotool as a teacher does: menus by their mnemonics,
# the page setup sheet, the display dialog's presets, 小問削除, Ctrl+X and
# Ctrl+V over rows, Ctrl+Z and Ctrl+Y, Ctrl+S, the print into a PDF file.
# Each case works on a copy of a sample worksheet; what it made is saved,
# the saved file is opened again in a second editor and printed with the
# in-sentence answers hidden, and the print is read:
#  - no page without text (a blank page);
#  - 〔解説〕 lines (explanations) and red (answers) exactly where the
#    display and the arrangement show them: none in the student's copy;
#  - the texts each case names (an answer field that must show);
#  - the page breaks the saved file holds: the arrangement's, no other;
# and, where the case undoes its steps, the worksheet saved after the undos
# is byte for byte the one saved before them (the columns and the display
# presets are no undo steps: the reference is saved after them).
#   1. course: パターン1, the display dialog closed with OK, undo;
#   2. course: パターン1, then 問題と解答、解説を表示, then 問題と解答を表示;
#   3. course: 1 段, パターン3;
#   4. editor: 問題と解答欄を表示, 小問削除 on [1]'s only sub-question;
#   5. course: パターン1, rows from the question sheet's end (above the
#      arrangement's break) into [1]'s answer fields cut and pasted four
#      rows further down, then しない, パターン2 and パターン3 in turn, then
#      all undone;
#   6. course: テストABC typed into page 1's name box, undone twice,
#      Ctrl+S, redone: saved again, the file is the one saved after the
#      typing.
# The clicks stand at the pixels of this display (1280 x 1024) and the
# sample worksheets; a case whose window pictures show the clicks missed
# says nothing.
# Not in ctest (a few minutes, and pictures to look at). Run by hand:
#   AnswerSheetsWindowCheck.sh <vako> <vako-screen-grab> <output folder> [CASE...]
# e.g. bash tests/editor/screen/AnswerSheetsWindowCheck.sh build/editor/program/vako \
#        build/tests/editor/screen/vako-screen-grab /tmp/answer-sheets 1 4
# Every print, a picture of each printed page (page-N.png) and of the
# window at each step land in the output folder, one folder per case; the
# last lines say PASS, FAIL or UNREAD per check. Exit status 1 when a
# check failed, 2 when none failed but one could not be read.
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

# A check's outcome: PASS, FAIL or UNREAD (the driving went astray, the
# editor not judged), the case and what was checked, said and added to the
# run's summary.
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

# The frame of editor $1 captioned $2, once the notices of its start
# (a window titled Vako) and of the open (a box captioned as the editor: a
# picture of the worksheet is missing) are answered with Return.
frame_past_notices() {
  local notice
  if notice=$(first_window_titled "Vako" "$1") || notice=$(first_window_titled "$caption" "$1"); then
    xdotool windowfocus --sync "$notice" key Return 2>/dev/null || xdotool key Return
  fi
  first_window_titled "$2" "$1"
}
# Starts the editor on print file $1; sets $editor (its process) and
# $frame (its window).
start_editor() {
  "$vako" "$1" > "$out/editor-$(basename "$1").log" 2>&1 &
  editor=$!
  pids+=("$editor")
  frame=$(wait_for "the editor's window on $1" frame_past_notices "$editor" "$(basename "$1") - $caption") ||
    fail "no window for $1"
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

# 問題 > 小問削除 on the question the caret is in, answered はい.
delete_sub_question() {
  local box
  menu_command q 3
  box=$(wait_for_window "削除確認" "$editor") || fail "no question before the deletion"
  shot "$box" delete-question.png
  xdotool windowfocus --sync "$box" key alt+y 2>/dev/null || fail "the question took no answer"
  wait_for "the question to close" window_gone "$box" || fail "the question stays open"
  picture_of "$frame"
}
# The worksheet scrolled $1 wheel steps down (from its top with --top).
scroll_down() {
  local _
  xdotool mousemove --window "$frame" 600 600
  if [ "$1" = --top ]; then
    for _ in $(seq 1 60); do xdotool click 4; done
    shift
  fi
  for _ in $(seq 1 "$1"); do xdotool click 5; done
  picture_of "$frame"
}
# Clicks the worksheet at ($1, $2) of the editor's window.
click_at() { after_input "$frame" xdotool mousemove --window "$frame" "$1" "$2" click 1; }

# The page breaks a saved print file $1 holds.
page_breaks() { iconv -f UTF-16 -t UTF-8 "$1" | grep -o 'break-after="page"' | wc -l; }
# The saved worksheet $1.qvp holds $2 page breaks.
check_breaks() {
  local count
  count=$(page_breaks "$out/$1.qvp")
  [ "$count" = "$2" ] && report PASS "$1: $count page breaks, the arrangement's" ||
    report FAIL "$1: $count page breaks where the arrangement makes $2"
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

# Reads print $1.pdf: every page holds text; what the display $2 shows
# (none: the student's copy, answers and explanations hidden; answers;
# explanations: both) and nothing it hides: 〔解説〕 lines are the
# explanations, red the answers. Each further argument is a text the print
# must hold. Pictures of the pages go beside it ($1-page-N.png).
check_print() {
  local name=$1 shown=$2 pdf=$out/$1.pdf pages page text blank="" red=""
  shift 2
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
  [ "$shown" != - ] || { check_texts "$name" "$@"; return; }
  local explanations
  explanations=$(grep -o '〔解説〕' "$out/$name.txt" | wc -l)
  case $shown in
    explanations) [ "$explanations" -gt 0 ] && report PASS "$name: $explanations 〔解説〕, as shown" ||
                    report FAIL "$name: no 〔解説〕 line where the display shows them" ;;
    *) [ "$explanations" = 0 ] && report PASS "$name: no 〔解説〕, as hidden" ||
         report FAIL "$name: $explanations 〔解説〕 where the display hides them" ;;
  esac
  case $shown in
    none) [ -z "$red" ] && report PASS "$name: no red (answer) on any page, as hidden" ||
            report FAIL "$name: red (answers) on pages$red where the display hides them" ;;
    *) [ -n "$red" ] && report PASS "$name: red (answers) on pages$red, as shown" ||
         report FAIL "$name: no red (answer) where the display shows them" ;;
  esac
  check_texts "$name" "$@"
}
# Print $1 (its text read) holds each further argument (an extended
# regular expression).
check_texts() {
  local name=$1 want missing=""
  shift
  for want in "$@"; do
    grep -qE -- "$want" "$out/$name.txt" || missing+=" '$want'"
  done
  [ $# = 0 ] || { [ -z "$missing" ] && report PASS "$name: holds $*" || report FAIL "$name: lacks$missing"; }
}

# Undoes $1 steps, saves, and compares the file with $2 (the worksheet
# as it opened unless given): an undo gives back what its step found.
check_undone() {
  local reference=${2:-$out/opened.qvp}
  for _ in $(seq 1 "$1"); do keys ctrl+z; done
  shot "$frame" undone.png
  save "$sheet_file"
  cp "$sheet_file" "$out/undone.qvp"
  if cmp -s "$sheet_file" "$reference"; then
    report PASS "$1 undos save the worksheet as $(basename "$reference" .qvp) was"
  else
    report FAIL "$1 undos: the worksheet differs from $(basename "$reference" .qvp) ($out/undone.qvp, $reference)"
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
  check_print opened-print none
  arrange 1 pattern1.png
  display_unchanged display-dialog.png
  keys ctrl+z
  shot "$frame" undone.png
  save_and_print undone-print
  check_print undone-print none
  cmp -s "$sheet_file" "$out/opened.qvp" &&
    report PASS "the undo gives back the worksheet as it opened (しない, its parts hidden)" ||
    report FAIL "after the undo the worksheet differs from the opened one ($out/undone-print.qvp)"
}

case_2() {
  open_case "$course"
  arrange 1 pattern1.png
  answer_display "$preset_explanations" explanations-dialog.png
  shot "$frame" explanations.png
  save_and_print explanations-print
  check_print explanations-print explanations
  answer_display "$preset_answers" answers-dialog.png
  shot "$frame" answers.png
  save_and_print answers-print
  check_print answers-print answers
}

# The columns are no undo step: the undo of the arrangement gives back the
# worksheet as it stood in one column.
case_3() {
  open_case "$course"
  one_column one-column.png
  shot "$frame" one-column-worksheet.png
  save "$sheet_file"
  cp "$sheet_file" "$out/one-column.qvp"
  arrange 3 pattern3.png
  shot "$frame" pattern3-worksheet.png
  save_and_print pattern3-print
  check_print pattern3-print explanations
  check_undone 1 "$out/one-column.qvp"
}

# [1] of the sample has one sub-question, on page 2 (five rows below [1]'s
# text); once it goes, [1]'s own answer field shows, as [2]'s does.
case_4() {
  open_case "$editor_sample"
  answer_display "$preset_fields" fields-dialog.png
  save "$sheet_file"
  cp "$sheet_file" "$out/fields.qvp"
  click_at 260 247
  keys Down Down Down Down Down
  shot "$frame" caret-in-sub-question.png
  delete_sub_question
  shot "$frame" deleted.png
  save_and_print deleted-print
  # The sample's red block and red text are no answers: the display is
  # read from the texts.
  check_print deleted-print - '（[[:space:]　]*）' '第二問'
  local text=$out/deleted-print.txt
  grep -q '答え\|解説' "$text" && report FAIL "deleted-print: prints [1]'s answer or explanation, hidden" ||
    report PASS "deleted-print: no answer or explanation of [1]"
  grep -q '小問' "$text" && report FAIL "deleted-print: the deleted sub-question prints" ||
    report PASS "deleted-print: the sub-question is gone"
  check_undone 1 "$out/fields.qvp"
}

# Under パターン1 the question sheet ends with [7]'s 問3 line, then the
# arrangement's page break, then [1]'s answer fields on the next page: a
# click at that line's start and a Shift+click on [1]'s second answer field
# select the rows between (22 and 16 wheel steps bring them into the
# window); they are cut and pasted four rows further down.
case_5() {
  open_case "$course"
  arrange 1 pattern1.png
  save "$sheet_file"
  cp "$sheet_file" "$out/pattern1.qvp"
  scroll_down --top 22
  click_at 328 311
  keys Home
  scroll_down 16
  after_input "$frame" xdotool mousemove --window "$frame" 328 415 keydown shift click 1 keyup shift
  shot "$frame" selected.png
  keys ctrl+x
  shot "$frame" cut.png
  keys Down Down Down Down ctrl+v
  shot "$frame" pasted.png
  save_and_print pasted-print
  check_print pasted-print explanations
  check_breaks pasted-print "$(page_breaks "$out/pattern1.qvp")"
  local pattern breaks=(0 3 2 1)
  for pattern in 0 2 3; do
    arrange "$pattern" "arranged-$pattern.png"
    shot "$frame" "arranged-$pattern-worksheet.png"
    save_and_print "arranged-$pattern-print"
    check_print "arranged-$pattern-print" explanations
    check_breaks "arranged-$pattern-print" "${breaks[$pattern]}"
  done
  # Six steps (four arrangements, the cut, the paste), and two more that
  # find nothing left to undo.
  check_undone 8
}

# The text of saved print file $1's name box, its runs joined.
name_box_text() { iconv -f UTF-16 -t UTF-8 "$1" | grep -o '<kim>.*</kim>' | sed 's/<[^>]*>//g'; }

# The name box of page 1: its left cell's テスト double-clicked on ト (the
# box's editing starts), a click after it, typing, a click outside (the
# editing ends). Two undos take back the end and the last key; the save
# between them and the redos keeps what is left to redo.
case_6() {
  open_case "$course"
  after_input "$frame" xdotool mousemove --window "$frame" 170 231 click --repeat 2 --delay 80 1
  click_at 173 231
  # xdotool types a kana by remapping a spare key: typed at once after the
  # click, the first ones were lost now and then.
  sleep 1
  xdotool type --delay 150 "テストABC"
  shot "$frame" typed.png
  click_at 550 500
  save "$sheet_file"
  cp "$sheet_file" "$out/edited.qvp"
  # A kana lost on its way (the keyboard's remapping) leaves nothing to
  # read: the case says so and stops, not counted against the editor.
  if ! name_box_text "$out/edited.qvp" | grep -q 'テストABC'; then
    report UNREAD "edited.qvp: xdotool's keys reached the box as $(name_box_text "$out/edited.qvp" | sed 's/　//g'), not テストABC: run the case again"
    return
  fi
  report PASS "edited.qvp: the name box holds テストABC"
  keys ctrl+z ctrl+z
  shot "$frame" undone-twice.png
  save "$sheet_file"
  cp "$sheet_file" "$out/undone-twice.qvp"
  cmp -s "$out/undone-twice.qvp" "$out/edited.qvp" &&
    report FAIL "undone-twice.qvp: two undos changed nothing saved" ||
    report PASS "undone-twice.qvp: two undos took back the editing's end and the last key typed (the box: $(name_box_text "$out/undone-twice.qvp" | sed 's/　//g'))"
  keys ctrl+y ctrl+y ctrl+y
  shot "$frame" redone.png
  save_and_print redone-print
  cmp -s "$out/redone-print.qvp" "$out/edited.qvp" &&
    report PASS "redone-print.qvp: the redo after the save gives the edit back (the same file as edited.qvp)" ||
    report FAIL "redone-print.qvp: after the redo the file differs from edited.qvp"
  check_print redone-print none 'テストABC'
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
! grep -q '^FAIL' "$results/summary.txt" || exit 1
! grep -q '^UNREAD' "$results/summary.txt" || exit 2
