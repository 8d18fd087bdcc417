// A placed rectangle moved by a pen's move: what placing again with a
// record moved by (dx, dy) gives for any rectangle linear in the pen.
#pragma once

#include "platform/WinTypes.h"

inline void MoveRect(RECT& rect, LONG dx, LONG dy)
{
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}
