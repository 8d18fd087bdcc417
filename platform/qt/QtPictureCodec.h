// Picture files over the toolkit's image readers and writers: PNG, JPEG,
// BMP and GIF (and whatever else the installed readers know) are read into
// packed bitmaps of the picture's own depth; PNG, JPEG and BMP are written.
// A GIF picture keeps its colour table of at most 256 colours; its
// transparent pixels become white, the colour of the page.
#pragma once

#include "platform/PictureCodec.h"

#include <vector>

class QImage;

namespace vako::qt {

class QtPictureCodec : public CPictureCodec {
public:
    bool Decode(const BYTE* bytes, std::size_t size, PictureFileData& picture) override;
    bool Save(const std::string& path, const void* dib, std::size_t size, LONG format, LONG bitsPerPixel) override;
};

// Makes this codec the program's picture codec (and makes sure the
// toolkit's application object exists, so the reader plug-ins are found).
void InstallPictureCodec();

// An image as a packed bitmap of its own depth (bitCount receives it);
// empty for a null image. The bitmap of a packed bitmap of size bytes as an
// image of its depth; null when it is malformed.
std::vector<BYTE> ImageToPackedDib(const QImage& image, LONG& bitCount);
QImage PackedDibToImage(const void* dib, std::size_t size);

} // namespace vako::qt
