#include "platform/VerticalOrientation.h"
#include "platform/VerticalGlyphForms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using O = VerticalOrientation;

TEST(VerticalOrientation, FollowsTheCharacterDatabaseInEveryPlane)
{
    struct Case {
        char32_t c;
        VerticalOrientation orientation;
    } cases[] = {
        {U'A', O::Rotated},          {U'7', O::Rotated},         {U' ', O::Rotated},
        {U'§', O::Upright},          {U'×', O::Upright},         {U'α', O::Rotated},
        {U'Ж', O::Rotated},          {U'…', O::Rotated},         {U'―', O::Rotated},
        {U'①', O::Upright},          {U'②', O::Upright},         {U'○', O::Upright},
        {U'　', O::Upright},         {U'あ', O::Upright},        {U'漢', O::Upright},
        {U'、', O::TransformedOrUpright}, {U'ゃ', O::TransformedOrUpright}, {U'？', O::TransformedOrUpright},
        {U'「', O::TransformedOrRotated}, {U'ー', O::TransformedOrRotated}, {U'（', O::TransformedOrRotated},
        {U'〜', O::TransformedOrRotated}, {U'＝', O::Rotated},    {U'Ａ', O::Upright},
        {U'ｱ', O::Rotated},          {U'\uFE10', O::Upright},    {U'\uE000', O::Upright},
        // Outside the basic plane.
        {U'\U00020000', O::Upright}, {U'\U00020BB7', O::Upright}, {U'\U0002FA1D', O::Upright},
        {U'\U00030000', O::Upright}, {U'\U0001F600', O::Upright}, {U'\U0001F680', O::Upright},
        {U'\U0001F1E6', O::Upright}, {U'\U0001F200', O::TransformedOrUpright},
        {U'\U0001D400', O::Rotated}, {U'\U000E0041', O::Rotated}, {U'\U000F0000', O::Upright},
        {U'\U0010FFFD', O::Upright}, {char32_t(0x110000), O::Rotated},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int(VerticalOrientationOf(c.c)), int(c.orientation)) << std::hex << unsigned(c.c);
        const bool upright = c.orientation == O::Upright || c.orientation == O::TransformedOrUpright;
        EXPECT_EQ(StandsUprightInVerticalLine(c.c), upright) << std::hex << unsigned(c.c);
    }
}

// A GSUB table in the font file's byte order.
struct Gsub {
    std::string bytes;
    void U16(unsigned v) { bytes += char(v >> 8), bytes += char(v & 0xFF); }
    void U32(unsigned v) { U16(v >> 16), U16(v & 0xFFFF); }
    void Tag(const char* tag) { bytes.append(tag, 4); }
    void At(size_t offset, unsigned v) { bytes[offset] = char(v >> 8), bytes[offset + 1] = char(v & 0xFF); }
};

// Two features, 'vert' and 'liga', over three lookups: the vertical one a
// single substitution by delta (glyphs 10 and 11) and one reached through
// an extension (glyphs 20 to 22 by list), the ligature one by delta
// (glyph 30), which must not count.
Gsub VerticalTable()
{
    Gsub t;
    t.U16(1), t.U16(0);
    t.U16(0), t.U16(10), t.U16(0);  // script list, feature list, lookup list (set below)
    // Feature list at 10: two records, then the features.
    t.U16(2);
    t.Tag("liga"), t.U16(14);
    t.Tag("vert"), t.U16(20);
    t.U16(0), t.U16(1), t.U16(2);             // liga (at 10 + 14): lookup 2
    t.U16(0), t.U16(2), t.U16(0), t.U16(1);   // vert (at 10 + 20): lookups 0 and 1
    const size_t lookups = t.bytes.size();
    t.At(8, unsigned(lookups));
    t.U16(3), t.U16(8), t.U16(0), t.U16(0);  // offsets set below
    auto lookup = [&](unsigned type, size_t list) {
        t.At(lookups + 2 + 2 * list, unsigned(t.bytes.size() - lookups));
        const size_t at = t.bytes.size();
        t.U16(type), t.U16(0), t.U16(1), t.U16(8);
        return at;
    };
    // Lookup 0: single substitution, format 1, delta +100 over glyphs 10-11
    // (coverage format 2).
    lookup(1, 0);
    t.U16(1), t.U16(6), t.U16(100);
    t.U16(2), t.U16(1), t.U16(10), t.U16(11), t.U16(0);
    // Lookup 1: extension to a format 2 substitution over glyphs 20, 21, 22
    // (coverage format 1).
    lookup(7, 1);
    t.U16(1), t.U16(1), t.U32(8);
    t.U16(2), t.U16(12), t.U16(3), t.U16(200), t.U16(201), t.U16(202);
    t.U16(1), t.U16(3), t.U16(20), t.U16(21), t.U16(22);
    // Lookup 2 (ligatures' feature): single substitution of glyph 30.
    lookup(1, 2);
    t.U16(1), t.U16(6), t.U16(5);
    t.U16(1), t.U16(1), t.U16(30);
    return t;
}

TEST(VerticalGlyphForms, ReadsTheVerticalFeaturesSingleSubstitutions)
{
    const Gsub table = VerticalTable();
    const VerticalGlyphForms forms(table.bytes);
    const struct {
        uint32_t glyph, form;
    } cases[] = {{10, 110}, {11, 111}, {12, 0}, {20, 200}, {21, 201}, {22, 202}, {30, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(forms.FormOf(c.glyph), c.form) << c.glyph;
    EXPECT_EQ(forms.Count(), 5u);
}

TEST(VerticalGlyphForms, DamagedTablesGiveWhatTheyHoldWithinThemselves)
{
    const std::string whole = VerticalTable().bytes;
    EXPECT_EQ(VerticalGlyphForms(std::string_view()).Count(), 0u);
    EXPECT_EQ(VerticalGlyphForms(std::string_view("\0\2\0\0\0\0\0\12\0\0", 10)).Count(), 0u);
    // Cut anywhere: never a form the table does not give, never a read
    // past its end (the sanitized build checks).
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::string cut = whole.substr(0, length);
        const VerticalGlyphForms forms(cut);
        for (uint32_t glyph = 0; glyph < 40; ++glyph) {
            const uint32_t form = forms.FormOf(glyph);
            EXPECT_TRUE(form == 0 || form == VerticalGlyphForms(whole).FormOf(glyph)) << length << " " << glyph;
        }
    }
}

} // namespace
