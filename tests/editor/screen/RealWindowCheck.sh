#!/usr/bin/env bash
# The editor in a real window: starts vako on a print file under a virtual
# X display, checks the frame's caption (no window manager runs there, so
# the caption is the window's title) and saves screenshots of the frame,
# its menu bar, tool bars and status bar, the worksheet area and the 表示
# menu opened; then pictures of every dialog and sheet page of the editor,
# horizontal and vertical, from the dialog tests run on the same display.
#   RealWindowCheck.sh <vako> <vako-screen-grab> <print file> <output folder>
#                      [<editor_ui_tests>]
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  export VAKO_IN_XVFB=1
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -s "-screen 0 1280x900x24" -- bash "$0" "$@"
fi

vako=$1 grab=$2 fixture=$3 out=$4 dialogs=${5:-}
mkdir -p "$out"
rm -f "$out"/*.png
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
unset QT_QPA_PLATFORM
"$vako" "$fixture" &
pid=$!

# shellcheck source=WaitForWindow.sh
source "$(dirname "$0")/WaitForWindow.sh"

title="$(basename "$fixture") - ソルヴァロ　英語 - 問題作成エディタ"
if ! frame=$(wait_for_window_past_notice "$title"); then
  echo "no window titled '$title'" >&2
  for id in $(xdotool search --name . 2>/dev/null); do xdotool getwindowname "$id" >&2 || true; done
  exit 1
fi
sleep 1
eval "$(xdotool getwindowgeometry --shell "$frame")"
"$grab" "$out/frame.png"
"$grab" "$out/menu-bar.png" "$X" "$Y" "$WIDTH" 24
"$grab" "$out/tool-bars.png" "$X" "$((Y + 22))" "$WIDTH" 110
"$grab" "$out/status-bar.png" "$X" "$((Y + HEIGHT - 24))" "$WIDTH" 24
"$grab" "$out/worksheet.png" "$X" "$((Y + 130))" "$WIDTH" "$((HEIGHT - 160))"

# Opens 表示 with its mnemonic.
xdotool windowfocus --sync "$frame"
xdotool key --window "$frame" alt+v
sleep 1
"$grab" "$out/view-menu.png"
xdotool key Escape

for picture in frame menu-bar tool-bars status-bar worksheet view-menu; do
  [ -s "$out/$picture.png" ] || { echo "missing $picture.png" >&2; exit 1; }
done
kill -0 "$pid"

if [ -n "$dialogs" ]; then
  mkdir -p "$out/dialogs"
  rm -f "$out/dialogs"/*.png
  VAKO_DIALOG_PICTURES="$out/dialogs" "$dialogs" --gtest_filter='DialogPictures.*'
  count=$(ls "$out/dialogs"/*.png | wc -l)
  [ "$count" -ge 22 ] || { echo "only $count dialog pictures" >&2; exit 1; }
fi
echo "screenshots in $out"
