# Sourced by the checks and scripts that click through the search wizard's
# simple mode as a user does (the wizard's 750 x 600 window, its controls
# at fixed places). Needs xdotool; the caller sets $grab (a screen grabber
# taking a PNG path) and $out (the pictures' folder), and $wizard is the
# wizard's window once found.

# The ids of the windows titled exactly $1 (of process $2 when given).
windows_titled() {
    for id in $(xdotool search --name . 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] || continue
        [ -z "${2:-}" ] || [ "$(xdotool getwindowpid "$id" 2>/dev/null)" = "$2" ] || continue
        echo "$id"
    done
}
# shellcheck source=../../../support/WaitFor.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../support/WaitFor.sh"
# The first window titled $1 (of process $2); fails when there is none.
first_window_titled() {
    local id
    id=$(windows_titled "$1" "${2:-}" | head -n 1)
    [ -n "$id" ] && echo "$id"
}
# Waits for a window titled $1 (of process $2) up to $3 seconds (the
# shared bound unless given); prints its id.
wait_for_window() {
    VAKO_WAIT_SECONDS=${3:-${VAKO_WAIT_SECONDS:-60}} \
        wait_for "a window titled '$1'${2:+ of process $2}" first_window_titled "$1" "${2:-}"
}
# Runs the input command $2... (a click, keys) and waits until window $1
# has drawn what it made: the grabber watches the window change and come
# to rest. Without a grabber ($grab is true) a pause stands in.
after_input() {
    local window=$1
    shift
    if [ "$grab" = true ]; then
        "$@"
        sleep 0.8
    else
        "$grab" --after "$window" -- "$@"
    fi
}
# Waits until window $1 shows and has finished drawing; then saves a
# picture of the screen as $2 when given.
picture_of() {
    wait_for "window $1 to show" window_shown "$1" || return 1
    if [ "$grab" = true ]; then
        sleep 1
    else
        "$grab" --still "$1" ${2:+"$2"}
    fi
}
# Clicks the wizard's window at ($1, $2) and lets it redraw.
click() { after_input "$wizard" xdotool mousemove --window "$wizard" "$1" "$2" click 1; }
# The bottom bar's Next and Close buttons.
next_step() { click 560 562; }
close_wizard() { xdotool mousemove --window "$wizard" 705 576 click 1; }
picture() { picture_of "$wizard" "$out/$1"; }

# Ends what a check started and left running: the editors ($editors) and
# the launcher ($launcher_pid).
end_started_programs() {
    local pid
    for pid in "${editors[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -z "${launcher_pid:-}" ] || kill "$launcher_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}

# Process $1 has ended (a zombie counts as ended).
process_gone() {
    local state
    state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null || echo gone)
    [ "$state" = gone ] || [ "$state" = Z ]
}
# Ends editor process $1 and waits until it is gone.
end_editor() {
    kill "$1" 2>/dev/null || true
    wait_for "editor $1 to end" process_gone "$1"
}

# Closes the wizard with its Close button and waits up to 60 s for the
# launcher $1 to end, clicking again every 5 s (a busy wizard may miss a
# click); sets $launcher_status to the launcher's exit status.
close_wizard_and_wait() {
    for _ in $(seq 1 12); do
        close_wizard
        if VAKO_WAIT_SECONDS=5 wait_for "launcher $1 to end" process_gone "$1" 2>/dev/null; then
            launcher_status=0
            wait "$1" || launcher_status=$?
            return 0
        fi
    done
    echo "gave up after 60 s waiting for launcher $1 to end after Close" >&2
    return 1
}

# Waits for the wizard and sets $wizard.
find_wizard() {
    wizard=$(wait_for_window "ソルヴァロ - 英語") || return 1
    picture_of "$wizard"
}

# Simple mode on the sample bank up to the finish: the first book, all
# three lessons, two main-question types (the rows $3 and $4 of the list,
# counted from 0; the first two, 語の意味 and 発音・アクセント, unless
# given), two questions of each of their formats ("語の意味（記述）" and
# "発音・アクセント（選択）"), $1 patterns, the output page as it opens (the
# editor). Pictures of the pages are saved as $2-1-conditions.png ...
# $2-4-output.png.
simple_mode_to_finish() {
    local patterns=$1 prefix=$2 row
    click 250 75                      # the first book
    next_step
    for y in 77 132 188; do           # Lessons 1, 2 and 3
        click 228 $y
    done
    picture "$prefix-1-conditions.png"
    next_step
    for row in "${3:-0}" "${4:-1}"; do    # the two types
        click 206 $((93 + 17 * row))
    done
    picture "$prefix-2-formats.png"
    next_step
    # The count cells of the two types' formats, the first two rows.
    for y in 94 111; do
        click 675 $y
        xdotool key ctrl+a
        xdotool type 2
        after_input "$wizard" xdotool key Return
    done
    click 304 484                     # the pattern count
    xdotool key ctrl+a
    xdotool type "$patterns"
    picture "$prefix-3-counts.png"
    next_step
    picture "$prefix-4-output.png"
    next_step                         # the finish
}

# The editors process $1 started from program $2, in the order they were
# started.
started_editors() {
    for pid in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$2")" ] || continue
        echo "$(cut -d' ' -f22 "/proc/$pid/stat") $pid"
    done | sort -n | cut -d' ' -f2
}
# At least $3 editors from program $2 started by process $1.
editors_started() {
    [ "$(started_editors "$1" "$2" | wc -l)" -ge "$3" ]
}
# Waits until process $1 has started $3 editors from program $2 and prints
# their ids (those started so far when it gives up).
wait_for_editors() {
    wait_for "$3 editors started by process $1" editors_started "$1" "$2" "$3" || true
    started_editors "$1" "$2"
}
# The frame of editor process $1 captioned $2; a start-up notice (a window
# titled "Vako") is answered with Return on the way.
editor_frame_past_notice() {
    local notice
    if notice=$(first_window_titled "Vako" "$1"); then
        xdotool windowfocus --sync "$notice" key Return 2>/dev/null || xdotool key Return
    fi
    first_window_titled "$2" "$1"
}
# Waits for editor process $1 to show its frame captioned $2 and prints the
# frame's id.
wait_for_editor_frame() {
    wait_for "editor $1's frame captioned '$2'" editor_frame_past_notice "$1" "$2"
}

# Saves the worksheet of editor process $2 (frame $1) with Ctrl+S under the
# path $3 typed into its save dialog (pictured as $4 when given); waits
# until the frame is captioned with the file's name.
save_worksheet_as() {
    local frame=$1 pid=$2 target=$3 dialog
    xdotool windowfocus --sync "$frame" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+s
    dialog=$(wait_for_window "名前を付けて保存" "$pid") || return 1
    picture_of "$dialog"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$target"
    [ -z "${4:-}" ] || picture "$4"
    xdotool key Return
    wait_for_window "$(basename "$target") - ソルヴァロ　英語 - 問題作成エディタ" "$pid" > /dev/null
}
