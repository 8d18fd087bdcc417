#include "printfile/PictureSize.h"

namespace {

constexpr LONG kUnitsPerMillimetre = 100;

LONG CutToWholeMillimetres(LONG units)
{
    return units / kUnitsPerMillimetre * kUnitsPerMillimetre;
}

} // namespace

SIZE PictureSizeOnPaper(SIZE fromPixels, SIZE stored)
{
    const bool pixelSizeStored = fromPixels.cx > 0 && fromPixels.cy > 0 &&
                                 stored.cx == CutToWholeMillimetres(fromPixels.cx) &&
                                 stored.cy == CutToWholeMillimetres(fromPixels.cy);
    if (pixelSizeStored)
        return fromPixels;
    return SIZE{stored.cx > 0 ? stored.cx : fromPixels.cx, stored.cy > 0 ? stored.cy : fromPixels.cy};
}
