#!/usr/bin/env python3
"""Where an input method's windows (its candidate list) stand on the
display, for the input-method check; boxes are "X Y WIDTH HEIGHT" in
screen pixels.

  InputMethodWindows.py list                 the viewable top-level windows,
      one "ID X Y WIDTH HEIGHT" a line
  InputMethodWindows.py new LIST             the boxes of the viewable
      windows that LIST (an earlier answer of list) did not hold; status 1
      when there are none
  InputMethodWindows.py changed-box BEFORE AFTER X Y
                                             the box of the pixels that differ
      between two pictures of the screen's rectangle from X Y
  InputMethodWindows.py apart BOXES BOX      status 0 when no box of BOXES
      (one a line) meets BOX"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from PictureRegion import read_png  # noqa: E402


def viewable_windows():
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    windows = []
    for wid in re.findall(r"^\s+(0x[0-9a-f]+)", tree, re.M):
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        if "IsViewable" not in info:
            continue
        value = {key: int(number) for key, number in re.findall(
            r"(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)", info)}
        if len(value) == 4 and value["Width"] > 1 and value["Height"] > 1:
            windows.append((wid, value["Absolute upper-left X"], value["Absolute upper-left Y"],
                            value["Width"], value["Height"]))
    return windows


def box(text):
    x, y, w, h = map(int, text.split()[-4:])
    return x, y, w, h


def meet(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def main():
    what = sys.argv[1]
    if what == "list":
        for window in viewable_windows():
            print(*window)
    elif what == "new":
        known = {line.split()[0] for line in sys.argv[2].splitlines() if line.strip()}
        fresh = [w for w in viewable_windows() if w[0] not in known]
        for window in fresh:
            print(*window[1:])
        sys.exit(0 if fresh else 1)
    elif what == "changed-box":
        x, y = int(sys.argv[4]), int(sys.argv[5])
        width, height, step, before = read_png(sys.argv[2])
        _, _, step_after, after = read_png(sys.argv[3])
        changed = [(col, row) for row in range(height) for col in range(width)
                   if before[row][col * step:col * step + 3] != after[row][col * step_after:col * step_after + 3]]
        if not changed:
            sys.exit("nothing changed there")
        xs, ys = [c for c, _ in changed], [r for _, r in changed]
        print(x + min(xs), y + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
    elif what == "apart":
        target = box(sys.argv[3])
        sys.exit(1 if any(meet(box(line), target) for line in sys.argv[2].splitlines() if line.strip()) else 0)
    else:
        sys.exit(f"unknown question {what}")


if __name__ == "__main__":
    main()
