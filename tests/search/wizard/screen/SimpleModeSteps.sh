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
# Waits up to $3 tenths of a second (100) for a window titled $1 (of
# process $2); prints its id.
wait_for_window() {
    local id
    for _ in $(seq 1 "${3:-100}"); do
        id=$(windows_titled "$1" "${2:-}" | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# Clicks the wizard's window at ($1, $2) and lets it redraw.
click() {
    xdotool mousemove --window "$wizard" "$1" "$2" click 1
    sleep 0.8
}
# The bottom bar's Next and Close buttons.
next_step() { click 560 562; sleep 0.7; }
close_wizard() { xdotool mousemove --window "$wizard" 705 576 click 1; }
picture() { sleep 0.4; "$grab" "$out/$1"; }

# Ends what a check started and left running: the editors ($editors) and
# the launcher ($launcher_pid).
end_started_programs() {
    local pid
    for pid in "${editors[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -z "${launcher_pid:-}" ] || kill "$launcher_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}

# Ends editor process $1 and waits up to 10 s until it is gone.
end_editor() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 1 100); do
        [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null || echo gone)" = gone ] && return 0
        [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = Z ] && return 0
        sleep 0.1
    done
    return 1
}

# Closes the wizard with its Close button and waits up to 30 s for the
# launcher $1 to end, clicking again every 5 s (a busy wizard may miss a
# click); sets $launcher_status to the launcher's exit status.
close_wizard_and_wait() {
    for _ in $(seq 1 6); do
        close_wizard
        for _ in $(seq 1 50); do
            if ! kill -0 "$1" 2>/dev/null || [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = Z ]; then
                launcher_status=0
                wait "$1" || launcher_status=$?
                return 0
            fi
            sleep 0.1
        done
    done
    return 1
}

# Waits for the wizard (20 s) and sets $wizard.
find_wizard() {
    wizard=$(wait_for_window "ソルヴァロ - 英語" "" 200) || return 1
    sleep 1
}

# Simple mode on the sample bank up to the finish: the first book, all
# three lessons, the first two main-question types, two questions each of
# "単語の意味（記述）" and "発音・アクセント（選択）", $1 patterns, the output
# page as it opens (the editor). Pictures of the pages are saved as
# $2-1-conditions.png ... $2-4-output.png.
simple_mode_to_finish() {
    local patterns=$1 prefix=$2
    click 250 75                      # the first book
    next_step
    for y in 77 132 188; do           # Lessons 1, 2 and 3
        click 228 $y
    done
    picture "$prefix-1-conditions.png"
    next_step
    click 206 93                      # 単語の意味
    click 206 110                     # 発音・アクセント
    picture "$prefix-2-formats.png"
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
# Waits up to 20 s until process $1 has started $3 editors from program $2
# and prints their ids.
wait_for_editors() {
    local found=()
    for _ in $(seq 1 200); do
        mapfile -t found < <(started_editors "$1" "$2")
        [ "${#found[@]}" -ge "$3" ] && break
        sleep 0.1
    done
    printf '%s\n' "${found[@]}"
}
# Waits up to 30 s for editor process $1 to show its frame captioned $2
# and prints the frame's id; a start-up notice (a window titled "Vako") is
# answered with Return on the way.
wait_for_editor_frame() {
    local frame notice
    for _ in $(seq 1 300); do
        frame=$(windows_titled "$2" "$1" | head -n 1)
        [ -n "$frame" ] && { echo "$frame"; return 0; }
        notice=$(windows_titled "Vako" "$1" | head -n 1)
        if [ -n "$notice" ]; then
            sleep 0.3
            xdotool windowfocus --sync "$notice" key Return 2>/dev/null || xdotool key Return
        fi
        sleep 0.1
    done
    return 1
}

# Saves the worksheet of editor process $2 (frame $1) with Ctrl+S under the
# path $3 typed into its save dialog (pictured as $4 when given); waits
# until the frame is captioned with the file's name.
save_worksheet_as() {
    local frame=$1 pid=$2 target=$3 dialog
    xdotool windowfocus --sync "$frame" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+s
    dialog=$(wait_for_window "名前を付けて保存" "$pid") || return 1
    sleep 0.5
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$target"
    [ -z "${4:-}" ] || picture "$4"
    xdotool key Return
    wait_for_window "$(basename "$target") - ソルヴァロ　英語 - 問題作成エディタ" "$pid" > /dev/null
}
