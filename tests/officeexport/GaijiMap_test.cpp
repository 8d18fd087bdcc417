// The external-character table and the pass that applies it to an export
// model.
#include "officeexport/GaijiMap.h"
#include "officeexport/GaijiRuns.h"

#include "elements/CFoNode.h"
#include "elements/CMathMLNode.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GaijiMap, NamedEntriesMapToTheirShiftJisAndUnicodeStandIns)
{
    struct Case {
        WORD external;
        WORD sjis;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x24B6, 0x8260, u'\xFF21'}, // circled A: full-width A
        {0x24CF, 0x8279, u'\xFF3A'}, // circled Z
        {0x24D0, 0x8281, u'\xFF41'}, // circled a
        {0x24E9, 0x829A, u'\xFF5A'}, // circled z
        {0x2236, 0x8146, u'\xFF1A'}, // ratio: full-width colon
        {0x2218, 0x815A, u'\x3007'}, // ring operator: ideographic zero
        {0x22EF, 0x8163, u'\x2026'}, // midline ellipsis
        {0x21D0, 0x8171, u'\x3008'}, // leftwards double arrow: angle bracket
        {0x3220, 0x8250, u'\xFF11'}, // parenthesized one
        {0x3228, 0x8258, u'\xFF19'}, // parenthesized nine
        {0x3229, 0x824F, u'\xFF10'}, // parenthesized ten: full-width 0
        {0x33AD, 0x81F0, u'\x212B'}, // square rad: angstrom sign
        {0x4F48, 0x98C2, u'\x4F09'}, // the first ideograph entry
        {0x9F55, 0xE341, u'\x7D1C'}, // the last entry
        {0x624C, 0x9A70, u'\x55D4'}, // twice in the table: the first holds
        {0x24EA, 0x875D, u'\x2169'}, // the entry out of order
    };
    for (const Case& c : cases) {
        WORD sjis = 0;
        WCHAR unicode = 0;
        EXPECT_EQ(GaijiToSjisCode(c.external, sjis), 1) << std::hex << c.external;
        EXPECT_EQ(sjis, c.sjis) << std::hex << c.external;
        EXPECT_EQ(GaijiToUnicode(c.external, unicode), 1) << std::hex << c.external;
        EXPECT_EQ(unicode, c.unicode) << std::hex << c.external;
    }
}

TEST(GaijiMap, CodesOutsideTheTableLeaveTheOutputAlone)
{
    for (WORD code : {WORD(0x0041), WORD(0x3042), WORD(0x0000), WORD(0xFFFF)}) {
        WORD sjis = 0x1234;
        WCHAR unicode = u'x';
        EXPECT_EQ(GaijiToSjisCode(code, sjis), 0);
        EXPECT_EQ(GaijiToUnicode(code, unicode), 0);
        EXPECT_EQ(sjis, 0x1234);
        EXPECT_EQ(unicode, u'x');
    }
}

TEST(GaijiMap, EveryEntryConvertsToOneStandardCharacter)
{
    // The table's blocks: every external code below U+FFFF that maps gives a
    // character code page 932 holds (never the fallback square).
    int entries = 0;
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        WORD sjis = 0;
        if (!GaijiToSjisCode(static_cast<WORD>(code), sjis))
            continue;
        ++entries;
        WCHAR unicode = 0;
        ASSERT_EQ(GaijiToUnicode(static_cast<WORD>(code), unicode), 1);
        EXPECT_NE(unicode, u'\x25A0') << std::hex << code;
        EXPECT_TRUE(IsRepresentableInAnsi(std::u16string(1, unicode))) << std::hex << code;
    }
    // 425 entries, one external code twice.
    EXPECT_EQ(entries, 424);
}

TEST(GaijiMap, ShiftJisCodesWithoutACharacterBecomeABlackSquare)
{
    EXPECT_EQ(SjisCodeToUnicode(0x8540), u'\x25A0'); // an unassigned row
    EXPECT_EQ(SjisCodeToUnicode(0x8100), u'\x25A0'); // a trail byte out of range
    EXPECT_EQ(SjisCodeToUnicode(0x82A0), u'\x3042');
}

TEST(GaijiRuns, InlinesTakeTheStandInAndTheExternalFace)
{
    CFoBlockContainer container;
    auto* converted = new CFoInline;
    converted->SetText(CStringW(u"\x24B6xyz"));
    converted->SetFaceName("ＭＳ 明朝");
    auto* plain = new CFoInline;
    plain->SetText(CStringW(u"A\x24B6"));
    plain->SetFaceName("Century");
    auto* block = new CFoBlock;
    block->AppendChild(converted);
    block->AppendChild(plain);
    container.AppendChild(block);

    ConvertGaijiRuns(&container, TRUE);
    EXPECT_EQ(std::u16string(converted->TextView()), u"\xFF21");
    EXPECT_STREQ(converted->m_szFaceName, "@Korvane Gaiji");
    // Only a run that starts with an external character is converted.
    EXPECT_EQ(std::u16string(plain->TextView()), u"A\x24B6");
    EXPECT_STREQ(plain->m_szFaceName, "Century");
}

TEST(GaijiRuns, MathTokensConvertEachCharacterButOperatorsKeepTheirs)
{
    CFoBlockContainer container;
    auto* math = new CMathMLMath;
    auto* identifier = new CMathMLToken(ElementKind::MathMi);
    identifier->SetText(CStringW(u"x\x2236y"));
    auto* number = new CMathMLToken(ElementKind::MathMn);
    number->SetText(CStringW(u"12"));
    number->SetFaceName("Times New Roman");
    auto* op = new CMathMLOperator;
    op->SetText(CStringW(u"\x2236"));
    math->AppendChild(identifier);
    math->AppendChild(number);
    math->AppendChild(op);
    container.AppendChild(math);

    ConvertGaijiRuns(&container, FALSE);
    EXPECT_EQ(std::u16string(identifier->TextView()), u"x\xFF1Ay");
    EXPECT_STREQ(identifier->m_szFaceName, "Korvane Gaiji");
    EXPECT_EQ(std::u16string(number->TextView()), u"12");
    EXPECT_STREQ(number->m_szFaceName, "Times New Roman");
    EXPECT_EQ(std::u16string(op->TextView()), u"\x2236");
}

} // namespace
