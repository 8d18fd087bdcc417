// The characters a print file can hold. XML 1.0 admits tab, line feed and
// carriage return among the C0 controls, no U+FFFE or U+FFFF and no half of
// a surrogate pair; the text of a worksheet (what is typed or pasted into
// it) holds no control codes at all, since line ends are nodes of their own.
#pragma once

#include <string_view>

// TRUE when every character of text is one XML 1.0 can hold.
bool IsXmlText(std::u16string_view text);
// TRUE when text is XML text without control codes (C0 and DEL): what a
// character node of a worksheet may hold.
bool IsWorksheetText(std::u16string_view text);
