#!/bin/bash
# Simple mode from the launcher to two real editors under a virtual X
# display, as a user clicks through it: the first book of the sample bank,
# all three lessons, the main-question types 語の意味 and 空所補充, two
# questions each of "語の意味（記述）" and "空所補充（記述）", two patterns,
# the editor output. The library's clock is fixed (a preloaded time()), so the
# draws are known. Then:
#  - two editors run, started by the launcher as {<EditPath>/vako, -k1,
#    print} with the print by absolute path, and show their windows
#    captioned "無題 - ソルヴァロ　英語 - 問題作成エディタ";
#  - each editor deleted its print once it had read it, with every side
#    file of its hand-over folder, also a second picture of a question
#    that the print does not show and the editor does not read, and the
#    folder;
#  - each editor saves what it imported; the saved worksheet holds one main
#    question per format with the counted number of distinct questions of
#    that format and book (checked against the bank), its pictures
#    included, and exactly the questions expected for its pattern;
#  - the wizard stays open (the keep-open choice is on by default);
#  - the editors are ended, the wizard is closed and the launcher exits 1,
#    no sanitizer's report on its standard error.
# Pictures of the conditions, the format, count and output pages and of an
# editor land in the output folder.
# Arguments: the launcher, the library, the bank builder, the screen
# grabber, the editor, the clock library, the print reader, the output
# folder.
set -euo pipefail
if [ "${1:-}" != "--on-display" ]; then
    exec bash "$(dirname "$0")/../../../support/OnDisplay.sh" -s "-screen 0 1280x1024x24" -- bash "$0" --on-display "$@"
fi
shift
launcher=$1 library=$2 builder=$3 grab=$4 vako=$5 clock=$6 reader=$7 out=$8
editor_folder=$(cd "$(dirname "$vako")" && pwd)
# shellcheck source=SimpleModeSteps.sh
source "$(dirname "$0")/SimpleModeSteps.sh"
# shellcheck source=../../../support/SanitizerReport.sh
source "$(dirname "$0")/../../../support/SanitizerReport.sh"
work=$(mktemp -d)
launcher_pid=""
editors=()
finish() {
    local status=$?
    end_started_programs
    # What the launcher and the editors it started said.
    [ "$status" = 0 ] || [ ! -s "$work/launcher.log" ] || cat "$work/launcher.log" >&2
    rm -rf "$work"
    exit $status
}
trap finish EXIT
fail() {
    echo "$1" >&2
    "$grab" "$out/failure.png" || true
    exit 1
}

mkdir -p "$out" "$work/inst" "$work/config/Korvane Belstraden" "$work/tmp" "$work/home" "$work/saved"
rm -f "$out"/simple-*.png "$out/failure.png"
cp "$library" "$work/inst/libRuko.so"
cp "$launcher" "$work/inst/ruko"
"$builder" "$work/bank" > /dev/null
# A second picture beside each question's first: the wizard copies it
# beside the print, the editor never reads it.
for picture in "$work/bank/IMAGE/"*-01.bmp "$work/bank/disc/DATA/IMAGE/"*-01.bmp; do
    [ ! -e "$picture" ] || cp "$picture" "${picture%-01.bmp}-02.bmp"
done
cat > "$work/config/Korvane Belstraden/Ruko.conf" <<CONF
[Path]
InstPath=$work/inst/
EditPath=$editor_folder
MdbPath=$work/bank
DiscPath=$work/bank/disc
CONF
export XDG_CONFIG_DIRS="$work/config" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export HOME="$work/home" TMPDIR="$work/tmp"
unset QT_QPA_PLATFORM

# Built with the address checks, the clock names their runtime, which
# must come first among the preloaded libraries.
asan_runtime=$(ldd "$clock" | awk '/libasan/ { print $3 }')
VAKO_FIXED_CLOCK=1700000000 LD_PRELOAD="${asan_runtime:+$asan_runtime }$clock" "$work/inst/ruko" 2> "$work/launcher.log" &
launcher_pid=$!
find_wizard || fail "no wizard window"
simple_mode_to_finish 2 simple 0 3    # 語の意味 and 空所補充

# The editors, in the order they were started.
mapfile -t editors < <(wait_for_editors "$launcher_pid" "$vako" 2)
[ "${#editors[@]}" = 2 ] || fail "${#editors[@]} editors started, not 2"
prints=()
for pid in "${editors[@]}"; do
    mapfile -t argv < <(tr '\0' '\n' < "/proc/$pid/cmdline")
    [ "${#argv[@]}" = 3 ] && [ "${argv[0]}" = "$editor_folder/vako" ] && [ "${argv[1]}" = "-k1" ] &&
        [ "${argv[2]:0:1}" = "/" ] || fail "editor $pid started as: ${argv[*]}"
    prints+=("${argv[2]}")
done
[ "${prints[0]}" != "${prints[1]}" ] || fail "both editors were given ${prints[0]}"

# Each editor shows its frame, after a notice that the re-search library
# is not installed (answered with Return) while that library is missing.
caption="無題 - ソルヴァロ　英語 - 問題作成エディタ"
frames=()
for pid in "${editors[@]}"; do
    frame=$(wait_for_editor_frame "$pid" "$caption") || fail "editor $pid shows no window captioned $caption"
    frames+=("$frame")
done
picture_of "${frames[0]}"
picture_of "${frames[1]}" "$out/simple-5-editor.png"
for print in "${prints[@]}"; do
    [ ! -e "$print" ] || fail "$print is still there after the editor opened it"
    folder=$(dirname "$print")
    [ ! -e "$folder" ] || fail "$folder is still there after the editor opened its print, holding: $(ls "$folder")"
done
wait_for_window "ソルヴァロ - 英語" "" 10 > /dev/null || fail "the wizard closed though it was to stay"

# Each editor saves its worksheet as a package.
for i in 0 1; do
    saved="$work/saved/pattern-$((i + 1)).qvp"
    save_worksheet_as "${frames[$i]}" "${editors[$i]}" "$saved" || fail "editor ${editors[$i]} did not save $saved"
    python3 "$reader" "$saved" --bank "$work/bank/RukoKEY.mdb" --book 11 --formats 12:2,52:2 ||
        fail "pattern $((i + 1)) does not hold the counted questions"
done

# With the clock fixed the draws are these (the questions' texts; a tab
# between questions).
expected_1=$'次の英語の意味を日本語で書きなさい。\tusually\tteacher
日本語に合うように、（ ）に適する語を1語ずつ書きなさい。\t今何時ですか。―（絵の時刻）です。 What time is it? — It\'s （ seven ） o\'clock. [picture]\tあなたは野球ファンですか。 （ Are ） you a baseball fan?'
expected_2=$'次の英語の意味を日本語で書きなさい。\tteacher\tfriend
日本語に合うように、（ ）に適する語を1語ずつ書きなさい。\tこちらは私の友だちのケンです。 （ This ） （ is ） my friend Ken.\t私は（絵の時刻）に家を出ます。 I leave home at （ eight ） （ thirty ）. [picture]'
mismatch=""
for i in 1 2; do
    expected_name="expected_$i"
    actual=$(python3 "$reader" "$work/saved/pattern-$i.qvp")
    echo "pattern $i:"
    echo "$actual"
    [ "$actual" = "${!expected_name}" ] || mismatch="$mismatch $i"
done
[ -z "$mismatch" ] || fail "pattern(s)$mismatch hold other questions than expected"

# The editors are ended; Close ends the wizard with 1.
for pid in "${editors[@]}"; do kill "$pid"; done
for pid in "${editors[@]}"; do
    for _ in $(seq 1 50); do
        state=$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null || echo gone)
        [ "$state" = gone ] || [ "$state" = Z ] && break
        sleep 0.1
    done
    [ "$state" = gone ] || [ "$state" = Z ] || fail "editor $pid did not end"
done
close_wizard_and_wait "$launcher_pid" || fail "the wizard did not close"
launcher_pid=""
echo "launcher: $launcher_status"
# Built with the sanitizers, a report (or the leak checker's own fault at
# exit) is no close of the launcher's, whatever its status.
! sanitizer_report "$work/launcher.log" || fail "the launcher ended in a sanitizer's report"
[ "$launcher_status" = 1 ]
for pid in "${editors[@]}"; do
    [ ! -e "/proc/$pid" ] || [ "$(cut -d' ' -f3 "/proc/$pid/stat")" = Z ] || fail "editor $pid still runs"
done
editors=()
