#!/usr/bin/env bash
# The updater in real windows: runs ostrel under a virtual X display on a
# fake installation in a temporary folder, answers its message boxes with
# xdotool, saves a picture of each box and checks the exit status and the
# installed files after each run: applied, cancelled, nothing to do, and a
# product too old.
#   OstrelOnScreen.sh <ostrel> <vako-screen-grab> <output folder> <vako> <libRuko.so> <ruko>
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  export VAKO_IN_XVFB=1
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -s "-screen 0 1024x768x24" -- bash "$0" "$@"
fi

ostrel=$1 grab=$2 out=$3 editor=$4 library=$5 launcher=$6
mkdir -p "$out"
rm -f "$out"/*.png
root=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$root"' EXIT
export HOME=$root XDG_CONFIG_DIRS=$root/machine XDG_CONFIG_HOME=$root/user
unset QT_QPA_PLATFORM

# shellcheck source=../../support/OldInstallation.sh
source "$(dirname "$0")/../../support/OldInstallation.sh"

# shellcheck source=../../support/WaitFor.sh
source "$(dirname "$0")/../../support/WaitFor.sh"

# Waits for a window titled exactly $1 other than the window $2; prints its id.
wait_for_window() {
  wait_for "a window titled '$1'" window_titled "$1" "${2:-}"
}

# Saves a picture of the box titled $1 (other than window $3) as $2.png and
# presses key $4 in it; prints the box's id.
answer_box() {
  local id
  id=$(wait_for_window "$1" "${3:-}") || return 1
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$id")"
  "$grab" "$out/$2.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
  xdotool windowfocus --sync "$id" key "$4" 2>/dev/null || xdotool key "$4"
  echo "$id"
}

# Waits for ostrel to end and checks its exit status.
expect_status() {
  local status=0
  wait "$pid" || status=$?
  pid=
  if [ "$status" != "$1" ]; then
    echo "ostrel ended with $status, expected $1" >&2
    exit 1
  fi
}

same_as_built() {
  cmp -s "$root/editor/vako" "$editor" && cmp -s "$root/install/libRuko.so" "$library" \
    && cmp -s "$root/install/ruko" "$launcher"
}

# Cancel in the confirmation: nothing happens, no further box.
old_installation "$root" "2, 5, 0, 0"
"$ostrel" & pid=$!
answer_box "確認" cancel-confirm "" Escape >/dev/null
expect_status 2
if same_as_built; then echo "cancelled, but files were replaced" >&2; exit 1; fi

# OK: the three files are replaced; the box 111/112.
"$ostrel" & pid=$!
answer_box "確認" confirm "" Return >/dev/null
answer_box "完了" applied "" Return >/dev/null
expect_status 0
same_as_built || { echo "the installed files are not the carried copies" >&2; exit 1; }
[ -x "$root/editor/vako" ] || { echo "the new editor lost its execute permission" >&2; exit 1; }

# Again: already up to date, the box 115/116.
"$ostrel" & pid=$!
answer_box "確認" confirm-again "" Return >/dev/null
answer_box "完了" up-to-date "" Return >/dev/null
expect_status 1

# A product too old: the error box of code 2, then 113/114.
old_installation "$root" "1, 80, 0, 0"
"$ostrel" & pid=$!
answer_box "確認" confirm-old "" Return >/dev/null
first=$(answer_box "エラー" error-too-old "" Return)
answer_box "エラー" stopped "$first" Return >/dev/null
expect_status 12
grep -q "FileVersion=1, 80" "$root/editor/vako" || { echo "the old editor was touched" >&2; exit 1; }
echo "pictures in $out"
