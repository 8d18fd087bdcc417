#!/bin/bash
# Simple mode from the launcher to two real editors under a virtual X
# display, as a user clicks through it: the first book of the sample bank,
# all three lessons, the first two main-question types, two questions each
# of "単語の意味（記述）" and "発音・アクセント（選択）", two patterns, the
# editor output. The library's clock is fixed (a preloaded time()), so the
# draws are known. Then:
#  - two editors run, started by the launcher as {<EditPath>/vako, -k1,
#    print} with the print by absolute path, and show their windows
#    captioned "無題 - ソルヴァロ　英語 - 問題作成エディタ";
#  - each editor deleted its print once it had read it;
#  - each editor saves what it imported; the saved worksheet holds one main
#    question per format with the counted number of distinct questions of
#    that format and book (checked against the bank), its pictures
#    included, and exactly the questions expected for its pattern;
#  - the wizard stays open (the keep-open choice is on by default);
#  - the editors are ended, the wizard is closed and the launcher exits 1.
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
work=$(mktemp -d)
launcher_pid=""
editors=()
finish() {
    local status=$?
    for pid in "${editors[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null || true
    wait 2>/dev/null || true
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

# The ids of the windows titled exactly $1 (of process $2 when given).
windows_titled() {
    for id in $(xdotool search --name . 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] || continue
        [ -z "${2:-}" ] || [ "$(xdotool getwindowpid "$id" 2>/dev/null)" = "$2" ] || continue
        echo "$id"
    done
}
# shellcheck source=../../../support/WaitFor.sh
source "$(dirname "$0")/../../../support/WaitFor.sh"
# The first window titled $1 (of process $2); fails when there is none.
first_window_titled() {
    local id
    id=$(windows_titled "$1" "${2:-}" | head -n 1)
    [ -n "$id" ] && echo "$id"
}
# Waits for a window titled $1 (of process $2); prints its id.
wait_for_window() {
    wait_for "a window titled '$1'${2:+ of process $2}" first_window_titled "$1" "${2:-}"
}
# Clicks the wizard's window at ($1, $2) and lets it redraw.
click() {
    xdotool mousemove --window "$wizard" "$1" "$2" click 1
    sleep 0.8
}
# The bottom bar's Next button.
next_step() { click 560 562; sleep 0.7; }
picture() { sleep 0.4; "$grab" "$out/$1"; }

VAKO_FIXED_CLOCK=1700000000 LD_PRELOAD="$clock" "$work/inst/ruko" &
launcher_pid=$!
wizard=$(wait_for_window "ソルヴァロ - 英語") || fail "no wizard window"
sleep 1

click 250 75                      # the first book
next_step
for y in 77 132 188; do           # Lessons 1, 2 and 3
    click 228 $y
done
picture simple-1-conditions.png
next_step
click 206 93                      # 単語の意味
click 206 110                     # 発音・アクセント
picture simple-2-formats.png
next_step
# The count cells of 単語の意味（記述） and 発音・アクセント（選択）.
for y in 111 145; do
    click 675 $y
    xdotool key ctrl+a
    xdotool type 2
    xdotool key Return
    sleep 0.3
done
click 304 484                     # the pattern count
xdotool key ctrl+a
xdotool type 2
picture simple-3-counts.png
next_step
picture simple-4-output.png
next_step                         # the finish

# The editors, in the order they were started.
children() {
    for pid in $(ps -o pid= --ppid "$launcher_pid" 2>/dev/null); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$vako")" ] || continue
        echo "$(cut -d' ' -f22 "/proc/$pid/stat") $pid"
    done | sort -n | cut -d' ' -f2
}
two_editors() { [ "$(children | wc -l)" -ge 2 ]; }
wait_for "two editors started by the wizard" two_editors || true
mapfile -t editors < <(children)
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
# The frame of editor $1, answering its notice on the way.
frame_past_notice() {
    local notice
    if notice=$(first_window_titled "Vako" "$1"); then
        xdotool windowfocus --sync "$notice" key Return 2>/dev/null || xdotool key Return
    fi
    first_window_titled "$caption" "$1"
}
for pid in "${editors[@]}"; do
    frame=$(wait_for "editor $pid's frame" frame_past_notice "$pid") || frame=""
    [ -n "$frame" ] || fail "editor $pid shows no window captioned $caption"
    frames+=("$frame")
done
sleep 1
picture simple-5-editor.png
for print in "${prints[@]}"; do
    [ ! -e "$print" ] || fail "$print is still there after the editor opened it"
done
first_window_titled "ソルヴァロ - 英語" > /dev/null || fail "the wizard closed though it was to stay"

# Each editor saves its worksheet as a package.
for i in 0 1; do
    saved="$work/saved/pattern-$((i + 1)).qvp"
    xdotool windowfocus --sync "${frames[$i]}" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+s
    dialog=$(wait_for_window "名前を付けて保存" "${editors[$i]}") || fail "editor ${editors[$i]} shows no save dialog"
    sleep 0.5
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$saved"
    xdotool key Return
    wait_for_window "pattern-$((i + 1)).qvp - ソルヴァロ　英語 - 問題作成エディタ" "${editors[$i]}" > /dev/null ||
        fail "editor ${editors[$i]} did not save $saved"
    python3 "$reader" "$saved" --bank "$work/bank/RukoKEY.mdb" --book 11 --formats 12:2,21:2 ||
        fail "pattern $((i + 1)) does not hold the counted questions"
done

# With the clock fixed the draws are these (the questions' words; a tab
# between questions).
expected_1=$'単語の意味の問題です。次の問いに答えなさい。\tran\tlook for [picture]
発音・アクセントの問題です。次の問いに答えなさい。\tBook\tyesterday'
expected_2=$'単語の意味の問題です。次の問いに答えなさい。\tran\tlook for [picture]
発音・アクセントの問題です。次の問いに答えなさい。\tyesterday\tApple'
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
# The process $1 has ended (a zombie of another parent counts as ended).
editor_ended() {
    local state
    state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null || echo gone)
    [ "$state" = gone ] || [ "$state" = Z ]
}
for pid in "${editors[@]}"; do
    wait_for "editor $pid to end" editor_ended "$pid" || fail "editor $pid did not end"
done
xdotool mousemove --window "$wizard" 705 576 click 1
status=0
wait "$launcher_pid" || status=$?
launcher_pid=""
echo "launcher: $status"
[ "$status" = 1 ]
for pid in "${editors[@]}"; do
    [ ! -e "/proc/$pid" ] || [ "$(cut -d' ' -f3 "/proc/$pid/stat")" = Z ] || fail "editor $pid still runs"
done
editors=()
