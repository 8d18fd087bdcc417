// The picture of a kunten fragment: the kanbun blocks the fragment file
// describes, read back into edit nodes, laid out and drawn by the blocks
// themselves, as the editor prints them: marks and kana small beside their
// kanji, the line in the page's writing direction.
#pragma once

#include "platform/WinTypes.h"
#include "platform/xml/IXMLDOMNodePtr.h"

class CBitmap;

// Draws the blocks of a fragment's fo:block-container on white into a new
// bitmap as large as the blocks, at dpi dots per inch; with vertical set
// the line runs down its column as on a vertical page. FALSE when the
// container holds no block that can be read or no bitmap can be made.
BOOL RenderKuntenBitmap(const IXMLDOMNodePtr& container, BOOL vertical, int dpi, CBitmap& bitmap);
