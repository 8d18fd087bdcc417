// The part of a rectangle that a set of rectangles leaves uncovered, as
// rectangles: what a paint fills with the background when the rectangles
// are filled over it anyway.
#pragma once

#include "platform/WinTypes.h"

#include <vector>

namespace vako {

// Rectangles that do not overlap one another and together cover exactly
// the pixels of area outside every rectangle of covered (edges as the
// device fills them: left and top inside, right and bottom outside). Runs
// of the same width that follow one another down the area come as one.
std::vector<RECT> RectsOutside(const RECT& area, const std::vector<RECT>& covered);

} // namespace vako
