#!/usr/bin/env bash
# The installed suite used from its installed paths, on the display the
# caller gives (tests/support/OnDisplay.sh):
#  - the launcher PREFIX/bin/ruko opens the wizard, which finds its
#    library, the editor and the sample bank through the machine's
#    settings alone;
#  - simple mode on the sample bank (one pattern) finishes to the installed
#    editor, started from the programs' folder as "vako -k1 <print>"; it
#    loads its re-search library from beside itself and shows the print as
#    an untitled worksheet, which it saves as a print package;
#  - the updater "ostrel /s" finds the installed version current: nothing
#    to do (exit status 1).
# The user's settings and data go into a temporary home; for a prefix other
# than /usr the machine's settings are PREFIX/etc/xdg.
#   InstalledSuiteCheck.sh PREFIX OUTPUT-FOLDER [SCREEN-GRABBER]
set -euo pipefail
prefix=$1 out=$2 grab=${3:-true}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../search/wizard/screen/SimpleModeSteps.sh
source "$here/../search/wizard/screen/SimpleModeSteps.sh"
work=$(mktemp -d)
launcher_pid=""
editors=()
finish() {
    local status=$?
    end_started_programs
    rm -rf "$work"
    exit $status
}
trap finish EXIT
fail() {
    echo "InstalledSuiteCheck: $1" >&2
    "$grab" "$out/failure.png" || true
    exit 1
}

mkdir -p "$out" "$work/home" "$work/tmp"
rm -f "$out"/installed-*.png "$out/failure.png" "$out/installed.qvb"
if [ "$prefix" = /usr ]; then
    settings=/etc/xdg
    unset XDG_CONFIG_DIRS
else
    settings=$prefix/etc/xdg
    export XDG_CONFIG_DIRS=$settings
fi
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" TMPDIR="$work/tmp"
unset QT_QPA_PLATFORM
conf="$settings/Korvane Belstraden/Ruko.conf"
[ -f "$conf" ] || fail "no machine settings $conf"
folder=$(sed -n 's/^EditPath=//p' "$conf")
[ -x "$folder/vako" ] || fail "the settings' EditPath $folder holds no editor"

"$prefix/bin/ruko" &
launcher_pid=$!
find_wizard || fail "the launcher $prefix/bin/ruko opened no wizard"
simple_mode_to_finish 1 installed

mapfile -t editors < <(wait_for_editors "$launcher_pid" "$folder/vako" 1)
[ "${#editors[@]}" = 1 ] || fail "${#editors[@]} editors started from $folder, not 1"
pid=${editors[0]}
mapfile -t argv < <(tr '\0' '\n' < "/proc/$pid/cmdline")
[ "${argv[0]}" = "$folder/vako" ] && [ "${argv[1]:-}" = "-k1" ] || fail "the editor was started as: ${argv[*]}"
frame=$(wait_for_editor_frame "$pid" "無題 - ソルヴァロ　英語 - 問題作成エディタ") ||
    fail "the installed editor shows no untitled worksheet"
grep -q "$folder/libResearch.so" "/proc/$pid/maps" || fail "the editor did not load $folder/libResearch.so"
sleep 1
picture installed-5-editor.png
save_worksheet_as "$frame" "$pid" "$out/installed.qvb" || fail "the editor did not save $out/installed.qvb"
[ "$(head -c 4 "$out/installed.qvb")" = MSCF ] || fail "installed.qvb is no print package"

end_editor "$pid" || fail "the editor did not end"
editors=()
close_wizard_and_wait "$launcher_pid" || fail "the wizard did not close"
launcher_pid=""
[ "$launcher_status" = 1 ] || fail "the launcher ended with $launcher_status, not 1"

status=0
"$prefix/bin/ostrel" /s || status=$?
[ "$status" = 1 ] || fail "ostrel /s ended with $status, not 1 (nothing to do)"
echo "InstalledSuiteCheck: the launcher, the editor and the updater work from $prefix"
