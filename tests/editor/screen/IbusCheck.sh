#!/usr/bin/env bash
# Japanese typed through a real input method: ibus with mozc under a
# virtual X display, the editor started with QT_IM_MODULE=ibus; romaji
# typed with xdotool, shown as a composition, converted and committed, and
# the worksheet saved and checked.
#   IbusCheck.sh <vako> <vako-screen-grab> <print file> <output folder>
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  export VAKO_IN_XVFB=1
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -s "-screen 0 1280x900x24" -- dbus-run-session -- bash "$0" "$@"
fi

vako=$1 grab=$2 fixture=$3 out=$4
mkdir -p "$out"
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; ibus exit 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
unset QT_QPA_PLATFORM
cp "$fixture" "$work/ime.qvp"
base=${fixture%.qvp}
cp "$base"-0* "$work/" 2>/dev/null || true

ibus-daemon --daemonize --replace --xim --panel=disable
# shellcheck source=WaitForWindow.sh
source "$(dirname "$0")/WaitForWindow.sh"
ibus_answers() { ibus engine > /dev/null 2>&1; }
wait_for "the ibus daemon to answer" ibus_answers
ibus engine mozc-jp || true
export QT_IM_MODULE=ibus

"$vako" "$work/ime.qvp" > /dev/null 2>&1 &
pid=$!
frame=$(wait_for_window_past_notice "ime.qvp - ソルヴァロ　英語 - 問題作成エディタ")
sleep 1
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool windowfocus --sync "$frame"
xdotool mousemove $((X + 160)) $((Y + 226)) click 1
sleep 0.5
ibus engine mozc-jp || true
# mozc starts in direct input: Hankaku/Zenkaku turns hiragana on.
xdotool key Zenkaku_Hankaku
sleep 0.5
xdotool type --delay 80 "nihongo"
sleep 1
"$grab" "$out/ibus-composition.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
xdotool key space
sleep 1
"$grab" "$out/ibus-converted.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
xdotool key Return
sleep 0.5
xdotool key Zenkaku_Hankaku
xdotool key --clearmodifiers ctrl+s
saved_with_japanese() { iconv -f UTF-16 -t UTF-8 "$work/ime.qvp" 2>/dev/null | grep -q "日本語"; }
wait_for "日本語 in the saved worksheet" saved_with_japanese || true
if iconv -f UTF-16 -t UTF-8 "$work/ime.qvp" | grep -q "日本語"; then
  echo "ibus check passed: 日本語 committed; pictures in $out"
else
  echo "ibus check: no 日本語 in the saved worksheet" >&2
  exit 1
fi
