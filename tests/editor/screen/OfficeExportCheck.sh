#!/usr/bin/env bash
# The Word and Ichitaro exports through the editor's menu in a real window:
# starts vako on a print file under a virtual X display, chooses
# "Word形式で保存..." and "一太郎形式で保存..." in the ファイル menu, types the
# output names into the save dialogs, and checks that each written document
# was handed to the desktop's program, that LibreOffice converts it to PDF
# and that the PDF's text holds the worksheet's text in order.
#   OfficeExportCheck.sh <vako> <vako-screen-grab> <print file> <output folder>
set -euo pipefail

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  export VAKO_IN_XVFB=1
  exec bash "$(dirname "$0")/../../support/OnDisplay.sh" -s "-screen 0 1280x900x24" -- bash "$0" "$@"
fi

vako=$1 grab=$2 fixture=$3 out=$4
if ! command -v soffice >/dev/null || ! command -v pdftotext >/dev/null; then
  echo "LibreOffice or pdftotext is not installed" >&2
  exit 77
fi
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.docx "$out"/*.odt "$out"/*.pdf "$out"/*.txt
home=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
unset QT_QPA_PLATFORM
# The desktop's program that "shows" a written document only records it.
mkdir -p "$home/bin"
cat >"$home/bin/xdg-open" <<OPEN
#!/bin/sh
echo "\$1" >>"$home/shown"
OPEN
chmod +x "$home/bin/xdg-open"
export PATH="$home/bin:$PATH"
"$vako" "$fixture" &
pid=$!

# shellcheck source=WaitForWindow.sh
source "$(dirname "$0")/WaitForWindow.sh"

title="$(basename "$fixture") - ソルヴァロ　英語 - 問題作成エディタ"
if ! frame=$(wait_for_window_past_notice "$title"); then
  echo "no window titled '$title'" >&2
  exit 1
fi
sleep 1

# Chooses the ファイル menu's item $1 (counted from 0) and saves under $3
# in the dialog titled $2; waits for the file.
export_through_menu() {
  local item=$1 dialog_title=$2 target=$3
  xdotool windowfocus --sync "$frame"
  xdotool key --clearmodifiers alt+f
  sleep 0.5
  for _ in $(seq 1 "$item"); do xdotool key Down; done
  xdotool key Return
  local dialog
  # The sample's two columns with a name box are warned of first.
  warning_or_dialog() { window_titled "ソルヴァロ　英語 - 問題作成エディタ" || window_titled "$dialog_title"; }
  wait_for "the warning or the dialog '$dialog_title'" warning_or_dialog > /dev/null || true
  if warning=$(window_titled "ソルヴァロ　英語 - 問題作成エディタ"); then
    "$grab" "$out/warning-$item.png"
    xdotool windowfocus --sync "$warning" key Return || xdotool key Return
  fi
  if ! dialog=$(wait_for_window "$dialog_title"); then
    "$grab" "$out/no-dialog.png"
    echo "no dialog titled '$dialog_title'" >&2
    for id in $(xdotool search --name . 2>/dev/null); do xdotool getwindowname "$id" >&2 || true; done
    exit 1
  fi
  sleep 0.5
  xdotool windowfocus --sync "$dialog"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$target"
  xdotool key Return
  written_and_shown() { [ -s "$target" ] && grep -qxF "$target" "$home/shown" 2>/dev/null; }
  # The sample's object without its picture is written as a frame, and
  # the export says so in a box over its progress window (both carry the
  # program's title); the box has the focus.
  titled_twice() {
    local id count=0
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "ソルヴァロ　英語 - 問題作成エディタ" ] && count=$((count + 1))
    done
    [ "$count" -ge 2 ]
  }
  shown_or_warning() { written_and_shown || titled_twice; }
  wait_for "$target written and shown, or a warning" shown_or_warning > /dev/null || true
  if ! written_and_shown && titled_twice; then
    "$grab" "$out/export-warning-$item.png"
    xdotool key Return
  fi
  wait_for "$target written and shown" written_and_shown || true
  [ -s "$target" ] || { "$grab" "$out/not-written.png"; echo "$target was not written" >&2; exit 1; }
  grep -qxF "$target" "$home/shown" || { echo "$target was not shown" >&2; exit 1; }
}

export_through_menu 5 "Word形式で保存" "$out/menu-word.docx"
export_through_menu 6 "一太郎形式で保存" "$out/menu-taro.odt"
"$grab" "$out/after-export.png"
kill -0 "$pid"

# LibreOffice reads both documents in one run; the PDF's text is the
# worksheet's, in order.
bash "$(dirname "$0")/../../support/LibreOfficeProfile.sh" "$home/lo"
(cd "$out" && timeout -k 10 300 soffice -env:UserInstallation="file://$home/lo" --headless --convert-to pdf \
   "$out/menu-word.docx" "$out/menu-taro.odt" >/dev/null 2>&1)
for document in "$out/menu-word.docx" "$out/menu-taro.odt"; do
  pdf="${document%.*}.pdf"
  [ -s "$pdf" ] || { echo "LibreOffice did not convert $document" >&2; exit 1; }
  pdftotext -layout "$pdf" "$pdf.txt"
  text=$(tr -d ' \n' <"$pdf.txt")
  at=0
  for expected in "次の英文を読みなさい。" "Read&answer." "underlined" "第二問"; do
    rest=${text:$at}
    case "$rest" in
      *"$expected"*) before=${rest%%"$expected"*}; at=$((at + ${#before} + ${#expected})) ;;
      *) echo "'$expected' is not in order in $pdf.txt" >&2; exit 1 ;;
    esac
  done
done
pdftoppm -r 50 -png -f 1 -l 1 "$out/menu-word.pdf" "$out/word-page"
pdftoppm -r 50 -png -f 1 -l 1 "$out/menu-taro.pdf" "$out/taro-page"
echo "documents and their PDFs in $out"
