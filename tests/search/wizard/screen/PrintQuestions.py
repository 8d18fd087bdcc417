#!/usr/bin/env python3
"""Prints the questions a print file holds, one main question a line: its
instruction, then the text of each sub-question (its runs and in-sentence
answers, white space run together), separated by tabs; a
sub-question with a picture is followed by " [picture]". Reads the print's
XML (UTF-16) or a print package (a cabinet holding it and its pictures).

With --bank KEY_DATABASE --book BOOK --formats CODE:COUNT,... it checks
instead that the print holds one main question per format, in that order,
each with COUNT distinct sub-questions of that format in that book of the
bank, and that every picture the print names is in the package (or beside
the print); it exits with 1 and says what differs otherwise."""
import argparse
import os
import sqlite3
import struct
import sys
import xml.etree.ElementTree as ET
import zlib


def cabinet_files(data):
    """The files of an MSZIP or uncompressed cabinet, by name."""
    if data[:4] != b"MSCF":
        raise ValueError("not a cabinet")
    (_, _, _, _, files_offset, _, _, _, folders, files, flags, _, _) = struct.unpack_from(
        "<4sIIIIIBBHHHHH", data, 0)
    offset = 36
    reserve_data = 0
    if flags & 4:
        header_reserve, reserve_folder, reserve_data = struct.unpack_from("<HBB", data, offset)
        offset += 4 + header_reserve
    else:
        reserve_folder = 0
    if flags & 3:
        raise ValueError("multi-part cabinets are not read")
    folder_data = []
    for _ in range(folders):
        first, blocks, kind = struct.unpack_from("<IHH", data, offset)
        offset += 8 + reserve_folder
        output = bytearray()
        at = first
        for _ in range(blocks):
            _, packed, unpacked = struct.unpack_from("<IHH", data, at)
            at += 8 + reserve_data
            block = data[at:at + packed]
            at += packed
            if kind & 0xF == 0:
                output += block
            elif kind & 0xF == 1:
                if block[:2] != b"CK":
                    raise ValueError("bad MSZIP block")
                window = bytes(output[-32768:])
                inflate = zlib.decompressobj(-15, zdict=window) if window else zlib.decompressobj(-15)
                output += inflate.decompress(block[2:]) + inflate.flush()
            else:
                raise ValueError("unsupported compression")
        folder_data.append(bytes(output))
    result = {}
    offset = files_offset
    for _ in range(files):
        size, start, folder, _, _, _ = struct.unpack_from("<IIHHHH", data, offset)
        offset += 16
        end = data.index(b"\0", offset)
        name = data[offset:end].decode("latin-1")
        offset = end + 1
        result[name] = folder_data[folder][start:start + size]
    return result


def read_print(path):
    """The print's XML and a function telling whether a picture name is
    present beside it."""
    data = open(path, "rb").read()
    if data[:4] != b"MSCF":
        folder = os.path.dirname(path)
        return data, lambda name: os.path.isfile(os.path.join(folder, name))
    files = cabinet_files(data)
    for name, content in files.items():
        if name.lower().endswith(".qvp"):
            return content, lambda picture: picture in files
    raise ValueError("no print in " + path)


def text(element):
    """The text of a part, its runs and in-sentence answers joined, with
    white space (wide spaces too) run together."""
    joined = "".join(element.itertext()) if element is not None else ""
    return " ".join(joined.split())


def main_questions(root):
    """(instruction, [(sub-question text, picture names)]) per main question."""
    result = []
    for main_question in root.iter("dmon"):
        subs = []
        for sub in main_question.findall("smon"):
            pictures = [img.get("src", "") for img in sub.findall("dai/img")]
            subs.append((text(sub.find("dai")), pictures))
        result.append((text(main_question.find("mon/dai")), subs))
    return result


def question_texts(bank, book, code):
    """The question texts of format code in book: each question's body read
    from the database its path names (the key database, the installed data
    database or the data disc's, beside the key database)."""
    folder = os.path.dirname(bank)
    databases = {}

    def database(path):
        if path not in databases:
            databases[path] = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
        return databases[path]

    texts = set()
    rows = database(bank).execute(
        "SELECT M30MKEY, M30MSEQ, M30PATH FROM Q_M30_QUESTION WHERE M30SKEY=? AND M30MSYU=?", (book, code))
    for key, sequence, path in rows.fetchall():
        if path == 0 or sequence >= 10000 or (key // 10000) % 10 == 9:
            source, table = bank, "M40"
        elif path >= 10:
            source, table = os.path.join(folder, "disc", "DATA", "RukoDAT.mdb"), "M50"
        else:
            source, table = os.path.join(folder, "RukoDAT.mdb"), "M50"
        body = database(source).execute(
            "SELECT %sMDAI FROM %s WHERE %sMKEY=? AND %sMSEQ=?" % (table, table, table, table),
            (key, sequence)).fetchone()
        if body:
            texts.add(text(ET.fromstring("<dai>" + body[0] + "</dai>")))
    return texts


def check(questions, has_picture, bank, book, formats):
    problems = []
    database = sqlite3.connect("file:" + bank + "?mode=ro", uri=True)
    if len(questions) != len(formats):
        problems.append("%d main questions for %d formats" % (len(questions), len(formats)))
    for (instruction, subs), (code, count) in zip(questions, formats):
        row = database.execute("SELECT M25TEXT FROM M25 WHERE M25MSYU=?", (code,)).fetchone()
        if not row or " ".join(row[0].split()) != instruction:
            problems.append("format %d: instruction %r" % (code, instruction))
        candidates = question_texts(bank, book, code)
        texts = [sub_text for sub_text, _ in subs]
        if len(texts) != count:
            problems.append("format %d: %d sub-questions, %d counted" % (code, len(texts), count))
        if len(set(texts)) != len(texts):
            problems.append("format %d: a question twice: %r" % (code, texts))
        for sub_text, pictures in subs:
            if sub_text not in candidates:
                problems.append("format %d: %r is none of its questions in book %d" % (code, sub_text, book))
            for picture in pictures:
                if not has_picture(picture):
                    problems.append("picture %s is missing" % picture)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("print_file")
    parser.add_argument("--bank")
    parser.add_argument("--book", type=int)
    parser.add_argument("--formats")
    args = parser.parse_args()
    data, has_picture = read_print(args.print_file)
    questions = main_questions(ET.fromstring(data))
    if args.bank:
        formats = [tuple(int(part) for part in item.split(":")) for item in args.formats.split(",")]
        problems = check(questions, has_picture, args.bank, args.book, formats)
        for problem in problems:
            print("%s: %s" % (args.print_file, problem))
        sys.exit(1 if problems else 0)
    for instruction, subs in questions:
        fields = [instruction] + [sub_text + (" [picture]" if pictures else "") for sub_text, pictures in subs]
        print("\t".join(fields))


if __name__ == "__main__":
    main()
