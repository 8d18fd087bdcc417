// The keyword and number values of the print file's attributes: line kinds,
// line widths, hatch patterns, numbered-underline styles, question-number
// style letters and integers. Keywords are compared exactly (case-sensitive,
// no trimming).
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

// "solid" 1, "double" 2, "dotted" 3, "dashed" 4, "dot-dash" 5,
// "dot-dot-dash" 6, "wave" 7; 0 for any other text.
LONG LineKindFromName(const CStringW& text);
// The name of line kind 1 to 7; null for any other kind.
const char16_t* LineKindName(LONG kind);

// "thick" gives the thick width 3; any other text the normal width 1.
LONG LineWidthFromKeyword(const CStringW& text);

// "horizontal" 1, "vertical" 2, "fdiagonal" 3, "bdiagonal" 4, "cross" 5,
// "diagcross" 6; 0 for any other text.
LONG HatchPatternFromName(const CStringW& text);

// Numbered-underline styles (bango-type): "maru" 1, "kakko" 2, "kana" 3,
// "alpha" 4, "alpha-cap" 5, "string" 6; 0 for any other text.
LONG KasenStyleFromName(const CStringW& text);
// The name of style 1 to 6; the empty string for any other style.
const char16_t* KasenStyleName(LONG style);

// The style of a question number (type of dno and no): the index of the
// first character in "abcdefghijklmnopqrstuvwxyz" (0 for "a"); -1 when that
// character is no lower-case letter or the text is empty.
LONG NumberStyleFromLetter(const CStringW& text);

// The integer at the start of the text, as "%d" and _wtoi read it: white
// space, an optional sign and digits; 0 when no digit follows. A number
// beyond the 32-bit range is held at the nearest limit.
LONG ReadLeadingInteger(const CStringW& text);
