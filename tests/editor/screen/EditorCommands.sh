# Sourced by the scripts that drive the editor's real window as a teacher
# does: its menus by their mnemonics, its dialogs clicked at their dialog
# units, the print into a PDF file. Needs xdotool and xclip, and the
# helpers of tests/search/wizard/screen/SimpleModeSteps.sh (after_input,
# picture_of, wait_for_window, first_window_titled). The caller sets $frame
# (the editor's frame), $editor (its process), $out (the pictures' folder)
# and defines fail MESSAGE.

# Window $1 is gone (closed or unmapped).
window_gone() { ! xdotool getwindowname "$1" > /dev/null 2>&1 || ! window_shown "$1"; }
# A picture of the screen as $2 once window $1 has finished drawing.
shot() { picture_of "$1" "$out/$2"; }
# The pixels (x y) of the dialog units ($4, $5) in window $1, a dialog
# of $2 x $3 dialog units: the window's size gives the units' pixels.
dialog_point() {
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
    echo "$(($4 * WIDTH / $2)) $(($5 * HEIGHT / $3))"
}
# Clicks dialog $1 ($2 x $3 units) at the units ($4, $5), or that point
# moved by ($6, $7) pixels, and waits until it has drawn what the click
# made.
click_in_dialog() {
    local at
    at=$(dialog_point "$@")
    after_input "$1" xdotool mousemove --window "$1" $((${at% *} + ${6:-0})) $((${at#* } + ${7:-0})) click 1
}
# Clicks the OK button of dialog $1 ($2 x $3 units) whose middle is at
# the units ($4, $5); waits until the dialog has gone and the editor has
# drawn the worksheet again.
close_with_ok() {
    local at
    at=$(dialog_point "$@")
    xdotool mousemove --window "$1" "${at% *}" "${at#* }" click 1
    wait_for "the dialog to close" window_gone "$1" || fail "the dialog $(xdotool getwindowname "$1") stays open"
    picture_of "$frame"
}
# The menu of Alt+$1, its item $2 (counted from 0 past the separators),
# each key waiting for the editor to draw what it made.
menu_command() {
    xdotool windowfocus --sync "$frame" 2>/dev/null || true
    after_input "$frame" xdotool key --clearmodifiers "alt+$1"
    for _ in $(seq 1 "$2"); do after_input "$frame" xdotool key Down; done
    after_input "$frame" xdotool key Return
}
# 表示 > 解答・解説　表示・非表示...: the preset button whose middle is
# $1 dialog units down, pictured as $2, then OK.
answer_display() {
    local dialog
    menu_command v 4
    dialog=$(wait_for_window "解答・解説　の表示・非表示" "$editor") || fail "no answer display dialog"
    picture_of "$dialog"
    click_in_dialog "$dialog" 149 237 83 "$1"
    shot "$dialog" "$2"
    close_with_ok "$dialog" 149 237 115 223
}
# Replaces the text of the focused field of window $1 by $2, pasted in
# one step from the clipboard (held by xclip until then), and waits
# until the window shows it. Typed key by key, the field's folder
# completion opened its list at each "/", and a busy machine could
# picture the field half typed under that list.
paste_into_field() {
    local clip
    printf %s "$2" | xclip -selection clipboard -quiet > /dev/null 2>&1 &
    clip=$!
    clipboard_holds() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
    wait_for "the clipboard to hold $2" clipboard_holds "$2" || fail "the clipboard took no $2"
    xdotool key --clearmodifiers ctrl+a
    after_input "$1" xdotool key --clearmodifiers ctrl+v
    kill "$clip" 2>/dev/null || true
    wait "$clip" 2>/dev/null || true
}
# Ctrl+P: the print dialog, printing into a PDF file: the printer list
# (名前, Alt+N) opens on the machine's default printer when it has one,
# and its last entry is always the PDF file; the file's name $1 is
# pasted into the output file field (Alt+F); the dialog is pictured as
# $2.
print_to_pdf() {
    local dialog
    rm -f "$1"
    xdotool windowfocus --sync "$frame" 2>/dev/null || true
    xdotool key --clearmodifiers ctrl+p
    print_dialog() { first_window_titled "印刷" "$editor" || first_window_titled "Print" "$editor"; }
    dialog=$(wait_for "the print dialog" print_dialog) || fail "no print dialog"
    picture_of "$dialog"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    after_input "$dialog" xdotool key --clearmodifiers alt+n End
    xdotool key --clearmodifiers alt+f
    paste_into_field "$dialog" "$1"
    shot "$dialog" "$2"
    xdotool key --clearmodifiers Return
    wait_for "$1" file_written "$1" || fail "the print wrote no $1"
    picture_of "$frame"
}
