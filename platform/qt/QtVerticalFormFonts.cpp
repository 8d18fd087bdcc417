#include "platform/qt/QtVerticalFormFonts.h"

#include "platform/CharacterMappedFont.h"
#include "platform/FontFaceMap.h"
#include "platform/VerticalGlyphForms.h"

#include <QFontDatabase>
#include <QMutex>

#include <algorithm>
#include <map>
#include <tuple>

namespace vako::qt {

namespace {

constexpr const char* kFamilyMark = "vako vertical forms ";

// The characters of the basic plane that take a vertical form, each with
// the glyph of its form in face.
CharacterMappedFont::Mapping FormsOfCharacters(const QRawFont& face, const VerticalGlyphForms& forms)
{
    CharacterMappedFont::Mapping mapping;
    for (char32_t c = 0x20; c < 0xFFFF; ++c) {
        if (!TakesVerticalForm(c))
            continue;
        const QChar character{char16_t(c)};
        quint32 glyph = 0;
        int count = 1;
        if (!face.glyphIndexesForChars(&character, 1, &glyph, &count) || count != 1 || glyph == 0)
            continue;
        if (const uint32_t form = forms.FormOf(glyph))
            mapping.emplace_back(char16_t(c), form);
    }
    return mapping;
}

// The registered family of a face's font; empty when none can be made.
QString FamilyOf(const QRawFont& face, const VerticalGlyphForms& forms)
{
    // A face is known by its names and its header, whose dates and
    // checksum tell one font file from another of the same names.
    using Key = std::tuple<QString, QString, QByteArray>;
    static QMutex mutex;
    static std::map<Key, QString> families;
    const QMutexLocker lock(&mutex);
    Key key{face.familyName(), face.styleName(), face.fontTable("head")};
    if (const auto it = families.find(key); it != families.end())
        return it->second;
    const QString family = QString::fromLatin1(kFamilyMark) + QString::number(families.size() + 1);
    const std::string bytes = CharacterMappedFont::Build(
        [&](std::string_view tag) {
            const QByteArray table = face.fontTable(std::string(tag).c_str());
            return std::string(table.constData(), size_t(table.size()));
        },
        FormsOfCharacters(face, forms), family.toStdU16String());
    QString registered;
    if (!bytes.empty()) {
        const int id = QFontDatabase::addApplicationFontFromData(QByteArray(bytes.data(), qsizetype(bytes.size())));
        if (QFontDatabase::applicationFontFamilies(id).contains(family))
            registered = family;
    }
    families.emplace(std::move(key), registered);
    return registered;
}

} // namespace

QRawFont QtVerticalFormFonts::Of(const QRawFont& face, const VerticalGlyphForms& forms)
{
    const QString family = FamilyOf(face, forms);
    if (family.isEmpty())
        return {};
    // The face's weight and style, which the toolkit makes as it makes
    // the face's (a bold or slanted face drawn from a regular one). It
    // makes them only for a font that may take other families' glyphs,
    // though its first family has every glyph drawn here.
    QFont font(family);
    font.setPixelSize(std::max(1, qRound(face.pixelSize())));
    font.setWeight(QFont::Weight(face.weight()));
    font.setStyle(face.style());
    font.setHintingPreference(face.hintingPreference());
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName() != family)
        return {};
    raw.setPixelSize(face.pixelSize());
    return raw;
}

bool QtVerticalFormFonts::IsOwnFamily(const QString& family)
{
    return family.startsWith(QLatin1String(kFamilyMark));
}

} // namespace vako::qt
