// Japanese numbering styles for question numbers, sub-question numbers and
// numbered-underline labels. Each function empties the string it is given
// and fills it; a failure inside leaves what was built so far. A negative
// number lies outside every style and gives "●".
#pragma once

#include "platform/CStringW.h"

// Kanji numeral of n modulo 1000 (零 for 0), padded in front with
// full-width spaces to minLength (0 or less: no padding).
void FormatKanjiNumber(int n, CStringW& text, int minLength);
// Full-width digits of n modulo 1000 without leading zeros, padded as above.
void FormatFullWidthNumber(int n, CStringW& text, int minLength);
// ⓪ for 0, ① to ⑳ for 1 to 20, ● above.
void FormatCircledNumber(int n, CStringW& text);
// ⓪ for 0, otherwise ㊀ to ㊉ by n modulo 10 (10 is ㊉).
void FormatCircledIdeograph(int n, CStringW& text);
// A full-width space for 0, ア to ン in the traditional order for 1 to 46,
// ● above.
void FormatKatakana(int n, CStringW& text);
// A full-width space for 0, ａ to ｚ for 1 to 26, ● above.
void FormatLowerLetter(int n, CStringW& text);
// A full-width space for 0, Ａ to Ｚ for 1 to 26, ● above.
void FormatUpperLetter(int n, CStringW& text);
// The styles above in ASCII parentheses.
void FormatParenFullWidthNumber(int n, CStringW& text);
void FormatParenKatakana(int n, CStringW& text);
void FormatParenLowerLetter(int n, CStringW& text);
void FormatParenUpperLetter(int n, CStringW& text);
