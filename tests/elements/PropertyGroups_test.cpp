#include "elements/PropertyGroups.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace property_groups_tests {

namespace {

using Bytes = std::vector<BYTE>;

// "ＭＳ Ｐ明朝" in code page 932.
const Bytes kDefaultFaceBytes = {0x82, 0x6C, 0x82, 0x72, 0x20, 0x82, 0x6F, 0x96, 0xBE, 0x92, 0xA9};

template <typename Group>
Bytes Store(const Group& group)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    group.Store(ar);
    ar.Close();
    return file.Detach();
}

template <typename Group>
void Load(Group& group, const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    group.Load(ar);
}

LONG LongAt(const Bytes& bytes, size_t offset)
{
    LONG value;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
}

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

TEST(PropertyGroupsTest, Defaults)
{
    const CFontProperties font;
    EXPECT_EQ(Bytes(font.m_szFaceName, font.m_szFaceName + kDefaultFaceBytes.size()), kDefaultFaceBytes);
    EXPECT_EQ(font.m_szFaceName[kDefaultFaceBytes.size()], 0);
    EXPECT_EQ(font.m_nFontSize, 371);
    EXPECT_EQ(font.m_nFontStretch, 0);
    EXPECT_EQ(font.m_nFontStyle, 0);
    EXPECT_EQ(font.m_nFontWeight, 400);

    EXPECT_EQ(CColorRelatedProperties().m_crColor, 0u);

    const CBorderPaddingBackgroundProperties border;
    EXPECT_EQ(border.m_crBackground, 0xFFFFFFu);
    EXPECT_EQ(border.m_nBackgroundPattern, 0);
    EXPECT_EQ(border.m_nBorderKind, 0);
    EXPECT_EQ(border.m_nBorderWidth, 1);
    EXPECT_EQ(border.m_nBeforeEdgeKind, 0);
    EXPECT_EQ(border.m_nBeforeEdgeWidth, 1);
    EXPECT_EQ(border.m_nAfterEdgeKind, 0);
    EXPECT_EQ(border.m_nAfterEdgeWidth, 1);

    EXPECT_EQ(CAreaAlignmentProperties().m_nAlignmentWord, 1);
    EXPECT_EQ(CAreaAlignmentProperties().m_nBaselineShift, 0);
    EXPECT_EQ(CAreaDimensionProperties().m_nAreaWidth, 0);
    EXPECT_EQ(Store(CCharacterProperties()), Bytes(28, 0));

    const CKasenRenbanProperties kasen;
    EXPECT_EQ(kasen.m_nKasenForcedNumber, -1);
    EXPECT_EQ(kasen.m_nKasenStyle, 0);
    EXPECT_STREQ(kasen.m_szKasenFaceName, "ＭＳ Ｐ明朝");
    EXPECT_EQ(kasen.m_nKasenFontSize, 176);
    EXPECT_TRUE(kasen.m_strKasenLabel.IsEmpty());

    EXPECT_EQ(Store(CBlockMarginProperties()), Bytes(16, 0));
    const CBlockLineRelatedProperties line;
    EXPECT_EQ(line.m_nLineSpacing, 71);
    EXPECT_EQ(line.m_nTextAlign, 0);

    const CHaiProperties hai;
    EXPECT_EQ(hai.m_nHaiType, 1);
    EXPECT_EQ(hai.m_nHaiP1 + hai.m_nHaiP2 + hai.m_nHaiP3, 0);
    EXPECT_EQ(hai.m_nHaiVisibility, 0);
    EXPECT_EQ(Text(hai.m_strHaiFence), u"\uFF08");
}

TEST(PropertyGroupsTest, InitialisersRestoreTheDefaults)
{
    CFontProperties font;
    font.SetFaceName("Arial");
    font.m_nFontWeight = 700;
    font.InitFontProperties();
    EXPECT_EQ(Store(font), Store(CFontProperties()));

    CKasenRenbanProperties kasen;
    kasen.m_strKasenLabel = u"(a)";
    kasen.m_nKasenStyle = 6;
    kasen.InitKasenRenbanProperties();
    EXPECT_EQ(Store(kasen), Store(CKasenRenbanProperties()));

    CHaiProperties hai;
    hai.m_strHaiFence = u"[";
    hai.m_nHaiType = 4;
    hai.InitHaiProperties();
    EXPECT_EQ(Store(hai), Store(CHaiProperties()));

    CBorderPaddingBackgroundProperties border;
    border.m_nAfterEdgeKind = 7;
    border.InitBorderProperties();
    EXPECT_EQ(Store(border), Store(CBorderPaddingBackgroundProperties()));
}

TEST(PropertyGroupsTest, AssignmentCopiesEveryField)
{
    CKasenRenbanProperties source;
    source.m_nKasenForcedNumber = 4;
    source.m_nKasenStyle = 6;
    source.SetLabelFaceName("Century");
    source.m_nKasenFontSize = 200;
    source.m_strKasenLabel = u"ア";
    CKasenRenbanProperties target;
    target = source;
    EXPECT_EQ(Text(target.m_strKasenLabel), u"ア");
    EXPECT_EQ(Store(target), Store(source));

    CFontProperties font;
    font.SetFaceName("Arial");
    font.m_nFontStyle = 1;
    CFontProperties fontCopy;
    fontCopy = font;
    EXPECT_STREQ(fontCopy.m_szFaceName, "Arial");
    EXPECT_EQ(fontCopy.m_nFontStyle, 1);

    CHaiProperties hai;
    hai.m_strHaiFence = u"[";
    hai.m_nHaiP2 = 5;
    CHaiProperties haiCopy;
    haiCopy = hai;
    EXPECT_EQ(Store(haiCopy), Store(hai));
}

TEST(PropertyGroupsTest, StoredSizesAndFieldOrder)
{
    CFontProperties font;
    font.m_nFontSize = 0x01020304;
    font.m_nFontWeight = 700;
    const Bytes fontBytes = Store(font);
    ASSERT_EQ(fontBytes.size(), CFontProperties::kArchiveSize);
    EXPECT_EQ(Bytes(fontBytes.begin(), fontBytes.begin() + 11), kDefaultFaceBytes);
    EXPECT_EQ(Bytes(fontBytes.begin() + 11, fontBytes.begin() + 32), Bytes(21, 0));
    EXPECT_EQ(fontBytes[32], 0x04); // little-endian
    EXPECT_EQ(LongAt(fontBytes, 32), 0x01020304);
    EXPECT_EQ(LongAt(fontBytes, 44), 700);

    CBorderPaddingBackgroundProperties border;
    border.m_nAfterEdgeWidth = 3;
    const Bytes borderBytes = Store(border);
    ASSERT_EQ(borderBytes.size(), CBorderPaddingBackgroundProperties::kArchiveSize);
    EXPECT_EQ(LongAt(borderBytes, 0), 0xFFFFFF);
    EXPECT_EQ(LongAt(borderBytes, 28), 3);

    EXPECT_EQ(Store(CColorRelatedProperties()).size(), CColorRelatedProperties::kArchiveSize);
    EXPECT_EQ(Store(CInlineMarginProperties()).size(), 1u);
    EXPECT_EQ(Store(CAreaAlignmentProperties()).size(), 8u);
    EXPECT_EQ(Store(CAreaDimensionProperties()).size(), 8u);
    EXPECT_EQ(Store(CCharacterProperties()).size(), 28u);
    EXPECT_EQ(Store(CBlockLineRelatedProperties()).size(), 16u);

    CKasenRenbanProperties kasen;
    kasen.m_strKasenLabel = u"ab";
    const Bytes kasenBytes = Store(kasen);
    ASSERT_EQ(kasenBytes.size(), 4u + 4 + 32 + 4 + (4 + 6));
    EXPECT_EQ(LongAt(kasenBytes, 0), -1);
    EXPECT_EQ(LongAt(kasenBytes, 40), 176);
    EXPECT_EQ(LongAt(kasenBytes, 44), 6); // CStringW form: 2 x length + 2
    EXPECT_EQ(kasenBytes[48], 'a');
}

TEST(PropertyGroupsTest, StoreAndLoadRoundTrip)
{
    CFontProperties font;
    font.SetFaceName("Century");
    font.m_nFontStretch = 2;
    CFontProperties fontLoaded;
    Load(fontLoaded, Store(font));
    EXPECT_EQ(Store(fontLoaded), Store(font));

    CCharacterProperties chars;
    chars.m_nLetterSpacing = 35;
    chars.m_nLineThroughKind = 2;
    CCharacterProperties charsLoaded;
    Load(charsLoaded, Store(chars));
    EXPECT_EQ(charsLoaded.m_nLetterSpacing, 35);
    EXPECT_EQ(charsLoaded.m_nLineThroughKind, 2);

    CKasenRenbanProperties kasen;
    kasen.m_strKasenLabel = u"label";
    kasen.m_nKasenStyle = 6;
    CKasenRenbanProperties kasenLoaded;
    Load(kasenLoaded, Store(kasen));
    EXPECT_EQ(Text(kasenLoaded.m_strKasenLabel), u"label");
    EXPECT_EQ(kasenLoaded.m_nKasenStyle, 6);

    CHaiProperties hai;
    hai.m_nHaiP3 = 12;
    hai.m_strHaiFence = u"[";
    CHaiProperties haiLoaded;
    Load(haiLoaded, Store(hai));
    EXPECT_EQ(Store(haiLoaded), Store(hai));

    CBlockMarginProperties margins;
    margins.m_nMarginBottom = 1000;
    CBlockMarginProperties marginsLoaded;
    Load(marginsLoaded, Store(margins));
    EXPECT_EQ(marginsLoaded.m_nMarginBottom, 1000);
}

TEST(PropertyGroupsTest, TruncatedLoadLeavesTheGroupUnchanged)
{
    CKasenRenbanProperties source;
    source.m_nKasenForcedNumber = 9;
    source.m_strKasenLabel = u"xyz";
    const Bytes full = Store(source);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        CKasenRenbanProperties target;
        target.m_strKasenLabel = u"keep";
        EXPECT_THROW(Load(target, Bytes(full.begin(), full.begin() + cut)), CArchiveException) << cut;
        EXPECT_EQ(target.m_nKasenForcedNumber, -1);
        EXPECT_EQ(Text(target.m_strKasenLabel), u"keep");
    }
    CFontProperties font;
    EXPECT_THROW(Load(font, Bytes(40, 'A')), CArchiveException);
    EXPECT_STREQ(font.m_szFaceName, "ＭＳ Ｐ明朝");
}

TEST(PropertyGroupsTest, FaceFieldWithoutTerminatorIsCutOnLoad)
{
    Bytes bytes(32, 'A');
    bytes.resize(48, 0);
    CFontProperties font;
    Load(font, bytes);
    EXPECT_EQ(std::string(font.m_szFaceName), std::string(31, 'A'));

    // 16 double-byte characters fill the field without a terminator: 15 stay.
    Bytes dbcs;
    for (int i = 0; i < 16; ++i) {
        dbcs.push_back(0x82);
        dbcs.push_back(0xA0);
    }
    dbcs.resize(48, 0);
    Load(font, dbcs);
    EXPECT_EQ(std::strlen(font.m_szFaceName), 30u);
}

TEST(PropertyGroupsTest, SetFaceNameCutsAtWholeCharacters)
{
    struct Case {
        std::string name;
        size_t storedLength;
    };
    const std::string kanji = "明"; // two bytes in code page 932
    ASSERT_EQ(kanji.size(), 2u);
    std::string sixteenKanji, aAndSixteenKanji = "a";
    for (int i = 0; i < 16; ++i) {
        sixteenKanji += kanji;
        aAndSixteenKanji += kanji;
    }
    const Case cases[] = {
        {"Arial", 5},
        {std::string(31, 'x'), 31},
        {std::string(40, 'x'), 31},
        {sixteenKanji, 30},       // the 16th character would need bytes 31 and 32
        {aAndSixteenKanji, 31},   // 1 + 15 x 2
        {"ab\x82", 2},            // a lead byte without its trail byte
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        CFontProperties font;
        font.SetFaceName(c.name.c_str());
        EXPECT_EQ(std::strlen(font.m_szFaceName), c.storedLength);
        EXPECT_EQ(std::string(font.m_szFaceName), c.name.substr(0, c.storedLength));
        // The rest of the field is zero.
        for (size_t i = c.storedLength; i < sizeof font.m_szFaceName; ++i)
            EXPECT_EQ(font.m_szFaceName[i], 0);

        CKasenRenbanProperties kasen;
        kasen.SetLabelFaceName(c.name.c_str());
        EXPECT_STREQ(kasen.m_szKasenFaceName, font.m_szFaceName);
    }
    CFontProperties font;
    font.SetFaceName(nullptr);
    EXPECT_STREQ(font.m_szFaceName, "");
}

} // namespace

} // namespace property_groups_tests
