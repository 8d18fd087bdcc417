#include "elements/ElementVocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct NameCode {
    const char16_t* name;
    DWORD kind;
};

// The vocabulary in table order.
const NameCode kVocabulary[] = {
    {u"print", 0x101}, {u"dmon", 0x102}, {u"mon", 0x103}, {u"smon", 0x104}, {u"dai", 0x105},
    {u"kai", 0x106}, {u"ran", 0x107}, {u"setsu", 0x108}, {u"cyukai", 0x109}, {u"sp", 0x10a},
    {u"img", 0x10b}, {u"object", 0x10c}, {u"dno", 0x10d}, {u"no", 0x10e}, {u"gai", 0x10f},
    {u"kim", 0x110}, {u"hai", 0x111}, {u"SearchProgID", 0x112}, {u"SearchInfo", 0x113},
    {u"MondaiID", 0x114},
    {u"xsl:stylesheet", 0x401}, {u"xsl:template", 0x402}, {u"xsl:apply-templates", 0x403},
    {u"xsl:value-of", 0x404}, {u"xsl:copy-of", 0x405},
    {u"fo:root", 0xc01}, {u"fo:layout-master-set", 0xc02}, {u"fo:simple-page-master", 0xc03},
    {u"fo:region-before", 0xc05}, {u"fo:region-body", 0xc04}, {u"fo:region-after", 0xc06},
    {u"fo:region-start", 0xc07}, {u"fo:region-end", 0xc08}, {u"fo:page-sequence-master", 0xc09},
    {u"fo:single-page-master-reference", 0xc0a}, {u"fo:repeatable-page-master-reference", 0xc0b},
    {u"fo:repeatable-page-master-alternatives", 0xc0c}, {u"fo:declarations", 0xc0d},
    {u"fo:page-sequence", 0xc0e}, {u"fo:title", 0xc0f}, {u"fo:static-content", 0xc10},
    {u"fo:flow", 0xc11}, {u"fo:block-container", 0xc21}, {u"fo:block", 0xc22}, {u"fo:float", 0xc23},
    {u"fo:inline-container", 0xc31}, {u"fo:inline", 0xc32}, {u"fo:character", 0xc35},
    {u"fo:initial-property-set", 0xc36}, {u"fo:instream-foreign-object", 0xc33},
    {u"fo:external-graphic", 0xc34}, {u"fo:table-and-caption", 0xc40}, {u"fo:table", 0xc42},
    {u"fo:table-caption", 0xc41}, {u"fo:table-header", 0xc44}, {u"fo:table-footer", 0xc45},
    {u"fo:table-body", 0xc46}, {u"fo:table-row", 0xc47}, {u"fo:table-cell", 0xc48},
    {u"fo:list-block", 0xc50}, {u"fo:list-item", 0xc51}, {u"fo:list-item-label", 0xc52},
    {u"fo:list-item-body", 0xc53},
    {u"math", 0x201}, {u"mi", 0x203}, {u"mn", 0x204}, {u"mo", 0x205}, {u"ms", 0x206},
    {u"mtext", 0x207}, {u"mspace", 0x208}, {u"mgryph", 0x209}, {u"mrow", 0x211}, {u"mfrac", 0x212},
    {u"msqrt", 0x213}, {u"mroot", 0x214}, {u"mstyle", 0x215}, {u"merror", 0x216},
    {u"mpadded", 0x217}, {u"mphantom", 0x218}, {u"mfenced", 0x219}, {u"menclose", 0x21a},
    {u"msub", 0x221}, {u"msup", 0x222}, {u"msubsup", 0x223}, {u"munder", 0x224}, {u"mover", 0x225},
    {u"munderover", 0x226}, {u"mmultiscripts", 0x227}, {u"mprescripts", 0x228}, {u"none", 0x229},
    {u"mtable", 0x231}, {u"mtr", 0x232}, {u"mtd", 0x233}, {u"mlabeledtr", 0x234},
};

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

TEST(ElementVocabularyTest, EveryNameAndCodeMapBothWays)
{
    ASSERT_EQ(std::size(kVocabulary), 94u);
    for (const NameCode& entry : kVocabulary) {
        SCOPED_TRACE(entry.kind);
        EXPECT_EQ(ElementNameToKind(entry.name), entry.kind);
        const std::u16string_view name(entry.name);
        EXPECT_EQ(ElementNameToKindUtf8(std::string(name.begin(), name.end())), entry.kind);
        EXPECT_EQ(Text(ElementKindToName(entry.kind)), entry.name);
    }
}

TEST(ElementVocabularyTest, TableLayout)
{
    EXPECT_EQ(ElementNameTable[0].kind, 0u);
    EXPECT_EQ(std::u16string(ElementNameTable[0].name), u"");
    for (size_t i = 0; i < std::size(kVocabulary); ++i) {
        EXPECT_EQ(ElementNameTable[i + 1].kind, kVocabulary[i].kind);
        EXPECT_EQ(std::u16string(ElementNameTable[i + 1].name), kVocabulary[i].name);
    }
    EXPECT_EQ(ElementNameTable[95].kind, 0xFFFFFFFFu);
    EXPECT_EQ(std::u16string(ElementNameTable[95].name), u"");
    for (int i = 96; i < kElementNameTableSize; ++i) {
        EXPECT_EQ(ElementNameTable[i].kind, 0u);
        ASSERT_NE(ElementNameTable[i].name, nullptr);
        EXPECT_EQ(ElementNameTable[i].name[0], 0);
    }
}

TEST(ElementVocabularyTest, NamesOutsideTheTable)
{
    const char16_t* names[] = {u"FO:BLOCK", u"MondaiID2", u"", u"fo:block ", u"block", u"mglyph"};
    for (const char16_t* name : names) {
        SCOPED_TRACE(Text(CStringW(name)).size());
        EXPECT_EQ(ElementNameToKind(name), 0u);
    }
    EXPECT_EQ(ElementNameToKind(nullptr), 0u);
    // In UTF-8 too, with names that only a careless narrowing would take
    // for a name of the table.
    for (const char* name : {"FO:BLOCK", "MondaiID2", "", "fo:block ", "block", "mglyph", "fo:bl\xC5\x8D" "ck",
                             "\xC5\xA6o:block", "m\0"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ElementNameToKindUtf8(name), 0u);
    }
    EXPECT_EQ(ElementNameToKindUtf8(std::string_view("mi\0", 3)), 0u);
}

TEST(ElementVocabularyTest, CodesOutsideTheTable)
{
    for (DWORD kind : {0x0u, 0x202u, 0x115u, 0xc12u, 0xFFFFFFFFu, 0x11001002u})
        EXPECT_EQ(Text(ElementKindToName(kind)), u"") << std::hex << kind;
}

TEST(ElementVocabularyTest, FamilyBits)
{
    for (const NameCode& entry : kVocabulary) {
        const DWORD family = entry.kind & ElementKind::FamilyMask;
        EXPECT_TRUE(family == 0x100 || family == 0x200 || family == 0x400 || family == 0xC00);
        const bool xslOrFo = std::u16string(entry.name).starts_with(u"xsl:") ||
                             std::u16string(entry.name).starts_with(u"fo:");
        EXPECT_EQ((entry.kind & ElementKind::XslBit) != 0, xslOrFo) << std::hex << entry.kind;
    }
}

TEST(ElementVocabularyTest, PartTypeFromId)
{
    struct Case {
        const char16_t* id;
        LONG code;
    };
    const Case cases[] = {
        {u"kasen0013", 9}, {u"cyukai0011", 2}, {u"ruby0012", 1}, {u"gai0011", 3}, {u"kim", 4},
        {u"kanA0011", 5}, {u"kanB0011", 6}, {u"kun", 7}, {u"kaipage0011", 8},
        // The first name in table order wins.
        {u"rubykasen", 1}, {u"kasenruby", 1},
        {u"KASEN", -1}, {u"kan", -1}, {u"other", -1}, {u"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartTypeFromId(c.id), c.code) << Text(CStringW(c.id)).size();
    EXPECT_EQ(PartTypeFromId(nullptr), -1);
}

} // namespace
