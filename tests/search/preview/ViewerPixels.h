// What a preview window paints, read back pixel by pixel.
#pragma once

#include "platform/WinTypes.h"

#include <functional>

class CDC;

// Lets paint draw on a width x height picture and answers the colour
// (0xRRGGBB) of each asked pixel through read.
void PaintAndRead(int width, int height, const std::function<void(CDC*)>& paint,
                  const std::function<void(const std::function<DWORD(int, int)>&)>& read);

class CWnd;

// Turns the mouse wheel over a window by delta (120 a notch; positive
// away from the user) as the toolkit reports it.
void TurnWheel(CWnd& window, int delta);
