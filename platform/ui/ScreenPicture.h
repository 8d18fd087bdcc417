// A picture of the whole screen saved as a PNG file, for checks of real
// windows under a virtual display. FALSE when there is no screen or the
// file cannot be written.
#pragma once

#include "platform/WinTypes.h"

namespace vako::ui {
BOOL SaveScreenPicture(LPCSTR path);
}
