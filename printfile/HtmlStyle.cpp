#include "printfile/HtmlStyle.h"

#include "elements/PropertyGroups.h"
#include "model/CharClasses.h"
#include "platform/CodePage.h"
#include "platform/FontFaceMap.h"

namespace {

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The generic family of an installed family of the face table.
const char16_t* GenericFamily(std::string_view family)
{
    if (Contains(family, "Mincho") || Contains(family, "Serif"))
        return u"serif";
    if (Contains(family, "Mono"))
        return u"monospace";
    return u"sans-serif";
}

// The print's thick line: twice its thin one.
constexpr char16_t kThickBorderWidth[] = u"1pt";

} // namespace

std::u16string StyleEntry(std::u16string_view name, std::u16string_view value)
{
    std::u16string entry(name);
    entry += u':';
    entry += value;
    entry += u"; ";
    return entry;
}

std::u16string CssFontFamily(std::u16string_view face)
{
    LOGFONTA font {};
    CopyFaceName(font.lfFaceName, LF_FACESIZE, Utf16ToAnsi(face).c_str());
    const FontFaceResolution resolved = ResolveFontFace(font, nullptr);
    std::u16string family = u"'" + std::u16string(face) + u"', ";
    family += Utf8ToUtf16(resolved.family) + u", ";
    family += GenericFamily(resolved.family);
    return family;
}

std::u16string RunStyleEntry(const std::u16string& name, const std::u16string& value)
{
    if (name == u"font-family")
        return StyleEntry(name, CssFontFamily(value));
    if (name == u"border-width" && value == u"thick")
        return StyleEntry(name, kThickBorderWidth);
    return StyleEntry(name, value);
}

void AddBorderWidth(std::u16string& style)
{
    if (style.find(u"border-style:") != std::u16string::npos && style.find(u"border-width:") == std::u16string::npos)
        style += StyleEntry(u"border-width", kThinBorderWidth);
}

std::u16string_view LineAlignmentStyle(const std::u16string& name, const std::u16string& value)
{
    if (name == u"text-align") {
        if (value == u"center")
            return u"text-align:center; ";
        if (value == u"right")
            return u"text-align:right; ";
        if (value == u"justify")
            return u"text-align:justify; ";
        if (value == u"left")
            return u"text-align:left; ";
    }
    // Characters spread evenly over the whole line, the last one too.
    if (name == u"text-justify" && value == u"distribute")
        return u"text-align:justify; text-align-last:justify; ";
    return u"";
}

std::u16string BlankedText(std::u16string_view text)
{
    std::u16string blanks;
    for (const char16_t c : text) {
        if (c >= 0xDC00 && c <= 0xDFFF)
            continue; // the second half of a pair: one character, one blank
        blanks += IsHalfWidthCode(static_cast<WCHAR>(c)) ? u'\u00A0' : u'\u3000';
    }
    return blanks;
}
