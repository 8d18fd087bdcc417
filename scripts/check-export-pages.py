#!/usr/bin/env python3
"""The page check of the Word and Ichitaro exports, on LibreOffice's PDF.

Every print file given is converted with `vako -wq` and `vako -tq`; each
document is turned into a PDF by LibreOffice. The PDF must have as many
pages as the editor lays the worksheet out on (vako-worksheet-text), and
every page that carries a name box in the editor must begin with the name
box's text. Exit code 77 when LibreOffice or pdftotext is missing.

usage: check-export-pages.py --vako VAKO --worksheet-text TOOL --out DIR
           [--make-worksheet VAKO-EXPORT-BENCH] PRINT-FILE...
With --make-worksheet the 100-page worksheet with a name box on every page
is written first (boxes100.qvp in DIR) and checked too.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

# How far into a page (characters, spaces left out) the name box's first
# line may begin: a table's cells can come in either order.
HEAD = 80


def squeeze(text):
    return "".join(c for c in text if not c.isspace())


def worksheet(tool, print_file):
    """(pages, box pages, the name box's first line) as the editor has them."""
    result = subprocess.run([tool, print_file], capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        return None
    pages, boxes, first = 0, [], ""
    for line in result.stdout.splitlines():
        if line.startswith("P "):
            _, count, listed = line.split(" ")
            pages = int(count)
            boxes = [] if listed == "-" else [int(p) for p in listed.split(",")]
        elif line.startswith("N ") and not first and squeeze(line[2:]):
            first = squeeze(line[2:])
    return pages, boxes, first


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
            editor = worksheet(args.worksheet_text, print_file)
            if editor is None:
                print("%s: not a worksheet the editor opens" % name)
                continue
            sheets.append((name, editor))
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
        for name, (pages, boxes, first) in sheets:
            for _, extension in formats:
                pdf = os.path.join(args.out, extension[1:], name + ".pdf")
                problems = []
                if not os.path.exists(pdf):
                    problems.append("no PDF")
                    print("FAIL %s%s" % (name, extension))
                else:
                    texts = page_texts(pdf)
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
