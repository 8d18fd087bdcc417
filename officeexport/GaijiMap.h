// The external-character table: the characters the editor draws with its
// own external-character face ("Korvane Gaiji") and the standard characters
// that stand in for them where a document leaves the editor (the word
// processors and the sibling editors' fragment files).
#pragma once

#include "platform/WinTypes.h"

// 1 and the Shift-JIS code standing in for code (lead byte high); 0 when the
// code is no external character (sjis is then left as it was).
int GaijiToSjisCode(WORD code, WORD& sjis);
// 1 and the UTF-16 character standing in for code, or U+25A0 when its
// Shift-JIS code does not convert; 0 when the code is no external character
// (character is then left as it was).
int GaijiToUnicode(WORD code, WCHAR& character);
// One Shift-JIS double-byte code as UTF-16; U+25A0 when code page 932 has no
// character there.
char16_t SjisCodeToUnicode(WORD sjis);
