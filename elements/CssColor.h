// Colour names of the print file: the sixteen HTML 4.01 colour keywords and
// "#rrggbb", read into and written from Windows COLORREF values (red in the
// low byte, blue in the third byte).
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

// Reads a colour attribute: white space around it is removed and letters are
// compared in lower case. A keyword gives its colour; "#" followed by
// hexadecimal digits gives red, green and blue from the digit pairs rr gg bb
// of the number they form (reading stops at the first other character; no
// digit is 0; of a very long number only the last eight digits count). Any
// other text is black (0).
COLORREF CssNameToColor(const CStringW& text);

// The capitalised keyword for exactly the sixteen keyword colours ("Red" for
// 0x0000FF), otherwise "#rrggbb" in lower-case digits from the low three
// bytes (the top byte is ignored).
CStringW ColorToCssName(COLORREF color);
