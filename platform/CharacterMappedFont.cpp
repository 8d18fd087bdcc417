#include "platform/CharacterMappedFont.h"

#include "platform/FontTableNumbers.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

// Tables a font is drawn with as they stand in the face: metrics, names
// and the hinting programs its glyphs' instructions call.
constexpr std::string_view kRequiredTables[] = {"hhea", "maxp", "hmtx"};
constexpr std::string_view kKeptTables[] = {"OS/2", "cvt ", "fpgm", "prep", "gasp"};
constexpr size_t kHeadSize = 54;
constexpr size_t kHeadChecksumAdjustment = 8;
constexpr size_t kHeadIndexToLocFormat = 50;
constexpr size_t kPostHeaderSize = 32;
// A composite glyph's component flags.
constexpr uint32_t kArgumentsAreWords = 0x0001;
constexpr uint32_t kHasScale = 0x0008;
constexpr uint32_t kMoreComponents = 0x0020;
constexpr uint32_t kHasXAndYScale = 0x0040;
constexpr uint32_t kHasTwoByTwo = 0x0080;

void Put16(std::string& s, uint32_t v)
{
    s.push_back(char((v >> 8) & 0xFF));
    s.push_back(char(v & 0xFF));
}

void Put32(std::string& s, uint32_t v)
{
    Put16(s, v >> 16);
    Put16(s, v & 0xFFFF);
}

void Set32(std::string& s, size_t at, uint32_t v)
{
    std::string bytes;
    Put32(bytes, v);
    s.replace(at, 4, bytes);
}

void PadTo4(std::string& s)
{
    while (s.size() % 4 != 0)
        s.push_back('\0');
}

uint32_t Checksum(std::string_view s)
{
    uint32_t sum = 0;
    for (size_t at = 0; at < s.size(); at += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (at + k < s.size() ? uint8_t(s[at + k]) : 0);
        sum += word;
    }
    return sum;
}

// The largest power of two not above n, and its exponent.
std::pair<uint32_t, uint32_t> SearchPower(uint32_t n)
{
    uint32_t power = 1, exponent = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++exponent;
    }
    return {power, exponent};
}

// The glyphs a composite glyph is made of; none for a simple glyph.
std::vector<uint32_t> ComponentsOf(std::string_view glyph)
{
    std::vector<uint32_t> components;
    if (glyph.size() < 10 || (FontTableU16(glyph, 0) & 0x8000) == 0)
        return components;
    size_t at = 10;
    for (;;) {
        if (at + 4 > glyph.size())
            break;
        const uint32_t flags = FontTableU16(glyph, at);
        components.push_back(FontTableU16(glyph, at + 2));
        at += 4 + ((flags & kArgumentsAreWords) ? 4 : 2);
        if (flags & kHasScale)
            at += 2;
        else if (flags & kHasXAndYScale)
            at += 4;
        else if (flags & kHasTwoByTwo)
            at += 8;
        if ((flags & kMoreComponents) == 0)
            break;
    }
    return components;
}

} // namespace

std::string CharacterMappedFont::Build(const TableOf& tableOf, const Mapping& mapping, std::u16string_view family)
{
    std::vector<FontTable> tables;
    for (std::string_view tag : kRequiredTables) {
        tables.push_back({std::string(tag), tableOf(tag)});
        if (tables.back().bytes.empty())
            return {};
    }
    for (std::string_view tag : kKeptTables) {
        std::string bytes = tableOf(tag);
        if (!bytes.empty())
            tables.push_back({std::string(tag), std::move(bytes)});
    }
    // Glyph names are of no use here and large: a post table without them.
    std::string post = tableOf("post");
    if (post.size() >= kPostHeaderSize) {
        post.resize(kPostHeaderSize);
        Set32(post, 0, 0x00030000);
        tables.push_back({"post", std::move(post)});
    }
    tables.push_back({"cmap", CharacterMap(mapping)});
    tables.push_back({"name", Names(tableOf("name"), family)});
    std::string cff = tableOf("CFF ");
    const bool isCff = !cff.empty();
    if (isCff) {
        std::string head = tableOf("head");
        if (head.size() < kHeadSize)
            return {};
        Set32(head, kHeadChecksumAdjustment, 0);
        tables.push_back({"head", std::move(head)});
        tables.push_back({"CFF ", std::move(cff)});
    } else if (!TrueTypeOutlines(tableOf, mapping, tables)) {
        return {};
    }
    return FontFile(std::move(tables), isCff);
}

std::string CharacterMappedFont::CharacterMap(Mapping mapping)
{
    std::sort(mapping.begin(), mapping.end());
    mapping.erase(std::unique(mapping.begin(), mapping.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  mapping.end());
    // 0xFFFF closes the map; a format 4 table holds at most this many.
    std::erase_if(mapping, [](const auto& m) { return m.first == 0xFFFF || m.second > 0xFFFF; });
    if (mapping.size() > 8000)
        mapping.resize(8000);
    // A segment a character, then the closing one.
    const uint32_t segments = uint32_t(mapping.size()) + 1;
    std::string sub;
    Put16(sub, 4);
    Put16(sub, 16 + 8 * segments);
    Put16(sub, 0);
    Put16(sub, 2 * segments);
    const auto [power, exponent] = SearchPower(segments);
    Put16(sub, 2 * power);
    Put16(sub, exponent);
    Put16(sub, 2 * segments - 2 * power);
    for (const auto& [c, glyph] : mapping)
        Put16(sub, c);
    Put16(sub, 0xFFFF);
    Put16(sub, 0);
    for (const auto& [c, glyph] : mapping)
        Put16(sub, c);
    Put16(sub, 0xFFFF);
    for (const auto& [c, glyph] : mapping)
        Put16(sub, (glyph - c) & 0xFFFF);
    Put16(sub, 1);
    for (uint32_t i = 0; i < segments; ++i)
        Put16(sub, 0);
    std::string cmap;
    Put16(cmap, 0);
    Put16(cmap, 1);
    Put16(cmap, 3);  // Windows, Unicode basic plane
    Put16(cmap, 1);
    Put32(cmap, 12);
    return cmap + sub;
}

std::string CharacterMappedFont::Names(std::string_view faceNames, std::u16string_view family)
{
    struct Name {
        uint32_t platform, encoding, language, id;
        std::string text;
    };
    std::vector<Name> names;
    std::string utf16;
    for (char16_t unit : family)
        Put16(utf16, unit);
    constexpr uint32_t kFamily = 1, kSubfamily = 2, kFullName = 4, kPostScriptName = 6;
    // Windows, Unicode, United States English.
    names.push_back({3, 1, 0x409, kFamily, utf16});
    names.push_back({3, 1, 0x409, kSubfamily, std::string("\0R\0e\0g\0u\0l\0a\0r", 14)});
    names.push_back({3, 1, 0x409, kFullName, utf16});
    const uint32_t count = FontTableU16(faceNames, 2);
    const size_t strings = FontTableU16(faceNames, 4);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t record = 6 + 12 * size_t(i);
        if (record + 12 > faceNames.size() || FontTableU16(faceNames, record + 6) != kPostScriptName)
            continue;
        const size_t at = strings + FontTableU16(faceNames, record + 10);
        const size_t length = FontTableU16(faceNames, record + 8);
        if (at + length > faceNames.size())
            continue;
        names.push_back({FontTableU16(faceNames, record), FontTableU16(faceNames, record + 2), FontTableU16(faceNames, record + 4),
                         kPostScriptName, std::string(faceNames.substr(at, length))});
    }
    std::sort(names.begin(), names.end(), [](const Name& a, const Name& b) {
        return std::tie(a.platform, a.encoding, a.language, a.id) < std::tie(b.platform, b.encoding, b.language, b.id);
    });
    std::string table, text;
    Put16(table, 0);
    Put16(table, uint32_t(names.size()));
    Put16(table, 6 + 12 * uint32_t(names.size()));
    for (const Name& name : names) {
        for (uint32_t v : {name.platform, name.encoding, name.language, name.id, uint32_t(name.text.size()),
                           uint32_t(text.size())})
            Put16(table, v);
        text += name.text;
    }
    return table + text;
}

bool CharacterMappedFont::TrueTypeOutlines(const TableOf& tableOf, const Mapping& mapping,
                                           std::vector<FontTable>& tables)
{
    std::string head = tableOf("head");
    const std::string maxp = tableOf("maxp");
    const std::string loca = tableOf("loca");
    const std::string glyf = tableOf("glyf");
    if (head.size() < kHeadSize || maxp.size() < 6 || loca.empty() || glyf.empty())
        return false;
    const uint32_t glyphs = FontTableU16(maxp, 4);
    const bool longOffsets = FontTableU16(head, kHeadIndexToLocFormat) == 1;
    if (loca.size() < (size_t(glyphs) + 1) * (longOffsets ? 4 : 2))
        return false;
    const auto glyphData = [&](uint32_t g) -> std::string_view {
        const size_t from = longOffsets ? FontTableU32(loca, 4 * size_t(g)) : 2 * size_t(FontTableU16(loca, 2 * size_t(g)));
        const size_t to = longOffsets ? FontTableU32(loca, 4 * size_t(g) + 4) : 2 * size_t(FontTableU16(loca, 2 * size_t(g) + 2));
        if (from >= to || to > glyf.size())
            return {};
        return std::string_view(glyf).substr(from, to - from);
    };
    // The chosen glyphs, the glyph drawn for a missing one, and every
    // glyph they are made of.
    std::set<uint32_t> kept;
    std::vector<uint32_t> pending{0};
    for (const auto& [c, glyph] : mapping)
        pending.push_back(glyph);
    while (!pending.empty()) {
        const uint32_t g = pending.back();
        pending.pop_back();
        if (g >= glyphs || !kept.insert(g).second)
            continue;
        for (uint32_t component : ComponentsOf(glyphData(g))) {
            if (!kept.contains(component))
                pending.push_back(component);
        }
    }
    std::string newGlyf, newLoca;
    for (uint32_t g = 0; g < glyphs; ++g) {
        Put32(newLoca, uint32_t(newGlyf.size()));
        if (kept.contains(g)) {
            newGlyf += glyphData(g);
            PadTo4(newGlyf);
        }
    }
    Put32(newLoca, uint32_t(newGlyf.size()));
    Set32(head, kHeadChecksumAdjustment, 0);
    head[kHeadIndexToLocFormat] = 0;
    head[kHeadIndexToLocFormat + 1] = 1;
    tables.push_back({"head", std::move(head)});
    tables.push_back({"loca", std::move(newLoca)});
    tables.push_back({"glyf", std::move(newGlyf)});
    return true;
}

std::string CharacterMappedFont::FontFile(std::vector<FontTable> tables, bool cff)
{
    std::sort(tables.begin(), tables.end(), [](const FontTable& a, const FontTable& b) { return a.tag < b.tag; });
    const uint32_t count = uint32_t(tables.size());
    std::string file;
    Put32(file, cff ? 0x4F54544F : 0x00010000);  // "OTTO" or TrueType
    Put16(file, count);
    const auto [power, exponent] = SearchPower(count);
    Put16(file, 16 * power);
    Put16(file, exponent);
    Put16(file, 16 * count - 16 * power);
    size_t offset = 12 + 16 * size_t(count);
    size_t headAt = 0;
    for (const FontTable& table : tables) {
        file += table.tag;
        Put32(file, Checksum(table.bytes));
        Put32(file, uint32_t(offset));
        Put32(file, uint32_t(table.bytes.size()));
        if (table.tag == "head")
            headAt = offset;
        offset += (table.bytes.size() + 3) / 4 * 4;
    }
    for (const FontTable& table : tables) {
        file += table.bytes;
        PadTo4(file);
    }
    Set32(file, headAt + kHeadChecksumAdjustment, 0xB1B0AFBA - Checksum(file));
    return file;
}
