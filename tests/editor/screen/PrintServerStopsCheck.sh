#!/usr/bin/env bash
# The real window while the check's own print scheduler (tests/support/
# PrivateCups.sh) stops answering (SIGSTOP: it still takes connections):
#  - Ctrl+P, and words typed at once: they reach the worksheet while the
#    print system is asked, and the print dialog comes after them;
#  - the print dialog opened while the scheduler answered, the scheduler
#    then stopped, 印刷: the box saying that the print system does not
#    answer comes within the wait of the checks (a picture of it:
#    stopped-box.png), the toolkit's own questions having waited no longer
#    than the program's; nothing reaches the queue;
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
# shellcheck source=../../support/PrivateCups.sh
source "$here/../../support/PrivateCups.sh"
# shellcheck source=WaitForWindow.sh
source "$here/WaitForWindow.sh"
if ! private_cups_installed; then
  echo "CUPS (cupsd, lpadmin) is not installed: the stopped print server check is skipped" >&2
  exit 77
fi
mkdir -p "$out"
rm -f "$out"/*.png
work=$(mktemp -d)
vako_pid=
cleanup() {
  [ -n "$vako_pid" ] && kill "$vako_pid" 2>/dev/null || true
  [ -n "$private_cups_pid" ] && kill -CONT "$private_cups_pid" 2>/dev/null || true
  stop_private_cups
  rm -rf "$work"
}
trap cleanup EXIT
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
"$vako" "$sheet" &
vako_pid=$!
title="sheet.qvp - ソルヴァロ　英語 - 問題作成エディタ"
frame=$(wait_for_window_past_notice "$title")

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
typed_saved() { "$worksheet_text" "$sheet" 2>/dev/null | grep -q zqxw; }
wait_for "the words typed while the print system was asked, in the saved worksheet" typed_saved ||
  fail "the words typed while the print system was asked are not in the worksheet"

# ---- 印刷 once the scheduler stopped with the dialog open ------------------
jobs_before=$(private_jobs | wc -l)
print_stopped_after() {
  local name=$1
  shift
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
  xdotool windowfocus --sync "$box" key Return
  wait_for "the box to close" no_box
  wait_for "the print dialog to close" no_window_titled 印刷
  go_on_scheduler
}
print_stopped_after stopped-box true
# The printer list (名前): another printer chosen once the scheduler stopped.
print_stopped_after stopped-other-printer-box xdotool key alt+n Down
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
