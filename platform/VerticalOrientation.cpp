#include "platform/VerticalOrientation.h"

#include <algorithm>
#include <iterator>

namespace {

struct OrientationRun {
    char32_t first;
    VerticalOrientation orientation;
};

constexpr OrientationRun kOrientationRuns[] = {
#include "platform/VerticalOrientationTable.inc"
};

constexpr bool OrientationRunsAreSorted()
{
    for (size_t i = 1; i < std::size(kOrientationRuns); ++i)
        if (kOrientationRuns[i - 1].first >= kOrientationRuns[i].first)
            return false;
    return kOrientationRuns[0].first == 0;
}
static_assert(OrientationRunsAreSorted(), "the runs start at 0 and go up");

} // namespace

VerticalOrientation VerticalOrientationOf(char32_t c)
{
    if (c > 0x10FFFF)
        return VerticalOrientation::Rotated;
    const auto after = std::upper_bound(std::begin(kOrientationRuns), std::end(kOrientationRuns), c,
                                        [](char32_t code, const OrientationRun& run) { return code < run.first; });
    return std::prev(after)->orientation;
}

bool StandsUprightInVerticalLine(char32_t c)
{
    const VerticalOrientation o = VerticalOrientationOf(c);
    return o == VerticalOrientation::Upright || o == VerticalOrientation::TransformedOrUpright;
}
