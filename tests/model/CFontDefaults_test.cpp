#include "model/CFontDefaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(CFontDefaults, NineCategoriesOfTheBuiltInTable)
{
    struct Case {
        CFontDefaults::Entry entry;
        const char* face;
        BYTE charset;
        int italic;
        LONG escapement;
    } cases[] = {
        {CFontDefaults::kText, "ＭＳ Ｐ明朝", 128, 0, 0},
        {CFontDefaults::kAscii, "Times New Roman", 0, 1, 0},
        {CFontDefaults::kDigit, "Times New Roman", 0, 0, 0},
        {CFontDefaults::kVerticalText, "@ＭＳ 明朝", 128, 0, 2700},
        {CFontDefaults::kVerticalAscii, "Times New Roman", 0, 1, 0},
        {CFontDefaults::kVerticalDigit, "Times New Roman", 0, 0, 0},
        {CFontDefaults::kMathLetter, "Times New Roman", 0, 1, 0},
        {CFontDefaults::kMathDigit, "Times New Roman", 0, 0, 0},
        {CFontDefaults::kMathSymbol, "ＭＳ Ｐ明朝", 128, 0, 0},
    };
    const CFontDefaults defaults;
    for (const Case& c : cases) {
        const FontDefaultEntry& e = defaults.GetEntry(c.entry);
        EXPECT_EQ(std::string(e.logFont.lfFaceName), c.face) << c.entry;
        EXPECT_EQ(e.logFont.lfCharSet, c.charset) << c.entry;
        EXPECT_EQ(e.logFont.lfItalic, c.italic) << c.entry;
        EXPECT_EQ(e.italic, c.italic) << c.entry;
        EXPECT_EQ(e.logFont.lfEscapement, c.escapement) << c.entry;
        EXPECT_EQ(e.logFont.lfOrientation, c.escapement) << c.entry;
        EXPECT_EQ(e.logFont.lfHeight, -371) << c.entry;
        EXPECT_EQ(e.logFont.lfWidth, 0) << c.entry;
        EXPECT_EQ(e.logFont.lfWeight, 400) << c.entry;
        EXPECT_EQ(e.logFont.lfOutPrecision, 3) << c.entry;
        EXPECT_EQ(e.logFont.lfClipPrecision, 2) << c.entry;
        EXPECT_EQ(e.logFont.lfQuality, 1) << c.entry;
        EXPECT_EQ(e.logFont.lfPitchAndFamily, 18) << c.entry;
        EXPECT_EQ(e.size, 371) << c.entry;
    }
}

TEST(CFontDefaults, AccessorsPickTheEntryOfTheWritingDirection)
{
    CFontDefaults d;
    EXPECT_EQ(std::string(d.GetDefaultTextFont(TRUE).lfFaceName), "@ＭＳ 明朝");
    EXPECT_EQ(d.GetDefaultAsciiItalic(FALSE), 1);

    LOGFONTA gothic = d.GetDefaultTextFont(FALSE);
    std::strcpy(gothic.lfFaceName, "ＭＳ ゴシック");
    d.SetDefaultTextFont(gothic, FALSE);
    d.SetDefaultTextSize(500);
    d.SetDefaultDigitItalic(1, TRUE);
    EXPECT_EQ(std::string(d.GetEntry(CFontDefaults::kText).logFont.lfFaceName), "ＭＳ ゴシック");
    EXPECT_EQ(std::string(d.GetDefaultTextFont(TRUE).lfFaceName), "@ＭＳ 明朝");
    EXPECT_EQ(d.GetEntry(CFontDefaults::kText).size, 500);
    EXPECT_EQ(d.GetEntry(CFontDefaults::kVerticalText).size, 371); // the size is the horizontal entry's
    EXPECT_EQ(d.GetEntry(CFontDefaults::kVerticalDigit).italic, 1);
    EXPECT_EQ(d.GetEntry(CFontDefaults::kDigit).italic, 0);

    // A copy is an independent value; the program's record is untouched.
    CFontDefaults copy = d;
    copy.SetDefaultMathSymbolSize(1000);
    EXPECT_EQ(d.GetDefaultMathSymbolSize(), 371);
    EXPECT_EQ(std::string(GetDefaultTextFont(FALSE).lfFaceName), "ＭＳ Ｐ明朝");
    EXPECT_EQ(GetDefaultMathLetterItalic(), 1);
}
