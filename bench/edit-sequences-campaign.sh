#!/usr/bin/env bash
# The long run of the editor's random editing sequences (the test
# EditSequences/Worksheets.Play of editor_tests): every seed of a range on
# each worksheet, each step saved and read back (every part with its own
# question and on its sheet; after the steps that move, remove, put back
# or show parts, the student's copy printed: VAKO_EDIT_PRINT=all or 0 for
# every step or none), and every failure shrunk to a short list of steps.
# Seeds run in batches of one process each, so that a crash loses one
# batch, which is reported, and not the campaign.
#
#   bench/edit-sequences-campaign.sh [--build DIR] [--shrink N] [--batch N]
#       [--leave-out NAMES] FIRST LAST STEPS [WORKSHEET...]
#
# WORKSHEET: course, vertical, name_box, editor (default: all four).
# --shrink N    plays a failure may take to be shrunk (default 200, 0: none)
# --batch N     seeds per process (default 20)
# --leave-out   step names never generated, "enter,furigana"
#
# Prints the sequences, steps, failures by check and time, with the load
# average before and after, then each shrunk failure once with how many
# seeds gave it. The processes' own output stays in the log folder it names.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build shrink=200 batch=20 leave_out=
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --shrink) shrink=$2; shift 2 ;;
    --batch) batch=$2; shift 2 ;;
    --leave-out) leave_out=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [[ $# -lt 3 ]]; then
  sed -n '11,19p' "$0" >&2
  exit 2
fi
first=$1 last=$2 steps=$3
shift 3
worksheets=("$@")
[[ ${#worksheets[@]} -gt 0 ]] || worksheets=(course vertical name_box editor)
program=$build/tests/editor/editor_tests
[[ -x $program ]] || { echo "no $program: build editor_tests first" >&2; exit 2; }

log=$(mktemp -d "${TMPDIR:-/tmp}/edit-sequences-XXXXXX")
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
start=$(date +%s)
crashed=0
for worksheet in "${worksheets[@]}"; do
  for ((from = first; from <= last; from += batch)); do
    to=$((from + batch - 1 < last ? from + batch - 1 : last))
    out=$log/$worksheet-$from-$to.txt
    # A batch's own limit: a hang is reported like a crash.
    if ! QT_QPA_PLATFORM=offscreen VAKO_EDIT_SEEDS=$from-$to VAKO_EDIT_STEPS=$steps \
         VAKO_EDIT_SHRINK=$shrink VAKO_EDIT_LEAVE_OUT=$leave_out \
         timeout 1800 "$program" --gtest_filter="EditSequences/Worksheets.Play/$worksheet" >"$out" 2>&1; then
      if ! grep -aq "^EDIT-TOTAL" "$out"; then
        crashed=$((crashed + 1))
        echo "batch $worksheet $from-$to ended without its total (crash or hang): $out"
      fi
    fi
  done
done
end=$(date +%s)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

cat "$log"/*.txt | grep -a '^EDIT-' >"$log/lines" || true
echo "worksheets: ${worksheets[*]}; seeds $first-$last, $steps steps each${leave_out:+, left out: $leave_out}"
awk '
  /^EDIT-SEQUENCE/ {
    sheet = $2; sequences[sheet]++; all++
    for (i = 1; i <= NF; i++) {
      if ($i ~ /^steps=/) { n = substr($i, 7); played[sheet] += n; total += n }
      if ($i ~ /^result=/) { r = substr($0, index($0, "result=") + 7); sub(/ at=.*/, "", r)
        if (r != "ok") { failed[sheet]++; failures++; checks[r]++ } }
    }
  }
  END {
    for (s in sequences) printf "  %-9s %5d sequences %7d steps %5d failures\n", s, sequences[s], played[s], failed[s]
    printf "  all       %5d sequences %7d steps %5d failures\n", all, total, failures
    for (c in checks) printf "    %5d %s\n", checks[c], c
  }' "$log/lines"
echo "time $((end - start)) s; load average before $load_before, after $load_after; batches lost: $crashed"
if grep -aq '^EDIT-SHRUNK' "$log/lines"; then
  echo "shrunk failures (seeds: worksheet, check, steps):"
  grep -a '^EDIT-SHRUNK' "$log/lines" | sed -E 's/^EDIT-SHRUNK ([a-z_]+) seed [0-9]+ /\1 /' | sort | uniq -c | sort -rn
fi
echo "log: $log"
