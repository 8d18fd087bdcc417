#!/usr/bin/env python3
"""Reads what dbus-monitor saw pass between a program and its input method
(ibus on its own bus, fcitx5 on the session bus), from a byte offset of the
log on, so that a check can wait for what the input method has shown or
committed and count what the program asked of it.

  InputMethodLog.py LOG OFFSET preedit         the composition the input
                                               method shows last (empty when
                                               it hid it), or nothing at all
                                               (status 1) when it showed none
  InputMethodLog.py LOG OFFSET preedits        each composition it showed, a
                                               line each
  InputMethodLog.py LOG OFFSET commits         each committed text, a line each
  InputMethodLog.py LOG OFFSET cursor-updates  how many times the program set
                                               the caret's rectangle
  InputMethodLog.py LOG OFFSET caret           the caret's rectangle the program
                                               set last, "X Y WIDTH HEIGHT" on
                                               the screen (status 1: none)
  InputMethodLog.py LOG OFFSET focus-ins       how many times the program told
                                               it that a window took the keys
  InputMethodLog.py LOG OFFSET focus-outs      how many times the program told
                                               it that its window lost them
  InputMethodLog.py LOG OFFSET key-answers     how long the input method took
                                               to answer the program's keys:
                                               count, median, 95th percentile
                                               and longest, in milliseconds,
                                               and the key answered longest
  InputMethodLog.py LOG OFFSET presses-handed  how many key presses the
                                               program handed it
  InputMethodLog.py LOG OFFSET after-key SYM   how long after handing it the
                                               press of the key SYM (a keysym,
                                               in decimal) the program handed
                                               it the next key's press, in
                                               milliseconds, or nothing at all
                                               (status 1) until it has
"""
import re
import sys

# ibus: UpdatePreeditText / HidePreeditText / CommitText signals carry an
# IBusText whose second string is the text; SetCursorLocation(Relative) is
# the program's call. fcitx5: UpdateFormattedPreedit carries the pieces of
# the composition (one string each), CommitString the text, and the
# program calls SetCursorRect, SetCursorRectV2 or SetCursorLocation.
PREEDIT = {"UpdatePreeditText", "UpdatePreeditTextWithMode", "UpdateFormattedPreedit"}
HIDE = {"HidePreeditText"}
COMMIT = {"CommitText", "CommitString"}
CURSOR = {"SetCursorLocation", "SetCursorLocationRelative", "SetCursorRect", "SetCursorRectV2"}
FOCUS = {"FocusIn"}
FOCUS_OUT = {"FocusOut"}

STRING = re.compile(r'^\s*string "(.*)"\s*$')
# Only what passes between the program and its input context: the daemon
# passes the same members on to and from its engine.
MEMBER = re.compile(r"interface=[\w.]*InputContext1?; member=(\w+)")


def messages(text):
    """Yields (member, strings of the body) for each whole message."""
    member, strings = None, []
    for line in text.split("\n"):
        if line and not line[0].isspace():
            if member:
                yield member, strings
            found = MEMBER.search(line)
            member, strings = (found.group(1) if found else None), []
        else:
            found = STRING.match(line)
            if found:
                strings.append(found.group(1))
    # The last one may still be being written: a wait simply reads again.
    if member:
        yield member, strings


def text_of(strings):
    """The text an ibus IBusText or an fcitx5 piece list carries."""
    if strings and strings[0] == "IBusText":
        return strings[1] if len(strings) > 1 else ""
    return "".join(s for s in strings if s not in ("IBusAttrList", "IBusAttribute"))


CALL = re.compile(r"^method call time=([\d.]+) sender=(\S+) .*serial=(\d+) .*InputContext1?; member=ProcessKeyEvent")
RETURN = re.compile(r"^method return time=([\d.]+) sender=\S+ -> destination=(\S+) serial=\d+ reply_serial=(\d+)")


def key_answers(text):
    """(milliseconds, key) from each key the program handed to its input
    context to the input method's answer, shortest first; the key as
    handed_presses names it, "released" after a release."""
    asked, answers, lines = {}, [], text.split("\n")
    for index, line in enumerate(lines):
        found = CALL.match(line)
        if found:
            asked[(found.group(2), found.group(3))] = (float(found.group(1)), key_of(call_body(lines, index)))
            continue
        found = RETURN.match(line)
        if found and (found.group(2), found.group(3)) in asked:
            time, key = asked.pop((found.group(2), found.group(3)))
            answers.append(((float(found.group(1)) - time) * 1000, key))
    return sorted(answers)


def call_body(lines, index):
    """The fields of the call's arguments, each a [type, value] list."""
    body = []
    for line in lines[index + 1:]:
        if line and not line[0].isspace():
            break
        body.append(line.split())
    return body


def key_of(body):
    """The key a ProcessKeyEvent call hands over: its keysym (a character
    or the keysym's number in hex), "released" after a release. ibus marks
    a release in the state (bit 30), fcitx5 with a boolean after it."""
    numbers = [int(f[1]) for f in body if len(f) == 2 and f[0] == "uint32"]
    if not numbers:
        return "?"
    released = any(f == ["boolean", "true"] for f in body) or (len(numbers) >= 3 and numbers[2] & (1 << 30))
    name = chr(numbers[0]) if 0x20 < numbers[0] < 0x7f else f"0x{numbers[0]:x}"
    return name + (" released" if released else "")


def handed_presses(text):
    """(seconds, keysym) of each key press the program handed its input
    context."""
    presses, lines = [], text.split("\n")
    for index, line in enumerate(lines):
        found = CALL.match(line)
        if not found:
            continue
        body = call_body(lines, index)
        numbers = [int(f[1]) for f in body if len(f) == 2 and f[0] == "uint32"]
        if numbers and not key_of(body).endswith(" released"):
            presses.append((float(found.group(1)), numbers[0]))
    return presses


def after_key(presses, keysym):
    """Milliseconds from the press of KEYSYM to the next press handed."""
    for index, (time, sym) in enumerate(presses[:-1]):
        if sym == keysym:
            return (presses[index + 1][0] - time) * 1000
    return None


def main():
    path, offset, what = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    argument = sys.argv[4] if len(sys.argv) > 4 else None
    with open(path, "rb") as log:
        log.seek(offset)
        text = log.read().decode("utf-8", "replace")
    preedit, preedits, commits, cursor, focus, focus_out = None, [], [], 0, 0, 0
    caret = None
    lines = text.split("\n")
    for index, line in enumerate(lines):
        found = MEMBER.search(line)
        if found and found.group(1) in CURSOR and line.startswith("method call"):
            numbers = [f[1] for f in call_body(lines, index) if len(f) == 2 and f[0] == "int32"]
            if len(numbers) >= 4:
                caret = " ".join(numbers[:4])
    for member, strings in messages(text):
        if member in PREEDIT:
            preedit = text_of(strings)
            preedits.append(preedit)
        elif member in HIDE:
            preedit = ""
        elif member in COMMIT:
            commits.append(text_of(strings))
            preedit = ""
        elif member in CURSOR:
            cursor += 1
        elif member in FOCUS:
            focus += 1
        elif member in FOCUS_OUT:
            focus_out += 1
    if what == "preedit":
        if preedit is None:
            return 1
        print(preedit)
    elif what == "preedits":
        for shown in preedits:
            print(shown)
    elif what == "commits":
        for commit in commits:
            print(commit)
    elif what == "cursor-updates":
        print(cursor)
    elif what == "focus-ins":
        print(focus)
    elif what == "focus-outs":
        print(focus_out)
    elif what == "key-answers":
        answers = key_answers(text)
        if not answers:
            print("0")
        else:
            def at(share):
                return answers[min(len(answers) - 1, int(share * len(answers)))][0]
            longest, key = answers[-1]
            print(f"{len(answers)} {at(0.5):.2f} {at(0.95):.2f} {longest:.2f} ({key})")
    elif what == "caret":
        if caret is None:
            return 1
        print(caret)
    elif what == "presses-handed":
        print(len(handed_presses(text)))
    elif what == "after-key":
        gap = after_key(handed_presses(text), int(argument))
        if gap is None:
            return 1
        print(f"{gap:.1f}")
    else:
        print(f"InputMethodLog.py: unknown question {what}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
