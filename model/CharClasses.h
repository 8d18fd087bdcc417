// Single-character classes (formula operators, half-width codes) and the
// thin wrappers over the input method that the view uses. The whole-text
// tests (line-start prohibition, digits, formula operators, quotes and
// letters, blanks) are members of CStringW.
#pragma once

#include "platform/CStringW.h"
#include "platform/Gdi.h"
#include "platform/Imm.h"
#include "platform/WinTypes.h"

// Replaces the text by its first code unit, in full-width form when it is
// "+", "-", "<", "=" or ">". An empty text stays empty.
void ToFullWidthOperator(CStringW& text);
// 1 when the first code unit is a relation or operator sign that takes the
// formula-symbol font; 0 otherwise and for an empty text.
int IsMathOperatorChar(const CStringW& text);
// 1 for U+0000 to U+00FF and the half-width katakana U+FF61 to U+FF9F.
int IsHalfWidthCode(WCHAR c);

// Each of these gets the window's input context, returns 0 at once when
// there is none, and gives the context back before it returns.
//
// The input method's open status.
int IsImeOpen(HWND window);
// Opens or closes the input method, only when its state differs; 1 when it
// is in the wanted state afterwards.
int SetImeOpen(HWND window, BOOL open);
// Places the composition window at a point; 1 on success.
int SetImeCompositionPos(HWND window, POINT position);
// Sets the composition font; 1 on success.
int SetImeCompositionFont(HWND window, const LOGFONTA* font);
// A property of the current thread's keyboard layout (IGP_PROPERTY,
// IGP_UI ...); 0 when there is no keyboard layout.
DWORD GetImeProperty(HWND window, DWORD index);
