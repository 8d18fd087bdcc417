#include "platform/CharacterMappedFont.h"
#include "platform/VerticalGlyphAdvances.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace character_mapped_font_tests {

namespace {

struct Bytes {
    std::string bytes;
    Bytes& U16(unsigned v)
    {
        bytes.push_back(char((v >> 8) & 0xFF));
        bytes.push_back(char(v & 0xFF));
        return *this;
    }
    Bytes& Zeros(size_t n)
    {
        bytes.append(n, '\0');
        return *this;
    }
};

unsigned Read16(const std::string& s, size_t at)
{
    return at + 2 > s.size() ? 0 : (unsigned(uint8_t(s[at])) << 8) | uint8_t(s[at + 1]);
}

unsigned Read32(const std::string& s, size_t at)
{
    return (Read16(s, at) << 16) | Read16(s, at + 2);
}

// A face of four glyphs: .notdef, a simple glyph, a composite glyph made
// of glyph 1, and another simple glyph.
std::map<std::string, std::string> Face()
{
    std::map<std::string, std::string> tables;
    tables["head"] = std::string(54, '\0');  // short offsets
    tables["maxp"] = Bytes().U16(0).U16(0x5000).U16(4).bytes;
    tables["hhea"] = std::string(36, '\0');
    tables["hmtx"] = std::string(16, '\1');
    tables["name"] = Bytes().U16(0).U16(1).U16(18).U16(3).U16(1).U16(0x409).U16(6).U16(4).U16(0).U16('A').U16('B').bytes;
    Bytes glyf;
    glyf.U16(0).Zeros(10);                                           // 0: 12 bytes
    glyf.U16(1).Zeros(8).U16(0x1111);                                // 1: 12 bytes
    glyf.U16(0xFFFF).Zeros(8).U16(0x0000).U16(1).U16(0x0102);        // 2: 16 bytes, made of 1
    glyf.U16(1).Zeros(8).U16(0x3333);                                // 3: 12 bytes
    tables["glyf"] = glyf.bytes;
    tables["loca"] = Bytes().U16(0).U16(6).U16(12).U16(20).U16(26).bytes;
    return tables;
}

std::string Build(const std::map<std::string, std::string>& tables, const CharacterMappedFont::Mapping& mapping)
{
    return CharacterMappedFont::Build(
        [&](std::string_view tag) {
            const auto it = tables.find(std::string(tag));
            return it == tables.end() ? std::string() : it->second;
        },
        mapping, u"Forms");
}

// The tables of a font file by their tags.
std::map<std::string, std::string> TablesOf(const std::string& file)
{
    std::map<std::string, std::string> tables;
    for (unsigned i = 0, n = Read16(file, 4); i < n; ++i) {
        const size_t record = 12 + 16 * size_t(i);
        tables[file.substr(record, 4)] = file.substr(Read32(file, record + 8), Read32(file, record + 12));
    }
    return tables;
}

// The glyph a format 4 character map gives a character.
unsigned GlyphOf(const std::string& cmap, unsigned c)
{
    const size_t sub = Read32(cmap, 8);
    const unsigned segments = Read16(cmap, sub + 6) / 2;
    for (unsigned i = 0; i < segments; ++i) {
        const unsigned end = Read16(cmap, sub + 14 + 2 * i);
        const unsigned start = Read16(cmap, sub + 16 + 2 * (segments + i));
        const unsigned delta = Read16(cmap, sub + 16 + 4 * segments + 2 * i);
        if (c >= start && c <= end)
            return (c + delta) & 0xFFFF;
    }
    return 0;
}

} // namespace

// The font maps the chosen characters to their glyphs and keeps those
// glyphs, the glyphs they are made of and .notdef, each byte for byte at
// its own number; the others are empty. Its family is its own, its
// PostScript name the face's.
TEST(CharacterMappedFont, MapsTheCharactersToTheirGlyphsAndKeepsOnlyThose)
{
    const auto face = Face();
    const std::string file = Build(face, {{u'。', 2}, {u'、', 9}});
    ASSERT_FALSE(file.empty());
    auto tables = TablesOf(file);
    for (const char* tag : {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name"})
        EXPECT_TRUE(tables.count(tag)) << tag;
    EXPECT_EQ(GlyphOf(tables["cmap"], u'。'), 2u);
    EXPECT_EQ(GlyphOf(tables["cmap"], u'、'), 9u);
    EXPECT_EQ(GlyphOf(tables["cmap"], u'A'), 0u);
    EXPECT_EQ(Read16(tables["head"], 50), 1u) << "long offsets";
    const std::string& loca = tables["loca"];
    const std::string& glyf = tables["glyf"];
    const std::string& source = face.at("glyf");
    const size_t from[] = {0, 12, 24, 40, 52};
    for (unsigned g = 0; g < 4; ++g) {
        const std::string glyph = glyf.substr(Read32(loca, 4 * g), Read32(loca, 4 * g + 4) - Read32(loca, 4 * g));
        EXPECT_EQ(glyph, g == 3 ? std::string() : source.substr(from[g], from[g + 1] - from[g])) << g;
    }
    EXPECT_NE(tables["name"].find(std::string("\0F\0o\0r\0m\0s", 10)), std::string::npos);
    EXPECT_NE(tables["name"].find(std::string("\0A\0B", 4)), std::string::npos);
}

// Damaged or missing tables give no font or one within its bytes, never a
// read past a table (the sanitized build checks).
TEST(CharacterMappedFont, DamagedFacesGiveNoFontOrAWholeOne)
{
    auto face = Face();
    face.erase("hmtx");
    EXPECT_TRUE(Build(face, {{u'。', 2}}).empty());
    for (const char* tag : {"loca", "glyf", "head", "maxp", "name"}) {
        const std::string whole = Face().at(tag);
        for (size_t length = 0; length < whole.size(); ++length) {
            auto cut = Face();
            cut[tag] = whole.substr(0, length);
            const std::string file = Build(cut, {{u'。', 2}, {u'」', 3}, {u'\uFFFF', 1}});
            if (!file.empty()) {
                EXPECT_EQ(GlyphOf(TablesOf(file)["cmap"], u'。'), 2u) << tag << " " << length;
            }
        }
    }
}

// Vertical advances: one common advance, the glyphs that differ from it,
// and past the long metrics the last one; none from damaged tables.
TEST(VerticalGlyphAdvances, ReadsEachGlyphsAdvanceAndNothingOfDamagedTables)
{
    const std::string vhea = Bytes().Zeros(34).U16(3).bytes;
    const std::string vmtx = Bytes().U16(1000).U16(0).U16(500).U16(0).U16(1000).U16(0).bytes;
    const VerticalGlyphAdvances advances(vhea, vmtx);
    ASSERT_TRUE(advances.Known());
    EXPECT_EQ(advances.AdvanceOf(0), 1000u);
    EXPECT_EQ(advances.AdvanceOf(1), 500u);
    EXPECT_EQ(advances.AdvanceOf(2), 1000u);
    EXPECT_EQ(advances.AdvanceOf(7), 1000u);
    EXPECT_FALSE(VerticalGlyphAdvances(vhea, vmtx.substr(0, 10)).Known());
    EXPECT_FALSE(VerticalGlyphAdvances(vhea.substr(0, 35), vmtx).Known());
    EXPECT_EQ(VerticalGlyphAdvances({}, {}).AdvanceOf(0), 0u);
}

} // namespace character_mapped_font_tests
