#include "officeexport/ObjectPicture.h"

#include "model/CEditObject.h"
#include "model/CTovikCntrItem.h"
#include "platform/CodePage.h"
#include "platform/GlobalMemory.h"
#include "platform/PathParts.h"
#include "platform/PictureCodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr LONG kPlaceholderDpi = 96;
constexpr LONG kHundredthsPerInch = 2540;
constexpr LONG kPixelsPerMetreAt96Dpi = 3780;

LONG PixelsOf(LONG hundredths)
{
    const LONG pixels = (std::max<LONG>(hundredths, 0) * kPlaceholderDpi + kHundredthsPerInch / 2) / kHundredthsPerInch;
    return std::clamp<LONG>(pixels, 2, kMaxPictureSide);
}

void PutLittleEndian(std::vector<BYTE>& bytes, size_t at, LONG value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<BYTE>((static_cast<DWORD>(value) >> (8 * i)) & 0xFF);
}

} // namespace

std::vector<BYTE> CrossedFrameDib(LONG width, LONG height)
{
    const LONG w = PixelsOf(width);
    const LONG h = PixelsOf(height);
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
    constexpr size_t kHeader = 40;
    std::vector<BYTE> dib(kHeader + stride * static_cast<size_t>(h), 0xFF);
    std::fill(dib.begin(), dib.begin() + kHeader, 0);
    PutLittleEndian(dib, 0, kHeader, 4);
    PutLittleEndian(dib, 4, w, 4);
    PutLittleEndian(dib, 8, h, 4); // bottom-up rows
    PutLittleEndian(dib, 12, 1, 2);
    PutLittleEndian(dib, 14, 24, 2);
    PutLittleEndian(dib, 20, static_cast<LONG>(stride * static_cast<size_t>(h)), 4);
    PutLittleEndian(dib, 24, kPixelsPerMetreAt96Dpi, 4);
    PutLittleEndian(dib, 28, kPixelsPerMetreAt96Dpi, 4);
    // (x, y) from the top left corner.
    const auto black = [&](LONG x, LONG y) {
        const size_t row = static_cast<size_t>(h - 1 - y);
        std::memset(&dib[kHeader + row * stride + static_cast<size_t>(x) * 3], 0, 3);
    };
    for (LONG x = 0; x < w; ++x) {
        black(x, 0);
        black(x, h - 1);
    }
    for (LONG y = 0; y < h; ++y) {
        black(0, y);
        black(w - 1, y);
    }
    // The diagonals from corner to corner, one dot for every step along
    // the longer side.
    const LONG steps = std::max(w, h) - 1;
    for (LONG i = 0; i <= steps; ++i) {
        const LONG x = steps ? (i * (w - 1) + steps / 2) / steps : 0;
        const LONG y = steps ? (i * (h - 1) + steps / 2) / steps : 0;
        black(x, y);
        black(w - 1 - x, y);
    }
    return dib;
}

ObjectPicture PictureOfObject(const CEditNode& node)
{
    ObjectPicture picture;
    const auto* object = dynamic_cast<const CEditObject*>(&node);
    const CTovikCntrItem* item = object ? object->GetClientItem() : nullptr;
    if (!item)
        return picture; // a blank object: the editor shows nothing either
    if (item->GetPresentation())
        picture.dib = GlobalBytes(item->GetPresentation());
    if (picture.dib.empty()) {
        picture.dib = CrossedFrameDib(node.m_nWidth, node.m_nHeight);
        picture.placeholder = true;
    }
    return picture;
}

CString MissingObjectPictureMessage(const CEditNode& node)
{
    const auto* object = dynamic_cast<const CEditObject*>(&node);
    // The file's own name: a Shift-JIS trail byte equal to "\" is no
    // separator.
    const PathParts parts =
        SplitPathParts(object ? std::string(static_cast<const char*>(object->m_strSourcePath)) : std::string());
    const std::string name = parts.name + parts.extension;
    const std::u16string text = u"埋め込みオブジェクト" + (name.empty() ? std::u16string() : u"「" + AnsiToUtf16(name) + u"」") +
                                u"の絵がないため、枠で示しました。";
    // Every character of the name kept, as the file system has it.
    return CString(Utf16ToAnsiPath(text).c_str());
}
