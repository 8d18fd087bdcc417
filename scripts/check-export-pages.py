#!/usr/bin/env python3
"""The page check of the Word and Ichitaro exports, on LibreOffice's PDF.

Every print file given is converted with `vako -wq` and `vako -tq`; each
document is turned into a PDF by LibreOffice. The PDF must have as many
pages as the editor lays the worksheet out on (vako-worksheet-text), and
every page that carries a name box in the editor must begin with the name
box's text: the top of a horizontal page, the right edge of a vertical one.
The worksheet is also printed as the editor prints it
(vako-worksheet-text --pdf, the reference print): the reference must have
the editor's pages and its lines must run in the editor's writing
direction, and each document must lie on the reference's paper, in its
orientation, with its lines in the same direction. Exit code 77 when
LibreOffice or pdftotext is missing.

usage: check-export-pages.py --vako VAKO --worksheet-text TOOL --out DIR
           [--make-worksheet VAKO-EXPORT-BENCH] PRINT-FILE...
With --make-worksheet the 100-page worksheet with a name box on every page
is written first (boxes100.qvp in DIR) and checked too.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# How far into a page (characters, spaces left out) the name box's first
# line may begin: a table's cells can come in either order.
HEAD = 80


def squeeze(text):
    return "".join(c for c in text if not c.isspace())


def worksheet(tool, print_file, reference):
    """(pages, box pages, the name box's first line, writing direction) as
    the editor has them; the reference print is written to reference."""
    result = subprocess.run([tool, "--pdf", reference, print_file], capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        return None
    pages, boxes, first, direction = 0, [], "", "horizontal"
    for line in result.stdout.splitlines():
        if line.startswith("P "):
            _, count, listed = line.split(" ")
            pages = int(count)
            boxes = [] if listed == "-" else [int(p) for p in listed.split(",")]
        elif line.startswith("D "):
            direction = line[2:].strip()
        elif line.startswith("N ") and not first and squeeze(line[2:]):
            first = squeeze(line[2:])
    return pages, boxes, first, direction


WORD = re.compile(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*?)</word>')
PAGE = re.compile(r'<page width="([\d.]+)" height="([\d.]+)">')


def page_words(pdf):
    """Every page's size (points) and words with their boxes, from one
    pdftotext -bbox run."""
    text = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True).stdout
    pages = []
    for chunk in text.split("</page>"):
        size = PAGE.search(chunk)
        if not size:
            continue
        words = [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in WORD.findall(chunk)]
        pages.append(((float(size.group(1)), float(size.group(2))), words))
    return pages


def direction_of(words):
    """How the page's lines run, or None when the page does not tell: a
    word of several characters is drawn along its line; a character alone
    follows the one a character's size before it along the line, where the
    next line stands further off."""
    down = across = 0
    for word in words:
        if len(word[4]) > 1:
            width, height = word[2] - word[0], word[3] - word[1]
            down += height > 1.5 * width
            across += width > 1.5 * height
    columns, rows = {}, {}
    for word in (w for w in words if len(w[4]) == 1):
        columns.setdefault(round((word[0] + word[2]) / 2), []).append(word)
        rows.setdefault(round((word[1] + word[3]) / 2), []).append(word)
    for group, axis in ((columns, 1), (rows, 0)):
        for members in group.values():
            members.sort(key=lambda w: w[axis])
            for a, b in zip(members, members[1:]):
                size = min(a[2] - a[0], a[3] - a[1])
                step = (b[axis] + b[axis + 2]) / 2 - (a[axis] + a[axis + 2]) / 2
                if 0 < step <= 1.05 * size:
                    if axis == 1:
                        down += 1
                    else:
                        across += 1
    if max(down, across) < 4 or max(down, across) < 1.5 * min(down, across):
        return None
    return "vertical" if down > across else "horizontal"


def vertical_reading_order(words):
    """A vertical page's text, spaces left out, in the order a reader takes
    it: its lines from the right edge leftwards, each from the top down."""
    lines = []
    for word in sorted(words, key=lambda w: -(w[0] + w[2]) / 2):
        centre = (word[0] + word[2]) / 2
        if lines and abs(lines[-1][0] - centre) < 3:
            lines[-1][1].append(word)
        else:
            lines.append((centre, [word]))
    return "".join(squeeze("".join(w[4] for w in sorted(line, key=lambda w: w[1]))) for _, line in lines)


def page_problems(pdf, reference, direction):
    """Where the document's pages differ from the reference print in paper,
    orientation or the direction of their lines."""
    problems = []
    wanted = page_words(reference)
    got = page_words(pdf)
    if not wanted or not got:
        return ["no pages to compare with the reference print"], got
    (width, height), _ = wanted[0]
    for number, ((w, h), _) in enumerate(got, 1):
        if abs(w - width) > 2 or abs(h - height) > 2:
            problems.append("page %d is %.0f x %.0f pt, the editor prints on %.0f x %.0f pt" % (number, w, h, width,
                                                                                                  height))
            break
    for number, (_, words) in enumerate(got, 1):
        found = direction_of(words)
        if found and found != direction:
            problems.append("page %d runs %s, the editor's lines run %s" % (number, found, direction))
            break
    return problems, got


def page_texts(pdf):
    """The text of every page, spaces left out.

    One pdftotext run reads the whole document and ends every page with a
    form feed; a run per page read the 100-page documents' fonts again for
    each page."""
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    count = next(int(line.split()[1]) for line in info.splitlines() if line.startswith("Pages:"))
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout
    pages = text.split("\f")
    # The form feed after the last page leaves an empty piece behind it.
    if len(pages) == count + 1 and not pages[-1].strip():
        pages.pop()
    if len(pages) != count:
        raise RuntimeError("%s: pdftotext gave %d pages, pdfinfo counts %d" % (pdf, len(pages), count))
    return [squeeze(page) for page in pages]


def check_reference(name, reference, pages, direction):
    """1 when the reference print is not the editor's: its page count, the
    direction of its lines."""
    problems = []
    printed = page_words(reference) if os.path.exists(reference) else []
    if len(printed) != pages:
        problems.append("the reference print has %d pages, the editor %d" % (len(printed), pages))
    for number, (_, words) in enumerate(printed, 1):
        found = direction_of(words)
        if found and found != direction:
            problems.append("reference page %d runs %s, the editor's lines run %s" % (number, found, direction))
            break
    if printed:
        (width, height), _ = printed[0]
        print("%s %s: reference print %d pages, %.0f x %.0f pt, %s" % ("FAIL" if problems else "ok", name,
                                                                     len(printed), width, height, direction))
    for problem in problems:
        print("    " + problem)
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vako", required=True)
    parser.add_argument("--worksheet-text", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--make-worksheet")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    if not shutil.which("soffice") or not shutil.which("pdftotext"):
        print("LibreOffice or pdftotext is not installed")
        return 77
    os.makedirs(args.out, exist_ok=True)
    failures = 0
    if args.make_worksheet:
        boxes100 = os.path.join(args.out, "boxes100.qvp")
        made = subprocess.run([args.make_worksheet, "--write-worksheet", boxes100], capture_output=True, text=True,
                              timeout=600)
        if made.returncode != 0:
            print("FAIL the 100-page worksheet cannot be made: " + made.stderr.strip())
            return 1
        args.files.insert(0, boxes100)
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
        profile = "file://" + os.path.join(home, "libreoffice")
        subprocess.run(["bash", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support",
                                             "LibreOfficeProfile.sh"), os.path.join(home, "libreoffice")], check=True)
        formats = (("-wq", ".docx"), ("-tq", ".odt"))
        sheets = []
        for print_file in args.files:
            name = os.path.splitext(os.path.basename(print_file))[0]
            os.makedirs(os.path.join(args.out, "editor"), exist_ok=True)
            reference = os.path.join(args.out, "editor", name + ".pdf")
            editor = worksheet(args.worksheet_text, print_file, reference)
            if editor is None:
                print("%s: not a worksheet the editor opens" % name)
                continue
            sheets.append((name, editor))
            failures += check_reference(name, reference, editor[0], editor[3])
            for switch, extension in formats:
                folder = os.path.join(args.out, extension[1:])
                os.makedirs(folder, exist_ok=True)
                for old in (name + extension, name + ".pdf"):
                    if os.path.exists(os.path.join(folder, old)):
                        os.remove(os.path.join(folder, old))
                subprocess.run([args.vako, switch, print_file, os.path.join(folder, name + extension)], env=env,
                               capture_output=True, timeout=600)
        # One LibreOffice run per format converts all its documents.
        for _, extension in formats:
            folder = os.path.join(args.out, extension[1:])
            documents = [os.path.join(folder, name + extension) for name, _ in sheets
                         if os.path.exists(os.path.join(folder, name + extension))]
            subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                            "--outdir", folder] + documents, env=env, capture_output=True, timeout=1800)
        for name, (pages, boxes, first, direction) in sheets:
            for _, extension in formats:
                pdf = os.path.join(args.out, extension[1:], name + ".pdf")
                problems = []
                if not os.path.exists(pdf):
                    problems.append("no PDF")
                    print("FAIL %s%s" % (name, extension))
                else:
                    reference = os.path.join(args.out, "editor", name + ".pdf")
                    laid, words = page_problems(pdf, reference, direction)
                    problems += laid
                    texts = page_texts(pdf)
                    if direction == "vertical":
                        texts = [vertical_reading_order(w) for _, w in words]
                    if len(texts) != pages:
                        problems.append("%d pages, the editor has %d" % (len(texts), pages))
                    headed = [p for p in boxes if p <= len(texts) and first in texts[p - 1][:HEAD + len(first)]]
                    missing = [p for p in boxes if p not in headed]
                    if missing:
                        problems.append("no name box at the head of page(s) %s" % ",".join(map(str, missing)))
                    print("%s %s%s: %d of %d pages, %d of %d name boxes at a page head" %
                          ("FAIL" if problems else "ok", name, extension, len(texts), pages, len(headed), len(boxes)))
                for problem in problems:
                    print("    " + problem)
                failures += bool(problems)
    print("%d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
