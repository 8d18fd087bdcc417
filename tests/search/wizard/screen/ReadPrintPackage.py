#!/usr/bin/env python3
"""Prints the text of the print file inside a print package (a cabinet
whose folders are stored or MSZIP-compressed), UTF-16 decoded.
   ReadPrintPackage.py <package.qvb>"""
import struct
import sys
import zlib


def folder_bytes(data, start, blocks, compression):
    out = b""
    offset = start
    for _ in range(blocks):
        _, packed, _ = struct.unpack_from("<IHH", data, offset)
        chunk = data[offset + 8:offset + 8 + packed]
        offset += 8 + packed
        if compression & 0xF == 0:
            out += chunk
        else:
            if chunk[:2] != b"CK":
                raise SystemExit("not an MSZIP block")
            inflater = zlib.decompressobj(-15, zdict=out[-32768:]) if out else zlib.decompressobj(-15)
            out += inflater.decompress(chunk[2:]) + inflater.flush()
    return out


def main():
    data = open(sys.argv[1], "rb").read()
    if data[:4] != b"MSCF":
        raise SystemExit("not a cabinet")
    files_at, = struct.unpack_from("<I", data, 16)
    folders, files, flags = struct.unpack_from("<HHH", data, 26)
    offset = 36
    folder_reserve = 0
    if flags & 4:
        header_reserve, folder_reserve, _ = struct.unpack_from("<HBB", data, offset)
        offset += 4 + header_reserve
    contents = []
    for _ in range(folders):
        start, blocks, compression = struct.unpack_from("<IHH", data, offset)
        contents.append(folder_bytes(data, start, blocks, compression))
        offset += 8 + folder_reserve
    offset = files_at
    for _ in range(files):
        size, at, folder = struct.unpack_from("<IIH", data, offset)
        name_end = data.index(b"\0", offset + 16)
        name = data[offset + 16:name_end].decode("latin-1")
        offset = name_end + 1
        if name.lower().endswith(".qvp"):
            body = contents[folder][at:at + size]
            sys.stdout.write(body.decode("utf-16"))
            return
    raise SystemExit("no print file in the package")


main()
