#!/usr/bin/env python3
"""What a rectangle of a screen picture shows (a PNG as vako-screen-grab
saves it: 8-bit RGB or RGBA, not interlaced), for the real-window checks:

  PictureRegion.py PICTURE X Y WIDTH HEIGHT ink         pixels that are not
      near white (text, lines, anything drawn on the page)
  PictureRegion.py PICTURE X Y WIDTH HEIGHT dark-share  the percentage of
      dark pixels (a reversed block is mostly dark, text on white is not)

The rectangle is clipped to the picture; the answer is printed."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG picture")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA pictures without interlacing are read")
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        rows.append(line)
        previous = line
    return width, height, step, rows


def main():
    path, x, y, w, h, question = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
    width, height, step, rows = read_png(path)
    pixels = [rows[row][col * step:col * step + 3]
              for row in range(max(y, 0), min(y + h, height))
              for col in range(max(x, 0), min(x + w, width))]
    if question == "ink":
        print(sum(1 for p in pixels if min(p) < 224))
    elif question == "dark-share":
        dark = sum(1 for p in pixels if (p[0] * 3 + p[1] * 6 + p[2]) / 10 < 100)
        print(100 * dark // max(len(pixels), 1))
    else:
        sys.exit(f"unknown question {question}")


if __name__ == "__main__":
    main()
