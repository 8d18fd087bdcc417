#!/usr/bin/env bash
# Tab and Shift+Tab in the worksheet under a virtual X display: they do
# nothing and the keyboard stays in the page. Text is typed at the end of
# the first question's line and in the first cell of a table inserted
# through the table dialog (whose own Tab still goes from the row count to
# the column count), a Tab and a Shift+Tab between the words; the saved
# worksheet must hold each run of words whole, and a table of the rows and
# columns typed into the dialog.
#   TabKeyCheck.sh <vako> <vako-screen-grab> <print file> <output folder>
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
cp "$fixture" "$work/tab.qvp"
# The side files the print file names.
base=${fixture%.qvp}
cp "$base"-0* "$work/" 2>/dev/null || true

# shellcheck source=WaitForWindow.sh
source "$(dirname "$0")/WaitForWindow.sh"

"$vako" "$work/tab.qvp" > /dev/null 2>&1 &
pids+=($!)
frame=$(wait_for_window_past_notice "tab.qvp - ソルヴァロ　英語 - 問題作成エディタ")
"$grab" --still "$frame"
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool windowfocus --sync "$frame"

# The end of the first question's line ("[1]Read & answer." and its points).
"$grab" --after "$frame" -- xdotool mousemove $((X + 395)) $((Y + 247)) click 1
xdotool key --clearmodifiers End
xdotool type --delay 30 X
xdotool key --clearmodifiers Tab
xdotool type --delay 30 dog
xdotool key --clearmodifiers shift+Tab
xdotool type --delay 30 cat
xdotool key --clearmodifiers Return

# A table of 3 rows and 4 columns from the 表 button of the question bar;
# the dialog's Tab takes the focus from the row count to the column count.
"$grab" --after "$frame" -- xdotool mousemove $((X + 324)) $((Y + 94)) click 1
dialog=$(wait_for_window "表組み")
xdotool windowfocus --sync "$dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type 3
xdotool key --clearmodifiers Tab ctrl+a
xdotool type 4
"$grab" --still "$dialog" "$out/table-dialog.png"
xdotool key --clearmodifiers Return
wait_for "the table dialog to close" no_window_titled "表組み" || exit 1
# The caret stands in the table's first cell.
xdotool windowfocus --sync "$frame"
xdotool type --delay 30 Y
xdotool key --clearmodifiers Tab
xdotool type --delay 30 cow
xdotool key --clearmodifiers shift+Tab
xdotool type --delay 30 pig
"$grab" --still "$frame" "$out/typed.png" "$X" "$Y" "$WIDTH" "$HEIGHT"

saved_text() { iconv -f UTF-16 -t UTF-8 "$work/tab.qvp" 2>/dev/null; }
# The save has written the whole worksheet.
saved() { ! cmp -s "$work/tab.qvp" "$fixture" && saved_text | grep -qF '</print>'; }
xdotool key --clearmodifiers ctrl+s
wait_for "tab.qvp saved" saved || exit 1
text=$(saved_text)
for want in Xdogcat Ycowpig; do
  grep -qF "<sp>$want</sp>" <<< "$text" ||
    { echo "the saved worksheet lacks '$want' as typed: Tab or Shift+Tab took the keyboard from the page" >&2; exit 1; }
done
# The inserted table: 3 rows of 4 cells (the name box is a table of 1 row).
tables=$(python3 -c '
import re, sys
for table in re.findall(r"<fo:table>.*?</fo:table>", sys.stdin.read(), re.S):
    rows = re.findall(r"<fo:table-row>.*?</fo:table-row>", table, re.S)
    print(len(rows), "x", ",".join(str(row.count("<fo:table-cell")) for row in rows))
' <<< "$text")
grep -qxF "3 x 4,4,4" <<< "$tables" ||
  { echo "no table of 3 rows of 4 cells in the saved worksheet (tables: $tables): the dialog's Tab order" >&2; exit 1; }
echo "Tab checks passed; pictures in $out"
