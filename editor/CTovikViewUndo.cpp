// Undo and redo: the document's next step played back or forth on the
// tree, then the view brought in step with it.
#include "editor/CTovikView.h"

#include "editor/CTovikDoc.h"
#include "editor/ResearchUndoStep.h"
#include "model/ArrangementStep.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/QuestionLevelWatch.h"

#include <optional>

namespace {

constexpr DWORD kLeaveNameBoxItem = 257;
constexpr DWORD kEnterNameBoxItem = 258;

// Question paragraphs carry numbers that no undo item restores: a step
// that put them in or took them out needs a renumbering.
bool MovesQuestionParagraphs(const CEditUndoRecord& step)
{
    for (int i = 0; i < step.GetCount(); ++i) {
        const CEditUndoItem* item = step.GetItem(i);
        if (item && (item->IsInsertion() || item->IsRemoval()) && item->m_pNode &&
            item->m_pNode->m_nKind == kKindEditSentence)
            return true;
    }
    return false;
}

bool ChangesViewMode(const CEditUndoRecord& step)
{
    for (int i = 0; i < step.GetCount(); ++i) {
        const CEditUndoItem* item = step.GetItem(i);
        if (item && (item->m_nId == kLeaveNameBoxItem || item->m_nId == kEnterNameBoxItem))
            return true;
    }
    return false;
}

// The node before which the caret stood in the name box when the step left
// its editing; null when the step left none.
CEditNode* NameBoxCaretLeft(const CEditUndoRecord& step)
{
    for (int i = 0; i < step.GetCount(); ++i) {
        const CEditUndoItem* item = step.GetItem(i);
        if (item && item->m_nId == kLeaveNameBoxItem)
            return static_cast<CEditNode*>(item->m_pExtra);
    }
    return nullptr;
}

std::vector<CEditNode*> NodesOf(const CEditUndoRecord& step)
{
    std::vector<CEditNode*> nodes;
    for (int i = 0; i < step.GetCount(); ++i) {
        if (const CEditUndoItem* item = step.GetItem(i)) {
            nodes.push_back(item->m_pNode);
            nodes.push_back(item->m_pSecondNode);
        }
    }
    return nodes;
}

} // namespace

void CTovikView::EndNameBoxEditForSave()
{
    // A save ends the editing so that the file holds its text; but the end
    // is a step, and a step pushed drops the steps undone: the edits an
    // undo took back in the box could not be redone after a save.
    CEditUndoHistory* history = GetUndoHistory();
    if (history && history->CanRedo())
        return;
    EndNameBoxEdit();
}

void CTovikView::OnEditUndo() { ReplayStep(TRUE); }

void CTovikView::OnEditRedo() { ReplayStep(FALSE); }

void CTovikView::ReplayStep(BOOL undo)
{
    try {
        CEditPrint* root = GetRoot();
        CTovikDoc* document = GetDocument();
        CEditUndoHistory* undoHistory = GetUndoHistory();
        if (!undoHistory || !root)
            return;
        CEditUndoHistory& history = *undoHistory;
        CEditUndoRecord* step = undo ? history.NextUndoRecord() : history.NextRedoRecord();
        if (!step)
            return;
        if (auto* research = dynamic_cast<CResearchUndoStep*>(step)) {
            SwapResearchWorksheets(*research);
            return;
        }
        if (auto* arrangement = dynamic_cast<CArrangementStep*>(step)) {
            ReplayArrangement(*arrangement, undo);
            return;
        }
        const ScreenState before = CaptureScreenState();
        CEditUndoReplay replay(history);
        replay.SetViewMode(&m_viewMode);
        replay.SetPageNameBoxFlagSetter([root](LONG pageIndex, BOOL set) { root->SetPageNameBoxFlag(pageIndex + 1, set); });
        // The parts put back follow the display only when it changed since
        // the step was last replayed; then the main questions whose level
        // the step changes, watched from before it, take the display set
        // for their new place. A step that moves no question paragraph
        // changes no number and no level.
        const bool movesQuestions = MovesQuestionParagraphs(*step);
        std::optional<CQuestionLevelWatch> levels;
        if (history.MissedAnswerDisplayChange(*step))
            levels.emplace(*root, *step);
        bool renumbered = false;
        replay.SetPutBackDisplay([&](const std::vector<CEditNode*>& putIn) {
            if (movesQuestions) {
                root->RenumberQuestions(putIn);
                renumbered = true;
            }
            return root->ShowPartsAsTheWorksheetShows(putIn, levels ? &*levels : nullptr);
        });
        const CEditUndoReplayResult result = undo ? replay.Undo(*step) : replay.Redo(*step);
        if (!result.changed)
            return;
        if (ChangesViewMode(*step))
            m_savedCaret = m_caret;
        if (result.caretNode)
            m_caret.PutBefore(result.caretNode);
        PutCaretAtStartIfTakenOut(*root);
        if (undo)
            ReturnCaretIntoNameBox(NameBoxCaretLeft(*step));
        if (movesQuestions && !renumbered)
            root->RenumberQuestions(result.putIn);
        if (document)
            document->SetModifiedFlag(TRUE);
        // The replay gave the step's paragraphs the marks of the text it
        // restored; no other paragraph is marked.
        LayoutAndInvalidate(before, NodesOf(*step));
        if (!result.completed)
            return;
        PlaceCaret(FALSE);
        ScrollToCaret();
    } catch (...) {
    }
}

// Undoing the end of a name-box edit edits that box again: the caret goes
// back where the editing left it, not to the text the box was entered from,
// or the keys would change a paragraph while the box is being edited and the
// view would scroll away from the box.
void CTovikView::ReturnCaretIntoNameBox(CEditNode* caretLeft)
{
    CEditNode* box = m_viewMode.nameBox;
    CEditNode* caret = m_caret.GetNode();
    if (m_viewMode.mode != kModeNameBox || !box || (caret && box->IsAncestorOf(caret)))
        return;
    CEditNode* node = caretLeft && box->IsAncestorOf(caretLeft) ? caretLeft : box->FirstCaretLeaf();
    if (!node)
        return;
    m_caret.ClearSelection();
    m_caret.PutBefore(node);
}

// A caret left on a node a replay took out of the worksheet goes to the
// worksheet's start.
void CTovikView::PutCaretAtStartIfTakenOut(CEditPrint& root)
{
    CEditNode* node = m_caret.GetNode();
    if (!node || CEditPrint::RootOf(node) == &root)
        return;
    CEditNode* first = root.GetEditChild(0);
    m_caret.Reset();
    m_caret.m_logFont = m_defaultTextFont;
    if (CEditNode* start = first ? first->FirstCaretLeaf() : nullptr)
        m_caret.PutBefore(start);
}

void CTovikView::ReplayArrangement(CArrangementStep& step, BOOL undo)
{
    CEditPrint* root = GetRoot();
    CTovikDoc* document = GetDocument();
    if (!root || !document)
        return;
    step.Replay(*root, document->GetUndoHistory(), undo != FALSE);
    // The rows of a selection stand elsewhere now; a caret in a page
    // break taken out goes to the start.
    m_caret.ClearSelection();
    PutCaretAtStartIfTakenOut(*root);
    document->SetModifiedFlag(TRUE);
    document->UpdateAllViews(nullptr, kHintLayout3);
    PlaceCaret(FALSE);
    ScrollToCaret();
}

void CTovikView::SwapResearchWorksheets(CResearchUndoStep& step)
{
    CTovikDoc* document = GetDocument();
    if (!document)
        return;
    step.SwapWith(*document);
    m_caret.Reset();
    OnInitialUpdate();
    document->SetModifiedFlag(TRUE);
}
