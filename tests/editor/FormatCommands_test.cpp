// Character formats, alignment and numbered underlines sent through the
// frame, with their update states.
#include "ViewCommandFixture.h"

#include "editor/CMainFrame.h"
#include "editor/resources/ResourceIds.h"
#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "formula/CEditRuby.h"
#include "model/CEditCyukai.h"
#include "model/CEditGai.h"
#include "model/CFontDefaults.h"
#include "platform/ui/CComboBox.h"

#include <cstring>
#include <functional>

using namespace editor_test;

namespace {

class FormatCommands : public ViewCommands {
protected:
    // "ab", a ruby over "cd", an answer holding "e", a formula, "f", the
    // paragraph's own "k" and line end.
    CEditSentence* MixedParagraph()
    {
        CEditSentence* paragraph = TextParagraph(u"abcdef");
        Select(paragraph, 2, 4);
        Send(ID_ADD_FURIGANA);
        Select(paragraph, 3, 4);
        Send(ID_WRAP_ANSWER);
        // Take the parentheses away again, keep the answer.
        History().ClearUndoHistory(&Root(), &Root().GetNameBoxLayer());
        paragraph->GetEditChild(3)->DetachAndDelete();
        paragraph->GetEditChild(4)->DetachAndDelete();
        auto* formula = new CEditMath;
        formula->AppendChild(new CEditMathChar(WCHAR(u'x')));
        formula->AppendChild(new CEditMathCR);
        paragraph->InsertChildAt(4, formula);
        View()->LayoutDocument();
        Document()->SetModifiedFlag(FALSE);
        return paragraph;
    }
    CEditNode* Base(CEditNode* ruby, int i) { return static_cast<CEditRuby*>(ruby)->GetBase()->GetEditChild(i); }
};

// Each format: its effect on the nodes its coverage reaches, one undo step,
// undo back to the archive form and the layout a full layout gives.
TEST_F(FormatCommands, FormatsReachTheNodesOfTheirKinds)
{
    StartOn();
    CEditSentence* paragraph = MixedParagraph();
    CEditNode* a = paragraph->GetEditChild(0);
    CEditNode* ruby = paragraph->GetEditChild(2);
    CEditNode* answer = paragraph->GetEditChild(3);
    CEditNode* formula = paragraph->GetEditChild(4);
    ASSERT_EQ(ruby->m_nKind, kKindEditRuby);
    ASSERT_EQ(answer->m_nKind, kKindEditCyukai);
    ASSERT_EQ(formula->m_nKind, kKindEditMath);
    CEditNode* answerChar = answer->GetEditChild(0);
    CEditNode* f = paragraph->GetEditChild(5);
    using Check = std::function<bool(CEditNode*)>;
    struct Case {
        const char* what;
        UINT id;
        std::vector<CEditNode*> reached;
        std::vector<CEditNode*> untouched;
        Check changed;
    };
    const std::vector<Case> cases = {
        {"bold", ID_BOLD, {a, Base(ruby, 0), answerChar, f}, {formula}, [](CEditNode* n) { return n->Format().m_logFont.lfWeight == 700; }},
        {"italic", ID_ITALIC, {a, Base(ruby, 1), answerChar}, {formula}, [](CEditNode* n) { return n->Format().m_logFont.lfItalic != 0; }},
        {"double underline", ID_UNDERLINE_FIRST + 2, {a, ruby, Base(ruby, 0), f}, {},
         [](CEditNode* n) { return n->Format().m_nUnderlineKind == 2 && n->Format().m_nUnderlineWidth == 1; }},
        {"underline on containers", ID_UNDERLINE_FIRST + 3, {answer, formula}, {},
         [](CEditNode* n) { return n->Format().m_nAfterEdgeKind == 1 && n->Format().m_nAfterEdgeWidth == 3; }},
        {"wave line-through", ID_LINE_THROUGH_LAST, {a, Base(ruby, 0)}, {answerChar},
         [](CEditNode* n) { return n->Format().m_nLineThroughKind == 7; }},
        {"red background", ID_BACKCOLOR_FIRST + 5, {a, Base(ruby, 1)}, {answerChar},
         [](CEditNode* n) { return n->Format().m_crBackground == 0x0000FF; }},
        {"hatch", ID_SHADING_FIRST + 1, {a, Base(ruby, 0)}, {answerChar},
         [](CEditNode* n) { return n->Format().m_nBackgroundPattern == 4; }},
        {"condensed", ID_CONDENSED, {a, Base(ruby, 0)}, {answerChar},
         [](CEditNode* n) { return n->Format().m_nFontStretch == 1; }},
        {"superscript", ID_SUPERSCRIPT, {a, f}, {answerChar}, [](CEditNode* n) { return n->Format().m_nBaselineShift == 2; }},
        {"thick frame", ID_FRAME_FIRST + 3, {a, f}, {Base(ruby, 0), answerChar},
         [](CEditNode* n) { return n->Format().m_nBorderKind == 1 && n->Format().m_nBorderWidth == 3; }},
        {"blue text", ID_TEXTCOLOR_FIRST + 13, {a, Base(ruby, 0), f}, {answerChar, formula->GetEditChild(0)},
         [](CEditNode* n) { return n->Format().m_crColor == 0xFF0000; }},
    };
    for (const Case& c : cases) {
        Select(paragraph, 0, 6);
        const std::vector<BYTE> before = Archive();
        const CEditUndoRecord* newest = Newest();
        Document()->SetModifiedFlag(FALSE);
        Send(c.id);
        for (CEditNode* node : c.reached)
            EXPECT_TRUE(c.changed(node)) << c.what;
        for (CEditNode* node : c.untouched)
            EXPECT_FALSE(c.changed(node)) << c.what;
        EXPECT_TRUE(PushedSince(newest)) << c.what;
        EXPECT_TRUE(Document()->IsModified()) << c.what;
        ExpectLayoutAsFull(c.what);
        ExpectUndoRedo(before, Dump(), c.what);
        ExpectLayoutAsFull(std::string(c.what) + ", redone");
        Send(ID_EDIT_UNDO);
        EXPECT_EQ(Archive(), before) << c.what;
        ExpectLayoutAsFull(std::string(c.what) + ", undone");
    }
}

TEST_F(FormatCommands, NoUnderlineAlsoTakesTheNumberingAway)
{
    StartOn();
    CEditSentence* paragraph = MixedParagraph();
    CEditNode* ruby = paragraph->GetEditChild(2);
    Select(paragraph, 0, 3);
    Send(ID_INSERT_UNDERLINE_SERIAL);
    EXPECT_GE(ruby->Format().m_nKasenStyle, 1);
    EXPECT_GE(Base(ruby, 0)->Format().m_nUnderlineKind, 1);
    Select(paragraph, 0, 3);
    Send(ID_UNDERLINE_FIRST);
    for (CEditNode* node : {paragraph->GetEditChild(0), ruby, Base(ruby, 0)}) {
        EXPECT_EQ(node->Format().m_nKasenStyle, 0);
        EXPECT_EQ(node->Format().m_nUnderlineKind, 0);
        EXPECT_EQ(node->Format().m_nUnderlineWidth, 0);
    }
}

TEST_F(FormatCommands, TypingFormatAloneWithoutASelection)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"ab");
    CaretAt(paragraph, 1);
    const std::vector<BYTE> before = Archive();
    const int steps = History().GetCount();
    struct Case {
        UINT id;
        std::function<bool()> typing;
    } cases[] = {
        {ID_BOLD, [&] { return Caret().m_logFont.lfWeight == 700; }},
        {ID_ITALIC, [&] { return Caret().m_logFont.lfItalic != 0; }},
        {ID_EXPANDED, [&] { return Caret().m_nFontStretch == 2; }},
        {ID_SUBSCRIPT, [&] { return Caret().m_nBaselineShift == 1; }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Update(c.id).GetCheck(), 0) << c.id;
        Send(c.id);
        EXPECT_TRUE(c.typing()) << c.id;
        EXPECT_EQ(Update(c.id).GetCheck(), 1) << c.id;
        Send(c.id);
        EXPECT_FALSE(c.typing()) << c.id;
    }
    Send(ID_FRAME_FIRST + 2);
    EXPECT_EQ(Update(ID_FRAME_LINE).GetCheck(), 1);
    Send(ID_TEXTCOLOR_FIRST + 5);
    EXPECT_EQ(Caret().m_crColor, COLORREF(0x0000FF));
    EXPECT_EQ(Archive(), before);
    EXPECT_EQ(History().GetCount(), steps);

    // Text colour with the anchor on the caret node changes nothing unless
    // both stand first; the background colour changes that node.
    Select(paragraph, 1, 1);
    Send(ID_TEXTCOLOR_FIRST + 5);
    EXPECT_EQ(Archive(), before);
    Send(ID_BACKCOLOR_FIRST + 5);
    EXPECT_EQ(paragraph->GetEditChild(1)->Format().m_crBackground, COLORREF(0x0000FF));
    Select(paragraph, 0, 0);
    Send(ID_TEXTCOLOR_FIRST + 5);
    EXPECT_EQ(paragraph->GetEditChild(0)->Format().m_crColor, COLORREF(0x0000FF));
    // The underline button shows the node before the caret.
    paragraph->GetEditChild(0)->ChangeFormat()->m_nUnderlineKind = 1;
    CaretAt(paragraph, 1);
    EXPECT_EQ(Update(ID_UNDERLINE).GetCheck(), 1);
    EXPECT_EQ(Update(ID_LINE_THROUGH).GetCheck(), 0);
}

TEST_F(FormatCommands, SizeComboChecksTheTextAndSetsDefaultsForAWholeParagraph)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"ab");
    CComboBox& sizes = Frame()->GetFormatBar().GetFontSizeCombo();
    const std::vector<BYTE> before = Archive();
    for (const char* bad : {"0", "901"}) {
        sizes.SetCurSel(-1);
        sizes.SetWindowText(bad);
        Select(paragraph, 0, 1);
        m_boxes.Clear();
        Frame()->SendMessage(WM_COMMAND, MAKELONG(ID_FONT_SIZE, CBN_SELCHANGE), 0);
        ASSERT_EQ(m_boxes.Shown().size(), 1u) << bad;
        EXPECT_EQ(m_boxes.Shown()[0].text, "数値が正しくありません。");
        EXPECT_EQ(m_boxes.Shown()[0].caption, std::string(static_cast<const char*>(m_app->m_strAppTitle)));
        EXPECT_EQ(m_boxes.Shown()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
        EXPECT_EQ(Archive(), before) << bad;
    }
    // Part of a paragraph: the characters only.
    const int defaultSize = GetDefaultTextSize();
    sizes.SetCurSel(sizes.FindStringExact(-1, "12"));
    Select(paragraph, 0, 1);
    Frame()->SendMessage(WM_COMMAND, MAKELONG(ID_FONT_SIZE, CBN_SELCHANGE), 0);
    EXPECT_EQ(paragraph->GetEditChild(0)->Format().m_logFont.lfHeight, -423);
    EXPECT_EQ(paragraph->GetEditChild(1)->Format().m_logFont.lfHeight, -371);
    EXPECT_EQ(GetDefaultTextSize(), defaultSize);
    ExpectLayoutAsFull("size 12");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Archive(), before);
    // The whole paragraph but its line end: the defaults and the line end too.
    Select(paragraph, 0, paragraph->GetChildCount() - 1);
    Frame()->SendMessage(WM_COMMAND, MAKELONG(ID_FONT_SIZE, CBN_SELCHANGE), 0);
    EXPECT_EQ(GetDefaultTextSize(), -423);
    EXPECT_EQ(paragraph->GetEditChild(paragraph->GetChildCount() - 1)->Format().m_logFont.lfHeight, -423);
    EXPECT_EQ(GetDefaultTextFont(FALSE).lfHeight, -423);
    ExpectLayoutAsFull("whole paragraph at 12");
    GetFontDefaults().SetDefaultTextSize(defaultSize);
}

TEST_F(FormatCommands, GaijiFaceIsRefusedForASelection)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"ab");
    CComboBox& faces = Frame()->GetFormatBar().GetFontNameCombo();
    const int gaiji = faces.FindStringExact(-1, "Korvane Gaiji");
    if (gaiji < 0)
        GTEST_SKIP() << "the external-character font is not installed";
    faces.SetCurSel(gaiji);
    const std::vector<BYTE> before = Archive();
    Select(paragraph, 0, 2);
    Frame()->SendMessage(WM_COMMAND, MAKELONG(ID_FONT_NAME, CBN_SELCHANGE), 0);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "外字を入力する際は、外字パレットを使用して下さい。");
    EXPECT_EQ(Archive(), before);
    EXPECT_STREQ(Caret().m_logFont.lfFaceName, "Korvane Gaiji");
}

TEST_F(FormatCommands, AlignmentOfTheCaretLineAndOfSelectedLines)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"a\nb\nc\n");
    auto align = [&](int lineEnd) { return static_cast<CEditCR*>(paragraph->GetEditChild(lineEnd))->m_nTextAlign; };
    static_cast<CEditCR*>(paragraph->GetEditChild(1))->SetTextAlign(1, nullptr);
    static_cast<CEditCR*>(paragraph->GetEditChild(3))->SetTextAlign(1, nullptr);
    View()->LayoutDocument();
    CaretAt(paragraph, 0);
    EXPECT_EQ(Update(ID_ALIGN_CENTER).GetCheck(), 1);
    EXPECT_STREQ(Update(ID_ALIGN_LEFT).GetText(), "左寄せ");
    EXPECT_STREQ(Update(ID_ALIGN_RIGHT).GetText(), "右寄せ");

    // Three lines, two already centred: one line end, one step.
    const std::vector<BYTE> before = Archive();
    const int steps = History().GetCount();
    Select(paragraph, 0, 5);
    const std::string beforeDump = Dump();
    Send(ID_ALIGN_CENTER);
    EXPECT_EQ(align(5), 1);
    EXPECT_EQ(History().GetCount(), steps + 1);
    ExpectLayoutAsFull("centred");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Dump(), beforeDump);
    EXPECT_EQ(Archive(), before);
    // Already right-aligned: no step.
    CaretAt(paragraph, 4);
    Send(ID_ALIGN_RIGHT);
    EXPECT_EQ(align(5), 2);
    const int afterRight = History().GetCount();
    Send(ID_ALIGN_RIGHT);
    EXPECT_EQ(History().GetCount(), afterRight);

    // In a text box 左寄せ does nothing, 中央寄せ centres.
    CEditNode* box = Root().GetEditChild(0);
    ASSERT_EQ(box->m_nKind, kKindEditGai);
    CaretAt(box, 0);
    auto* boxLine = static_cast<CEditCR*>(box->GetEditChild(box->GetChildCount() - 1));
    boxLine->SetTextAlign(2, nullptr);
    Send(ID_ALIGN_LEFT);
    EXPECT_EQ(boxLine->m_nTextAlign, 2);
    Send(ID_ALIGN_CENTER);
    EXPECT_EQ(boxLine->m_nTextAlign, 1);
}

TEST_F(FormatCommands, VerticalWritingNamesTheAlignmentsTopAndBottom)
{
    StartOn("vertical.qvp");
    CaretAt(Paragraph(1, 0, 1), 0);
    EXPECT_STREQ(Update(ID_ALIGN_LEFT).GetText(), "上寄せ");
    EXPECT_STREQ(Update(ID_ALIGN_TOP).GetText(), "上寄せ");
    EXPECT_STREQ(Update(ID_ALIGN_RIGHT).GetText(), "下寄せ");
    Send(ID_ALIGN_BOTTOM);
    auto* line = dynamic_cast<CEditCR*>(Paragraph(1, 0, 1)->FirstLineEnd());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_nTextAlign, 2);
    EXPECT_EQ(Update(ID_ALIGN_BOTTOM).GetCheck(), 1);
    ExpectLayoutAsFull("vertical bottom");
}

TEST_F(FormatCommands, UnderlineSerialNumbersOnOneLine)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"ABC\nD");
    struct Case {
        int first, last;
        BOOL insert;
    } cases[] = {{0, 3, TRUE}, {0, 4, TRUE}, {0, 5, FALSE}, {2, 6, FALSE}};
    for (const Case& c : cases) {
        Select(paragraph, c.first, c.last);
        EXPECT_EQ(Update(ID_INSERT_UNDERLINE_SERIAL).IsEnabled(), c.insert) << c.first << "-" << c.last;
        EXPECT_FALSE(Update(ID_REMOVE_UNDERLINE_SERIAL).IsEnabled());
    }
    const std::vector<BYTE> before = Archive();
    const CKasenRenbanProperties defaults = m_app->m_kasenDefaults;
    Select(paragraph, 0, 4);
    Send(ID_INSERT_UNDERLINE_SERIAL);
    for (int i = 0; i < 3; ++i) {
        const CEditNode* node = paragraph->GetEditChild(i);
        EXPECT_EQ(node->Format().m_nKasenStyle, defaults.m_nKasenStyle) << i;
        EXPECT_EQ(node->Format().m_nKasenForcedNumber, -1) << i;
        EXPECT_EQ(node->Format().m_nUnderlineKind, m_app->m_nUnderlineStyle) << i;
        EXPECT_EQ(node->Format().m_nUnderlineWidth, m_app->m_nUnderlineWidth) << i;
    }
    EXPECT_EQ(paragraph->GetEditChild(3)->Format().m_nKasenStyle, 0);
    EXPECT_EQ(Caret().m_pAnchor, nullptr);
    ExpectLayoutAsFull("numbered underline");
    ExpectUndoRedo(before, Dump(), "numbered underline");

    Select(paragraph, 0, 4);
    EXPECT_TRUE(Update(ID_REMOVE_UNDERLINE_SERIAL).IsEnabled());
    Send(ID_REMOVE_UNDERLINE_SERIAL);
    for (int i = 0; i < 3; ++i) {
        const CEditNode* node = paragraph->GetEditChild(i);
        EXPECT_EQ(node->Format().m_nKasenStyle, 0) << i;
        EXPECT_EQ(node->Format().m_nUnderlineKind, 0) << i;
        EXPECT_EQ(node->Format().m_nKasenFontSize, defaults.m_nKasenFontSize) << i;
        EXPECT_STREQ(node->Format().m_szKasenFaceName, defaults.m_szKasenFaceName) << i;
    }
    ExpectLayoutAsFull("numbered underline removed");

    // Never inside a text box.
    CEditNode* box = Root().GetEditChild(0);
    Select(box, 0, 1);
    EXPECT_FALSE(Update(ID_INSERT_UNDERLINE_SERIAL).IsEnabled());
}

} // namespace
