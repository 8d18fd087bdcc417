// Pictures held as packed device-independent bitmaps in movable global
// memory (header, colour table, pixel rows in one block): drawing them,
// building their palettes, reading their sizes, duplicating the block.
//
// Every function checks the block against its size before reading: a
// malformed bitmap draws nothing and yields no palette.
#pragma once

#include "platform/CDC.h"
#include "platform/GlobalMemory.h"

// Draws the source rectangle of the bitmap (pixels, counted from the top
// row) into the destination rectangle (logical units of dc), unscaled with
// SetDIBitsToDevice when both have the same size, else stretched with
// StretchDIBits; with a palette, that palette is selected as a background
// palette for the call. Returns the result of the drawing call; 0 for a null
// handle or a malformed bitmap.
int PaintDib(HDC dc, const RECT* dest, HGLOBAL dib, const RECT* source, HPALETTE palette);

// A palette of the bitmap's colour-table entries; null for a null handle, a
// bitmap without a colour table or one whose table cannot be read.
HPALETTE CreateDibPalette(HGLOBAL dib);

// Width and height as the header holds them (a top-down bitmap has a
// negative height); 0 when the header cannot be read.
LONG GetDibWidth(HGLOBAL dib);
LONG GetDibHeight(HGLOBAL dib);
// Colour-table entries: the header's count of used colours when it gives
// one (0 when the block cannot hold that many entries after the header),
// else 2, 16 or 256 for 1, 4 or 8 bits per pixel, else 0.
int GetDibColorCount(HGLOBAL dib);
// Width and height in pixels as the header holds them; 0 and 0 when the
// block cannot be locked, the header cannot be read or either value is
// negative (a top-down bitmap).
CSize GetDibSize(HGLOBAL dib);

// A new movable, zero-initialised block with a copy of the bytes; null for
// a null handle or when the memory cannot be had.
HGLOBAL CopyGlobalBlock(HGLOBAL block);
