#!/usr/bin/env python3
"""Every character of a worksheet's lines stands in a print's text.

  PrintedCharacters.py WORKSHEET-TEXT PDF

WORKSHEET-TEXT is what `vako-worksheet-text` prints for the worksheet: its
`T` lines hold the text of the editor's lines. Each character of them (blanks
aside) must stand in the PDF's text (pdftotext) at least as often as in the
lines, the vertical forms of punctuation and brackets among them. Exit 1,
naming the characters short, when one is.
"""
import collections
import subprocess
import sys


def characters(text):
    return collections.Counter(c for c in text if not c.isspace())


def main():
    lines = [line[2:] for line in open(sys.argv[1], encoding="utf-8").read().splitlines() if line.startswith("T ")]
    wanted = characters("".join(lines))
    printed = characters(subprocess.run(["pdftotext", sys.argv[2], "-"], check=True,
                                        capture_output=True, text=True).stdout)
    short = {c: (n, printed[c]) for c, n in wanted.items() if printed[c] < n}
    if short:
        print("  characters missing from the print's text (in the lines, printed): " +
              " ".join(f"{c} {n} {p}" for c, (n, p) in sorted(short.items())))
        return 1
    print(f"  all {sum(wanted.values())} characters of the worksheet's lines are in the print's text")
    return 0


if __name__ == "__main__":
    sys.exit(main())
