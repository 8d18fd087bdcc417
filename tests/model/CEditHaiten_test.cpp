#include "LayoutTestSupport.h"

#include "model/CEditHaiten.h"
#include "model/ProgramFlags.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/GdiObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace haiten_tests {

using namespace layout_test;

namespace {

using Bytes = std::vector<BYTE>;

CHaiProperties Record(LONG type, LONG p1, LONG p2, LONG p3, const char16_t* fence = u"（")
{
    CHaiProperties r;
    r.m_nHaiType = type;
    r.m_nHaiP1 = p1;
    r.m_nHaiP2 = p2;
    r.m_nHaiP3 = p3;
    r.m_strHaiFence = fence;
    return r;
}

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

Bytes StoreObject(const CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&object);
    ar.Close();
    return file.Detach();
}

std::unique_ptr<CObject> LoadObject(const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<CObject>(ar.ReadOwnedObject(RUNTIME_CLASS(CEditHaiten)));
}

} // namespace

TEST(CEditHaiten, LabelTextByTypeAndWritingDirection)
{
    struct Case {
        const char* name;
        CHaiProperties record;
        LONG number;
        BOOL vertical;
        const char16_t* text;
    } cases[] = {
        {"plain", Record(1, 0, 0, 7), 1, FALSE, u"（7点）"},
        {"plain vertical", Record(1, 0, 0, 12), 1, TRUE, u"（１２点）"},
        {"each times count", Record(2, 2, 5, 10, u"［"), 1, FALSE, u"［各2点×5＝10点］"},
        {"each times count vertical", Record(2, 2, 5, 10), 1, TRUE, u"（各２点×５＝１０点）"},
        {"each with total", Record(3, 2, 0, 10), 1, FALSE, u"（各2点：計10点）"},
        {"each with total vertical", Record(3, 2, 0, 10), 1, TRUE, u"（各２点：計１０点）"},
        {"total on a main question", Record(4, 0, 0, 20), 0, FALSE, u"（計20点）"},
        {"total on a question", Record(4, 0, 0, 20), 3, FALSE, u"（20点）"},
        {"total outside a paragraph", Record(4, 0, 0, 20), -1, FALSE, u"（20点）"},
        {"total on a main question vertical", Record(4, 0, 0, 20), 0, TRUE, u"（計２０点）"},
        {"total on a question vertical", Record(4, 0, 0, 20), 2, TRUE, u"（２０点）"},
        {"unknown type", Record(0, 1, 2, 3), 1, FALSE, u"（ --- 点）"},
        {"unknown type vertical", Record(5, 1, 2, 3, u"［"), 1, TRUE, u"［ --- 点］"},
        {"other fence", Record(1, 0, 0, 4, u"【"), 1, FALSE, u"（4点）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(CEditHaiten::FormatLabel(c.record, c.number, c.vertical)), c.text);
    }
}

TEST(CEditHaiten, TypeFourReadsTheQuestionNumberOfItsParagraph)
{
    CEditHaiten* label = new CEditHaiten;
    label->m_nHaiType = 4;
    label->m_nHaiP3 = 20;
    EXPECT_EQ(Text(label->MakeLabelText(FALSE)), u"（20点）"); // no paragraph: -1

    edit_test::TestParagraph mainQuestion(1, 0, 1);
    mainQuestion.AppendChild(label);
    EXPECT_EQ(Text(label->MakeLabelText(FALSE)), u"（計20点）");

    edit_test::TestParagraph question(1, 2, 1);
    question.AppendChild(label);
    EXPECT_EQ(Text(label->MakeLabelText(FALSE)), u"（20点）");
}

TEST(CEditHaiten, NewLabelHasTheDefaultRecordAndTheLabelFont)
{
    for (BOOL vertical : {FALSE, TRUE}) {
        SCOPED_TRACE(vertical);
        SetVerticalWriting(vertical);
        CEditHaiten label;
        SetVerticalWriting(FALSE);
        EXPECT_EQ(label.m_nKind, kKindEditHaiten);
        EXPECT_EQ(label.m_nHaiType, 1);
        EXPECT_EQ(label.m_nHaiP1, 0);
        EXPECT_EQ(label.m_nHaiP3, 0);
        EXPECT_EQ(label.m_nHaiVisibility, 0);
        EXPECT_EQ(Text(label.m_strHaiFence), u"（");
        EXPECT_EQ(label.Format().m_logFont.lfHeight, -371);
        EXPECT_STREQ(label.Format().m_logFont.lfFaceName, vertical ? "@ＭＳ Ｐゴシック" : "ＭＳ Ｐゴシック");
    }
}

TEST(CEditHaiten, MeasureBuildsTheTextInTheLabelsOwnFont)
{
    LayoutDevice layout;
    CEditHaiten label;
    label.m_nHaiType = 3;
    label.m_nHaiP1 = 2;
    label.m_nHaiP3 = 10;

    // A font shared by neighbouring characters is not used.
    LOGFONTA other = label.Format().m_logFont;
    other.lfHeight = -100;
    CFont shared;
    shared.CreateFontIndirect(&other);
    CEditLayoutParams record;
    record.m_hReuseFont = shared;
    label.Measure(layout.device.dc.get(), &layout.mapper, &record);

    // （各2点：計10点）: 7 full-width units and 3 digits.
    EXPECT_EQ(Text(label.GetText()), u"（各2点：計10点）");
    EXPECT_EQ(label.m_nWidth, 7 * kFull + 3 * kHalf);
    EXPECT_EQ(label.m_nHeight, kCell);
    EXPECT_EQ(label.m_bDirty, 0);

    // Every measure builds the text again from the record.
    label.m_nHaiP3 = 8;
    label.Measure(layout.device.dc.get(), &layout.mapper, &record);
    EXPECT_EQ(Text(label.GetText()), u"（各2点：計8点）");
    EXPECT_EQ(label.m_nWidth, 7 * kFull + 2 * kHalf);

    layout.mapper.SetVertical(TRUE);
    label.Measure(layout.device.dc.get(), &layout.mapper, &record);
    EXPECT_EQ(Text(label.GetText()), u"（各２点：計８点）");
}

TEST(CEditHaiten, HiddenLabelIsOneWideAndDrawsNothing)
{
    LayoutDevice layout;
    CEditHaiten label;
    label.m_bHidden = 1;
    layout.Lay(label, 10000);
    EXPECT_EQ(label.m_nWidth, 1);
    EXPECT_TRUE(layout.Draw(label).empty());
}

// A hidden label measures as a shown one but one unit wide; the widths of
// its characters (their outlines, read from the font file) are never asked
// for, as nothing shows them.
TEST(CEditHaiten, HiddenLabelReadsOnlyItsFontsHeight)
{
    for (BOOL vertical : {FALSE, TRUE}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        CEditMapper mapper;
        mapper.SetResolution(2540, 2540, 100);
        mapper.SetVertical(vertical);
        const auto measure = [&mapper](CEditHaiten& label, CDC* dc) {
            label.m_nHaiType = 2;
            label.m_nHaiP1 = 2;
            label.m_nHaiP2 = 5;
            label.m_nHaiP3 = 10;
            CEditLayoutParams record;
            label.Measure(dc, &mapper, &record);
        };
        edit_test::ExtentLoggingDC shownDevice;
        CEditHaiten shown;
        measure(shown, shownDevice.dc.get());
        ASSERT_FALSE(shownDevice.backend->measured.empty());

        edit_test::ExtentLoggingDC hiddenDevice;
        CEditHaiten hidden;
        hidden.m_bHidden = 2;
        measure(hidden, hiddenDevice.dc.get());
        EXPECT_TRUE(hiddenDevice.backend->measured.empty());
        EXPECT_EQ(Text(hidden.GetText()), Text(shown.GetText()));
        EXPECT_EQ(hidden.m_nWidth, 1);
        EXPECT_EQ(hidden.m_nHeight, shown.m_nHeight);
        EXPECT_EQ(hidden.m_nAscent, shown.m_nAscent);
        EXPECT_EQ(hidden.m_nCentre, shown.m_nCentre);
        EXPECT_EQ(hidden.m_bDirty, 0);
    }
}

TEST(CEditHaiten, DrawsMagentaOnScreenAndBlackOnPaperWithoutChangingTheNode)
{
    for (BOOL printing : {FALSE, TRUE}) {
        SCOPED_TRACE(printing ? "printing" : "screen");
        CEditHaiten label;
        label.m_nHaiP3 = 5;
        label.ChangeFormat()->m_crColor = 0x00123456;
        LayoutDevice layout;
        if (printing)
            layout.device = edit_test::RecordingDC(TRUE);
        layout.Lay(label, 10000, 100, 200);
        const Bytes beforeDrawing = StoreObject(label);

        // The caller's shared font is not used for drawing, and the
        // caller's record keeps it.
        LOGFONTA other = label.Format().m_logFont;
        other.lfHeight = -100;
        CFont shared;
        shared.CreateFontIndirect(&other);
        CEditLayoutParams record;
        record.m_hReuseFont = shared;
        layout.Draw(label, &record);
        EXPECT_EQ(record.m_hReuseFont, static_cast<HFONT>(shared));

        const auto texts = layout.CallsOf("TextOut");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, u"（5点）");
        EXPECT_EQ(texts[0].state.textColor, printing ? 0x000000u : 0xFF00FFu);
        EXPECT_EQ(texts[0].state.font.lfHeight, -371);
        EXPECT_EQ(texts[0].points[0], (POINT{100, 200 + kAscent}));

        // The colour is the device's: the node's own colour, which the
        // archive and the export carry, is untouched.
        EXPECT_EQ(label.Format().m_crColor, 0x00123456u);
        EXPECT_EQ(StoreObject(label), beforeDrawing);
    }
}

TEST(CEditHaiten, ArchiveCopyComesBackWithTheDefaultRecord)
{
    CEditHaiten label;
    label.m_nHaiType = 3;
    label.m_nHaiP1 = 2;
    label.m_nHaiP3 = 10;
    label.m_strHaiFence = u"［";

    auto loaded = LoadObject(StoreObject(label));
    auto* copy = dynamic_cast<CEditHaiten*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nHaiType, 1);
    EXPECT_EQ(copy->m_nHaiP1, 0);
    EXPECT_EQ(copy->m_nHaiP3, 0);
    EXPECT_EQ(Text(copy->MakeLabelText(FALSE)), u"（0点）");
}

} // namespace haiten_tests
