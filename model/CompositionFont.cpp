#include "model/CompositionFont.h"

#include "model/CEditMapper.h"
#include "model/CFontDefaults.h"

#include <cstring>

namespace {

constexpr const char* kExternalFontMark = "Korvane";

} // namespace

LOGFONTA CompositionFontAt(const LOGFONTA& caretFont, const CEditMapper& mapper)
{
    LOGFONTA font = caretFont;
    mapper.LFontSizeToDSize(&font.lfHeight, &font.lfWidth);
    const BOOL vertical = mapper.IsVertical();
    if (vertical)
        font.lfEscapement = font.lfOrientation = 2700;
    if (std::strstr(font.lfFaceName, kExternalFontMark)) {
        const LOGFONTA text = GetDefaultTextFont(vertical);
        std::memcpy(font.lfFaceName, text.lfFaceName, LF_FACESIZE);
        font.lfCharSet = text.lfCharSet;
        font.lfOutPrecision = text.lfOutPrecision;
        font.lfClipPrecision = text.lfClipPrecision;
        font.lfQuality = text.lfQuality;
        font.lfPitchAndFamily = text.lfPitchAndFamily;
    }
    return font;
}
