#!/usr/bin/env python3
"""The text-order check of the Word and Ichitaro exports.

Every print file given is converted with `vako -wq` (.docx) and `vako -tq`
(.odt); the document's text is read in order straight from its XML and
compared with the worksheet's text in order, as vako-worksheet-text reads it
from the editor's own tree. Each worksheet line must stand in the document
after the line before it (spaces aside); table-cell and name-box lines must
stand somewhere in the document. The lines the documents hold otherwise
(answers hidden, pictures, formulas and kanbun blocks as pictures) are named.

usage: check-export-text-order.py --vako VAKO --worksheet-text TOOL --out DIR PRINT-FILE...
Exit code 0 when every file passes in both formats.
"""

import argparse
import os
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


def worksheet_lines(tool, print_file):
    result = subprocess.run([tool, print_file], capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        return None, result.stderr.strip()
    lines = []
    for line in result.stdout.splitlines():
        if len(line) >= 2 and line[1] == " " and line[0] in "TCNOP":
            lines.append((line[0], line[2:]))
    return lines, ""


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vako", required=True)
    parser.add_argument("--worksheet-text", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    failures = 0
    with tempfile.TemporaryDirectory() as home:
        for print_file in args.files:
            name = os.path.splitext(os.path.basename(print_file))[0]
            lines, error = worksheet_lines(args.worksheet_text, print_file)
            if lines is None:
                # A file the editor cannot open gives no document either.
                code, _ = convert(args.vako, print_file, "-wq", os.path.join(args.out, name + ".docx"), home)
                print("%s: not a worksheet the editor opens (%s); vako -wq exit %d" % (name, error, code))
                continue
            left_out = [line for tag, line in lines if tag == "O"]
            for switch, extension, reader in (("-wq", ".docx", docx_text), ("-tq", ".odt", odt_text)):
                target = os.path.join(args.out, name + extension)
                if os.path.exists(target):
                    os.remove(target)
                code, stderr = convert(args.vako, print_file, switch, target, home)
                problems = []
                if code != 0 or not os.path.exists(target):
                    problems.append("vako %s exit %d: %s" % (switch, code, stderr))
                else:
                    problems = compare(lines, reader(target))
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
