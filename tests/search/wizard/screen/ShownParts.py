#!/usr/bin/env python3
"""What a saved worksheet shows of each question, and whether its printed
copy shows just that.
   ShownParts.py parts PRINT.xml
       one line per answer field, answer and explanation, in the order the
       flow lists them: "main.sub.part +" (shown) or "-" (hidden); "|" a page
       break of the flow.
   ShownParts.py check PRINT.xml PRINTED.txt
       the printed text (pdftotext) holds each text of a shown part as often
       as the shown parts hold it, and no text only a hidden part holds;
       prints the differences and ends with 1 when there are any.
PRINT.xml is the print file as ReadPrintPackage.py gives it."""
import collections
import re
import sys
import xml.etree.ElementTree as ET

PATH = re.compile(r"/print/dmon\[(\d+)\]/(?:mon|smon\[(\d+)\])/(dai|ran|kai|setsu)$")
XSL = "{http://www.w3.org/1999/XSL/Transform}"
FO = "{http://www.w3.org/1999/XSL/Format}"


def read(path):
    root = ET.fromstring(open(path, encoding="utf-8").read())
    stylesheet = root.find(XSL + "stylesheet")
    shown = {}
    for template in stylesheet.findall(XSL + "template"):
        found = PATH.match(template.get("match", ""))
        if not found:
            continue
        container = template.find(FO + "block-container")
        key = (int(found.group(1)), int(found.group(2) or 0), found.group(3))
        shown[key] = container is None or container.get("visibility") != "collapse"
    flow = []
    for element in stylesheet.iter():
        if element.tag == XSL + "apply-templates":
            found = PATH.match(element.get("select", ""))
            if found:
                flow.append((int(found.group(1)), int(found.group(2) or 0), found.group(3)))
        elif element.tag == FO + "block-container" and element.get("break-after") == "page":
            flow.append("|")
    texts = {}
    for m, dmon in enumerate(root.findall("dmon"), 1):
        rows = [dmon.find("mon")] + dmon.findall("smon")
        for s, row in enumerate(rows):
            for part in ("dai", "ran", "kai", "setsu"):
                element = row.find(part) if row is not None else None
                if element is not None:
                    texts[(m, s, part)] = "".join(sp.text or "" for sp in element.findall("sp")).strip()
    return shown, flow, texts


def printed_lines(path):
    label = re.compile(r"^(?:\[\d+\]|\(\d+\))")
    lines = []
    for line in open(path, encoding="utf-8").read().split("\n"):
        line = line.strip(" \t\u3000\f")
        while label.match(line):
            line = label.sub("", line, count=1).strip(" \u3000")
        if line:
            lines.append(line)
    return lines


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "parts":
        shown, flow, _ = read(sys.argv[2])
        print(" ".join(p if p == "|" else "%d.%d.%s%s" % (*p, "+" if shown.get(p, True) else "-")
                       for p in flow if p == "|" or p[2] != "dai"))
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "check":
        shown, _, texts = read(sys.argv[2])
        expected = collections.Counter(t for key, t in texts.items() if t and shown.get(key, True))
        hidden = {t for key, t in texts.items() if t and not shown.get(key, True)}
        actual = collections.Counter(printed_lines(sys.argv[3]))
        wrong = 0
        for text in sorted(set(expected) | hidden):
            if actual[text] != expected[text]:
                print("printed %d times, shown %d times: %s" % (actual[text], expected[text], text))
                wrong += 1
        return 1 if wrong else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
