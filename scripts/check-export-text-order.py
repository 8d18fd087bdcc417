#!/usr/bin/env python3
"""The text-order check of the Word and Ichitaro exports.

Every print file given is converted with `vako -wq` (.docx) and `vako -tq`
(.odt); the document's text is read in order straight from its XML and
compared with the worksheet's text in order, as vako-worksheet-text reads it
from the editor's own tree. Each worksheet line must stand in the document
after the line before it (spaces aside); table-cell and name-box lines must
stand somewhere in the document. The lines the documents hold otherwise
(answers hidden, pictures, formulas and kanbun blocks as pictures) are named.

Every line of a page paragraph must also start where the editor starts it:
the paragraph of the document that holds the line has the editor's indent
of its first line and, when the editor wraps the line, of the lines after
it (within a tolerance: the Ichitaro document counts indents in whole
millimetres).

A worksheet in two columns is checked in one column too (a copy with the
column count set to one, beside its pictures, under the output folder): the
documents write the name box only then, in front of the page's first
paragraph.

usage: check-export-text-order.py --vako VAKO --worksheet-text TOOL --out DIR PRINT-FILE...
Exit code 0 when every file passes in both formats.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
TEXT = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"
OFFICE = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"


def squeeze(text):
    """The text without any white space, ideographic spaces included."""
    return "".join(c for c in text if not c.isspace())


def docx_text(path):
    """The text of a .docx in document order; a ruby's reading after its base."""
    with zipfile.ZipFile(path) as package:
        root = ET.fromstring(package.read("word/document.xml"))
    out = []

    def walk(node):
        if node.tag == W + "ruby":
            base = node.find(W + "rubyBase")
            reading = node.find(W + "rt")
            for part in (base, reading):
                if part is not None:
                    walk(part)
            return
        if node.tag == W + "t" and node.text:
            out.append(node.text)
        for child in node:
            walk(child)

    walk(root)
    return "".join(out)


def odt_text(path):
    """The text of an .odt's body in document order."""
    with zipfile.ZipFile(path) as package:
        root = ET.fromstring(package.read("content.xml"))
    out = []

    def walk(node):
        if node.text:
            out.append(node.text)
        for child in node:
            walk(child)
            if child.tail:
                out.append(child.tail)

    body = root.find(OFFICE + "body")
    walk(body if body is not None else root)
    return "".join(out)


MM = 100  # the editor's lengths are in 1/100 mm
TOLERANCE = {".docx": 0.2 * MM, ".odt": 0.6 * MM}
STYLE = "{urn:oasis:names:tc:opendocument:xmlns:style:1.0}"
FO = "{urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0}"


def docx_paragraphs(path):
    """(text without spaces, first-line start, start of the other lines) of
    every paragraph outside tables, the starts in 1/100 mm."""
    with zipfile.ZipFile(path) as package:
        root = ET.fromstring(package.read("word/document.xml"))
    twips = 2540.0 / 1440
    out = []
    body = root.find(W + "body")
    for paragraph in body.findall(W + "p"):
        ind = paragraph.find(W + "pPr/" + W + "ind")
        left = first = 0.0
        if ind is not None:
            left = float(ind.get(W + "left", "0")) * twips
            first = left + (float(ind.get(W + "firstLine", "0")) - float(ind.get(W + "hanging", "0"))) * twips
        text = "".join(t.text or "" for t in paragraph.iter(W + "t") if not in_reading(paragraph, t))
        out.append((squeeze(text), first, left))
    return out


def in_reading(paragraph, node):
    for reading in paragraph.iter(W + "rt"):
        if any(n is node for n in reading.iter()):
            return True
    return False


def length_mm(value):
    units = {"mm": 1.0, "cm": 10.0, "in": 25.4, "pt": 25.4 / 72}
    for unit, factor in units.items():
        if value.endswith(unit):
            return float(value[:-len(unit)]) * factor
    return 0.0


def odt_paragraphs(path):
    """As docx_paragraphs, for the text:p of an .odt's body outside tables."""
    with zipfile.ZipFile(path) as package:
        root = ET.fromstring(package.read("content.xml"))
    styles = {}
    for style in root.iter(STYLE + "style"):
        props = style.find(STYLE + "paragraph-properties")
        if props is not None:
            left = length_mm(props.get(FO + "margin-left", "0mm")) * MM
            indent = length_mm(props.get(FO + "text-indent", "0mm")) * MM
            styles[style.get(STYLE + "name")] = (left + indent, left)
    out = []
    text_body = root.find(OFFICE + "body/" + OFFICE + "text")
    for paragraph in text_body.findall(TEXT + "p"):
        first, left = styles.get(paragraph.get(TEXT + "style-name"), (0.0, 0.0))
        out.append((squeeze("".join(paragraph.itertext())), first, left))
    return out


def compare_indents(lines, paragraphs, tolerance):
    """The lines whose document paragraph does not start where the editor's does."""
    wrong = []
    at = 0
    for index, (tag, line) in enumerate(lines):
        if tag != "T" or index + 1 >= len(lines) or lines[index + 1][0] != "I":
            continue
        wanted = squeeze(line)
        if not wanted:
            continue
        found = next((k for k in range(at, len(paragraphs))
                      if paragraphs[k][0] and (paragraphs[k][0].startswith(wanted) or
                                               wanted.startswith(paragraphs[k][0]))), None)
        if found is None:
            continue
        at = found + 1
        text, first, left = paragraphs[found]
        first_wanted, rest_wanted = lines[index + 1][1].split()
        problems = []
        if abs(first - float(first_wanted)) > tolerance:
            problems.append("first line at %.2f mm, the editor's at %.2f mm" % (first / MM, float(first_wanted) / MM))
        # A line the document cuts at a page head ends its paragraph there.
        if rest_wanted != "-" and text.startswith(wanted) and abs(left - float(rest_wanted)) > tolerance:
            problems.append("next lines at %.2f mm, the editor's at %.2f mm" % (left / MM, float(rest_wanted) / MM))
        if problems:
            wrong.append("indent of %s: %s" % (line, "; ".join(problems)))
    return wrong


def worksheet_lines(tool, print_file):
    result = subprocess.run([tool, print_file], capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        return None, result.stderr.strip()
    lines = []
    for line in result.stdout.splitlines():
        if len(line) >= 2 and line[1] == " " and line[0] in "TCNOPI":
            lines.append((line[0], line[2:]))
    return lines, ""


# The statuses of a written document: whole, or with parts of the worksheet
# left out (the reasons on standard error).
WRITTEN = {"-wq": (0, 11), "-tq": (0, 21)}


def convert(vako, print_file, switch, target, home):
    env = dict(os.environ, HOME=home, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    result = subprocess.run([vako, switch, print_file, target], capture_output=True, text=True, env=env,
                            timeout=600)
    return result.returncode, result.stderr.strip()


def compare(lines, document):
    """The worksheet lines the document does not hold where they belong."""
    text = squeeze(document)
    missing = []
    at = 0
    for tag, line in lines:
        wanted = squeeze(line)
        if tag not in "TCN" or not wanted:
            continue
        if tag == "T":
            found = text.find(wanted, at)
            if found < 0:
                elsewhere = text.find(wanted) >= 0
                missing.append("%s line %s: %s" % ("misplaced" if elsewhere else "missing", tag, line))
                continue
            at = found + len(wanted)
        elif text.find(wanted) < 0:
            missing.append("missing line %s: %s" % (tag, line))
    return missing


TWO_COLUMNS = 'column-count="2"'


def one_column_copy(print_file, out):
    """A copy of a print file in two columns set to one column, with the
    files beside it that its name starts (its pictures and objects), in the
    folder out (made); None for a print file that is not in two columns."""
    with open(print_file, "rb") as source:
        data = source.read()
    encoding = "utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8"
    text = data.decode(encoding)
    if TWO_COLUMNS not in text:
        return None
    folder, base = os.path.split(print_file)
    stem = os.path.splitext(base)[0]
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(folder or "."):
        if name.startswith(stem + "-") and name != base:
            shutil.copyfile(os.path.join(folder, name), os.path.join(out, name))
    copy = os.path.join(out, stem + "-one-column" + os.path.splitext(base)[1])
    with open(copy, "wb") as target:
        target.write(text.replace(TWO_COLUMNS, 'column-count="1"').encode(encoding))
    return copy


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vako", required=True)
    parser.add_argument("--worksheet-text", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    files = list(args.files)
    for index, print_file in enumerate(args.files):
        # A folder of its own: worksheets of one name stand in several folders.
        copy = one_column_copy(print_file, os.path.join(args.out, "one-column-%d" % index))
        if copy:
            files.append(copy)
    failures = 0
    with tempfile.TemporaryDirectory() as home:
        for print_file in files:
            name = os.path.splitext(os.path.basename(print_file))[0]
            lines, error = worksheet_lines(args.worksheet_text, print_file)
            if lines is None:
                # A file the editor cannot open gives no document either.
                code, _ = convert(args.vako, print_file, "-wq", os.path.join(args.out, name + ".docx"), home)
                print("%s: not a worksheet the editor opens (%s); vako -wq exit %d" % (name, error, code))
                continue
            left_out = [line for tag, line in lines if tag == "O"]
            for switch, extension, reader, paragraphs in (("-wq", ".docx", docx_text, docx_paragraphs),
                                                          ("-tq", ".odt", odt_text, odt_paragraphs)):
                target = os.path.join(args.out, name + extension)
                if os.path.exists(target):
                    os.remove(target)
                code, stderr = convert(args.vako, print_file, switch, target, home)
                problems = []
                if code not in WRITTEN[switch] or not os.path.exists(target):
                    problems.append("vako %s exit %d: %s" % (switch, code, stderr))
                else:
                    problems = compare(lines, reader(target))
                    problems += compare_indents(lines, paragraphs(target), TOLERANCE[extension])
                    if stderr:
                        print("%s%s: vako says: %s" % (name, extension, stderr))
                counts = {tag: sum(1 for t, line in lines if t == tag and squeeze(line)) for tag in "TCN"}
                status = "FAIL" if problems else "ok"
                print("%s %s%s: %d lines in order, %d table-cell lines, %d name-box lines" %
                      (status, name, extension, counts["T"], counts["C"], counts["N"]))
                for problem in problems:
                    print("    " + problem)
                failures += bool(problems)
            for line in left_out:
                print("    left out of %s: %s" % (name, line))
    print("%d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
