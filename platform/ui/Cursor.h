// Mouse cursors: the system's standard shapes and the program's own
// pictures, shown over a window.
#pragma once

#include "platform/WinTypes.h"

class CWnd;

struct CursorRecord;
typedef CursorRecord* HCURSOR;

constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_HAND = 32649;

// A standard cursor (instance null); the handle lives as long as the
// program. Null for an unknown shape.
HCURSOR LoadCursor(void* instance, int id);
// A cursor of the program's own: its picture resource id, drawn with the
// hot spot in the middle. The handle lives as long as the program; null
// when there is no such picture.
HCURSOR AfxLoadCursor(UINT id);

namespace vako::ui {
// Shows cursor while the pointer is over the window (the answer of the
// window's set-cursor handling); null gives the arrow.
void SetWindowCursor(CWnd* window, HCURSOR cursor);
// The standard shape a cursor shows (IDC_ value) or the picture id of a
// cursor of the program's own; 0 for null.
int CursorShape(HCURSOR cursor);
// What the window shows now: the IDC_ value of a standard shape or the
// picture id of a cursor of the program's own.
int WindowCursorShape(CWnd* window);
// Windows that paint every pixel of what they are asked to paint: the
// toolkit then keeps their picture and scrolls its pixels instead of
// clearing and repainting them.
void SetOpaquePainting(CWnd* window, BOOL opaque);
} // namespace vako::ui
