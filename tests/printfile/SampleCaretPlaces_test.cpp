// Where the caret stands on the bundled worksheets as they are read (the
// main job's worksheet with its answers and explanations hidden among
// them): wherever a command puts it, and after each question's rows are
// deleted, the deletion undone and redone, the caret stands in text the
// worksheet shows and keeps (a shown paragraph or text box, never a hidden
// part or a page break), so that a key typed next shows where it goes.
#include "SampleSheets.h"

#include "model/CEditSentence.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/CEditUndoReplay.h"
#include "model/EditKinds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using sample_sheets::Sheet;

std::vector<std::string> Worksheets()
{
    std::vector<std::string> files = sample_sheets::SampleFiles();
    files.push_back(std::string(VAKO_WIZARD_PRINT_DIR) + "/course-worksheet.qvp");
    return files;
}

// The child of root that holds node; null outside root.
const CEditNode* BlockOf(const CEditNode* node, const CEditPrint& root)
{
    while (node && node->GetEditParent() != &root)
        node = node->GetEditParent();
    return node;
}

// Where the caret stands, when a typed key would not show there.
std::string WhyNotShown(const CEditCaret& caret, const CEditPrint& root)
{
    const CEditNode* node = caret.GetNode();
    const CEditNode* block = BlockOf(node, root);
    if (!block)
        return "outside the worksheet";
    if (block == node)
        return "between the worksheet's blocks";
    if (!block->IsVisible())
        return "in a hidden part";
    if (block->m_nKind != kKindEditSentence && block->m_nKind != kKindEditGai)
        return "in a block typing does not stay in";
    return "";
}

// The rows of each question as a drag in the margin selects them: from its
// text to its last paragraph (a main question's with its sub-questions),
// each with the child the drag ends before (null: the worksheet's last).
struct Rows {
    std::string name;
    CEditNode* first;
    CEditNode* endBefore;
};

std::vector<Rows> QuestionRows(CEditPrint& root)
{
    std::map<std::pair<LONG, LONG>, int> lastOf; // (main, sub) and (main, -1): the last index
    for (int i = 0; i < root.GetChildCount(); ++i) {
        if (const auto* paragraph = dynamic_cast<const CEditSentence*>(root.GetEditChild(i));
            paragraph && paragraph->m_nKind == kKindEditSentence && paragraph->m_nMainQuestionNo > 0) {
            lastOf[{paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo}] = i;
            lastOf[{paragraph->m_nMainQuestionNo, -1}] = i;
        }
    }
    std::vector<Rows> rows;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        auto* text = dynamic_cast<CEditSentence*>(root.GetEditChild(i));
        if (!text || text->m_nKind != kKindEditSentence || text->m_nPartKind != CEditSentence::kPartQuestion)
            continue;
        const LONG mainNo = text->m_nMainQuestionNo, subNo = text->m_nSubQuestionNo;
        const int last = lastOf[{mainNo, subNo == 0 ? -1 : subNo}];
        rows.push_back({"[" + std::to_string(mainNo) + "](" + std::to_string(subNo) + ")", text,
                        root.GetEditChild(last + 1)});
    }
    return rows;
}

// The caret at the end of the last paragraph of nodes the worksheet shows
// and keeps typing in.
CEditNode* EndOfShownText(const std::vector<CEditNode*>& nodes)
{
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        CEditNode* block = *it;
        if (block->IsVisible() && (block->m_nKind == kKindEditSentence || block->m_nKind == kKindEditGai))
            if (CEditNode* end = block->LastCaretLeaf())
                return end;
    }
    return nullptr;
}

// Wherever a command puts the caret (before a block of the worksheet, or
// before the first or last node in one), it stands where typing shows; on
// a page break's row only when put there (a click on it, to delete it).
TEST(SampleCaretPlaces, APlacedCaretStandsWhereTypingShows)
{
    int hiddenSeen = 0;
    for (const std::string& file : Worksheets()) {
        SCOPED_TRACE(file);
        Sheet sheet(file);
        ASSERT_TRUE(sheet.loaded);
        CEditPrint& root = *sheet.root;
        for (int i = 0; i < root.GetChildCount(); ++i) {
            CEditNode* block = root.GetEditChild(i);
            hiddenSeen += !block->IsVisible();
            const bool pageBreak = block->m_nKind == kKindEditKaiPage;
            for (CEditNode* place : {block, block->GetEditChild(0), block->GetEditChild(block->GetChildCount() - 1)}) {
                if (!place || (pageBreak && place != block))
                    continue;
                sheet.caret.PutBefore(place);
                EXPECT_EQ(WhyNotShown(sheet.caret, root), "") << "put before a node of block " << i;
            }
        }
    }
    EXPECT_GT(hiddenSeen, 20) << "the worksheets hide no parts";
}

// Each question's rows deleted, the deletion undone and redone: after the
// deletion the caret stands where typing shows; after the undo at the end
// of the text put back (its last paragraph shown), also where the
// worksheet ends; after the redo where the deletion left it.
TEST(SampleCaretPlaces, DeletedRowsUndoneAndRedoneLeaveTheCaretWhereTypingShows)
{
    int cases = 0;
    for (const std::string& file : Worksheets()) {
        SCOPED_TRACE(file);
        Sheet sheet(file);
        ASSERT_TRUE(sheet.loaded);
        CEditPrint& root = *sheet.root;
        CEditUndoHistory history;
        root.SetUndoHistory(&history);
        CEditCaret& caret = sheet.caret;
        for (const Rows& rows : QuestionRows(root)) {
            SCOPED_TRACE(rows.name);
            caret.ClearSelection();
            caret.m_pAnchor = rows.first;
            caret.m_pNode = rows.endBefore ? rows.endBefore : root.GetEditChild(root.GetChildCount() - 1);
            caret.m_pThroughLast = rows.endBefore ? nullptr : caret.m_pNode;
            const std::vector<CEditNode*> taken = caret.SelectedNodes();
            auto step = std::make_unique<CEditUndoRecord>();
            if (!caret.DeleteSelection(step.get()))
                continue; // the worksheet's only main question stays
            ++cases;
            history.PushUndoRecord(step.release());
            EXPECT_EQ(WhyNotShown(caret, root), "") << "after the deletion";
            CEditNode* deletedAt = caret.GetNode();

            // Undo and redo as the view replays them, which numbers the
            // questions anew.
            CEditUndoReplay replay(history);
            const CEditUndoReplayResult undone = replay.UndoNext();
            ASSERT_TRUE(undone.completed);
            root.RenumberQuestions();
            caret.PutBefore(undone.caretNode);
            EXPECT_EQ(WhyNotShown(caret, root), "") << "after the undo";
            EXPECT_EQ(caret.GetNode(), EndOfShownText(taken)) << "after the undo: not where the text put back ends";

            const CEditUndoReplayResult redone = replay.RedoNext();
            ASSERT_TRUE(redone.completed);
            caret.PutBefore(redone.caretNode);
            EXPECT_EQ(caret.GetNode(), deletedAt) << "after the redo";
            ASSERT_TRUE(replay.UndoNext().completed);
            root.RenumberQuestions();
        }
        history.ClearUndoHistory(&root, &root.GetNameBoxLayer());
        SetVerticalWriting(FALSE);
    }
    EXPECT_GT(cases, 40);
}

} // namespace
