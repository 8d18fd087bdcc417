#!/usr/bin/env bash
# The product's main job on the bundled sample question bank. Installs what
# the project needs, builds the suite and installs it into a private prefix,
# out/main/prefix, with the sample bank as its bank and the machine's
# settings naming its folders; the user's own settings are left alone (the
# XDG folders point under out/main/). Then:
#  - on a display: starts the question search (the launcher); make a print
#    there and finish it to the editor, which opens it;
#  - without one (or with --scripted): the same job on a virtual display,
#    scripted: simple mode on the sample bank (the first book, its three
#    lessons, two question types, two questions of each of two formats,
#    one pattern, the editor output); the editor opens the print, saves it
#    (the print package worksheet.qvb, holding the print file
#    worksheet.qvp), prints it (to PDF: there is no printer) and exports
#    it as HTML, Word (.docx) and Ichitaro (.odt). The files and a
#    screenshot of each step land in out/main/ and are listed.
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

    "$prefix/bin/ruko" &
    launcher_pid=$!
    find_wizard || fail "the launcher opened no wizard"
    simple_mode_to_finish 1 step
    mapfile -t editors < <(wait_for_editors "$launcher_pid" "$prefix/lib/vako/vako" 1)
    [ "${#editors[@]}" = 1 ] || fail "the wizard started ${#editors[@]} editors, not 1"
    editor=${editors[0]}
    frame=$(wait_for_editor_frame "$editor" "無題 - $caption") || fail "the editor shows no worksheet"
    sleep 1
    picture step-5-editor.png

    # The editor saves a print package (a cabinet holding the print file
    # worksheet.qvp and its pictures); the print file is taken out of it.
    save_worksheet_as "$frame" "$editor" "$out/worksheet.qvb" step-6-save.png ||
        fail "the editor did not save worksheet.qvb"
    frame=$(wait_for_window "worksheet.qvb - $caption" "$editor")
    gcab -x -C "$out" "$out/worksheet.qvb" > /dev/null
    [ -s "$out/worksheet.qvp" ] || fail "worksheet.qvb holds no worksheet.qvp"

    # Ctrl+P: the print dialog. Without a printer it prints into a PDF
    # file; its name is typed into the output file field (Alt+F).
    xdotool windowfocus --sync "$frame" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+p
    print_dialog() { first_window_titled "印刷" "$editor" || first_window_titled "Print" "$editor"; }
    dialog=$(wait_for "the print dialog" print_dialog) || fail "no print dialog"
    sleep 0.5
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key --clearmodifiers alt+f ctrl+a
    xdotool type --delay 5 "$out/worksheet.pdf"
    picture step-7-print.png
    xdotool key --clearmodifiers Return
    wait_for "$out/worksheet.pdf" file_written "$out/worksheet.pdf" || fail "the print wrote no $out/worksheet.pdf"
    sleep 1

    # The ファイル menu's item $1 (counted from 0), saved under $3 in the
    # dialog titled $2 (pictured as $4); a warning box on the way is
    # answered with Return.
    export_through_menu() {
        local item=$1 title=$2 target=$3 shot=$4 box
        rm -f "$target"
        xdotool windowfocus --sync "$frame" 2>/dev/null || true
        xdotool key --clearmodifiers alt+f
        sleep 0.5
        for _ in $(seq 1 "$item"); do xdotool key Down; done
        xdotool key Return
        if box=$(wait_for_window "$caption" "$editor" 2 2>/dev/null); then
            picture "warning-$item.png"
            xdotool windowfocus --sync "$box" key Return 2>/dev/null || xdotool key Return
        fi
        box=$(wait_for_window "$title" "$editor") || fail "no dialog titled $title"
        sleep 0.5
        xdotool windowfocus --sync "$box" 2>/dev/null || true
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 5 "$target"
        picture "$shot"
        xdotool key Return
        wait_for "$target" file_written "$target" || fail "the editor wrote no $target"
        sleep 1
    }
    export_through_menu 4 "HTML形式で保存" "$out/worksheet.html" step-8-html.png
    export_through_menu 5 "Word形式で保存" "$out/worksheet.docx" step-9-word.png
    export_through_menu 6 "一太郎形式で保存" "$out/worksheet.odt" step-10-ichitaro.png
    picture step-11-done.png

    end_editor "$editor" || true
    editor=""
    close_wizard_and_wait "$launcher_pid" || true
    launcher_pid=""
    exit 0
fi

bash scripts/setup.sh
bash scripts/configure-build.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# What the installation holds, and the screen grabber of the scripted job.
cmake --build build -j"$(nproc)" --target vako ruko ostrel Ruko Research TovikPV QvpCnv ruko-installed-bank \
  vako-screen-grab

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
grab=$(find build/tests -name vako-screen-grab -type f -perm -u+x | head -n 1)
bash tests/support/OnDisplay.sh -- bash "$0" --on-display "$here/$grab"
echo "The worksheet made from the sample bank, and a screenshot of each step:"
ls -lv "$out"/worksheet.* "$out"/step-*.png
