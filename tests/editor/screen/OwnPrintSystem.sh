#!/usr/bin/env bash
# Runs a command beside a print system of its own: a CUPS scheduler with its
# own configuration folder, listening on a socket in a temporary folder (no
# system service is used), and a default queue PAGES that takes PDF and
# writes each job to a file. The command finds the scheduler through
# CUPS_SERVER, the queue's name in VAKO_TEST_QUEUE and the file the queue
# writes in VAKO_TEST_QUEUE_OUTPUT; a second queue on the same papers,
# whose printer keeps 12 pt unprintable edges, in VAKO_TEST_EDGES_QUEUE
# (its file VAKO_TEST_EDGES_QUEUE_OUTPUT). The scheduler is stopped when the
# command ends; the command's exit status is this script's.
#   OwnPrintSystem.sh COMMAND [ARG...]
# Exit 77 (skipped) when CUPS (cupsd, lpadmin, cups-filters) is not installed.
set -euo pipefail

# shellcheck source=../../support/WaitFor.sh
source "$(dirname "$0")/../../support/WaitFor.sh"
# shellcheck source=../../support/PrivateCups.sh
source "$(dirname "$0")/../../support/PrivateCups.sh"
if ! private_cups_installed || [ ! -x /usr/lib/cups/filter/pdftopdf ]; then
  echo "CUPS (cupsd, lpadmin, cups-filters) is not installed: skipped" >&2
  exit 77
fi
work=$(mktemp -d)
cleanup() {
  stop_private_cups
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/jobs"
chmod 0755 "$work" "$work/jobs"
# A printer that takes PDF on A4, B4 and B5 (JIS).
cat >"$work/pages.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PAGES.PPD"
*Manufacturer: "Test"
*Product: "(Pages)"
*ModelName: "Pages"
*ShortNickName: "Pages"
*NickName: "Pages"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize B4/B4 (JIS): "<</PageSize[729 1032]>>setpagedevice"
*PageSize B5/B5 (JIS): "<</PageSize[516 729]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion B4/B4 (JIS): "<</PageSize[729 1032]>>setpagedevice"
*PageRegion B5/B5 (JIS): "<</PageSize[516 729]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea B4/B4 (JIS): "0 0 729 1032"
*ImageableArea B5/B5 (JIS): "0 0 516 729"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension B4/B4 (JIS): "729 1032"
*PaperDimension B5/B5 (JIS): "516 729"
PPD
# The same papers, 12 pt at every edge out of the printer's reach.
awk -F'"' -v OFS='"' '/^\*ImageableArea/ { split($2, box, " "); $2 = "12 12 " box[3] - 12 " " box[4] - 12 }
  { sub(/PAGES\.PPD/, "EDGES.PPD") } 1' "$work/pages.ppd" >"$work/edges.ppd"
start_private_cups "$work"
export VAKO_TEST_QUEUE=PAGES VAKO_TEST_QUEUE_OUTPUT=$work/jobs/printed.pdf
export VAKO_TEST_EDGES_QUEUE=EDGES VAKO_TEST_EDGES_QUEUE_OUTPUT=$work/jobs/edges.pdf
"$private_lpadmin" -p "$VAKO_TEST_QUEUE" -E -v "file:$VAKO_TEST_QUEUE_OUTPUT" -P "$work/pages.ppd" 2>/dev/null
"$private_lpadmin" -p "$VAKO_TEST_EDGES_QUEUE" -E -v "file:$VAKO_TEST_EDGES_QUEUE_OUTPUT" -P "$work/edges.ppd" 2>/dev/null
"$private_lpadmin" -d "$VAKO_TEST_QUEUE"
status=0
"$@" || status=$?
exit $status
