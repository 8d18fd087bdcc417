#!/usr/bin/env bash
# The product's main job on the bundled sample question bank. Installs what
# the project needs, builds the suite and installs it into a private prefix,
# out/main/prefix, with the sample bank as its bank and the machine's
# settings naming its folders; the user's own settings are left alone (the
# XDG folders point under out/main/). Then:
#  - on a display: starts the question search (the launcher); make a print
#    there and finish it to the editor, which opens it;
#  - without one (or with --scripted): the same job on a virtual display,
#    scripted: simple mode on the sample bank (the first textbook, its three
#    lessons, all seven question types, a worksheet of 20 questions and two
#    reading passages on A4 across in two columns, one pattern, the editor
#    output); the editor opens the print, gives its first page the name
#    box, hides the answers and explanations and shows the answer fields
#    with the blanks empty (the student's copy), saves it (the print package
#    worksheet.qvb, holding the print file worksheet.qvp), prints it to
#    worksheet-student.pdf and exports it as HTML, Word (.docx) and
#    Ichitaro (.odt); then shows the answers and explanations and prints the
#    answer key, worksheet-answers.pdf. The files, a screenshot of each
#    step and of each warning box on the way land in out/main/, and every
#    file there but the installation and the home folder is listed.
#    The prints go to the print dialog's PDF file output, whatever printers
#    the machine has: the scripted job has a print scheduler of its own
#    (no system service) with two printers, one of them the default, as a
#    desktop with printers has, and fails if any job reaches it.
# The demonstrations are scripts/run-demos.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD
out=$here/out/main
prefix=$out/prefix

if [ "${1:-}" = --on-display ]; then
    # The scripted job, on the display OnDisplay.sh made.
    grab=$2
    # shellcheck source=../tests/search/wizard/screen/SimpleModeSteps.sh
    source tests/search/wizard/screen/SimpleModeSteps.sh
    launcher_pid="" editor=""
    finish() {
        local status=$?
        editors=(${editor:+"$editor"})
        end_started_programs
        exit $status
    }
    trap finish EXIT
    fail() { echo "run-main: $1" >&2; "$grab" "$out/failure.png" || true; exit 1; }
    # The desktop's program for written documents only records them.
    mkdir -p "$out/home/bin"
    printf '#!/bin/sh\necho "$1" >> "%s/home/shown"\n' "$out" > "$out/home/bin/xdg-open"
    chmod +x "$out/home/bin/xdg-open"
    export PATH="$out/home/bin:$PATH"
    caption="ソルヴァロ　英語 - 問題作成エディタ"

    # shellcheck source=../tests/editor/screen/EditorCommands.sh
    source tests/editor/screen/EditorCommands.sh
    # The ファイル menu's item $1 (counted from 0), saved under $3 in the
    # dialog titled $2 (pictured as $4); a warning box on the way is
    # answered with Return.
    export_through_menu() {
        local item=$1 title=$2 target=$3 shot=$4 box
        rm -f "$target"
        menu_command f "$item"
        if box=$(wait_for_window "$caption" "$editor" 2 2>/dev/null); then
            shot "$box" "warning-$item.png"
            xdotool windowfocus --sync "$box" key Return 2>/dev/null || xdotool key Return
        fi
        box=$(wait_for_window "$title" "$editor") || fail "no dialog titled $title"
        picture_of "$box"
        xdotool windowfocus --sync "$box" 2>/dev/null || true
        paste_into_field "$box" "$target"
        shot "$box" "$shot"
        xdotool key Return
        wait_for "$target" file_written "$target" || fail "the editor wrote no $target"
        picture_of "$frame"
    }
    # Simple mode on the sample bank up to the finish, each page pictured
    # with its choices: the first textbook; its three lessons; the seven
    # question types; counts of the seven formats (語の意味 4, 発音・アクセント
    # 3, 語順整序 3, 空所補充 4, 英文和訳 3, 和文英訳 3, 長文読解 2), one
    # pattern; the paper: A4 across in two columns with wider lines; the
    # output page as it opens (the editor).
    course_worksheet_to_finish() {
        local counts=(4 3 3 4 3 3 2) row
        click 250 75                          # the first textbook
        picture step-1-textbook.png
        next_step
        for y in 77 132 188; do               # Lessons 1, 2 and 3
            click 228 $y
        done
        picture step-2-lessons.png
        next_step
        for row in 0 1 2 3 4 5 6; do          # every question type
            click 206 $((93 + 17 * row))
        done
        picture step-3-types.png
        next_step
        for row in 0 1 2 3 4 5 6; do          # the count cell of each format
            click 675 $((94 + 17 * row))
            xdotool key ctrl+a
            xdotool type "${counts[$row]}"
            after_input "$wizard" xdotool key Return
        done
        click 304 484                         # the pattern count
        xdotool key ctrl+a
        xdotool type 1
        picture step-4-counts.png
        next_step
        # 用紙設定(U)...: A4 across in two columns, the usual test sheet
        # (the name box spans the page's width), line spacing 8 (4 pt) to
        # write in.
        xdotool key --clearmodifiers alt+u
        sheet=$(wait_for_window "用紙設定") || fail "no page setup sheet"
        picture_of "$sheet"
        click 315 222                         # 横
        click 460 153                         # ２段組み
        click 267 289                         # 行間隔
        xdotool key ctrl+a
        xdotool type 8
        picture step-5-paper.png
        click 434 418                         # OK
        wait_for "the page setup sheet to close" window_gone "$sheet" || fail "the page setup sheet stays open"
        picture step-6-output.png
        next_step                             # the finish
    }

    "$prefix/bin/ruko" &
    launcher_pid=$!
    find_wizard || fail "the launcher opened no wizard"
    course_worksheet_to_finish
    mapfile -t editors < <(wait_for_editors "$launcher_pid" "$prefix/lib/vako/vako" 1)
    [ "${#editors[@]}" = 1 ] || fail "the wizard started ${#editors[@]} editors, not 1"
    editor=${editors[0]}
    frame=$(wait_for_editor_frame "$editor" "無題 - $caption") || fail "the editor shows no worksheet"
    shot "$frame" step-7-editor.png

    # The first page's name box (レイアウト > 記名欄...): the check box of
    # page 1 in the dialog's grid, which stands at (7, 9) dialog units: 48
    # pixels of page numbers, then the check boxes, in rows of 113 below
    # the headings.
    menu_command l 4
    box=$(wait_for_window "記名欄" "$editor") || fail "no name box dialog"
    picture_of "$box"
    click_in_dialog "$box" 138 209 7 9 73 77
    shot "$box" step-8-name-box.png
    close_with_ok "$box" 138 209 104 192

    # The student's copy: the preset 問題 と 解答欄 を表示 of 解答・解説
    # 表示・非表示..., and the in-sentence answers hidden (文中解答
    # 表示・非表示), so the blanks stand empty.
    answer_display 27 step-9-student-parts.png
    menu_command v 3
    shot "$frame" step-10-student.png

    # The editor saves a print package (a cabinet holding the print file
    # worksheet.qvp and its pictures); the print file is taken out of it.
    save_worksheet_as "$frame" "$editor" "$out/worksheet.qvb" step-11-save.png ||
        fail "the editor did not save worksheet.qvb"
    frame=$(wait_for_window "worksheet.qvb - $caption" "$editor")
    gcab -x -C "$out" "$out/worksheet.qvb" > /dev/null
    [ -s "$out/worksheet.qvp" ] || fail "worksheet.qvb holds no worksheet.qvp"

    print_to_pdf "$out/worksheet-student.pdf" step-12-print.png
    export_through_menu 4 "HTML形式で保存" "$out/worksheet.html" step-13-html.png
    export_through_menu 5 "Word形式で保存" "$out/worksheet.docx" step-14-word.png
    export_through_menu 6 "一太郎形式で保存" "$out/worksheet.odt" step-15-ichitaro.png

    # The answer key: 問題 と 解答、解説 を表示, the in-sentence answers
    # shown again.
    answer_display 55 step-16-key-parts.png
    menu_command v 3
    shot "$frame" step-17-key.png
    print_to_pdf "$out/worksheet-answers.pdf" step-18-print-key.png
    shot "$frame" step-19-done.png

    end_editor "$editor" || true
    editor=""
    close_wizard_and_wait "$launcher_pid" || true
    launcher_pid=""
    exit 0
fi

bash scripts/setup.sh
bash scripts/configure-build.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# What the installation takes from the build (its one target, which every
# installed file's target joins), and the screen grabber of the scripted job.
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target vako-installation vako-screen-grab

rm -rf "$out"
mkdir -p "$out"
cmake --install build --prefix "$prefix" > "$out/install.log"
echo "installed into $prefix"
# The suite's settings and data, and the user's, all under out/main/.
export XDG_CONFIG_DIRS="$prefix/etc/xdg"
export XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
export XDG_CONFIG_HOME="$out/home/config" XDG_DATA_HOME="$out/home/data" XDG_CACHE_HOME="$out/home/cache"
unset QT_QPA_PLATFORM

if [ "${1:-}" != --scripted ] && [ -n "${DISPLAY:-}" ] && xdpyinfo > /dev/null 2>&1; then
    echo "The question search opens: choose a book, lessons, question types, counts and patterns;"
    echo "Finish sends the print to the editor. Closing the search ends this command."
    exec "$prefix/bin/ruko"
fi

export HOME="$out/home"
# The toolkit's runtime folder, private to the user as it must be (without
# one each program said so at its start).
export XDG_RUNTIME_DIR="$out/home/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# A print system of the job's own, as on a desktop with printers: two
# printers, one the default. The job prints only into PDF files; a job
# that reaches a printer fails it.
# shellcheck source=../tests/support/WaitFor.sh
source tests/support/WaitFor.sh
# shellcheck source=../tests/support/PrivateCups.sh
source tests/support/PrivateCups.sh
private_cups_installed || { echo "run-main: CUPS (cupsd, lpadmin, lpstat) is not installed" >&2; exit 1; }
# (Its socket's path must stay short: under /tmp, not the clone.)
print_system=$(mktemp -d /tmp/vako-main-print.XXXXXX)
trap 'stop_private_cups; rm -rf "$print_system"' EXIT
start_private_cups "$print_system"
add_private_queue STAFFROOM
add_private_queue LIBRARY
"$private_lpadmin" -d STAFFROOM
grab=$(find build/tests -name vako-screen-grab -type f -perm -u+x | head -n 1)
status=0
bash tests/support/OnDisplay.sh -- bash "$0" --on-display "$here/$grab" || status=$?
if [ -n "$(private_jobs)" ]; then
    echo "run-main: the job sent work to a printer:" >&2
    private_jobs >&2
    status=1
fi
[ "$status" = 0 ] || exit "$status"
echo "The worksheet made from the sample bank (the student's copy and the answer key as PDF;"
echo "its pictures, when the draw has any, beside the print file and in worksheet.files/ for the HTML),"
echo "a screenshot of each step and of each warning box on the way, and the installation's log:"
(cd "$out" && find . \( -path ./prefix -o -path ./home \) -prune -o -type f -printf '%P\0' | xargs -0 ls -lv)
