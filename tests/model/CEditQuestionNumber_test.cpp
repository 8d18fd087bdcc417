#include "LayoutTestSupport.h"

#include "model/CDrawingResources.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/ProgramFlags.h"
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace layout_test;

namespace {

struct LabelCase {
    LONG style;
    const char16_t* horizontal;
    const char16_t* vertical;
};

// Number 3 in every style. U+3000 is the full-width space.
const LabelCase kMainQuestionLabels[] = {
    {0, u"[3]", u"\u3000［３］"},
    {1, u"(3)", u"\u3000（３）"},
    {2, u"３", u"\u3000三"},
    {3, u"３", u"\u3000３"},
    {4, u"【3】", u"\u3000【３】"},
    {5, u"〔3〕", u"\u3000〔３〕"},
    {6, u"〈3〉", u"\u3000〈３〉"},
    {7, u"《3》", u"\u3000《３》"},
    {8, u"③", u"\u3000③\u3000"},
    {9, u"\u3000［三］", u"\u3000［三］"},
    {10, u"\u3000（三）", u"\u3000（三）"},
    {11, u"三", u"\u3000三"},
    {12, u"\u3000【三】", u"\u3000【三】"},
    {13, u"\u3000〔三〕", u"\u3000〔三〕"},
    {14, u"\u3000〈三〉", u"\u3000〈三〉"},
    {15, u"\u3000《三》", u"\u3000《三》"},
    {16, u"[3]", u"\u3000［３］"},
    {-1, u"[3]", u"\u3000［３］"},
};

const LabelCase kQuestionLabels[] = {
    {0, u"\u3000[3]", u"\u3000［３］\u3000"},
    {1, u"\u3000(3)", u"\u3000（３）\u3000"},
    {2, u"\u3000３", u"\u3000三\u3000"},
    {3, u"\u3000３", u"\u3000３\u3000"},
    {4, u"\u3000【3】", u"\u3000【３】\u3000"},
    {5, u"\u3000〔3〕", u"\u3000〔３〕\u3000"},
    {6, u"\u3000〈3〉", u"\u3000〈３〉\u3000"},
    {7, u"\u3000《3》", u"\u3000《３》\u3000"},
    {8, u"③", u"\u3000③\u3000"},
    {9, u"\u3000［三］", u"\u3000［三］\u3000"},
    {10, u"\u3000（三）", u"\u3000（三）\u3000"},
    {11, u"三", u"\u3000三\u3000"},
    {12, u"\u3000【三】", u"\u3000【三】\u3000"},
    {13, u"\u3000〔三〕", u"\u3000〔三〕\u3000"},
    {14, u"\u3000〈三〉", u"\u3000〈三〉\u3000"},
    {15, u"\u3000《三》", u"\u3000《三》\u3000"},
    {99, u"\u3000[3]", u"\u3000［３］\u3000"},
};

std::string Utf8(const CStringW& text)
{
    return Utf16ToUtf8(text.View());
}

// A paragraph holding one number, measured and placed at (1000, 0).
struct NumberedParagraph {
    NumberedParagraph(CEditQuestionNumber* number, LONG mainNo, LONG subNo, BOOL vertical = FALSE)
        : number(number)
    {
        paragraph.m_nPartKind = CEditSentence::kPartQuestion;
        paragraph.m_nMainQuestionNo = mainNo;
        paragraph.m_nSubQuestionNo = subNo;
        paragraph.AppendChild(number);
        AppendText(paragraph, u"\n");
        layout.mapper.SetVertical(vertical);
        Lay();
    }
    void Lay()
    {
        CEditLayoutParams record;
        record.m_nAvailWidth = record.m_nChildAvailWidth = 20000;
        paragraph.Measure(layout.device.dc.get(), &layout.mapper, &record);
        layout.Place(paragraph, 1000, 0);
    }
    CEditSentence paragraph;
    CEditQuestionNumber* number;
    LayoutDevice layout;
};

class QuestionNumberTest : public ::testing::Test {
protected:
    void SetUp() override { InitDrawingResources(); }
    void TearDown() override { SetVerticalWriting(FALSE); }
};

} // namespace

TEST_F(QuestionNumberTest, LabelTextOfEveryStyleInBothDirections)
{
    for (const LabelCase& c : kMainQuestionLabels) {
        SCOPED_TRACE(testing::Message() << "main style " << c.style);
        EXPECT_EQ(Utf8(CEditDmonno::FormatLabel(c.style, 3, FALSE)), Utf8(c.horizontal));
        EXPECT_EQ(Utf8(CEditDmonno::FormatLabel(c.style, 3, TRUE)), Utf8(c.vertical));
    }
    for (const LabelCase& c : kQuestionLabels) {
        SCOPED_TRACE(testing::Message() << "question style " << c.style);
        EXPECT_EQ(Utf8(CEditMonno::FormatLabel(c.style, 3, FALSE)), Utf8(c.horizontal));
        EXPECT_EQ(Utf8(CEditMonno::FormatLabel(c.style, 3, TRUE)), Utf8(c.vertical));
    }

    // Two-digit numbers have no padding to move out.
    struct TwoDigits {
        bool question;
        LONG style;
        BOOL vertical;
        const char16_t* text;
    } twoDigits[] = {
        {false, 10, FALSE, u"（十二）"}, {false, 0, TRUE, u"［１２］"}, {false, 2, FALSE, u"１２"},
        {false, 2, TRUE, u"十二"},       {true, 3, FALSE, u"\u3000１２"}, {true, 2, TRUE, u"十二\u3000"},
        {true, 0, FALSE, u"\u3000[12]"},
    };
    for (const TwoDigits& c : twoDigits) {
        SCOPED_TRACE(testing::Message() << c.question << " style " << c.style << " vertical " << c.vertical);
        const CStringW text = c.question ? CEditMonno::FormatLabel(c.style, 12, c.vertical)
                                         : CEditDmonno::FormatLabel(c.style, 12, c.vertical);
        EXPECT_EQ(Utf8(text), Utf8(c.text));
    }
}

TEST_F(QuestionNumberTest, MeasureShowsTheNumberOfTheParagraph)
{
    struct Case {
        bool question;
        LONG style;
        BOOL vertical;
        const char16_t* text;
    } cases[] = {
        {false, 1, FALSE, u"(3)"},
        {false, 0, TRUE, u"\u3000［３］"},
        {true, 3, FALSE, u"\u3000５"},
        {true, 11, TRUE, u"\u3000五\u3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        CEditQuestionNumber* number = c.question ? static_cast<CEditQuestionNumber*>(new CEditMonno(c.style))
                                                 : new CEditDmonno(c.style);
        NumberedParagraph numbered(number, 3, 5, c.vertical);
        EXPECT_EQ(Utf8(number->GetText()), Utf8(c.text));
        EXPECT_EQ(number->m_nVisibleWidth, number->m_nWidth);
    }

    // Renumbering shows at the next measure.
    NumberedParagraph numbered(new CEditDmonno(0), 3, 0);
    const LONG width = numbered.number->m_nWidth;
    numbered.paragraph.m_nMainQuestionNo = 12;
    numbered.Lay();
    EXPECT_EQ(Utf8(numbered.number->GetText()), "[12]");
    EXPECT_EQ(numbered.number->m_nWidth, width + kHalf);

    // Outside a paragraph the number is -1.
    CEditDmonno lone(0);
    LayoutDevice layout;
    layout.Measure(lone, 1000);
    EXPECT_EQ(Utf8(lone.GetText()), "[-1]");
}

TEST_F(QuestionNumberTest, StyleSetsTheFontOfTheWritingDirection)
{
    struct Case {
        LONG style;
        BOOL vertical;
        const char* face;
        LONG escapement;
        LONG height;
    } cases[] = {
        {0, FALSE, "ＭＳ Ｐゴシック", 0, -371},  {7, FALSE, "ＭＳ Ｐゴシック", 0, -371},
        {10, TRUE, "@ＭＳ ゴシック", 2700, -371}, {20, FALSE, "ＭＳ Ｐゴシック", 0, -371},
        {2, FALSE, "ＭＳ 明朝", 0, -500},         {11, TRUE, "@ＭＳ 明朝", 2700, -500},
        {15, TRUE, "@ＭＳ 明朝", 2700, -500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " vertical " << c.vertical);
        SetVerticalWriting(c.vertical);
        CEditMonno number(0);
        number.ChangeFormat()->m_logFont.lfHeight = -500;
        number.m_nLabelOffset = 7;
        number.m_nVisibleWidth = 9;
        number.SetStyle(c.style);
        EXPECT_EQ(number.m_nStyle, c.style);
        EXPECT_STREQ(number.Format().m_logFont.lfFaceName, c.face);
        EXPECT_EQ(number.Format().m_logFont.lfEscapement, c.escapement);
        EXPECT_EQ(number.Format().m_logFont.lfOrientation, c.escapement);
        EXPECT_EQ(number.Format().m_logFont.lfHeight, c.height);
        EXPECT_STREQ(number.Format().m_szFaceName, c.face) << "font group follows";
        EXPECT_EQ(number.Format().m_nFontSize, -c.height);
        EXPECT_EQ(number.m_nLabelOffset, 0);
        EXPECT_EQ(number.m_nVisibleWidth, 0);
    }
}

TEST_F(QuestionNumberTest, FramedStyleLeavesLeadingPaddingAndWhatFollowsOutsideTheFrame)
{
    struct Case {
        bool question;
        LONG number;
        BOOL vertical;
        LONG offset;
        LONG visible;
    } cases[] = {
        {true, 5, FALSE, kFull, kFull},       // "　５"
        {false, 5, FALSE, 0, kFull},          // "５"
        {false, 5, TRUE, kFull, kFull},       // "　五"
        {true, 5, TRUE, kFull, kFull},        // "　五　"
        {true, 12, TRUE, 0, 3 * kFull},       // "十二　": no leading pad, the frame takes it all
        {true, 12, FALSE, kFull, 2 * kFull},  // "　１２"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.question << " " << c.number << " vertical " << c.vertical);
        SetVerticalWriting(c.vertical);
        CEditQuestionNumber* number =
            c.question ? static_cast<CEditQuestionNumber*>(new CEditMonno(2)) : new CEditDmonno(2);
        number->ChangeFormat()->m_logFont.lfHeight = -371;
        NumberedParagraph numbered(number, c.number, c.number, c.vertical);
        EXPECT_EQ(number->m_nLabelOffset, c.offset);
        EXPECT_EQ(number->m_nVisibleWidth, c.visible);
        EXPECT_EQ(number->m_nVisibleHeight, kCell);
        EXPECT_EQ(number->m_rcFrame.left, number->BoxRect().left + c.offset);
        EXPECT_EQ(number->m_rcFrame.right, number->BoxRect().left + c.offset + c.visible);
        EXPECT_EQ(number->m_rcFrame.bottom, number->BoxRect().top + kCell);
    }
}

TEST_F(QuestionNumberTest, DrawnMagentaOnScreenBlackOnPaperNothingWhenHidden)
{
    NumberedParagraph numbered(new CEditMonno(2), 1, 5);
    CEditQuestionNumber* number = numbered.number;

    numbered.layout.device.backend->ClearCalls();
    CEditLayoutParams record;
    number->Draw(numbered.layout.device.dc.get(), &numbered.layout.mapper, &record);
    auto texts = numbered.layout.CallsOf("TextOut");
    auto frames = numbered.layout.CallsOf("Rectangle");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].state.textColor, RGB(255, 0, 255));
    const COLORREF saved = number->Format().m_crColor;
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].state.pen.lopnColor, RGB(255, 0, 255));
    EXPECT_EQ(frames[0].rect.left, number->m_rcFrame.left);
    EXPECT_EQ(frames[0].rect.right, number->m_rcFrame.right);

    edit_test::RecordingDC printer(TRUE);
    number->Draw(printer.dc.get(), &numbered.layout.mapper, &record);
    auto printed = printer.backend->CallsOf("TextOut");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].state.textColor, RGB(0, 0, 0));
    EXPECT_EQ(printer.backend->CallsOf("Rectangle")[0].state.pen.lopnColor, RGB(0, 0, 0));
    EXPECT_EQ(number->Format().m_crColor, saved) << "drawing leaves the saved colour alone";

    number->m_bHidden = 2;
    printer.backend->ClearCalls();
    number->Draw(printer.dc.get(), &numbered.layout.mapper, &record);
    EXPECT_TRUE(printer.backend->Calls().empty());
}

TEST_F(QuestionNumberTest, DocumentWideStyleCommands)
{
    CEditContainer root(kKindEditPrint);
    EXPECT_EQ(CEditMonno::GetStyleOfFirst(root), -1);
    auto* first = new CEditSentence;
    auto* second = new CEditSentence;
    root.AppendChild(first);
    root.AppendChild(second);
    auto* d1 = new CEditDmonno(3);
    auto* m1 = new CEditMonno(6);
    auto* d2 = new CEditDmonno(5);
    first->AppendChild(d1);
    first->AppendChild(m1);
    second->AppendChild(d2);
    EXPECT_EQ(CEditDmonno::GetStyleOfFirst(root), 3);
    EXPECT_EQ(CEditMonno::GetStyleOfFirst(root), 6);

    d1->m_bDirty = d2->m_bDirty = m1->m_bDirty = 0;
    CEditDmonno::SetStyleAll(root, 9);
    EXPECT_EQ(d1->m_nStyle, 9);
    EXPECT_EQ(d2->m_nStyle, 9);
    EXPECT_EQ(m1->m_nStyle, 6);
    EXPECT_EQ(d2->m_bDirty, 1);
    EXPECT_EQ(m1->m_bDirty, 0);
    EXPECT_EQ(CEditDmonno::GetStyleOfFirst(root), 9);
}

TEST_F(QuestionNumberTest, ArchiveFormIsTheStyleThenTheCharacter)
{
    CEditMonno number(13);
    number.SetString(u"\u3000〔三〕");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        number.Serialize(ar);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.Detach();
    LONG style;
    std::memcpy(&style, bytes.data(), 4);
    EXPECT_EQ(style, 13);
    LONG charKind;
    std::memcpy(&charKind, bytes.data() + 4, 4);
    EXPECT_EQ(charKind, number.m_nCharKind);

    CEditMonno loaded(0);
    {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.m_nStyle, 13);
    EXPECT_STREQ(loaded.Format().m_logFont.lfFaceName, "ＭＳ 明朝") << "the font comes back with the character";
    CMemFile again;
    {
        CArchive ar(&again, CArchive::store);
        loaded.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(again.Detach(), bytes);

    // A cut form changes nothing.
    CEditMonno target(4);
    CMemFile cut(bytes.data(), static_cast<UINT>(bytes.size() - 8));
    CArchive ar(&cut, CArchive::load);
    EXPECT_ANY_THROW(target.Serialize(ar));
    EXPECT_EQ(target.m_nStyle, 4);

    // A main-question number's form is refused as a question number's.
    CEditDmonno main(1);
    CMemFile mainFile;
    {
        CArchive out(&mainFile, CArchive::store);
        main.Serialize(out);
        out.Close();
    }
    const std::vector<BYTE> mainBytes = mainFile.Detach();
    CMemFile mainIn(mainBytes.data(), static_cast<UINT>(mainBytes.size()));
    CArchive mainLoad(&mainIn, CArchive::load);
    EXPECT_ANY_THROW(target.Serialize(mainLoad));
    EXPECT_EQ(target.m_nStyle, 4);
    EXPECT_EQ(target.m_nKind, kKindEditMonno);
}
