#!/bin/bash
# The re-search from the editor under a virtual X display, twice in one
# editor session. The wizard makes a detailed-mode print (its finish run
# in-process by the wizard tests, whose stand-in editor keeps the print);
# the real editor opens it with -k1 as the wizard's hand-over does; the
# teacher types into a question; the tool bar's 検 button opens the wizard through
# libResearch.so beside the editor on step 3 titled " - [再検索]" with the
# print's choices; a sub-question is added; the finish hands the new print
# back and the editor merges it. After each merge the worksheet is saved
# and its print file read: the questions, their order, the teacher's text
# and the parts shown (no answer or explanation rows of a main question). Pictures of each step and of the merged worksheets go to the
# output folder.
# Then, once arranged for a separate answer sheet (パターン1, then パターン3)
# with some answer fields, answers and explanations shown and others
# hidden, a re-search again: every question the worksheet held shows and
# hides what it did, the sheets stay, and the printed copy holds the shown
# parts' texts and none of the hidden ones'.
# Arguments: the editor, the search library, the bank builder, the screen
# grabber, the output folder, the wizard tests, the package reader, the
# worksheet printer (vako-worksheet-text).
set -euo pipefail
if [ "${1:-}" != "--on-display" ]; then
    exec bash "$(dirname "$0")/../../../support/OnDisplay.sh" -s "-screen 0 1280x1024x24" -- bash "$0" --on-display "$@"
fi
shift
vako=$1 library=$2 builder=$3 grab=$4 out=$5 tests=$6 reader=$7 printer=$8
shown_parts=$(dirname "$0")/ShownParts.py
# shellcheck source=../../../support/CheckWork.sh
source "$(dirname "$0")/../../../support/CheckWork.sh"
fail() { echo "$*" >&2; exit 1; }
mkdir -p "$out" "$work/inst" "$work/config/Korvane Belstraden" "$work/tmp" "$work/home"
rm -f "$out"/*.png "$out"/*.pdf
[ -f "$(dirname "$vako")/libResearch.so" ] || fail "no libResearch.so beside the editor"
cp "$library" "$work/inst/libRuko.so"
# The preview library is installed beside the search library.
cp "$(dirname "$library")/libTovikPV.so" "$work/inst/libTovikPV.so"
# The wizard tests make the print from the generated bank (its default
# seed and size): the re-search reads the same bank.
"$builder" "$work/bank" --generated > /dev/null
cat > "$work/config/Korvane Belstraden/Ruko.conf" <<CONF
[Path]
InstPath=$work/inst/
EditPath=$(dirname "$vako")
MdbPath=$work/bank
DiscPath=$work/bank/disc
CONF

# 1. The wizard's detailed-mode print.
VAKO_E2E_PRINT_OUT="$work/print" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='DetailedModeFinish.OnePrintOfTheChosenQuestionsInTheirOrderGoesToTheEditor' \
    > "$work/wizard.log" 2>&1 || { cat "$work/wizard.log"; fail "the wizard made no print"; }
print=$(ls "$work"/print/qvp*.tmp)

export HOME="$work/home" XDG_CONFIG_DIRS="$work/config" XDG_CONFIG_HOME="$work/home/config" \
       XDG_DATA_HOME="$work/home/data" TMPDIR="$work/tmp"
unset QT_QPA_PLATFORM
# shellcheck source=../../../editor/screen/WaitForWindow.sh
source "$(dirname "$0")/../../../editor/screen/WaitForWindow.sh"
# Clicks at a point of a window (its client coordinates) and waits until
# the window has drawn what the click made.
click() { "$grab" --after "$1" -- xdotool mousemove --window "$1" "$2" "$3" click 1; }
# A picture of the screen named $1, once window $2 has finished drawing.
shot() { "$grab" --still "$2" "$out/$1.png"; }
ids_of() { python3 "$reader" "$1" | tr -d '\r\n' | sed -n 's/.*<MondaiID2>\([^<]*\)<\/MondaiID2>.*/\1/p'; }
# The answer and explanation parts of main questions that the saved
# worksheet shows (the wizard's prints show none).
main_answers_shown() {
    python3 "$reader" "$1" | python3 -c '
import re, sys
parts = re.finditer(r"<xsl:template match=\"/print/dmon\[\d+\]/mon/(?:kai|setsu)\"[^>]*>\s*<fo:block-container([^>]*)>",
                    sys.stdin.read())
print(sum(1 for part in parts if "collapse" not in part.group(1)))'
}

# 2. The editor opens the print as the wizard's hand-over does.
"$vako" -k1 "$print" > "$work/editor.log" 2>&1 &
pids+=($!)
frame=$(wait_for_window "無題 - ソルヴァロ　英語 - 問題作成エディタ") || fail "no editor window"
[ ! -e "$print" ] || fail "the editor kept the handed-over print"
shot editor-opened "$frame"
# 3. The teacher's own text in the first sub-question.
xdotool windowfocus --sync "$frame"
click "$frame" 136 195
xdotool key --clearmodifiers End
xdotool type --delay 30 " EDITED"
shot editor-edited "$frame"

# 4. A re-search: the wizard on step 3, a sub-question added on the given
# tab, the finish; the editor merges. $1 numbers the run, $2 the tab.
research() {
    click "$frame" 31 93
    # The window is found once it is shown; the picture waits until it
    # has come up and finished drawing.
    wizard=$(wait_for_window "ソルヴァロ - 英語 - [再検索]") || fail "research $1: no wizard titled [再検索]"
    shot "research-$1-step3" "$wizard"
    if [ "$1" = 1 ]; then
        # The formats page of the print, then back to the sub-questions.
        click "$wizard" 90 260
        shot research-1-formats "$wizard"
        click "$wizard" 90 325
    fi
    click "$wizard" "$2" 49
    click "$wizard" 305 173
    click "$wizard" 440 256
    shot "research-$1-added" "$wizard"
    click "$wizard" 600 561
    shot "research-$1-output" "$wizard"
    click "$wizard" 600 561
    wait_for "research $1: the wizard to close" no_window_titled "ソルヴァロ - 英語 - [再検索]" || fail "research $1: the wizard stayed"
    # The wizard runs in the editor's process: the merge is made before
    # the editor reads the next input.
    shot "merged-$1" "$frame"
}

research 1 222
xdotool windowfocus --sync "$frame"
xdotool key --clearmodifiers ctrl+s
dialog=$(wait_for_window "名前を付けて保存") || fail "no save dialog"
"$grab" --still "$dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/merged.qvb"
xdotool key Return
frame=$(wait_for_window "merged.qvb - ソルヴァロ　英語 - 問題作成エディタ") || fail "not saved"
first=$(ids_of "$work/merged.qvb")
echo "after the first re-search: $first"
python3 "$reader" "$work/merged.qvb" | grep -q "EDITED" || fail "the teacher's text is lost"
[ "$(main_answers_shown "$work/merged.qvb")" = 0 ] || fail "the first merge shows answer or explanation rows of a main question"

research 2 278
xdotool windowfocus --sync "$frame"
xdotool key --clearmodifiers ctrl+s
# The second save is seen by its questions, which the re-search changed.
saved_again() { [ "$(ids_of "$work/merged.qvb" 2>/dev/null)" != "$first" ]; }
wait_for "merged.qvb saved after the second re-search" saved_again || true
second=$(ids_of "$work/merged.qvb")
echo "after the second re-search: $second"
python3 "$reader" "$work/merged.qvb" | grep -q "EDITED" || fail "the teacher's text is lost"
[ "$(main_answers_shown "$work/merged.qvb")" = 0 ] || fail "the second merge shows answer or explanation rows of a main question"
kill -0 "${pids[0]}" || fail "the editor ended"

# The question ids, nine numbers each: key and sequence are the 7th and 8th.
questions() { tr ',' '\n' <<< "$1" | grep -v '^$' | awk 'NR % 9 == 7 { k = $0 } NR % 9 == 8 { printf "%s/%s ", k, $0 }'; }
q1=$(questions "$first")
q2=$(questions "$second")
echo "questions: $q1| $q2"
[ "$(wc -w <<< "$q1")" = 5 ] || fail "the first merge holds $(wc -w <<< "$q1") questions, not 5"
[ "$(wc -w <<< "$q2")" = 6 ] || fail "the second merge holds $(wc -w <<< "$q2") questions, not 6"
# Everything of the first merge is still there, in its order.
for q in $q1; do grep -qw "$q" <<< "$q2" || fail "question $q was lost"; done

# 5. One Ctrl+Z gives back the worksheet of the first merge, typed text
# and all.
saved_at() { stat -c %.9Y "$work/merged.qvb"; }
wait_for_save() {
    for _ in $(seq 1 100); do
        [ "$(saved_at)" != "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
xdotool windowfocus --sync "$frame"
xdotool key --clearmodifiers ctrl+z
before=$(saved_at)
xdotool key --clearmodifiers ctrl+s
wait_for_save "$before" || fail "the worksheet was not saved after the undo within 10 s"
shot undone "$frame"
undone=$(questions "$(ids_of "$work/merged.qvb")")
echo "after Ctrl+Z: $undone"
[ "$undone" = "$q1" ] || fail "Ctrl+Z after the second merge gives $undone, not $q1"
python3 "$reader" "$work/merged.qvb" | grep -q "EDITED" || fail "the teacher's text is lost after the undo"
# 6. Arranged for a separate answer sheet, some parts shown and some hidden,
# then a re-search: $1 numbers the run, $2 the Down keys from the pattern
# set to the one wanted, $3 the wizard's tab.
keys() { "$grab" --after "$frame" -- xdotool key --clearmodifiers "$@"; }
save_now() {
    local before
    before=$(saved_at)
    xdotool windowfocus --sync "$frame"
    xdotool key --clearmodifiers ctrl+s
    wait_for_save "$before" || fail "the worksheet was not saved within 10 s"
}
# The display of the answer fields, answers and explanations of $1, a
# saved worksheet, in the order the pages list them ("|" a page break).
parts_of() { python3 "$reader" "$1" > "$work/print.xml" && python3 "$shown_parts" parts "$work/print.xml"; }
# The worksheet $1 printed as $2.pdf (pictures $2-N.png): its text holds
# the shown parts and no hidden one.
printed_as_shown() {
    python3 "$reader" "$1" > "$work/print.xml"
    iconv -f UTF-8 -t UTF-16 "$work/print.xml" > "$work/print.qvp"
    timeout 120 "$printer" --pdf "$out/$2.pdf" "$work/print.qvp" > /dev/null || fail "$2: not printed"
    pdftoppm -r 40 -png "$out/$2.pdf" "$out/$2"
    pdftotext -layout "$out/$2.pdf" "$work/printed.txt"
    python3 "$shown_parts" check "$work/print.xml" "$work/printed.txt" || fail "$2 prints other parts than it shows"
}
arranged_research() {
    local dialog
    xdotool windowfocus --sync "$frame"
    keys alt+l
    keys Down Return
    dialog=$(wait_for_window "ページ設定") || fail "arranged $1: no page setup"
    click "$dialog" 137 53
    for _ in $(seq 1 "$2"); do "$grab" --after "$dialog" -- xdotool key Down; done
    "$grab" --after "$dialog" -- xdotool key Return
    shot "arranged-$1-pattern" "$dialog"
    click "$dialog" 253 287
    wait_for "arranged $1: the page setup to close" no_window_titled "ページ設定" || fail "arranged $1: the page setup stayed"
    # The sub-questions' answers and explanations shown, every answer field
    # and every main question's own part hidden (the third whole-worksheet
    # choice), then: main question 1's explanation and 1.2's answer field
    # shown; 1.1's answer, 1.2's explanation, 2.1's answer and explanation
    # hidden.
    keys alt+v
    keys Down Down Down Down Return
    dialog=$(wait_for_window "解答・解説　の表示・非表示") || fail "arranged $1: no display dialog"
    click "$dialog" 125 89
    click "$dialog" 155 185
    click "$dialog" 107 205
    click "$dialog" 155 245
    # The grid scrolled to its explanation column.
    click "$dialog" 203 327
    click "$dialog" 155 165
    click "$dialog" 155 205
    click "$dialog" 155 245
    shot "arranged-$1-display" "$dialog"
    click "$dialog" 172 362
    wait_for "arranged $1: the display dialog to close" no_window_titled "解答・解説　の表示・非表示" \
        || fail "arranged $1: the display dialog stayed"
    save_now
    shot "arranged-$1" "$frame"
    local held merged part
    held=$(parts_of "$work/merged.qvb")
    echo "arranged $1, before the re-search: $held"
    grep -q -- "1.0.setsu+" <<< "$held" && grep -q -- "1.1.kai-" <<< "$held" && grep -q -- "2.1.setsu-" <<< "$held" \
        || fail "arranged $1: the display dialog did not set the parts"
    printed_as_shown "$work/merged.qvb" "arranged-$1-before"
    research "$1" "$3"
    save_now
    merged=$(parts_of "$work/merged.qvb")
    echo "arranged $1, after the re-search: $merged"
    for part in $held; do
        grep -qwF -- "$part" <<< "$merged" || fail "arranged $1: the re-search did not keep $part"
    done
    [ "$(tr -cd '|' <<< "$merged")" = "$(tr -cd '|' <<< "$held")" ] || fail "arranged $1: the sheets changed"
    printed_as_shown "$work/merged.qvb" "arranged-$1-after"
}
arranged_research 3 1 278
arranged_research 4 2 222
echo "re-search from the editor: merged twice, the second merge undone; arranged for a separate answer sheet, the display kept"
