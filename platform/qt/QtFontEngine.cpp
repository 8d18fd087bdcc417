#include "platform/qt/QtFontEngine.h"

#include "platform/CodePage.h"
#include "platform/FontFaceMap.h"
#include "platform/RecordingDCBackend.h"
#include "platform/qt/QtTextPainter.h"
#include "platform/qt/QtVerticalFormFonts.h"
#include "platform/qt/Utf16CodePoints.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string_view>

namespace vako::qt {

namespace {

// The Japanese Windows faces have no leading: ascent and descent split the
// character height 88 : 12. Their stand-ins carry more descent; the Windows
// split is kept so that lines are as high as the documents were made for.
constexpr double kJapaneseAscent = 0.88;
constexpr size_t kMaxCachedFonts = 512;

bool IsFamilyInstalled(const std::string& family)
{
    return QFontDatabase::hasFamily(QString::fromStdString(family));
}

int Round(double v)
{
    return int(std::lround(v));
}

QFont::Weight WeightOf(LONG weight)
{
    if (weight <= 0)
        return QFont::Normal;
    return QFont::Weight(std::clamp<LONG>(weight, 100, 900));
}

int EmForHeight(const QFont& base, LONG height, int dpi)
{
    if (height < 0)
        return std::max<LONG>(1, -height);
    if (height == 0)
        return std::max(1, MulDiv(12, dpi, 72));
    // A positive height is the cell height: find the character height whose
    // ascent and descent add up to it.
    QFont probe = base;
    probe.setPixelSize(1000);
    const QFontMetricsF fm(probe);
    const double cell = fm.ascent() + fm.descent();
    return std::max(1, Round(height * 1000.0 / (cell > 0 ? cell : 1000.0)));
}

void FillMetrics(QtFont& f, const LOGFONTA& lf, int dpi)
{
    const QFontMetricsF fm(f.font);
    TEXTMETRICA& tm = f.metrics;
    tm = TEXTMETRICA{};
    if (f.japanese) {
        tm.tmAscent = Round(f.em * kJapaneseAscent);
        tm.tmDescent = f.em - tm.tmAscent;
    } else {
        tm.tmAscent = Round(fm.ascent());
        tm.tmDescent = Round(fm.descent());
    }
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, int(tm.tmHeight) - f.em);
    tm.tmExternalLeading = f.japanese ? 0 : std::max(0, Round(fm.leading()));
    // Windows gives Japanese faces half the character height as average
    // width; others report the font's own average.
    tm.tmAveCharWidth = lf.lfWidth > 0 ? lf.lfWidth : (f.japanese ? std::max(1, Round(f.em / 2.0)) : Round(fm.averageCharWidth()));
    tm.tmMaxCharWidth = std::max(int(tm.tmAveCharWidth), Round(fm.maxWidth()));
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = dpi;
    tm.tmDigitizedAspectY = dpi;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    const bool fixed = QFontInfo(f.font).fixedPitch() || (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH;
    tm.tmPitchAndFamily =
        BYTE((lf.lfPitchAndFamily & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = lf.lfCharSet;
}

BYTE FamilyBitsFor(const QString& family)
{
    const QString f = family.toLower();
    if (f.contains("mono") || f.contains("courier"))
        return FF_MODERN;
    if (f.contains("sans") || f.contains("gothic"))
        return FF_SWISS;
    if (f.contains("serif") || f.contains("mincho") || f.contains("roman") || f.contains("times"))
        return FF_ROMAN;
    return FF_DONTCARE;
}

// The face's metrics at 16 pixels, and its record's height and width
// from them.
void FillEntryMetrics(QtFontEngine& engine, EnumeratedFont& entry)
{
    LOGFONTA probe = entry.logFont.elfLogFont;
    probe.lfHeight = -16;
    QtFont& font = engine.Resolve(probe, 96);
    const TEXTMETRICA& tm = font.metrics;
    std::memcpy(&entry.metrics.ntmTm, &tm, sizeof tm);
    entry.metrics.ntmTm.ntmFlags = NTM_REGULAR;
    entry.metrics.ntmTm.ntmSizeEM = 2048;
    entry.metrics.ntmTm.ntmCellHeight = UINT(std::lround(2048.0 * tm.tmHeight / std::max(1, font.em)));
    entry.metrics.ntmTm.ntmAvgWidth = UINT(std::lround(2048.0 * tm.tmAveCharWidth / std::max(1, font.em)));
    LOGFONTA& lf = entry.logFont.elfLogFont;
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    entry.pendingMetrics = nullptr;
}

EnumeratedFont MakeEntry(QtFontEngine& engine, const std::string& faceAnsi, BYTE charset, BYTE pitchAndFamily,
                         QtFontEngine::Metrics metrics)
{
    EnumeratedFont entry = RecordingDCBackend::MakeFont(faceAnsi.c_str(), charset, pitchAndFamily);
    entry.metrics.ntmTm.ntmFlags = NTM_REGULAR;
    if (metrics == QtFontEngine::Metrics::Now)
        FillEntryMetrics(engine, entry);
    else
        entry.pendingMetrics = &engine;
    return entry;
}

} // namespace

QtFontEngine& QtFontEngine::Instance()
{
    static auto* engine = new QtFontEngine;
    return *engine;
}

bool QtFontEngine::FontKey::operator==(const FontKey& other) const
{
    return std::memcmp(this, &other, sizeof(FontKey)) == 0;
}

size_t QtFontEngine::FontKeyHash::operator()(const FontKey& key) const
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&key), sizeof key));
}

QtFontEngine::FontKey QtFontEngine::KeyOf(const LOGFONTA& font, int dpi)
{
    static_assert(sizeof(FontKey) == sizeof(LOGFONTA) + sizeof(int), "keys are compared byte by byte");
    FontKey key{};
    key.font = font;
    key.font.lfEscapement = 0;
    key.font.lfOrientation = 0;
    const size_t nameLength = strnlen(font.lfFaceName, LF_FACESIZE - 1);
    std::memset(key.font.lfFaceName + nameLength, 0, LF_FACESIZE - nameLength);
    key.dpi = font.lfHeight == 0 ? dpi : 0;
    return key;
}

QtFont& QtFontEngine::Resolve(const LOGFONTA& lf, int dpi)
{
    const FontKey key = KeyOf(lf, dpi);
    if (m_last && key == m_lastKey)
        return *m_last;
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        if (m_fonts.size() >= kMaxCachedFonts) {
            m_pendingText.reset();  // its glyphs are in a font about to go
            m_fonts.clear();
        }
        it = m_fonts.try_emplace(key).first;
        Build(it->second, lf, dpi);
    }
    m_lastKey = key;
    m_last = &it->second;
    return it->second;
}

void QtFontEngine::Build(QtFont& f, const LOGFONTA& lf, int dpi)
{
    const FontFaceResolution face = ResolveFontFace(lf, IsFamilyInstalled);
    f.vertical = face.vertical;
    f.externalCharacters = face.externalCharacters;
    f.japanese = face.japanese;
    f.font.setFamilies({QString::fromStdString(face.family), QString::fromStdString(face.secondFamily)});
    f.font.setWeight(WeightOf(lf.lfWeight));
    f.font.setItalic(lf.lfItalic != 0);
    f.font.setUnderline(lf.lfUnderline != 0);
    f.font.setStrikeOut(lf.lfStrikeOut != 0);
    f.font.setKerning(false);
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        f.font.setStyleStrategy(QFont::NoAntialias);
    f.em = EmForHeight(f.font, lf.lfHeight, dpi);
    f.font.setPixelSize(f.em);
    if (lf.lfWidth > 0) {
        // lfWidth asks for an average character width: stretch to it.
        const double natural = f.japanese ? f.em / 2.0 : QFontMetricsF(f.font).averageCharWidth();
        if (natural > 0)
            f.font.setStretch(std::clamp(Round(lf.lfWidth * 100.0 / natural), 1, 4000));
    }
    FillMetrics(f, lf, dpi);
    // Upright characters of vertical faces advance by their vertical
    // advances: Japanese faces give full-width ones full cells, proportional
    // faces too. The narrower glyphs a Latin face has for some (signs,
    // circled numbers) stand upright in a cell as long as the font is high.
    f.glyphs.Bind(f.font, f.vertical, f.vertical && !f.japanese ? f.em : 0);
}

int QtFontEngine::Advance(QtFont& font, char32_t c)
{
    return font.glyphs.Get(c).advance;
}

SIZE QtFontEngine::Extent(const LOGFONTA& lf, int dpi, std::u16string_view text)
{
    QtFont& font = Resolve(lf, dpi);
    std::u16string substituted;
    if (font.externalCharacters) {
        substituted = SubstituteExternalCharacters(text);
        text = substituted;
    }
    SIZE size{};
    ForEachCodePoint(text, [&](char32_t c) { size.cx += font.glyphs.Get(c).advance; });
    size.cy = font.metrics.tmHeight;
    return size;
}

ABC QtFontEngine::CharABCWidths(const LOGFONTA& lf, int dpi, char16_t c)
{
    QtFont& font = Resolve(lf, dpi);
    char16_t unit = c;
    if (font.externalCharacters)
        unit = SubstituteExternalCharacters(std::u16string_view(&c, 1))[0];
    const QtGlyph& glyph = font.glyphs.Bearings(unit);
    ABC abc{};
    abc.abcA = glyph.leftBearing;
    abc.abcC = glyph.rightBearing;
    abc.abcB = UINT(std::max(0, glyph.advance - abc.abcA - abc.abcC));
    return abc;
}

QtFontEngine::QtFontEngine() = default;
QtFontEngine::~QtFontEngine() = default;

void QtFontEngine::DrawText(QPainter& painter, const DeviceDrawState& state, int dpi, POINT origin,
                            std::u16string_view text, bool restorePenAndFont)
{
    m_pendingText.reset();
    QtTextPainter(painter, Resolve(state.font, dpi), m_textPen,
                  restorePenAndFont ? QtTextPainter::PenAndFont::Restored : QtTextPainter::PenAndFont::Kept)
        .Draw(state, origin, text);
}

void QtFontEngine::DrawPendingText(const void* owner, QPainter& painter, const DeviceDrawState& state, int dpi,
                                   POINT origin, std::u16string_view text)
{
    QtFont& font = Resolve(state.font, dpi);
    if (m_pendingText && (m_pendingOwner != owner || &m_pendingText->Font() != &font ||
                          &m_pendingText->Painter() != &painter))
        m_pendingText.reset();
    if (!m_pendingText) {
        m_pendingText = std::make_unique<QtTextPainter>(painter, font, m_textPen, QtTextPainter::PenAndFont::Kept);
        m_pendingOwner = owner;
    }
    m_pendingText->Draw(state, origin, text);
}

void QtFontEngine::EndText(const void* owner)
{
    if (m_pendingText && m_pendingOwner == owner)
        m_pendingText.reset();
}

void QtFontEngine::CompleteMetrics(EnumeratedFont& font)
{
    FillEntryMetrics(*this, font);
}

void QtFontEngine::Enumerate(BYTE charset, std::vector<EnumeratedFont>& fonts, Metrics metrics)
{
    std::set<std::string> seen;
    auto add = [&](const std::string& faceAnsi, BYTE pitchAndFamily, bool withVertical) {
        if (faceAnsi.empty() || faceAnsi.size() >= size_t(LF_FACESIZE - (withVertical ? 1 : 0)))
            return;
        if (!seen.insert(faceAnsi).second)
            return;
        fonts.push_back(MakeEntry(*this, faceAnsi, charset, pitchAndFamily, metrics));
        if (withVertical && seen.insert("@" + faceAnsi).second)
            fonts.push_back(MakeEntry(*this, "@" + faceAnsi, charset, pitchAndFamily, metrics));
    };
    const bool japanese = charset == SHIFTJIS_CHARSET;
    for (const WindowsFace& face : WindowsFaceTable()) {
        if (face.listed && face.charset == charset && IsFamilyInstalled(face.family))
            add(Utf16ToAnsi(face.name), face.pitchAndFamily, face.japanese);
    }
    const QStringList families =
        QFontDatabase::families(japanese ? QFontDatabase::Japanese : QFontDatabase::Latin);
    for (const QString& family : families) {
        if (QFontDatabase::isPrivateFamily(family) || QtVerticalFormFonts::IsOwnFamily(family))
            continue;
        const std::u16string name = family.toStdU16String();
        if (!IsRepresentableInAnsi(name))
            continue;
        const BYTE pitch = QFontDatabase::isFixedPitch(family) ? FIXED_PITCH : VARIABLE_PITCH;
        add(Utf16ToAnsi(name), BYTE(pitch | FamilyBitsFor(family)), japanese);
    }
}

} // namespace vako::qt
