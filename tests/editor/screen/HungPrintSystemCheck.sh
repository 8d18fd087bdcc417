#!/usr/bin/env bash
# Ctrl+P in the real window while the print server hangs: a CUPS scheduler
# of the check's own (tests/support/PrivateCups.sh) with a default queue,
# stopped with SIGSTOP once the worksheet is open, so that it still takes
# connections and answers none. The print dialog must open (the window does
# not freeze), saying that no printer can be reached (its picture:
# hung-dialog.png), and still write the worksheet to a PDF file; the frame
# answers a second Ctrl+P; once the scheduler goes on, the next print
# reaches the queue.
#   HungPrintSystemCheck.sh <vako> <vako-screen-grab> <print file> <output folder>
# Exit 77 (skipped) when CUPS (cupsd, lpadmin) is not installed.
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  export VAKO_IN_XVFB=1
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -- bash "$0" "$@"
fi

vako=$(realpath "$1") grab=$(realpath "$2") fixture=$(realpath "$3") out=$(realpath -m "$4")
here=$(dirname "$0")
# shellcheck source=../../support/WaitFor.sh
source "$here/../../support/WaitFor.sh"
# shellcheck source=SchedulerCheckWork.sh
source "$here/SchedulerCheckWork.sh"
# shellcheck source=WaitForWindow.sh
source "$here/WaitForWindow.sh"
scheduler_check_work "hung print system" "$out"

start_private_cups "$work/cups"
add_private_queue EDGES
"$private_lpadmin" -d EDGES
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
mkdir -p "$HOME"
cd "$HOME"
unset QT_QPA_PLATFORM
"$vako" "$fixture" &
vako_pid=$!
frame=$(wait_for_window_past_notice "$(basename "$fixture") - ソルヴァロ　英語 - 問題作成エディタ")

kill -STOP "$private_cups_pid"
dialog_title=印刷
print_dialog() {
  xdotool windowfocus --sync "$frame"
  xdotool key --window "$frame" ctrl+p
  wait_for "the print dialog (the window frozen?)" window_titled "$dialog_title"
}
no_print_dialog() { ! window_titled "$dialog_title" >/dev/null; }
pdf_in_home() { find "$HOME" -maxdepth 1 -name '*.pdf' -size +0 | grep .; }

# The dialog opens and says why; 印刷 writes the PDF file it offers.
dialog=$(print_dialog)
wait_for "the print dialog to show" window_shown "$dialog"
"$grab" --still "$dialog" "$out/hung-dialog.png"
xdotool key Return
wait_for "the print dialog to close" no_print_dialog
pdf=$(wait_for "the worksheet's PDF file in the home folder" pdf_in_home)
wait_for "the whole PDF file" pdfinfo "$pdf" >/dev/null

# The frame still answers: the dialog again, closed with Escape.
print_dialog >/dev/null
xdotool key Escape
wait_for "the print dialog to close" no_print_dialog

# The scheduler answers again: the queue is offered and takes the job.
kill -CONT "$private_cups_pid"
dialog=$(print_dialog)
wait_for "the print dialog to show" window_shown "$dialog"
"$grab" --still "$dialog" "$out/answering-dialog.png"
# The printer list (名前), the queue its first entry.
xdotool key alt+n Home
xdotool key Return
wait_for "the print dialog to close" no_print_dialog
wait_for "the job on the queue" bash -c 'lpstat -W all -o EDGES 2>/dev/null | grep -q EDGES-'
echo "the window printed to a PDF file while the print server hung, and on the queue once it answered"
