// A window's picture as it is shown, saved to an image file (PNG by the
// name's extension): for demonstrations and checks by eye.
#pragma once

#include "platform/WinTypes.h"

class CWnd;

namespace vako::ui {
// path in code page 932; FALSE when the window does not exist or the file
// cannot be written.
BOOL SaveWindowPicture(CWnd* window, const char* path);
} // namespace vako::ui
