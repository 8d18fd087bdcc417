#!/usr/bin/env bash
# Japanese typed through a real input method (ibus or fcitx5, each with
# Mozc) into the editor on a virtual X display, as a teacher types it:
# romaji at a person's pace, Space to convert, Return to commit. The input
# method runs as an ordinary user on a session bus of its own; the keys go
# through it, and dbus-monitor shows what it showed and committed and what
# the editor asked of it. Each step waits for the input method's answer,
# never for a time. The saved worksheet must hold each committed text in
# full at the caret, in the caret's size, weight and colour, and one undo
# must take a commit back whole; the worksheet is read again as the editor
# reads it. While a composition stands the editor must stay idle and ask
# the input method for few caret updates. A composition taken back never
# reaches the worksheet, whatever the focus does after it; a close while
# one stands commits it and asks.
# The keys go at 120 ms a key. Read back: a conversion undone in one step;
# a red bold run; an answer field, a selection, Escape, Backspace, the name
# box, a table cell, a ruby reading, the kunten dialog, a file name; after
# the save and open dialogs (each standing over the editor's window, which
# takes the keys back) and a quick switch between two editors. Taken back
# with Escape, a composition stays out after a cancelled print or save
# dialog, a second editor window, a double click on a kanbun block; an
# unchanged worksheet closed as by its × (CloseWindow.py) while one stands
# asks. On the screen (PictureRegion.py, InputMethodWindows.py): the
# composition breaks at the frame, takes a selection's place, carries a
# ruby, stands upright after Latin letters, stays in the kana box, where
# the caret blinks; the candidate list covers none of it. Standing: at most
# 4 caret updates, a quarter of a processor.
#   InputMethodCheck.sh ibus|fcitx5 <vako> <vako-screen-grab> <vako-worksheet-text>
#                       <print file> <vertical print file> <output folder>
# Ends with status 77 (skipped) when the input method or its Mozc is not
# installed. VAKO_IM_TRACE=1 traces its steps with the seconds they began.
# VAKO_IM_WINDOW_MANAGER=openbox|xfwm4|none runs, in place of the steps
# above, the window closed right after a word typed at 1 ms a key (by its
# close button and Alt+F4, or the bare close request without a window
# manager; and so after a Return), then the dialogs closed by a key with
# more keys typed in the same go, under that window manager or with none
# (below; skipped when it is not installed); VAKO_IM_PASSES=N runs that
# cycle N times, each followed by the mode key (半角/全角) with ten letters
# each way, a word typed at 1 ms a key with a click on ファイル at once,
# under a window manager the input method stopped VAKO_IM_STALL_S seconds
# (30) with a word's keys waiting for it, and a path typed at 1 ms a key
# into 名前を付けて保存. By hand, VAKO_IM_CLOSE_TRIES=N runs only the window
# closed right after typing, N times over, and prints how many tries of each
# way passed. By hand, VAKO_IM_ANSWER_KEYS=N runs only N kana keys' romaji
# typed at 20 ms a key, the editor and the input method's processes each on
# a processor of VAKO_IM_BUSY_CPUS ("0 1") with a busy loop there (none
# with VAKO_IM_BUSY_LOOPS=0), and prints where each key's time went.
set -euo pipefail

method=$1 vako=$2 grab=$3 worksheet_text=$4 horizontal=$5 vertical=$6 out=$7
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../support/WaitFor.sh
source "$here/../../support/WaitFor.sh"
# shellcheck source=InputMethodSession.sh
source "$here/InputMethodSession.sh"

if [ -z "${VAKO_IN_XVFB:-}" ]; then
  if missing=$(input_method_missing "$method"); then
    echo "input-method check skipped: $method with Mozc is not installed (missing: $missing; scripts/setup.sh --tests installs it)"
    exit 77
  fi
  if [ -n "${VAKO_IM_WINDOW_MANAGER:-}" ] && [ "$VAKO_IM_WINDOW_MANAGER" != none ] &&
    ! command -v "$VAKO_IM_WINDOW_MANAGER" > /dev/null; then
    echo "input-method check skipped: the window manager $VAKO_IM_WINDOW_MANAGER is not installed (scripts/setup.sh --tests installs it)"
    exit 77
  fi
  export VAKO_IN_XVFB=1
  exec bash "$here/../../support/OnDisplay.sh" -s "-screen 0 1280x900x24" -- bash "$0" "$@"
fi

# On the display, as the caller: a folder the ordinary user owns, the
# worksheets in it; the rest runs as that user (Mozc's server refuses
# root) on a session bus of its own.
if [ -z "${VAKO_IM_WORK:-}" ]; then
  mkdir -p "$out"
  rm -f "$out"/*.png "$out"/*.qvp
  # shellcheck source=../../support/CheckWork.sh
  source "$here/../../support/CheckWork.sh"
  mkdir -p "$work/home" "$work/docs" "$work/pictures"
  chmod 700 "$work/home"
  cp "$horizontal" "$work/docs/ime.qvp"
  cp "${horizontal%.qvp}"-0* "$work/docs/" 2>/dev/null || true
  cp "$vertical" "$work/docs/vime.qvp"
  as_user=()
  script=$0
  if [ "$(id -u)" = 0 ]; then
    # The ordinary user may not reach the caller's tree (a clone under
    # /root, say): the scripts and programs it runs are copied into the
    # folder it owns, the scripts where they stand to each other.
    mkdir -p "$work/tree/tests/editor/screen" "$work/tree/tests/support" "$work/bin"
    cp "$here"/*.sh "$here"/*.py "$work/tree/tests/editor/screen/"
    cp "$here"/../../support/*.sh "$work/tree/tests/support/"
    # The editor loads the re-search library from its own folder.
    cp "$vako" "$(dirname "$vako")"/*.so "$grab" "$worksheet_text" "$work/bin/"
    script=$work/tree/tests/editor/screen/$(basename "$0")
    set -- "$method" "$work/bin/$(basename "$vako")" "$work/bin/$(basename "$grab")" \
      "$work/bin/$(basename "$worksheet_text")" "$horizontal" "$vertical" "$out"
    chown -R 65534:65534 "$work"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  trap 'end_own_processes "$work/home"; end_check_work' EXIT
  status=0
  "${as_user[@]}" env -u QT_QPA_PLATFORM -u XAUTHORITY HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/home" \
    VAKO_IM_WORK="$work" dbus-run-session -- bash "$script" "$@" || status=$?
  cp "$work"/pictures/* "$out/" 2>/dev/null || true
  exit "$status"
fi

work=$VAKO_IM_WORK
[ -z "${VAKO_IM_TRACE:-}" ] || { PS4="+ \${SECONDS}s "; set -x; }
pictures=$work/pictures
# shellcheck source=WaitForWindow.sh
source "$here/WaitForWindow.sh"

fail() {
  echo "input-method check ($method): $*" >&2
  "$grab" "$pictures/failed.png" > /dev/null 2>&1 || true
  cp "${sheet:-}" "$pictures/" 2>/dev/null || true
  # What passed between the editor and the input method, and what the
  # editor said, to tell why.
  cp "$im_log" "$HOME"/editor-*.log "$pictures/" 2>/dev/null || true
  exit 1
}
# A fault that leaves the next steps possible: told at once, the check
# fails at its end (noted in a file: steps run in subshells too).
fault() {
  echo "input-method check ($method): $*" >&2
  echo "$*" >> "$work/faults"
}

start_input_method "$method" || fail "the input method did not start (logs in its home: $(cat "$HOME"/*.log 2>/dev/null | tail -n 5))"

# Starts the editor on a worksheet of the work folder; $frame is its
# window, $editor its process, X Y WIDTH HEIGHT its geometry.
start_editor() {
  [ -z "${editor:-}" ] || kill "$editor" 2> /dev/null || true
  sheet=$work/docs/$1
  QT_LOGGING_RULES="vako.typeahead*.debug=true" QT_MESSAGE_PATTERN="%{time ${editor_clock:-process}} %{message}" \
    "$vako" "$sheet" > "$HOME/editor-$1.log" 2>&1 &
  editor=$!
  frame=$(wait_for_window_past_notice "$1 - ソルヴァロ　英語 - 問題作成エディタ") || fail "the editor shows no window for $1"
  "$grab" --still "$frame"
  eval "$(xdotool getwindowgeometry --shell "$frame")"
  xdotool windowfocus --sync "$frame"
}

# click_at X Y [COUNT]: clicks at a point of the frame and waits until the
# window has drawn what the click made.
click_at() {
  "$grab" --after "$frame" -- xdotool mousemove $((X + $1)) $((Y + $2)) click --repeat "${3:-1}" 1
}
keys() { xdotool key --clearmodifiers "$@"; }

# region_grab NAME X Y WIDTH HEIGHT: the rectangle of the window at $X $Y
# as it shows now, in pictures/NAME.png; region NAME QUESTION answers
# PictureRegion.py's question about it.
region_grab() { "$grab" "$pictures/$1.png" $((X + $2)) $((Y + $3)) "$4" "$5" > /dev/null; }
region() { python3 "$here/PictureRegion.py" "$pictures/$1.png" 0 0 100000 100000 "$2"; }
# same_picture WHOLE PART: PART shows within WHOLE (a pixel's slack at
# PART's edges).
same_picture() { "$grab" --contains "$pictures/$1.png" "$pictures/$2.png" 1 > /dev/null; }

# compose ROMAJI READING: types the romaji at a teacher's pace and waits
# for the input method to show the reading as the composition. When a
# closed dialog left keys_given_back_to, the keys go back to that window in
# the same go: the focus and the first key reach the editor together, as
# when a teacher types on while the editor is still busy with the close.
compose() {
  local mark focus=()
  mark=$(im_mark)
  [ -z "${keys_given_back_to:-}" ] || focus=(windowfocus "$keys_given_back_to")
  keys_given_back_to=
  xdotool "${focus[@]}" type --delay 120 "$1"
  wait_for "the input method to show $2 for '$1'" im_preedit_is "$mark" "$2" ||
    fail "the input method does not show $2 after '$1' (it shows '$(im_read "$mark" preedit || true)')"
  # A key moves the caret and may change the composition's look: two
  # updates a key at most.
  local calls
  calls=$(im_cursor_updates "$mark")
  [ "$calls" -le $((2 * ${#1} + 2)) ] || fault "typing '$1' sent the input method $calls caret updates"
}

# convert_and_commit READING: Space, then Return; prints what the input
# method committed, which must be the conversion it showed. The window
# $typed_in (the editor's unless set) has drawn the commit before the next
# step.
convert_and_commit() {
  local mark converted committed
  mark=$(im_mark)
  keys space
  converted=$(wait_for "a conversion of $1" im_preedit_other_than "$mark" "$1") || fail "Space did not convert $1"
  mark=$(im_mark)
  "$grab" --after "${typed_in:-$frame}" -- xdotool key --clearmodifiers Return
  committed=$(wait_for "the input method to commit $converted" im_committed "$mark") || fail "Return did not commit $converted"
  [ "$committed" = "$converted" ] || fail "the input method showed $converted but committed $committed"
  echo "$committed"
}

# commit_and_undo WHAT: Return commits the composition, one undo takes it
# back.
commit_and_undo() {
  local mark
  mark=$(im_mark)
  "$grab" --after "$frame" -- xdotool key --clearmodifiers Return
  wait_for "the input method to commit $1" im_committed "$mark" > /dev/null || fail "Return did not commit $1"
  "$grab" --after "$frame" -- xdotool key --clearmodifiers ctrl+z
}

# type_word ROMAJI READING: composes, converts and commits; prints the
# committed text.
type_word() {
  compose "$1" "$2"
  convert_and_commit "$2"
}

# stands_idle WHAT: while a composition stands and the window rests, the
# editor asks the input method to move its caret rectangle a few times at
# most and takes at most a quarter of a processor; the picture shows it.
stands_idle() {
  local mark ticks since calls used elapsed
  mark=$(im_mark)
  ticks=$(cpu_ticks "$editor")
  since=$(uptime_ticks)
  "$grab" --still "$frame" "$pictures/$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
  calls=$(im_cursor_updates "$mark")
  used=$(($(cpu_ticks "$editor") - ticks))
  elapsed=$(($(uptime_ticks) - since))
  echo "$1: $calls caret updates, the editor busy $used of $elapsed ticks while the composition stood"
  [ "$calls" -le 4 ] || fault "$1: the editor sent the input method $calls caret updates while nothing moved"
  [ $((used * 4)) -le "$elapsed" ] || fault "$1: the editor was busy $used of $elapsed ticks while nothing moved"
}

saved_text() { iconv -f UTF-16 -t UTF-8 "$1" 2>/dev/null; }
# The worksheet's content, without its style sheet.
saved_content() { saved_text "$sheet" | sed 's/<xsl:stylesheet.*//'; }
save_stamp() { stat -c '%i %.9Y %s' "$sheet" 2>/dev/null || true; }
saved_since() { [ "$(save_stamp)" != "$1" ] && saved_text "$sheet" | grep -qF '</print>'; }
# Ctrl+S, until the worksheet has been written anew.
save_worksheet() {
  local before
  before=$(save_stamp)
  keys ctrl+s
  wait_for "$(basename "$sheet") saved" saved_since "$before" || fail "Ctrl+S did not save $(basename "$sheet")"
}
# saved_holds WHAT TEXT...: the saved worksheet holds each TEXT.
saved_holds() {
  local what=$1 content want
  shift
  content=$(saved_content)
  for want in "$@"; do
    grep -qF -- "$want" <<< "$content" ||
      fail "$what: the saved worksheet lacks $want; it holds $(grep -oE '<(gai|kim|ran|kai)>.{0,120}' <<< "$content" | head -n 4 | tr '\n' ' ')"
  done
}
# part_text TAG [N]: the text of the Nth (first) part TAG of the saved
# worksheet (gai, kim, ran, kai, dai), whatever its runs.
part_text() {
  saved_content | python3 -c '
import re, sys
parts = re.findall(r"<%s>(.*?)</%s>" % (sys.argv[1], sys.argv[1]), sys.stdin.read(), re.S)
index = int(sys.argv[2]) - 1
print(re.sub(r"<[^>]*>", "", parts[index]) if index < len(parts) else "(none)")
' "$1" "${2:-1}"
}
# part_is WHAT TAG N TEXT: the saved worksheet's part holds TEXT, no more.
part_is() {
  local now
  now=$(part_text "$2" "$3")
  [ "$now" = "$4" ] || fail "$1: the saved worksheet's $2 holds '$now', not '$4'"
}
# run_format TEMPLATE TEXT: the attributes of the run that holds exactly
# TEXT among the runs of the part the style sheet's TEMPLATE lays out
# (as "/print/dmon[1]/mon/dai"), e.g. font-size="12pt" color="Red".
run_format() {
  saved_text "$sheet" | python3 -c '
import re, sys
text, template, wanted = sys.stdin.read(), sys.argv[1], sys.argv[2]
content, _, style = text.partition("<xsl:stylesheet")
part = re.search(r"<print.*?>", content)
path = template.split("/")[2:]
# Walks the content down the template path (each step "name" or "name[n]").
scope = content
for step in path:
    name, _, number = step.partition("[")
    number = int(number.rstrip("]") or 1)
    found = [m for m in re.finditer(r"<%s( [^>]*)?>(.*?)</%s>" % (name, name), scope, re.S)]
    if len(found) < number:
        sys.exit("no " + template + " in the saved worksheet")
    scope = found[number - 1].group(2)
runs = re.findall(r"<sp(?: [^>/]*)?(?:/>|>(.*?)</sp>)", scope, re.S)
if wanted not in runs:
    sys.exit("no run of exactly " + wanted + " in " + template + ": runs " + " | ".join(runs))
index = runs.index(wanted) + 1
body = style.split("<xsl:template match=\"%s\">" % template, 1)[-1].split("</xsl:template>", 1)[0]
inline = re.search(r"<fo:inline([^>]*)><xsl:value-of select=\"sp\[%d\]\"/>" % index, body)
print(inline.group(1).strip() if inline else "(no run format)")
' "$1" "$2"
}
# part_begins WHAT TAG N TEXT: the saved worksheet's part begins with TEXT.
part_begins() {
  local now
  now=$(part_text "$2" "$3")
  [[ $now == "$4"* ]] || fail "$1: the saved worksheet's $2 holds '${now:0:60}...', not '$4...'"
}
# reopens_with TEXT...: the worksheet read again as the editor reads it
# gives each TEXT as a line of its own.
reopens_with() {
  local lines want
  lines=$("$worksheet_text" "$sheet" 2>&1) || fail "the saved $(basename "$sheet") does not read again: $lines"
  for want in "$@"; do
    grep -qxF -- "$want" <<< "$lines" || fail "read again, $(basename "$sheet") lacks the line '$want'"
  done
}

# long_composition_undone X Y PICTURE TAG N BEFORE [AFTER]: at the end of
# the line clicked at, a long composition stands idle (PICTURE shows it)
# and is committed whole; the part TAG N then holds BEFORE, the commit and
# AFTER (and no more when AFTER is not given), and one undo takes the
# commit back; sets $long.
long_composition_undone() {
  local holds=part_is
  [ -z "${7:-}" ] || holds=part_begins
  click_at "$1" "$2"
  keys End
  compose kyouhaiitenkidesu きょうはいいてんきです
  stands_idle "$3"
  "${composition_check:-true}"
  long=$(convert_and_commit きょうはいいてんきです)
  save_worksheet
  $holds "a long composition at a line's end" "$4" "$5" "$6$long${7:-}"
  keys ctrl+z
  save_worksheet
  $holds "one undo after the commit" "$4" "$5" "$6${7:-}"
}

# The long composition at the lead line's end breaks at the question's
# frame as its commit will: nothing of it right of the frame, its end on
# the next line.
composition_keeps_to_its_frame() {
  region_grab right-of-frame 416 216 380 22
  [ "$(region right-of-frame ink)" = 0 ] || fault "the composition runs past the question's frame (right-of-frame.png)"
  region_grab next-line 95 238 55 18
  [ "$(region next-line ink)" -gt 0 ] || fault "the composition does not go on on the next line (next-line.png)"
}

# taken_back ROMAJI READING: composes READING at the caret; Escape takes it
# back, nothing committed.
taken_back() {
  local mark
  compose "$1" "$2"
  mark=$(im_mark)
  keys Escape
  wait_for "Escape to take $2 back" im_preedit_is "$mark" "" || fail "Escape did not take $2 back"
  [ -z "$(im_committed "$mark")" ] || fail "Escape committed $(im_committed "$mark")"
}
# saved_lacks WHAT TEXT...: the saved worksheet holds no TEXT.
saved_lacks() {
  local what=$1 content unwanted
  shift
  content=$(saved_content)
  for unwanted in "$@"; do
    ! grep -qF -- "$unwanted" <<< "$content" || fault "$what: the saved worksheet holds $unwanted"
  done
}
# save_as_by_the_mouse: a click on ファイル, then on its 名前を付けて保存.
save_as_by_the_mouse() {
  local windows
  windows=$(python3 "$here/InputMethodWindows.py" list)
  xdotool mousemove $((X + 20)) $((Y + 10)) click 1
  wait_for "the ファイル menu" python3 "$here/InputMethodWindows.py" new "$windows" > /dev/null || fail "ファイル opened no menu"
  xdotool mousemove $((X + 100)) $((Y + 88)) click 1
}
# transient_for WINDOW: the window WINDOW stands over, in decimal (none
# when it names none).
transient_for() {
  local id
  id=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -o '0x[0-9a-f]*$') || { echo none; return; }
  echo $((id))
}
# dialog_cancelled TITLE COMMAND...: COMMAND opens the dialog TITLE over the
# frame, Escape cancels it, and the keys go back to the window it stood
# over, as a window manager gives them (one that gives them nowhere else),
# with the next romaji typed (keys_given_back_to).
dialog_cancelled() {
  local title=$1 dialog owner
  shift
  "$@"
  dialog=$(wait_for_window "$title") || fail "no $title dialog"
  wait_for "the $title dialog to show" window_shown "$dialog" || fail "the $title dialog does not show"
  owner=$(transient_for "$dialog")
  [ "$owner" = "$frame" ] ||
    fail "the $title dialog stands over the window $owner, not over the editor's $frame: closed, it leaves the keys nowhere"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  keys Escape
  wait_for "the $title dialog to close" no_window_titled "$title" || fail "Escape did not close the $title dialog"
  keys_given_back_to=$owner
}
# switched_away_and_back WINDOW: the keys leave the frame for the screen
# (as a window manager takes them while the user switches) until the editor
# has told the input method, then go to WINDOW, and back to the frame.
switched_away_and_back() {
  local mark
  mark=$(im_mark)
  xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
  wait_for "the editor to tell the input method that its window lost the keys" im_unfocused "$mark" ||
    fail "the editor never told the input method that its window lost the keys"
  mark=$(im_mark)
  xdotool windowfocus --sync "$1"
  wait_for "the other window to take the keys" im_focused "$mark" || fail "the other window did not take the keys"
  mark=$(im_mark)
  xdotool windowfocus --sync "$frame"
  wait_for "the editor to take the keys again" im_focused "$mark" || fail "the editor did not take the keys again"
}

# ---- Dialogs closed by a key --------------------------------------------------
# With VAKO_IM_WINDOW_MANAGER set the check runs this instead of the rest:
# under openbox, under xfwm4 (Xfce's, without its compositor), or with
# "none" on a display without a window manager (a kiosk, a remote X
# session), where the program alone moves the keys between its windows.
# A closed dialog gives the keys back as the window manager decides, its
# own focus changes coming between the close and the next key. Each dialog
# is closed by a key with more keys in the same go (the first reaching the
# display with the dialog still closing): a word, whose whole reading the
# input method must show and commit; or a menu's Alt and letter with the
# keys that choose its item, which must open that menu and run that item,
# none of them reaching the worksheet. Then the mode key with letters at
# once, and a click at once after a word typed fast. No menu is left open
# and no other command runs: the worksheet then holds the words in a row.
# Each key's answer time is printed (with the mode key's: how long after
# it the next letter reached the input method).
window_has_keys() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ]; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; }

# word_after_dialog TITLE KEY ROMAJI READING COMMAND...: COMMAND opens the
# dialog TITLE; once it has the keys, KEY closes it and ROMAJI follow at
# once. Prints the committed word.
word_after_dialog() {
  local title=$1 key=$2 romaji=$3 reading=$4 dialog mark
  shift 4
  "$@"
  dialog=$(wait_for_window "$title") || fail "no $title dialog"
  wait_for "the $title dialog to take the keys" window_has_keys "$dialog" || fail "the $title dialog never took the keys"
  "$grab" --still "$dialog"
  mark=$(im_mark)
  xdotool key --clearmodifiers "$key" type --delay 120 "$romaji"
  wait_for "the $title dialog to close" no_window_titled "$title" || fail "$key did not close the $title dialog"
  wait_for "the input method to show $reading after $title closed" im_preedit_is "$mark" "$reading" ||
    fail "after $title closed with $key, '$romaji' typed at once shows '$(im_read "$mark" preedit || true)' (the editor's window has the keys: $(window_has_keys "$frame" && echo yes || echo no))"
  convert_and_commit "$reading"
}

# menu_after_dialog TITLE COMMAND...: COMMAND opens the dialog TITLE; once
# it has the keys, Escape closes it and 書式's second item follows in the
# same go (Alt+O, Down, Return): フォント既定値 opens, and no other window.
menu_after_dialog() {
  local title=$1 dialog
  shift
  "$@"
  dialog=$(wait_for_window "$title") || fail "no $title dialog"
  wait_for "the $title dialog to take the keys" window_has_keys "$dialog" || fail "the $title dialog never took the keys"
  "$grab" --still "$dialog"
  xdotool key --clearmodifiers Escape alt+o Down Return
  wait_for "the $title dialog to close" no_window_titled "$title" || fail "Escape did not close the $title dialog"
  wait_for_window フォント既定値 > /dev/null ||
    fail "after $title closed with Escape, Alt+O Down Return typed at once did not open フォント既定値 (windows shown: $(windows_shown))"
  [ -z "$(others_shown "$(window_titled フォント既定値)")" ] ||
    fail "after $title closed with Escape, Alt+O Down Return typed at once left more than フォント既定値 shown: $(windows_shown)"
}

# menu_alone TITLE KEY...: the menu's Alt and letter and the keys choosing
# its item, typed in one go with nothing before them: the item's dialog
# TITLE opens, and no other window.
menu_alone() {
  local title=$1
  shift
  window_has_keys "$frame" || fail "the editor's window does not have the keys before ${*}"
  xdotool key --clearmodifiers "$@"
  wait_for_window "$title" > /dev/null || fail "${*} typed in one go did not open $title (windows shown: $(windows_shown))"
  [ -z "$(others_shown "$(window_titled "$title")")" ] ||
    fail "${*} typed in one go left more than $title shown: $(windows_shown)"
}

# word_then_click ROMAJI READING: the caret in the worksheet, the input
# method in kana input: ROMAJI typed at 1 ms a key and a click on ファイル
# at once. Every letter reaches the input method before the click opens
# the menu (letters still held when a click went past them reached the
# menu as its items' letters: 名前を付けて保存, ファイルを開く or ページ設定
# opened unasked, the word split between the worksheet and the dialog):
# the whole reading shows, the menu is the only window opened, Escape
# closes it and the word is committed whole (as the menu opened, or by
# Space and Return). Prints the committed word.
word_then_click() {
  local romaji=$1 reading=$2 mark
  mark=$(im_mark)
  # (xdotool types every word after "type": the click is a command of its
  # own, at once.)
  xdotool mousemove $((X + 20)) $((Y + 10)) type --delay 1 "$romaji"
  xdotool click 1
  wait_for "the ファイル menu after '$romaji' and a click" menu_open ||
    fail "a click on ファイル after '$romaji' typed at 1 ms a key opened no menu (windows shown: $(windows_shown))"
  wait_for "the input method to have shown $reading" im_showed "$mark" "$reading" ||
    fail "'$romaji' typed at 1 ms a key, then a click on ファイル: the input method showed '$(im_read "$mark" preedit || true)', not $reading (windows shown: $(windows_shown))"
  [ "$(editor_windows_shown | wc -l)" -eq 2 ] ||
    fail "'$romaji' typed at 1 ms a key, then a click on ファイル, left more than the menu open: $(windows_shown)"
  keys Escape
  wait_for "the ファイル menu to close" nothing_but_the_frame || fail "Escape did not close the ファイル menu ($(windows_shown))"
  commit_standing "$mark" "$reading"
}
menu_open() { [ "$(editor_windows_shown | wc -l)" -ge 2 ]; }

# stalled_input_method ROMAJI READING: the input method stopped (SIGSTOP)
# for VAKO_IM_STALL_S seconds (30 unless set: past the bus's 25 s, after
# which the front end gives up and hands the first key back) from just
# before ROMAJI is typed at 1 ms a key, its first key waiting for the
# answer; a click on ファイル 1.5 s in opens the menu within 5 s (the
# window waits no longer on the input method), Escape closes it. Once the input method goes on,
# a word composed and committed as usual shows it answers again. Prints
# what went into the worksheet: ROMAJI as typed (given up waiting, the
# keys went on without the input method, each once), then the word.
stalled_input_method() {
  local romaji=$1 reading=$2 process stopped_at clicked_at shown_at stall=${VAKO_IM_STALL_S:-30} committed popups
  process=$(im_process) || fail "the input method's process is not known"
  xdotool mousemove $((X + 20)) $((Y + 10))
  # When the menu shows, as the X server tells it (polling the windows on a
  # busy machine would add its own seconds).
  popups=$work/popups-shown
  python3 "$here/PopupShown.py" > "$popups" &
  popup_watch=$!
  wait_for "the popup watch to listen" grep -q listening "$popups" || fail "PopupShown.py did not listen"
  kill -STOP "$process"
  stopped_at=$(date +%s%N)
  xdotool type --delay 1 "$romaji"
  sleep "$(awk -v gone="$(($(date +%s%N) - stopped_at))" 'BEGIN { s = 1.5 - gone / 1e9; print (s > 0 ? s : 0) }')"
  clicked_at=$(date +%s%N)
  xdotool click 1
  while ! menu_open && [ $(($(date +%s%N) - clicked_at)) -lt 10000000000 ]; do sleep 0.05; done
  shown_at=$(awk -v clicked="$clicked_at" '$1 != "listening" && $2 >= clicked { print $2; exit }' "$popups")
  [ -n "$shown_at" ] || shown_at=$(date +%s%N)
  kill "$popup_watch" 2> /dev/null || true
  if ! menu_open || [ $((shown_at - clicked_at)) -gt 5000000000 ]; then
    kill -CONT "$process"
    fail "the input method stopped, a click on ファイル $(((clicked_at - stopped_at) / 1000000)) ms after '$romaji' showed $(menu_open && echo "the menu only after $(((shown_at - clicked_at) / 1000000)) ms" || echo "no menu in 10 s")"
  fi
  echo "the input method stopped: the menu shown $(((shown_at - clicked_at) / 1000000)) ms after the click" >&2
  keys Escape
  wait_for "the ファイル menu to close" nothing_but_the_frame || fail "Escape did not close the ファイル menu with the input method stopped ($(windows_shown))"
  sleep "$(awk -v gone="$(($(date +%s%N) - stopped_at))" -v stall="$stall" 'BEGIN { s = stall - gone / 1e9; print (s > 0 ? s : 0) }')"
  kill -CONT "$process"
  committed=$(type_word "$romaji" "$reading")
  echo "$romaji$committed"
}
nothing_but_the_frame() { [ -z "$(others_shown)" ]; }
# im_showed OFFSET TEXT: the input method has shown TEXT as the
# composition since OFFSET, whatever it shows now.
im_showed() { im_read "$1" preedits | grep -xF -- "$2" > /dev/null; }

# commit_standing OFFSET READING: the composition of READING goes into
# the worksheet whole: committed as the menu took the keys (the toolkit
# commits what stands as its field lets go of the keys, and the input
# method shows nothing since OFFSET any more), or converted and committed
# now. Without a window manager the worksheet does not take the keys back
# from the closed menu (the letters typed next went in as Latin letters,
# whatever the keeper): a click just right of the caret gives them back
# first, leaving the caret where it was.
commit_standing() {
  [ "$VAKO_IM_WINDOW_MANAGER" != none ] || keys_back_at_the_caret
  commit_shown "$@"
}
# commit_shown OFFSET READING: as commit_standing, the keys with the
# worksheet already.
commit_shown() {
  if im_preedit_is "$1" ""; then
    echo "$2"
  else
    convert_and_commit "$2"
  fi
}

# A click just right of the caret: the worksheet takes the keys, the caret
# stays where it was.
keys_back_at_the_caret() {
  local caret
  read -r -a caret <<< "$(im_read 0 caret)"
  "$grab" --after "$frame" -- xdotool mousemove $((caret[0] + caret[2] + 4)) $((caret[1] + caret[3] / 2)) click 1
}

# mode_key_each_way: the input method's mode key (半角/全角) and ten letters
# at once, from kana input to direct input and back: the letters go in as
# typed, then as kana; the mode key holds no letter (a key the input
# method takes without a visible change held the next for a second).
# Prints the text the letters made.
mode_key_each_way() {
  local mark gaps=() direct=kimonoyama reading=さかなかわ committed
  give_the_mode_key_a_key
  mark=$(im_mark)
  mode_key_then "$mark" "$direct"
  gaps+=("$gap")
  mark=$(im_mark)
  mode_key_then "$mark" sakanakawa
  gaps+=("$gap")
  wait_for "the input method to show $reading after the mode key" im_preedit_is "$mark" "$reading" ||
    fail "after the mode key back, 'sakanakawa' shows '$(im_read "$mark" preedit || true)', not $reading"
  committed=$(convert_and_commit "$reading")
  echo "the mode key: the first letter handed ${gaps[*]} ms after it (to direct input, back to kana)" >&2
  echo "$direct$committed"
}
zenkaku_hankaku=$((0xff2a))
presses_handed_since() { [ "$(im_read "$1" presses-handed)" -ge "$2" ]; }
# mode_key_then OFFSET LETTERS: the mode key and LETTERS at once; once all
# have reached the input method, sets $gap to how long after the mode key
# the first letter did (in ms). The mode key must reach it as 半角/全角: a
# key the toolkit reads without its symbol changes no mode, and the letters
# go on in the mode before it.
mode_key_then() {
  xdotool key --delay 1 Zenkaku_Hankaku type --delay 1 "$2"
  wait_for "the letters handed to the input method after the mode key" presses_handed_since "$1" $((${#2} + 1)) ||
    fail "after the mode key, '$2' did not all reach the input method"
  gap=$(im_read "$1" after-key "$zenkaku_hankaku") ||
    fail "the mode key reached the input method without its symbol (not as 半角/全角): '$2' went on in the mode before it"
}
# The mode key on a key of its own (an unused one), as a Japanese keyboard
# has it: xdotool would lend it a spare key only while it types it, and
# the toolkit, which reads the keyboard's map anew when told that it
# changed, could read it after the loan had ended (a key without a symbol).
# Given again before each use: ibus sets the keyboard's map anew as it
# switches engines (setxkbmap with the engine's layout, as for the path
# typed in direct input), and that map has no such key.
give_the_mode_key_a_key() {
  local map
  map=$(xkbcomp -xkb "$DISPLAY" - 2> /dev/null)
  ! grep -qE 'key <I120> *\{ *\[ *Zenkaku_Hankaku *\]' <<< "$map" || return 0
  sed 's/^\( *xkb_symbols "[^"]*" {\)/\1\n    key <I120> { [ Zenkaku_Hankaku ] };/' <<< "$map" |
    xkbcomp -w 0 - "$DISPLAY"
}

# Direct input, as a teacher types a path: the input method passes every
# key back. And Japanese again.
input_method_direct() {
  case $method in
    ibus) ibus engine xkb:us::eng ;;
    fcitx5) fcitx5-remote -c ;;
  esac
}
input_method_japanese() {
  case $method in
    ibus) wait_for "ibus to take the mozc-jp engine" ibus_uses_mozc || fail "ibus did not take Mozc again" ;;
    fcitx5) fcitx5-remote -o ;;
  esac
}

# name_typed_fast: 名前を付けて保存 by the keys; once it has the keys,
# Ctrl+A, a path typed at 1 ms a key and Return, the input method in its
# direct mode: the worksheet is saved under exactly that name (a print
# package), which it bears from then on.
name_typed_fast() {
  local name path dialog
  name=typed-$(date +%s%N | cut -c 10-15)-pass$pass
  path=$work/docs/$name.qvb
  input_method_direct
  save_as_by_the_keys
  dialog=$(wait_for_window 名前を付けて保存) || fail "no 名前を付けて保存 dialog"
  wait_for "the 名前を付けて保存 dialog to take the keys" window_has_keys "$dialog" || fail "the 名前を付けて保存 dialog never took the keys"
  xdotool key --clearmodifiers ctrl+a type --delay 1 "$path"
  xdotool key Return
  wait_for_window "$name.qvb - ソルヴァロ　英語 - 問題作成エディタ" > /dev/null ||
    fail "$path typed at 1 ms a key was not taken as typed (the folder holds $(ls "$work/docs" | tr '\n' ' '); windows shown: $(windows_shown))"
  [ -s "$path" ] || fail "$path was not written"
  names+=("$name")
  sheet=$path
  input_method_japanese
}
stamp_changed() { [ "$(save_stamp)" != "$1" ]; }

# The editor's shown windows, one a line (a window manager's own may be
# listed as any program's: each is asked for its process).
editor_windows_shown() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$editor" . 2> /dev/null); do
    [ "$(xprop -id "$id" _NET_WM_PID 2> /dev/null | grep -o '[0-9]*$')" != "$editor" ] || echo "$id"
  done
}
# The editor's shown windows other than its frame and WINDOW: a menu left
# open, a dialog a command opened.
others_shown() { editor_windows_shown | grep -vxF -e "$frame" -e "${1:-$frame}" || true; }
windows_shown() {
  local id
  for id in $(editor_windows_shown); do
    printf '%s ' "$id:$(xdotool getwindowname "$id" 2> /dev/null)"
  done
}

# menu_keys MNEMONIC KEY...: opens a menu of the frame, then the keys.
menu_keys() {
  "$grab" --after "$frame" -- xdotool key --clearmodifiers "$1"
  shift
  [ $# -eq 0 ] || xdotool key "$@"
}
# ファイル (Alt+F), its fourth item.
save_as_by_the_keys() { menu_keys alt+f Down Down Down Return; }

# Ctrl+P, with no print system the print dialog's PDF file in the home
# folder (none yet: an old one would be asked about).
print_to_file() {
  rm -f "$HOME/print.pdf"
  keys ctrl+p
}

# Every dialog of the cycle once, the words committed added to $words.
dialogs_closed_with_keys_typed_on() {
  for round in 1 2 3; do
    word=$(word_after_dialog ファイルを開く Escape sakana さかな keys ctrl+o)
    words+=("$word")
    word=$(word_after_dialog 名前を付けて保存 Escape tokei とけい save_as_by_the_keys)
    words+=("$word")
    word=$(word_after_dialog 印刷 Return kasa かさ print_to_file)
    words+=("$word")
    wait_for "the print in $HOME/print.pdf" test -s "$HOME/print.pdf" || fail "印刷 with Return printed nothing"
    echo "under $VAKO_IM_WINDOW_MANAGER, round $round: ${words[*]: -3}"
  done
  # Dialogs whose grid or font list has the keys as they open: Escape
  # cancels them too, and the word typed on goes into the worksheet.
  # Each opened by its menu's Alt and letter and the keys choosing the
  # item, typed in one go.
  menu_alone 記名欄 alt+l Down Down Down Down Return
  word=$(word_after_dialog 記名欄 Escape hana はな true)
  words+=("$word")
  menu_alone フォント既定値 alt+o Down Return
  word=$(word_after_dialog フォント既定値 Escape umi うみ true)
  words+=("$word")
  word=$(word_after_dialog バージョン情報 Return sora そら menu_keys alt+h a)
  words+=("$word")
  echo "under $VAKO_IM_WINDOW_MANAGER, after 記名欄, フォント既定値 and バージョン情報: ${words[*]: -3}"
  # A menu's Alt and letter typed on as a dialog closes: the menu opens and
  # runs the item chosen; the word typed as that dialog closes goes on.
  menu_after_dialog ページ設定 menu_keys alt+f u
  word=$(word_after_dialog フォント既定値 Escape yama やま true)
  words+=("$word")
  menu_after_dialog 名前を付けて保存 menu_keys alt+f a
  word=$(word_after_dialog フォント既定値 Escape kawa かわ true)
  words+=("$word")
  echo "under $VAKO_IM_WINDOW_MANAGER, after ページ設定 and 名前を付けて保存 with Alt+O typed on: ${words[*]: -2}"
}

# closed_right_after HOW ROMAJI READING [Return]: the caret in the
# worksheet, the input method in kana input: ROMAJI typed at 1 ms a key
# (and Return), then the window closed at once, HOW as ready_to_close tells.
# The save question comes after every key typed before the close: it is
# up, the editor runs, nothing saved (an n would have answered いいえ, a
# Return はい), and the input method showed the whole reading. キャンセル
# keeps the editor; the word is committed whole. Prints the word.
closed_right_after() {
  local how=$1 romaji=$2 reading=$3 enter=${4:-} mark before question cancelled
  wait_for "the editor's window to have the keys" window_has_keys "$frame" || fail "the editor's window never took the keys back"
  mark=$(im_mark)
  before=$(save_stamp)
  ready_to_close "$how"
  xdotool type --delay 1 "$romaji"
  [ -z "$enter" ] || xdotool key Return
  close_now "$how"
  question=$(wait_for "the save question after '$romaji' and the $how" asked_or_ended) ||
    fail "'$romaji'${enter:+ and Return} typed at 1 ms a key, then the $how: no save question (windows shown: $(windows_shown))"
  [ "$question" != ended ] ||
    fail "'$romaji'${enter:+ and Return} typed at 1 ms a key, then the $how: the editor ended (a key answered the save question)"
  [ "$(save_stamp)" = "$before" ] || fail "'$romaji'${enter:+ and Return}, then the $how: a key answered the save question with はい"
  wait_for "the input method to have shown $reading" im_showed "$mark" "$reading" ||
    fail "'$romaji'${enter:+ and Return}, then the $how: the input method showed '$(im_read "$mark" preedit || true)', not $reading"
  cancelled=$(im_mark)
  wait_for "the save question to take the keys" window_has_keys "$question" || fail "the save question never took the keys"
  keys Escape
  wait_for "the save question to close" nothing_but_the_frame || fail "キャンセル did not close the save question ($(windows_shown))"
  kill -0 "$editor" 2> /dev/null || fail "キャンセル on the save question ended the editor"
  wait_for "the editor's window to take the keys again" im_focused "$cancelled" || fail "the editor's window did not take the keys again"
  # (A click would move the caret away from the word's end.)
  commit_shown "$mark" "$reading"
}

# The editor's save question, or "ended" once the editor has; fails while
# neither.
asked_or_ended() { open_notice || { ! kill -0 "$editor" 2> /dev/null && echo ended; }; }

# ready_to_close HOW, then close_now HOW: asks the editor's window to
# close as the user does, at once when told. "close request" sends the
# window manager's message itself (a display without one), "Alt+F4" is the
# window manager's key, "close button" a click on its button at the right
# end of the frame's title bar, the pointer on it beforehand.
ready_to_close() {
  local left right top top_edge
  case $1 in
    "close request") exec {closer}> >(python3 "$here/CloseWindow.py" --on-line "$frame") ;;
    "close button")
      # (Where the window stands on the screen as xwininfo tells it:
      # xdotool counts the frame's edges twice under a window manager.)
      read -r left right top _ <<< "$(xprop -id "$frame" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
      left=$(xwininfo -id "$frame" | sed -n 's/^ *Absolute upper-left X: *//p')
      top_edge=$(xwininfo -id "$frame" | sed -n 's/^ *Absolute upper-left Y: *//p')
      xdotool mousemove $((left + WIDTH + right - 12)) $((top_edge - top / 2))
      ;;
  esac
}
close_now() {
  case $1 in
    "close request") echo >&"$closer" && exec {closer}>&- ;;
    Alt+F4) xdotool key alt+F4 ;;
    "close button") xdotool click 1 ;;
  esac
}

# The ways of closing the window on this display, a word each (spaces as
# underscores).
close_ways() {
  if [ "$VAKO_IM_WINDOW_MANAGER" = none ]; then
    echo close_request
  else
    echo close_button Alt+F4
  fi
}
# What is typed before each close: a word, and a word committed by Return
# (the romaji, the reading, and Return).
close_typing=("kasakasanana かさかさなな" "nekasukito ねかすきと Return")

# Every way of closing the window there is on this display, right after
# each typing; the words are added to $words.
closes_right_after_typing() {
  local typed
  for way in $(close_ways); do
    way=${way//_/ }
    for typed in "${close_typing[@]}"; do
      # shellcheck disable=SC2086 # the romaji, the reading and Return
      word=$(closed_right_after "$way" $typed)
      words+=("$word")
    done
    echo "under $VAKO_IM_WINDOW_MANAGER, the $way right after typing: ${words[*]: -2}"
  done
}

# close_tries N: by hand (VAKO_IM_CLOSE_TRIES=N), only the close cases, N
# times over: after each, the worksheet saved must begin with every word
# committed since the editor started. A try that fails is counted and the
# editor starts again on the worksheet as it was; the figures per way of
# closing end the run.
close_tries() {
  local try way typed word passed=() tried=() index
  cp "$sheet" "$work/close-tries-start.qvp"
  for try in $(seq "$1"); do
    index=0
    for way in $(close_ways); do
      way=${way//_/ }
      for typed in "${close_typing[@]}"; do
        tried[index]=$((${tried[index]:-0} + 1))
        # shellcheck disable=SC2086 # the romaji, the reading and Return
        if word=$(closed_right_after "$way" $typed) && words+=("$word") &&
          (save_worksheet && part_begins "$way, try $try" gai 1 "次の英文を読みなさい。$(printf %s "${words[@]}")"); then
          passed[index]=$((${passed[index]:-0} + 1))
        else
          echo "try $try, the $way after ${typed% *}: failed; the editor starts again" >&2
          cp "$im_log" "$pictures/input-method-try-$try.log"
          cp "$HOME/editor-$(basename "$sheet").log" "$pictures/editor-try-$try.log"
          cp "$work/close-tries-start.qvp" "$sheet"
          start_editor "$(basename "$sheet")"
          keys ctrl+Home End
          words=()
        fi
        index=$((index + 1))
      done
    done
  done
  index=0
  for way in $(close_ways); do
    echo "close tries with $method under $VAKO_IM_WINDOW_MANAGER: the ${way//_/ } ${passed[index]:-0} of ${tried[index]}, after Return ${passed[index + 1]:-0} of ${tried[index + 1]}"
    index=$((index + 2))
  done
  [ "${passed[*]}" = "${tried[*]}" ]
}

# The processes of the input method started with this HOME (as
# end_own_processes finds them), "NAME PID" a line: ibus's daemon, its Mozc
# engine and Mozc's server; fcitx5 and Mozc's server.
input_method_processes() {
  local names entry name
  case $method in
    ibus) names="ibus-daemon ibus-engine-mozc mozc_server" ;;
    fcitx5) names="fcitx5 mozc_server" ;;
  esac
  for entry in /proc/[0-9]*; do
    grep -qzxF "HOME=$HOME" "$entry/environ" 2> /dev/null || continue
    name=$(basename "$(readlink "$entry/exe" 2> /dev/null)")
    [[ " $names " != *" $name "* ]] || echo "$name ${entry#/proc/}"
  done
}
every_input_method_process() {
  local found
  found=$(input_method_processes)
  case $method in
    ibus) [ "$(wc -l <<< "$found")" -ge 3 ] ;;
    fcitx5) [ "$(wc -l <<< "$found")" -ge 2 ] ;;
  esac && echo "$found"
}
# scheduled PID: the processor time its threads took and how long they
# waited for a processor, in nanoseconds, and how often they ran.
scheduled() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ ran += $1; waited += $2; runs += $3 } END { printf "%d %d %d\n", ran, waited, runs }'; }

# pin_beside_busy_loops EDITOR_CPU IM_CPU: the editor's threads on the
# processor EDITOR_CPU, the input method's processes' on IM_CPU, and a busy
# loop on each (none with VAKO_IM_BUSY_LOOPS=0). Sets $pinned ("NAME PID" a
# line) and $busy_loops.
pin_beside_busy_loops() {
  local name pid cpu found
  found=$(wait_for "$method's processes" every_input_method_process) ||
    fail "not every process of $method runs: $(input_method_processes | tr '\n' ' ')"
  taskset -a -p -c "$1" "$editor" > /dev/null
  while read -r name pid; do taskset -a -p -c "$2" "$pid" > /dev/null; done <<< "$found"
  pinned="vako $editor"$'\n'"$found"
  busy_loops=()
  [ "${VAKO_IM_BUSY_LOOPS:-1}" != 0 ] || return 0
  for cpu in "$1" "$2"; do
    taskset -c "$cpu" bash -c 'while :; do :; done' &
    busy_loops+=($!)
  done
}
# scheduled_since FIGURES...: for each pinned process, what it took of its
# processor and waited for it since its FIGURES (as scheduled printed them).
scheduled_since() {
  local name pid ran waited runs was index=1
  while read -r name pid; do
    read -r ran waited runs <<< "$(scheduled "$pid")"
    read -r -a was <<< "${!index:-0 0 0}"
    printf '%s (%s): ran %d ms, waited for a processor %d ms, %d times run\n' "$name" "$pid" \
      $(((ran - was[0]) / 1000000)) $(((waited - was[1]) / 1000000)) $((runs - was[2]))
    index=$((index + 1))
  done <<< "$pinned"
}

# answer_keys N: by hand (VAKO_IM_ANSWER_KEYS=N), N keys' romaji of a
# sentence of kana said over and over, typed at 20 ms a key at the caret,
# the editor and the input method pinned beside busy loops (VAKO_IM_BUSY_CPUS,
# the editor's processor first). Once the keeper has acted on the last
# key's answer the loops end and Return commits the composition, which
# must be the reading typed. Prints where the keys' time went
# (InputMethodAnswers.py) and what each process took of its processor, and
# waited for it, while the keys came.
answer_keys() {
  local count=$1 cpus romaji="" sentence=watashihagakuseidesu reading=わたしはがくせいです expected=''
  local im_from log_from editor_log=$HOME/editor-ime.qvp.log committed figures=() name pid
  read -r -a cpus <<< "${VAKO_IM_BUSY_CPUS:-0 1}"
  # Mozc's server starts with the first key.
  taken_back kana かな
  pin_beside_busy_loops "${cpus[@]}"
  while [ ${#romaji} -lt "$count" ]; do romaji+=$sentence expected+=$reading; done
  romaji=${romaji:0:$count}
  [ $((count % ${#sentence})) = 0 ] || expected=
  while read -r name pid; do figures+=("$(scheduled "$pid")"); done <<< "$pinned"
  im_from=$(im_mark)
  log_from=$(stat -c %s "$editor_log")
  xdotool type --delay 20 "$romaji"
  local answers=(python3 "$here/InputMethodAnswers.py" "$im_log" "$im_from" "$editor_log" "$log_from")
  if ! wait_for "the last of $count keys answered and acted on" "${answers[@]}" settled "$count"; then
    "${answers[@]}" report
    fail "not every one of the $count keys was answered and acted on"
  fi
  scheduled_since "${figures[@]}"
  [ ${#busy_loops[@]} = 0 ] || kill "${busy_loops[@]}"
  "${answers[@]}" report
  im_from=$(im_mark)
  keys Return
  committed=$(wait_for "the input method to commit the $count keys" im_committed "$im_from") || fail "Return committed nothing"
  [ -z "$expected" ] || [ "$committed" = "$expected" ] || fault "typed $count keys, committed '$committed'"
  echo "committed ${#committed} characters; $method with the editor on processor ${cpus[0]}, its processes on ${cpus[1]}, ${#busy_loops[@]} busy loops"
  # The logs the figures came from, with the pictures.
  cp "$im_log" "$editor_log" "$pictures/"
}

if [ -n "${VAKO_IM_WINDOW_MANAGER:-}" ]; then
  # The keeper's log on the clock the window system stamps the keys with.
  [ -z "${VAKO_IM_ANSWER_KEYS:-}" ] || editor_clock=boot
  case $VAKO_IM_WINDOW_MANAGER in
    none) ! wm_running || fail "a window manager runs on the check's own display" ;;
    # Its compositor would paint the windows through a picture of its own.
    xfwm4) xfwm4 --compositor=off > "$HOME/window-manager.log" 2>&1 & ;;
    *) "$VAKO_IM_WINDOW_MANAGER" > "$HOME/window-manager.log" 2>&1 & ;;
  esac
  [ "$VAKO_IM_WINDOW_MANAGER" = none ] ||
    wait_for "$VAKO_IM_WINDOW_MANAGER to manage the screen" wm_running || fail "$VAKO_IM_WINDOW_MANAGER did not start"
  start_editor ime.qvp
  # The end of the lead paragraph's line (the window manager's frame
  # around the window, the keys place the caret).
  keys ctrl+Home End
  words=() names=()
  if [ -n "${VAKO_IM_CLOSE_TRIES:-}" ]; then
    close_tries "$VAKO_IM_CLOSE_TRIES" || fail "not every close try passed (above)"
    exit 0
  fi
  if [ -n "${VAKO_IM_ANSWER_KEYS:-}" ]; then
    answer_keys "$VAKO_IM_ANSWER_KEYS"
    [ ! -s "$work/faults" ] || fail "$(wc -l < "$work/faults") faults (above)"
    exit 0
  fi
  for pass in $(seq "${VAKO_IM_PASSES:-1}"); do
    closes_right_after_typing
    dialogs_closed_with_keys_typed_on
    word=$(mode_key_each_way)
    words+=("$word")
    word=$(word_then_click nekasukito ねかすきと)
    words+=("$word")
    echo "under $VAKO_IM_WINDOW_MANAGER, pass $pass: after the mode key and a click at once: ${words[*]: -2}"
    # (Not without a window manager: there the menu bar keeps the keys
    # after the last step's menu closed with Escape, as a menu bar does,
    # until something else takes them; a window manager takes them as the
    # menu's grab ends. The stall's letters would open menus.)
    if [ "$VAKO_IM_WINDOW_MANAGER" != none ]; then
      word=$(stalled_input_method nekasukito ねかすきと)
      words+=("$word")
      echo "under $VAKO_IM_WINDOW_MANAGER, pass $pass: the input method stopped ${VAKO_IM_STALL_S:-30} s: $word"
    fi
    name_typed_fast
    echo "under $VAKO_IM_WINDOW_MANAGER, pass $pass: saved as ${names[*]: -1}, typed at 1 ms a key"
  done
  [ -z "$(others_shown)" ] || fail "at the end a menu or dialog stands open: $(windows_shown)"
  # Saved into the package last named; its print file holds the words.
  before=$(save_stamp)
  keys ctrl+s
  wait_for "$(basename "$sheet") saved" stamp_changed "$before" || fail "Ctrl+S did not save $(basename "$sheet")"
  mkdir -p "$work/unpacked"
  gcab -x -C "$work/unpacked" "$sheet" > /dev/null || fail "$(basename "$sheet") is no print package"
  sheet=$(find "$work/unpacked" -name '*.qvp' | head -n 1)
  part_begins "words typed as dialogs closed" gai 1 "次の英文を読みなさい。$(printf %s "${words[@]}")"
  # The editor waits for each key's answer: how long, for the benchmark's
  # figure.
  echo "keys the editor handed to $method: $(im_read 0 key-answers) (count; median, 95 %, longest in ms, the key answered longest)"
  [ ! -s "$work/faults" ] || fail "$(wc -l < "$work/faults") faults (above)"
  echo "input-method check passed with $method under $VAKO_IM_WINDOW_MANAGER; pictures in $out"
  exit 0
fi

# ---- Horizontal writing ------------------------------------------------------
start_editor ime.qvp

# The end of the lead paragraph's line.
composition_check=composition_keeps_to_its_frame
long_composition_undone 180 225 horizontal-composition gai 1 "次の英文を読みなさい。"
composition_check=

# Inside the red bold 12 pt run "a<b>c", after its "a": the commit is
# a run of its own (Japanese text takes the Japanese face) in the caret's
# size, weight and colour.
click_at 277 272
keys Home Right Right Right Right
inside=$(type_word ai あい)
# At the start of the answer field's blank.
click_at 150 430
keys Home Right
answer=$(type_word nihongo にほんご)
save_worksheet
format=$(run_format "/print/dmon[1]/mon/dai" "$inside") || fail "in the caret's format: $format"
for want in 'font-size="12pt"' 'font-weight="bold"' 'color="Red"'; do
  grep -qF "$want" <<< "$format" || fail "in the caret's format: $inside was saved as $format, without $want"
done
part_is "in the answer field" ran 1 "（${answer}　　　）"

# Over a selection of two characters: the commit takes their place, once.
click_at 180 225
keys Home shift+Right shift+Right
# While it stands the composition takes the selection's place: where 次の
# stood reversed, the composition's first characters on white.
compose sakura さくら
"$grab" --still "$frame" "$pictures/over-a-selection.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
region_grab selection-place 96 219 28 16
share=$(region selection-place dark-share)
[ "$share" -lt 50 ] || fault "composing over a selection, the selection still shows ($share% dark, selection-place.png)"
over=$(convert_and_commit さくら)
# Escape, then Backspace over every character, leave no text behind.
compose yama やま
mark=$(im_mark)
keys Escape
wait_for "Escape to end the composition" im_preedit_is "$mark" "" || fail "Escape did not end the composition"
compose kawa かわ
mark=$(im_mark)
keys BackSpace
wait_for "Backspace to take back a character" im_preedit_is "$mark" か || fail "Backspace did not shorten the composition"
keys BackSpace
wait_for "Backspace to end the composition" im_preedit_is "$mark" "" || fail "Backspace did not end the composition"
[ -z "$(im_committed "$mark")" ] || fail "Escape or Backspace committed $(im_committed "$mark")"
save_worksheet
part_is "over a selection, after Escape and Backspace" gai 1 "${over}英文を読みなさい。"

# The name box: a double click opens it for editing; the text goes after
# 氏名, and a click in the page puts the box back.
click_at 195 199 2
click_at 200 199
keys End
name=$(type_word umi うみ)
click_at 300 600
save_worksheet
part_is "in the name box" kim 1 "年　組　番氏名${name}"

# A table from the question bar's 表 button, at the end of the question's
# line; the caret stands in its first cell.
click_at 395 247
keys End
"$grab" --after "$frame" -- xdotool mousemove $((X + 324)) $((Y + 94)) click 1
dialog=$(wait_for_window "表組み") || fail "the table dialog did not open"
xdotool windowfocus --sync "$dialog"
keys Return
wait_for "the table dialog to close" no_window_titled "表組み" || fail "the table dialog did not close"
xdotool windowfocus --sync "$frame"
cell=$(type_word hana はな)
save_worksheet
saved_holds "in a table cell" "<sp>$cell</sp>"
reopens_with "T ${over}英文を読みなさい。"
echo "horizontal: committed $long, $inside, $answer, $over, $name, $cell where the caret stood"

# A composition taken back stays out of the worksheet whatever the focus
# does next: a dialog opened and cancelled (the toolkit's ibus module keeps
# the text it was told to hide, to commit at the next focus change).
click_at 180 225
keys End
taken_back kanamoji かなもじ
dialog_cancelled 印刷 keys ctrl+p
taken_back sakana さかな
dialog_cancelled 名前を付けて保存 save_as_by_the_mouse
# After the file dialogs the romaji still go through the input method.
taken_back tokei とけい
dialog_cancelled ファイルを開く keys ctrl+o
taken_back kami かみ
save_worksheet
saved_lacks "taken back, then the print dialog cancelled" かなもじ
saved_lacks "taken back, then the save dialog cancelled" さかな
saved_lacks "typed after the save dialog" とけい tokei
saved_lacks "typed after the open dialog" かみ kami

# ---- Vertical writing --------------------------------------------------------
# The horizontal worksheet's editor stays open: a second editor window.
other_frame=$frame other_title="ime.qvp - ソルヴァロ　英語 - 問題作成エディタ"
editor=
start_editor vime.qvp

# The end of the first column's line.
long_composition_undone 1003 300 vertical-composition dai 1 "次の文章を読んで、後の問いに答えなさい。" "　私たち"

# The end of the ruby reading えいたんご over 英単語.
click_at 990 385
keys End
reading=$(type_word kotoba ことば)
save_worksheet
part_begins "in a ruby reading" dai 1 "次の文章を読んで、後の問いに答えなさい。　私たちのクラスでは、毎朝えいたんご${reading}英単語"

reopens_with "T 　一次の文章を読んで、後の問いに答えなさい。" \
  "T 　私たちのクラスでは、毎朝英単語えいたんご${reading}を十個ずつ覚えることにしている。先生は「継続けいぞくは力なり」とよく言う。今朝の単語は apple, library, yesterday だった。"
echo "vertical: committed $long at the line's end and $reading in the ruby reading"

# Taken back, then the second editor window takes the keys and gives them
# back: the text stays out (checked with the next save).
taken_back tokei とけい
switched_away_and_back "$other_frame"

# The second editor's worksheet, unchanged, closed (as by its × or
# Alt+F4) while a composition stands there: the close commits it first, so
# the save question comes, and はい saves it with the text.
mark=$(im_mark)
xdotool windowfocus --sync "$other_frame"
wait_for "the second editor to take the keys" im_focused "$mark" || fail "the second editor did not take the keys"
# A quick switch to this editor and back, while the toolkit still counts
# the second one active: the input method must hear that it has the keys.
xdotool windowfocus --sync "$frame" windowfocus --sync "$other_frame"
compose sora そら
python3 "$here/CloseWindow.py" "$other_frame"
question=$(wait_for "a save question or the window's end" asked_or_closed "$other_title") || fail "the closed window neither asked nor ended"
if [ "$question" = closed ]; then
  fault "an unchanged worksheet closed with そら composed closed at once, asking nothing"
else
  xdotool windowfocus --sync "$question"
  keys Return
  wait_for "the second editor's window to end" no_window_titled "$other_title" || fail "はい did not end the second editor"
  grep -qF そら <<< "$(saved_text "$work/docs/ime.qvp")" || fault "the close's save left out the composed そら"
fi
xdotool windowfocus --sync "$frame"

# Before 毎朝英単語 the composition carries the ruby's reading along with
# its base: the picture of the two shows further down the column.
# (The picture starts below the top of 朝, where the composition's cursor
# comes to stand.) Committed and undone: an input method's Escape may only
# close its suggestions.
click_at 980 362
region_grab ruby-before 968 368 28 56
compose kana かな
"$grab" --still "$frame"
region_grab ruby-composed 964 360 32 120
same_picture ruby-composed ruby-before || fault "composing before a ruby, its reading and base no longer stand together (ruby-before.png, ruby-composed.png)"
commit_and_undo かな

# Right after Latin letters (the end of "I study English every morning.")
# the kana stand upright as their commit does: the composed column shows
# within the committed one (right of its underline, above its cursor).
click_at 838 300
keys End
compose kana かな
"$grab" --still "$frame"
region_grab upright-composed 836 431 10 21
mark=$(im_mark)
"$grab" --after "$frame" -- xdotool key --clearmodifiers Return
wait_for "the input method to commit かな" im_committed "$mark" > /dev/null || fail "Return did not commit かな"
region_grab upright-committed 824 420 32 48
same_picture upright-committed upright-composed || fault "after Latin letters the composed kana do not stand as committed (upright-composed.png, upright-committed.png)"
"$grab" --after "$frame" -- xdotool key --clearmodifiers ctrl+z

# Near the screen's right edge the candidate list opens where it covers
# none of the composition: the window moved until the first column stands
# 30 pixels from the edge.
xdotool windowmove --sync "$frame" $((1280 - 1033)) "$Y"
eval "$(xdotool getwindowgeometry --shell "$frame")"
"$grab" --still "$frame"
click_at 1003 300
keys End
region_grab edge-column-before 990 300 26 400
windows=$(python3 "$here/InputMethodWindows.py" list)
compose kyouha きょうは
"$grab" --still "$frame"
region_grab edge-column 990 300 26 400
column=$(python3 "$here/InputMethodWindows.py" changed-box "$pictures/edge-column-before.png" \
  "$pictures/edge-column.png" $((X + 990)) $((Y + 300))) || fail "the composition does not show in its column"
# Space converts, Space again opens the list.
mark=$(im_mark)
keys space
converted=$(wait_for "a conversion of きょうは" im_preedit_other_than "$mark" きょうは) || fail "Space did not convert きょうは"
mark=$(im_mark)
keys space
wait_for "the next candidate" im_preedit_other_than "$mark" "$converted" > /dev/null || true
list=$(wait_for "the candidate list to show" python3 "$here/InputMethodWindows.py" new "$windows") || fail "no candidate list showed"
"$grab" --still 0 "$pictures/candidates-at-the-edge.png"
python3 "$here/InputMethodWindows.py" apart "$list" "$column" ||
  fault "the candidate list ($list) covers the composition ($column; candidates-at-the-edge.png)"
commit_and_undo "the chosen candidate"
xdotool windowmove --sync "$frame" 0 0
eval "$(xdotool getwindowgeometry --shell "$frame")"
"$grab" --still "$frame"

# The kunten dialog's small editor, opened on the block of 学 by a double
# click (a composition taken back just before stays out of the block); a
# click beside テ of the kana ビテ, in the first half of its height, puts the
# caret before テ, and the commit goes there; the dialog's 閉じる puts the
# block back into the worksheet.
taken_back nezumi ねずみ
mark=$(im_mark)
click_at 720 228 2
dialog=$(wait_for_window "訓点設定") || fail "the kunten dialog did not open"
"$grab" --still "$dialog"
xdotool windowfocus --sync "$dialog"
wait_for "the small editor to take the keys" im_focused "$mark" || fail "the input method never heard that the small editor took the keys"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
"$grab" --after "$dialog" -- xdotool mousemove $((X + 202)) $((Y + 135)) click 1
# The caret blinks where the next kana goes, across the top of テ; left of
# the kana box, over 学 and the kanji's lower boxes, nothing blinks.
region_grab caret-at-the-kana 168 110 40 40
region_grab caret-left-of-the-box 110 110 56 40
caret_blinked() {
  region_grab caret-at-the-kana-now 168 110 40 40
  ! cmp -s "$pictures/caret-at-the-kana.png" "$pictures/caret-at-the-kana-now.png"
}
VAKO_WAIT_SECONDS=10 wait_for "the caret to blink at テ" caret_blinked ||
  fault "no caret blinks where the next kana goes (caret-at-the-kana.png)"
region_grab caret-left-of-the-box-now 110 110 56 40
cmp -s "$pictures/caret-left-of-the-box.png" "$pictures/caret-left-of-the-box-now.png" ||
  fault "a caret blinks left of the kana box (caret-left-of-the-box.png, caret-left-of-the-box-now.png)"
# The composition stands in the kana box: left of it (the kanji and the
# box's edge, below the caret's bar) nothing changes.
region_grab left-of-the-box-before 110 128 54 92
compose kawa かわ
"$grab" --still "$dialog" "$pictures/kunten-composition.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
region_grab left-of-the-box 110 128 54 92
same_picture left-of-the-box left-of-the-box-before || fault "the composition shows left of the kana box (kunten-composition.png)"
typed_in=$dialog
kanji=$(convert_and_commit かわ)
typed_in=
"$grab" "$pictures/kunten-dialog.png"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + 423)) $((Y + 283)) click 1
wait_for "the kunten dialog to close" no_window_titled "訓点設定" || fail "閉じる did not close the kunten dialog"
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool windowfocus --sync "$frame"
save_worksheet
saved_lacks "taken back, then the second window took the keys and gave them back" とけい
saved_lacks "taken back, then a double click on a kanbun block" ねずみ
part_begins "in the kunten dialog's small editor" dai 4 "次の漢文を読んで、後の問いに答えなさい。　ビ${kanji}テ学而ニ"
echo "kunten dialog: $kanji went before テ where the click put the caret"

# A dialog's text field: the file name of 名前を付けて保存 (ファイル, its
# fourth item), typed through the input method; the worksheet then bears
# the committed name.
"$grab" --after "$frame" -- xdotool key --clearmodifiers alt+f
for _ in 1 2 3; do xdotool key Down; done
mark=$(im_mark)
xdotool key Return
dialog=$(wait_for_window "名前を付けて保存") || fail "no 名前を付けて保存 dialog"
wait_for "the save dialog to show" window_shown "$dialog" || fail "the save dialog does not show"
"$grab" --still "$dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
wait_for "the file name field to take the keys" im_focused "$mark" || fail "the input method never heard that the file name field took the keys"
keys ctrl+a
typed_in=$dialog
mark=$(im_mark)
named=$(type_word tesuto てすと)
calls=$(im_cursor_updates "$mark")
echo "the file name field: $calls caret updates while typing $named"
keys Return
# A worksheet saved under a new name is a print package.
wait_for_window "$named.qvb - ソルヴァロ　英語 - 問題作成エディタ" > /dev/null ||
  fail "the file name field did not take $named whole (no window titled $named.qvb; the folder holds $(ls "$work/docs" | tr '\n' ' '); windows: $(for w in $(xdotool search --onlyvisible --name .); do xdotool getwindowname "$w"; done | tr '\n' '|'))"
[ -s "$work/docs/$named.qvb" ] || fail "$named.qvb was not written"

[ ! -s "$work/faults" ] || fail "$(wc -l < "$work/faults") faults (above)"
echo "input-method check passed with $method; pictures in $out"
