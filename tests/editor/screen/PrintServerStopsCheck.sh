#!/usr/bin/env bash
# The real window while the check's own print scheduler (tests/support/
# PrivateCups.sh) stops answering (SIGSTOP: it still takes connections):
#  - the print preview opened first, and words typed at once: they reach
#    the worksheet while the print system is asked, the preview after them;
#  - Ctrl+P, and words typed at once: they reach the worksheet while the
#    print system is asked, and the print dialog comes after them;
#  - the print dialog opened while the scheduler answered, the scheduler
#    then stopped, 印刷: the box saying that the print system does not
#    answer, naming the printer chosen, comes within the wait of the checks
#    (a picture of it: stopped-box.png), the toolkit's own questions having
#    waited no longer than the program's; nothing reaches the queue;
#  - the same from the printer list (a printer chosen once the scheduler
#    stopped), and from ファイル → プリンタの設定, which opens.
#   PrintServerStopsCheck.sh <vako> <vako-screen-grab> <vako-worksheet-text> <print file> <output folder>
# Exit 77 (skipped) when CUPS (cupsd, lpadmin) is not installed.
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  export VAKO_IN_XVFB=1
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -- bash "$0" "$@"
fi

vako=$(realpath "$1") grab=$(realpath "$2") worksheet_text=$(realpath "$3") fixture=$(realpath "$4")
out=$(realpath -m "$5")
here=$(dirname "$0")
# shellcheck source=../../support/WaitFor.sh
source "$here/../../support/WaitFor.sh"
# shellcheck source=SchedulerCheckWork.sh
source "$here/SchedulerCheckWork.sh"
# shellcheck source=WaitForWindow.sh
source "$here/WaitForWindow.sh"
scheduler_check_work "stopped print server" "$out"
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

start_private_cups "$work/cups"
add_private_queue EDGES
add_private_queue OTHER
"$private_lpadmin" -d EDGES
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
mkdir -p "$HOME"
cd "$HOME"
sheet=$HOME/sheet.qvp
cp "$fixture" "$sheet"
unset QT_QPA_PLATFORM
title="sheet.qvp - ソルヴァロ　英語 - 問題作成エディタ"
start_editor() {
  "$vako" "$sheet" &
  vako_pid=$!
  frame=$(wait_for_window_past_notice "$title")
}
start_editor

stop_scheduler() { kill -STOP "$private_cups_pid"; }
go_on_scheduler() { kill -CONT "$private_cups_pid"; }
dialog_open() {
  local dialog
  dialog=$(wait_for "the $1 dialog" window_titled "$1")
  wait_for "the $1 dialog to show" window_shown "$dialog"
  echo "$dialog"
}
# The framework's box (titled with the application's name), within the wait.
box_open() { wait_for "the box saying the print system does not answer" window_titled Vako; }
no_box() { no_window_titled Vako; }
focus_frame() { xdotool windowfocus --sync "$frame"; }

typed_saved() { "$worksheet_text" "$sheet" 2>/dev/null | grep -q "$1"; }

# ---- words typed while the print preview asks the print system -------------
# The preview draws for the application's printer, made (asking the print
# system) when the first preview or print comes: a new editor's first
# preview. The preview hides the frame's bars: the right end of the lower
# two, away from the menu and the caret, turns to the preview's ground.
stop_scheduler
focus_frame
eval "$(xdotool getwindowgeometry --shell "$frame")"
bars=($((WIDTH * 3 / 4)) 60 $((WIDTH / 4 - 30)) 45)
"$grab" --still "$frame" "$work/bars.png" $((X + bars[0])) $((Y + bars[1])) "${bars[2]}" "${bars[3]}"
xdotool key ctrl+Home End
xdotool key alt+f
xdotool key v
xdotool type --delay 50 pvwq
bars_grabbed() { "$grab" "$work/bars-now.png" $((X + bars[0])) $((Y + bars[1])) "${bars[2]}" "${bars[3]}"; }
bars_changed() { bars_grabbed && ! "$grab" --contains "$work/bars-now.png" "$work/bars.png"; }
bars_back() { bars_grabbed && "$grab" --contains "$work/bars-now.png" "$work/bars.png"; }
wait_for "the print preview" bars_changed
"$grab" --still "$frame" "$out/stopped-preview.png"
go_on_scheduler
# Closed as by its ×: the preview ends and the bars come back; closed
# again, a worksheet the words reached asks to be saved.
python3 "$here/CloseWindow.py" "$frame"
wait_for "the preview to end" bars_back || fail "a close of the window did not end the preview"
python3 "$here/CloseWindow.py" "$frame"
question=$(wait_for "a save question or the window's end" asked_or_closed "$title") ||
  fail "the closed window neither asked nor ended"
[ "$question" != closed ] || fail "the words typed while the preview asked the print system were lost"
xdotool windowfocus --sync "$question" key Return
wait_for "the editor to end" no_window_titled "$title"
wait "$vako_pid" || true
vako_pid=
typed_saved pvwq || fail "the words typed while the preview asked the print system are not in the worksheet"
start_editor

# ---- words typed while the print system is asked ---------------------------
stop_scheduler
focus_frame
# The caret at the end of the worksheet's first line.
xdotool key ctrl+Home End
xdotool key ctrl+p
xdotool type --delay 50 zqxw
dialog=$(dialog_open 印刷)
xdotool key Escape
wait_for "the print dialog to close" no_window_titled 印刷
go_on_scheduler
focus_frame
xdotool key ctrl+s
wait_for "the words typed while the print system was asked, in the saved worksheet" typed_saved zqxw ||
  fail "the words typed while the print system was asked are not in the worksheet"

# ---- 印刷 once the scheduler stopped with the dialog open ------------------
jobs_before=$(private_jobs | wc -l)
print_stopped_after() {
  local name=$1 printer=$2 text
  shift 2
  focus_frame
  xdotool key ctrl+p
  dialog=$(dialog_open 印刷)
  stop_scheduler
  "$@"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key Return
  box=$(box_open)
  wait_for "the box to show" window_shown "$box"
  "$grab" --still "$box" "$out/$name.png"
  text=$(box_text "$box")
  grep -qF "プリンタ「$printer」で印刷できませんでした。" <<<"$text" &&
    grep -qF "印刷システム（CUPS）が応答しません。" <<<"$text" ||
    fail "the box does not say that printer $printer cannot print as the print system does not answer: $text"
  xdotool windowfocus --sync "$box" key Return
  wait_for "the box to close" no_box
  wait_for "the print dialog to close" no_window_titled 印刷
  go_on_scheduler
}
print_stopped_after stopped-box EDGES true
# The printer list (名前): another printer chosen once the scheduler stopped.
print_stopped_after stopped-other-printer-box OTHER xdotool key alt+n Down
[ "$(private_jobs | wc -l)" = "$jobs_before" ] || fail "a job reached the queue: $(private_jobs)"

# ---- プリンタの設定 opens while the scheduler is stopped -------------------
stop_scheduler
focus_frame
xdotool key alt+f
xdotool key r
setup=$(dialog_open ページ設定)
"$grab" --still "$setup" "$out/stopped-printer-setup.png"
xdotool key Escape
wait_for "the printer setup dialog to close" no_window_titled ページ設定
go_on_scheduler

echo "the window answered while the print server stopped, and said it within the program's wait"
