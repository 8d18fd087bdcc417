#!/usr/bin/env bash
# The editor started again and again under xfwm4 (its compositor off, as
# Xfce runs on a machine without one): the windows it makes hidden at
# start-up (the character palette, floating over the frame until asked
# for) are never mapped. A window shown and hidden at once is put on the
# screen now and then by the window manager all the same, black and framed,
# and may take the keys from the frame; every time, the window manager
# takes it in (it carries WM_STATE). Each start must show the frame alone (a
# start-up notice answered), no other window may have reached the window
# manager, the frame must take the keys, and Ctrl+O must open the open
# dialog, which Escape closes. The picture of a start that fails goes to
# the output folder.
#   HiddenWindowsCheck.sh <vako> <vako-screen-grab> <output folder>
# Ends with status 77 (skipped) when xfwm4 or dbus-run-session is not
# installed.
# VAKO_STARTS sets the number of starts (30 unless given).
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  if ! command -v xfwm4 > /dev/null || ! command -v dbus-run-session > /dev/null; then
    echo "hidden-windows check skipped: xfwm4 or dbus-run-session is not installed (scripts/setup.sh --tests installs them)"
    exit 77
  fi
  export VAKO_IN_XVFB=1
  # xfwm4 reads its settings from their service on a session bus, and ends
  # without one: the check runs on a bus of its own, which ends with it.
  # No accessibility bus is started for it.
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -s "-screen 0 1280x900x24" -- \
    env NO_AT_BRIDGE=1 dbus-run-session -- bash "$0" "$@"
fi

vako=$(realpath "$1") grab=$(realpath "$2") out=$(realpath -m "$3") starts=${VAKO_STARTS:-30}
mkdir -p "$out"
rm -f "$out"/*.png
# shellcheck source=../../support/CheckWork.sh
source "$(dirname "$0")/../../support/CheckWork.sh"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config
mkdir -p "$HOME/config"
unset QT_QPA_PLATFORM
# shellcheck source=WaitForWindow.sh
source "$(dirname "$0")/WaitForWindow.sh"
fail() {
  echo "$1" >&2
  cat "$work"/*.log >&2 2>/dev/null || true
  "$grab" "$out/failure.png" || true
  exit 1
}

title="ソルヴァロ　英語 - 問題作成エディタ"
frame_title="無題 - $title"

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; }
xfwm4 --compositor=off > "$work/window-manager.log" 2>&1 &
pids+=($!)
wait_for "xfwm4 to manage the screen" wm_running || fail "xfwm4 did not start"

window_has_keys() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ]; }
# The program's windows, one "id title" a line: those mapped now, and those
# the window manager took in (WM_STATE, which it sets on each window it
# manages and leaves when the window withdraws): a window shown and hidden
# at once carries it although it went before the look.
mapped_windows() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2> /dev/null); do
    echo "$id $(xdotool getwindowname "$id" 2> /dev/null)"
  done
}
managed_windows() {
  local id
  for id in $(xdotool search --pid "$1" 2> /dev/null); do
    if xprop -id "$id" WM_STATE 2> /dev/null | grep -q 'window state'; then
      echo "$id $(xdotool getwindowname "$id" 2> /dev/null)"
    fi
  done
}
# Fails naming every window of the program but the frame and the window $3
# (the open dialog) that is mapped or was handed to the window manager.
only_expected_windows() {
  local pid=$1 frame=$2 dialog=$3 line stray=()
  while read -r line; do
    [ -n "$line" ] || continue
    case ${line%% *} in
      "$frame" | "$dialog") ;;
      *) stray+=("$line") ;;
    esac
  done < <(mapped_windows "$pid"; managed_windows "$pid")
  [ ${#stray[@]} = 0 ] ||
    fail "start $start: windows beside the frame mapped or handed to the window manager: ${stray[*]} (mapped now: $(mapped_windows "$pid" | tr '\n' ';'))"
}
gone() { ! kill -0 "$1" 2> /dev/null; }

# The open dialog opens in the folder the editor starts in.
cd "$work"
for start in $(seq 1 "$starts"); do
  "$vako" > "$work/start.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  frame=$(wait_for_window_past_notice "$frame_title") || fail "start $start: no frame"
  wait_for "the frame to take the keys" window_has_keys "$frame" ||
    fail "start $start: the frame never took the keys (they stand on $(xdotool getwindowfocus getwindowname 2> /dev/null || true); mapped: $(mapped_windows "$pid" | tr '\n' ';'))"
  xdotool key --clearmodifiers ctrl+o
  dialog=$(wait_for_window "ファイルを開く") ||
    fail "start $start: Ctrl+O opened no open dialog (mapped: $(mapped_windows "$pid" | tr '\n' ';'))"
  # The dialog was mapped after every window of the start-up: any of them
  # the window manager put on the screen is there by now.
  only_expected_windows "$pid" "$frame" "$dialog"
  wait_for "the open dialog to take the keys" window_has_keys "$dialog" || fail "start $start: the open dialog never took the keys"
  xdotool key Escape
  wait_for "the open dialog to close" no_window_titled "ファイルを開く" || fail "start $start: Escape did not close the open dialog"
  kill "$pid"
  wait_for "the editor to end" gone "$pid" || fail "start $start: the editor did not end"
  wait "$pid" 2> /dev/null || true
done
echo "$starts starts under xfwm4: the frame alone was mapped and reached the window manager each time, and Ctrl+O opened the open dialog"
