#!/usr/bin/env python3
"""Where a print puts its words on the paper, against the layout's own PDF.

usage: PrintPlacement.py LAYOUT.pdf PRINTED.pdf
Both PDFs must have the same pages, each printed page on the layout page's
paper (a print system may feed a landscape page turned, on a portrait
sheet: the printed page is turned back), and at least 95% of each page's
words must stand within 0.3 mm of where the layout puts them (their centres,
as pdftotext -bbox reads them; the reader may group a few words otherwise).
Exit 0 when they do, 1 with the reason when not."""

import re
import subprocess
import sys

TOLERANCE = 0.3 / 25.4 * 72  # points
PAGE = re.compile(r'<page width="([\d.]+)" height="([\d.]+)">')
WORD = re.compile(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*?)</word>')


def pages(path):
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True, check=True).stdout
    result = []
    for line in out.splitlines():
        page = PAGE.search(line)
        if page:
            result.append(((float(page[1]), float(page[2])), []))
            continue
        word = WORD.search(line)
        if word and result:
            x0, y0, x1, y1 = (float(word[i]) for i in range(1, 5))
            result[-1][1].append((word[5], (x0 + x1) / 2, (y0 + y1) / 2))
    return result


def placed(layout_words, printed_words):
    return sum(
        1
        for text, x, y in layout_words
        if any(t == text and abs(px - x) < TOLERANCE and abs(py - y) < TOLERANCE for t, px, py in printed_words))


def main():
    layout, printed = pages(sys.argv[1]), pages(sys.argv[2])
    if len(layout) != len(printed):
        print(f"{sys.argv[2]}: {len(printed)} pages, the layout has {len(layout)}")
        return 1
    for number, ((size, words), ((w, h), printed_words)) in enumerate(zip(layout, printed), 1):
        width, height = size
        if abs(w - width) < 2 and abs(h - height) < 2:
            turns = [printed_words]
        elif abs(w - height) < 2 and abs(h - width) < 2:
            turns = [[(t, width - y, x) for t, x, y in printed_words], [(t, y, height - x) for t, x, y in printed_words]]
        else:
            print(f"{sys.argv[2]} page {number}: paper {w:.0f} x {h:.0f} pt, the layout's is {width:.0f} x {height:.0f}")
            return 1
        best = max(placed(words, turn) for turn in turns)
        print(f"page {number}: {best} of {len(words)} words within 0.3 mm")
        if best < 0.95 * len(words):
            print(f"{sys.argv[2]} page {number}: only {best} of {len(words)} words stand where the layout puts them")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
