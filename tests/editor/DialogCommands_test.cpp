// The view's commands that run a dialog, sent through the frame with the
// dialogs scripted through their members.
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"
#include "editor/ui/CFontDefaultSheet.h"
#include "editor/ui/CGridSizeDlg.h"
#include "editor/ui/CHaitenDisplayDlg.h"
#include "editor/ui/CQuestionNumberFormatDlg.h"
#include "editor/ui/CTableFormatDlg.h"
#include "editor/ui/CUnderlineSerialDlg.h"
#include "model/CEditFloat.h"
#include "model/CEditGraphic.h"
#include "model/CEditHaiten.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditTable.h"
#include "model/CFontDefaults.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFileDialog.h"

#include <fstream>
#include <functional>

using namespace editor_test;

namespace {

class DialogCommands : public ViewCommands {
protected:
    // The next dialog of class Dialog: step sees it as the command made it
    // and says how it ends.
    template <class Dialog>
    void Expect(std::function<int(Dialog&)> step)
    {
        m_dialogs.QueueStep([step](CDialog& shown) {
            auto* dialog = dynamic_cast<Dialog*>(&shown);
            ASSERT_NE(dialog, nullptr);
            shown.EndDialog(step(*dialog));
        });
    }
    static CEditNode* First(CEditNode* node, DWORD kind)
    {
        return node ? CQVXMLNode::AsEditNode(node->FindDescendantByKind(kind)) : nullptr;
    }
    vako::ui::CScriptedDialogs m_dialogs;
};

TEST_F(DialogCommands, TableInsertion)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"abc");
    const std::vector<BYTE> before = Archive();
    CaretAt(paragraph, 1);
    CEditNode* caretNode = Caret().GetNode();
    Expect<CTableInsertDlg>([](CTableInsertDlg& d) {
        EXPECT_EQ(d.m_nRows, 2u);
        EXPECT_EQ(d.m_nColumns, 2u);
        d.m_nRows = 3;
        d.m_nColumns = 4;
        return IDOK;
    });
    Send(ID_INSERT_TABLE);
    auto* table = dynamic_cast<CEditTable*>(paragraph->GetEditChild(1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetChildCount(), 12);
    EXPECT_EQ(paragraph->GetEditChild(2), caretNode);
    EXPECT_EQ(Caret().GetNode(), table->GetEditChild(0)->FirstCaretLeaf());
    EXPECT_TRUE(Document()->IsModified());
    ExpectLayoutAsFull("table");
    ExpectUndoRedo(before, Dump(), "table");
    Send(ID_EDIT_UNDO);

    // Cancelled after a selection was replaced: one step gives it back.
    Select(paragraph, 0, 2);
    Expect<CTableInsertDlg>([](CTableInsertDlg&) { return IDCANCEL; });
    Send(ID_INSERT_TABLE);
    EXPECT_EQ(Children(*paragraph).front(), "c");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Archive(), before);
}

TEST_F(DialogCommands, TableFrameAndNumberStylesMarkTheDocument)
{
    StartOn();
    auto* table = dynamic_cast<CEditTable*>(First(Paragraph(1, 1, 1), kKindEditTable));
    ASSERT_NE(table, nullptr);
    CaretAt(Paragraph(1, 1, 1), 0);
    EXPECT_FALSE(Update(ID_FORMAT_TABLE).IsEnabled());
    CaretAt(table->GetEditChild(1), 0);
    EXPECT_TRUE(Update(ID_FORMAT_TABLE).IsEnabled());
    const int steps = History().GetCount();
    Expect<CTableFormatDlg>([](CTableFormatDlg& d) {
        EXPECT_EQ(d.m_bFrameLine, 1);
        EXPECT_EQ(d.m_nLineWidth, 53);
        d.m_bFrameLine = 0;
        return IDOK;
    });
    Send(ID_FORMAT_TABLE);
    EXPECT_EQ(table->Format().m_nBorderKind, 0);
    for (int i = 0; i < table->GetChildCount(); ++i) {
        EXPECT_EQ(table->GetEditChild(i)->Format().m_nBorderKind, 0) << i;
        EXPECT_EQ(table->GetEditChild(i)->Format().m_nBorderWidth, 0) << i;
    }
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_EQ(History().GetCount(), steps);
    ExpectLayoutAsFull("table without frame");

    Document()->SetModifiedFlag(FALSE);
    Expect<CQuestionNumberFormatDlg>([](CQuestionNumberFormatDlg& d) {
        EXPECT_FALSE(d.m_bVertical);
        EXPECT_EQ(d.m_nMainStyle, 0);
        EXPECT_EQ(d.m_nSubStyle, 1);
        d.m_nMainStyle = CEditQuestionNumber::kStyleCircled;
        d.m_nSubStyle = CEditQuestionNumber::kStyleKanjiParen;
        return IDOK;
    });
    Send(ID_FORMAT_QUESTION_NUMBERS);
    EXPECT_EQ(Root().GetDmonnoStyle(), CEditQuestionNumber::kStyleCircled);
    EXPECT_EQ(Root().GetMonnoStyle(), CEditQuestionNumber::kStyleKanjiParen);
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_EQ(History().GetCount(), steps);
    ExpectLayoutAsFull("number styles");

    // Cancel changes nothing.
    Document()->SetModifiedFlag(FALSE);
    Expect<CQuestionNumberFormatDlg>([](CQuestionNumberFormatDlg&) { return IDCANCEL; });
    Send(ID_FORMAT_QUESTION_NUMBERS);
    EXPECT_FALSE(Document()->IsModified());
}

TEST_F(DialogCommands, UnderlineNumberingSettings)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"ABC");
    // Nothing selected: the defaults, as new; (ア) becomes the default.
    CaretAt(paragraph, 0);
    const std::vector<BYTE> before = Archive();
    Expect<CUnderlineSerialDlg>([this](CUnderlineSerialDlg& d) {
        EXPECT_TRUE(d.m_bNew);
        EXPECT_EQ(d.m_nNumberingKind, m_app->m_kasenDefaults.m_nKasenStyle - 1);
        d.m_nNumberingKind = 2;
        d.m_nUnderlineKind = 1; // double
        return IDOK;
    });
    Send(ID_UNDERLINE_SERIAL_SETTINGS);
    EXPECT_EQ(Archive(), before);
    EXPECT_EQ(m_app->m_kasenDefaults.m_nKasenStyle, 3);
    EXPECT_EQ(m_app->m_nUnderlineStyle, 2);
    Select(paragraph, 0, 3);
    Send(ID_INSERT_UNDERLINE_SERIAL);
    EXPECT_EQ(paragraph->GetEditChild(0)->Format().m_nKasenStyle, 3);
    EXPECT_EQ(paragraph->GetEditChild(0)->Format().m_nUnderlineKind, 2);

    // From a numbered selection: its values; a fixed label applies to the
    // selection but leaves the defaults.
    Select(paragraph, 0, 3);
    EXPECT_TRUE(Update(ID_UNDERLINE_SERIAL_SETTINGS_CONTEXT).IsEnabled());
    Expect<CUnderlineSerialDlg>([](CUnderlineSerialDlg& d) {
        EXPECT_FALSE(d.m_bNew);
        EXPECT_EQ(d.m_nNumberingKind, 2);
        EXPECT_EQ(d.m_nUnderlineKind, 1);
        d.m_nNumberingKind = 5;
        d.m_strOwnLabel = "Q";
        d.m_nStartNumber = 4;
        return IDOK;
    });
    Send(ID_UNDERLINE_SERIAL_SETTINGS_CONTEXT);
    const CEditNode* a = paragraph->GetEditChild(0);
    EXPECT_EQ(a->Format().m_nKasenStyle, 6);
    EXPECT_EQ(a->Format().m_nKasenForcedNumber, 4);
    EXPECT_EQ(edit_tree_dump::Utf8(a->Format().m_strKasenLabel), "Q");
    EXPECT_EQ(m_app->m_kasenDefaults.m_nKasenStyle, 3);
    ExpectLayoutAsFull("fixed label");
}

TEST_F(DialogCommands, PointsOfEveryQuestion)
{
    StartOn("vertical.qvp");
    CaretAt(Paragraph(1, 0, 1), 0);
    for (int i = 0; i < 3; ++i)
        Send(ID_INSERT_SUB_QUESTION);
    Send(ID_INSERT_MAIN_QUESTION);
    Document()->SetModifiedFlag(FALSE);
    const int steps = History().GetCount();
    Expect<CHaitenDisplayDlg>([](CHaitenDisplayDlg& d) {
        HAITEN_ROW rows[5];
        EXPECT_EQ(d.GetRows(rows, 5), 1);
        // No points yet with three sub-questions: 3 each, 3 of them, 10.
        EXPECT_EQ(rows[0].each, 3);
        EXPECT_EQ(rows[0].count, 3);
        EXPECT_EQ(rows[0].total, 10);
        EXPECT_EQ(rows[0].subCount, 3);
        EXPECT_EQ(rows[1].subNo, 1);
        EXPECT_EQ(rows[1].total, 0);
        // Without sub-questions: 10 each, once, 10.
        EXPECT_EQ(rows[4].mainNo, 2);
        EXPECT_EQ(rows[4].each, 10);
        EXPECT_EQ(rows[4].count, 1);
        EXPECT_EQ(rows[4].total, 10);
        EXPECT_EQ(d.m_nBracketStyle, 0);
        rows[0].type = 2;
        rows[0].show = 1;
        rows[0].total = 12;
        for (int i = 1; i <= 3; ++i) {
            rows[i].type = i == 3 ? 4 : 2;
            rows[i].show = 1;
            rows[i].total = 4;
        }
        d.SetRows(rows, 5);
        d.m_nBracketStyle = 1;
        return IDOK;
    });
    Send(ID_POINTS_SETTINGS);
    for (LONG sub = 0; sub <= 3; ++sub) {
        CEditSentence* paragraph = Paragraph(1, sub, 1);
        EXPECT_TRUE(paragraph->PointsRecord().m_strHaiFence == CStringW(u"［")) << sub;
        auto* label = dynamic_cast<CEditHaiten*>(First(paragraph, kKindEditHaiten));
        ASSERT_NE(label, nullptr) << sub;
        EXPECT_EQ(label->m_nHaiP3, paragraph->PointsRecord().m_nHaiP3) << sub;
        // At the end of the first line.
        EXPECT_EQ(label->GetNextSibling(), paragraph->FirstLineEnd()) << sub;
    }
    EXPECT_EQ(Paragraph(1, 0, 1)->PointsRecord().m_nHaiP3, 12);
    EXPECT_EQ(Paragraph(1, 1, 1)->PointsRecord().m_nHaiVisibility, 0);
    EXPECT_EQ(Paragraph(1, 3, 1)->PointsRecord().m_nHaiVisibility, 1);
    // A label shows as its visibility says, as one read from a file.
    EXPECT_NE(First(Paragraph(1, 1, 1), kKindEditHaiten)->m_bHidden, 0);
    EXPECT_EQ(First(Paragraph(1, 3, 1), kKindEditHaiten)->m_bHidden, 0);
    EXPECT_EQ(Paragraph(1, 2, 1)->PointsRecord().m_nHaiP1, 4);
    EXPECT_TRUE(Paragraph(2, 0, 1)->PointsRecord().m_strHaiFence == CStringW(u"［"));
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_EQ(History().GetCount(), steps);
    ExpectLayoutAsFull("points");

    // Cancel changes nothing; without questions nothing is shown at all.
    const std::vector<BYTE> before = Archive();
    Expect<CHaitenDisplayDlg>([](CHaitenDisplayDlg&) { return IDCANCEL; });
    Send(ID_POINTS_SETTINGS);
    EXPECT_EQ(Archive(), before);
    for (int i = Root().GetChildCount() - 1; i >= 0; --i) {
        if (Root().GetEditChild(i)->m_nKind == kKindEditSentence)
            Root().GetEditChild(i)->DetachAndDelete();
    }
    // The caret stood in one of them: like an editing step that deletes
    // paragraphs, the test puts it on what remains.
    Caret().PutBefore(Root().FirstCaretLeaf());
    History().ClearUndoHistory(&Root(), &Root().GetNameBoxLayer());
    const size_t shown = m_dialogs.Shown().size();
    Send(ID_POINTS_SETTINGS);
    EXPECT_EQ(m_dialogs.Shown().size(), shown);
}

TEST_F(DialogCommands, SelectionFontsSetTheDefaultsOnlyForAWholeParagraph)
{
    StartOn();
    const CFontDefaults saved = GetFontDefaults();
    CEditSentence* paragraph = TextParagraph(u"ab");
    const int size = std::abs(GetDefaultTextSize());
    auto twelve = [](CFontDefaultSheet& sheet) {
        sheet.m_textPage.m_sizes = {423, 423, 423};
        return IDOK;
    };
    // Part of the paragraph: its characters only.
    Select(paragraph, 0, 1);
    EXPECT_TRUE(Update(ID_SELECTION_FONTS).IsEnabled());
    const std::vector<BYTE> before = Archive();
    Expect<CFontDefaultSheet>(twelve);
    Send(ID_SELECTION_FONTS);
    EXPECT_EQ(paragraph->GetEditChild(0)->Format().m_logFont.lfHeight, -423);
    EXPECT_EQ(paragraph->GetEditChild(1)->Format().m_logFont.lfHeight, -size);
    EXPECT_EQ(std::abs(GetDefaultTextSize()), size);
    EXPECT_EQ(Caret().m_logFont.lfHeight, -423);
    ExpectLayoutAsFull("part of a paragraph");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Archive(), before);

    // The whole paragraph but its line end: the line end takes the typing
    // font and the sheet's fonts become the defaults.
    Select(paragraph, 0, paragraph->GetChildCount() - 1);
    Expect<CFontDefaultSheet>(twelve);
    Send(ID_SELECTION_FONTS);
    EXPECT_EQ(paragraph->GetEditChild(1)->Format().m_logFont.lfHeight, -423);
    EXPECT_EQ(paragraph->GetEditChild(paragraph->GetChildCount() - 1)->Format().m_logFont.lfHeight, -423);
    EXPECT_EQ(std::abs(GetDefaultTextSize()), 423);
    ExpectLayoutAsFull("whole paragraph");
    ExpectUndoRedo(before, Dump(), "whole paragraph");
    GetFontDefaults() = saved;
    Caret().ClearSelection();
    EXPECT_FALSE(Update(ID_SELECTION_FONTS).IsEnabled());
}

TEST_F(DialogCommands, PictureInAFloatingBlock)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"ab");
    const std::vector<BYTE> before = Archive();
    vako::ui::CScriptedFileDialog files;
    files.QueueAnswer(Fixture("1234-0-01.png"));
    // After a character: a line end first, so the block starts a line.
    CaretAt(paragraph, 1);
    Send(ID_INSERT_PICTURE_FLOAT);
    EXPECT_EQ(Children(*paragraph), (std::vector<std::string>{"a", "|", "20001006", "|", "b", "k", "|"}));
    CEditNode* block = paragraph->GetEditChild(2);
    EXPECT_EQ(block->GetEditChild(0)->m_nKind, kKindEditGraphic);
    EXPECT_EQ(Caret().GetNode(), block->GetEditChild(1));
    ExpectLayoutAsFull("floating picture");
    ExpectUndoRedo(before, Dump(), "floating picture");
    Send(ID_EDIT_UNDO);

    // Right after a line end no line end is added before the block.
    CEditSentence* lines = TextParagraph(u"x\ny");
    const int count = lines->GetChildCount();
    files.QueueAnswer(Fixture("1234-0-01.png"));
    CaretAt(lines, 2);
    Send(ID_INSERT_PICTURE_FLOAT);
    EXPECT_EQ(lines->GetChildCount(), count + 2);
    EXPECT_EQ(lines->GetEditChild(2)->m_nKind, kKindEditFloat);
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(lines->GetChildCount(), count);
    const std::vector<BYTE> again = Archive();

    // A file that gives no picture: the message and nothing inserted.
    const std::string bad = (m_home / "broken.bmp").string();
    std::ofstream(bad) << "BM";
    files.QueueAnswer(bad);
    CaretAt(paragraph, 1);
    Send(ID_INSERT_PICTURE_FLOAT);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "イメージの読み込みに失敗しました。\n\n" + bad);
    EXPECT_EQ(Archive(), again);
}

} // namespace
