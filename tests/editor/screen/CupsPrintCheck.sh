#!/usr/bin/env bash
# Printing through a print system as a teacher prints: a CUPS scheduler of
# the check's own (its own configuration folder, listening on a socket in a
# temporary folder, stopped at the end; no system service is used) with a
# queue whose printer keeps 12 pt unprintable edges and writes each job to a
# PDF file. A worksheet is printed on that queue with `vako -p`, from the
# real window (Ctrl+P, 印刷) and through the print dialog's own PDF file
# output ("Print to File (PDF)"); each print must be on the worksheet's paper
# and orientation with its words within 0.3 mm of where the layout's own
# full-page PDF (vako-worksheet-text --pdf) puts them, and its text must hold
# every character of the worksheet's lines (PrintedCharacters.py), those
# drawn in vertical forms among them.
#   CupsPrintCheck.sh <vako> <vako-worksheet-text> <print file> <output folder>
# Exit 77 (skipped) when CUPS (cupsd, lpadmin, cups-filters) or pdftotext is
# not installed.
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  export VAKO_IN_XVFB=1
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -- bash "$0" "$@"
fi

vako=$1 layout_tool=$2 fixture=$3 out=$4
here=$(dirname "$0")
# shellcheck source=../../support/WaitFor.sh
source "$here/../../support/WaitFor.sh"
# shellcheck source=../../support/PrivateCups.sh
source "$here/../../support/PrivateCups.sh"
if ! private_cups_installed || [ ! -x /usr/lib/cups/filter/pdftopdf ] || ! command -v pdftotext >/dev/null; then
  echo "CUPS (cupsd, lpadmin, cups-filters) or pdftotext is not installed: the print system check is skipped" >&2
  exit 77
fi
mkdir -p "$out"
rm -f "$out"/*.pdf "$out"/*.png
work=$(mktemp -d)
vako_pid=
cleanup() {
  [ -n "$vako_pid" ] && kill "$vako_pid" 2>/dev/null || true
  stop_private_cups
  rm -rf "$work"
}
trap cleanup EXIT

# ---- the scheduler and its queue
mkdir -p "$work/jobs" "$work/home"
chmod 0755 "$work" "$work/jobs"
# A printer that takes PDF and keeps 12 pt at every edge of A4, B4 and B5
# (JIS), as a driver reports its unprintable margins.
python3 - "$work/edges.ppd" <<'PPD'
import sys
sizes = [("A4", "A4", 595, 842), ("B4", "B4 (JIS)", 729, 1032), ("B5", "B5 (JIS)", 516, 729)]
edge = 12
lines = ['*PPD-Adobe: "4.3"', '*FormatVersion: "4.3"', '*FileVersion: "1.0"', '*LanguageVersion: English',
         '*LanguageEncoding: ISOLatin1', '*PCFileName: "EDGES.PPD"', '*Manufacturer: "Test"', '*Product: "(Edges)"',
         '*ModelName: "Edges"', '*ShortNickName: "Edges"', '*NickName: "Edges"', '*PSVersion: "(3010.000) 0"',
         '*LanguageLevel: "3"', '*ColorDevice: True', '*DefaultColorSpace: RGB', '*FileSystem: False',
         '*Throughput: "1"', '*LandscapeOrientation: Plus90', '*TTRasterizer: Type42',
         '*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"']
for keyword in ("PageSize", "PageRegion"):
    lines += [f'*OpenUI *{keyword}: PickOne', f'*OrderDependency: 10 AnySetup *{keyword}', f'*Default{keyword}: A4']
    lines += [f'*{keyword} {n}/{t}: "<</PageSize[{w} {h}]>>setpagedevice"' for n, t, w, h in sizes]
    lines.append(f'*CloseUI: *{keyword}')
lines.append('*DefaultImageableArea: A4')
lines += [f'*ImageableArea {n}/{t}: "{edge} {edge} {w - edge} {h - edge}"' for n, t, w, h in sizes]
lines.append('*DefaultPaperDimension: A4')
lines += [f'*PaperDimension {n}/{t}: "{w} {h}"' for n, t, w, h in sizes]
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PPD
start_private_cups "$work"
printed=$work/jobs/printed.pdf
"$private_lpadmin" -p EDGES -E -v "file:$printed" -P "$work/edges.ppd" 2>/dev/null
"$private_lpadmin" -d EDGES

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
"$layout_tool" --pdf "$out/layout.pdf" "$fixture" >"$out/worksheet-text.txt"

# Waits for the queue's next job and keeps it as NAME.pdf.
take_job() {
  wait_for "the print job of $1" bash -c '[ -s "'"$printed"'" ] && ! lpstat -o EDGES 2>/dev/null | grep -q .'
  mv "$printed" "$out/$1.pdf"
}
status=0
check() {
  echo "$1:"
  if ! python3 "$here/PrintPlacement.py" "$out/layout.pdf" "$out/$1.pdf"; then
    status=1
  fi
  if ! python3 "$here/PrintedCharacters.py" "$out/worksheet-text.txt" "$out/$1.pdf"; then
    status=1
  fi
}

# ---- vako -p: no dialog
QT_QPA_PLATFORM=offscreen "$vako" -p "$fixture"
take_job command-line
check command-line

# ---- the real window: Ctrl+P, then 印刷 on the queue, then the dialog's PDF
# file output chosen from the printer list.
unset QT_QPA_PLATFORM
# shellcheck source=WaitForWindow.sh
source "$here/WaitForWindow.sh"
"$vako" "$fixture" &
vako_pid=$!
title="$(basename "$fixture") - ソルヴァロ　英語 - 問題作成エディタ"
frame=$(wait_for_window_past_notice "$title")
dialog_title=印刷
no_print_dialog() { ! window_titled "$dialog_title" >/dev/null; }
print_dialog() {
  xdotool windowfocus --sync "$frame"
  xdotool key --window "$frame" ctrl+p
  wait_for "the print dialog" window_titled "$dialog_title" >/dev/null
}
print_dialog
xdotool key Return
take_job window
check window

print_dialog
# The printer list (名前), its last entry the PDF file; then the file's name.
xdotool key alt+n End Tab
xdotool key alt+f ctrl+a
xdotool type --delay 20 "$out/dialog-file.pdf"
xdotool key Return
wait_for "the print dialog to close" no_print_dialog
wait_for "the dialog's whole PDF file" pdfinfo "$out/dialog-file.pdf" >/dev/null
check dialog-file
exit $status
