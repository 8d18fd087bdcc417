// The question structure commands of the view: main and sub-questions
// inserted, deleted and moved, text boxes, question numbers, manual page
// breaks and numbered underlines. The structure operations themselves
// belong to the document root; these handlers check, ask, record the undo
// step and put the caret where the worksheet goes on.
#include "editor/CTovikView.h"

#include "editor/CCommandStep.h"
#include "editor/CTovikApp.h"
#include "editor/CommandWalks.h"
#include "editor/CTovikDoc.h"
#include "editor/resources/ResourceIds.h"
#include "model/EditTreeChanges.h"
#include "model/CEditGai.h"
#include "model/CEditKaiPage.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "platform/ui/MessageBox.h"

namespace {

const char* const kDeleteCaption = "削除確認";
const char* const kDeleteMainQuestion =
    "選択された問題を削除すると、この問題の小問も全て削除されます。\n\nよろしいですか？";
const char* const kDeleteSubQuestion = "選択された小問を削除します。\n\nよろしいですか？";

constexpr UINT kAskDelete = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
constexpr DWORD kKindMaskNote = kKindFlagNote;

// The defaults of numbered underlines: the application's, or the
// program's own when no application runs.
const CKasenRenbanProperties& DefaultNumbering()
{
    static const CKasenRenbanProperties fallback;
    const CTovikApp* app = GetTovikApp();
    return app ? app->m_kasenDefaults : fallback;
}

CCharacterProperties DefaultUnderline()
{
    CCharacterProperties underline;
    underline.m_nUnderlineKind = 1;
    underline.m_nUnderlineWidth = 1;
    if (const CTovikApp* app = GetTovikApp()) {
        underline.m_nUnderlineKind = app->m_nUnderlineStyle;
        underline.m_nUnderlineWidth = app->m_nUnderlineWidth;
    }
    return underline;
}

// The line of a numbered underline by the node's kind: the before edge of
// a kanbun block, the after edge of a ruby (and the underline of its base
// characters), the underline of a character, the after edge of any other
// container or formula node.
void SetSerialLine(CEditNode& node, LONG kind, LONG width, CEditUndoRecord* undo)
{
    if (node.m_nKind == kKindEditKan) {
        node.SetBeforeEdgeKind(kind, undo);
        node.SetBeforeEdgeWidth(width, undo);
    } else if (node.m_nKind == kKindEditRuby) {
        node.SetAfterEdgeKind(kind, undo);
        node.SetAfterEdgeWidth(width, undo);
        view_commands::ForBaseCharacters(node, false, [&](CEditNode& ch) {
            ch.SetUnderlineKind(kind, undo);
            ch.SetUnderlineWidth(width, undo);
        });
    } else if (HasKindFlag(node.m_nKind, kKindFlagTextLeaf)) {
        node.SetUnderlineKind(kind, undo);
        node.SetUnderlineWidth(width, undo);
    } else if (HasKindFlag(node.m_nKind, kKindFlagContainer | kKindFlagMath)) {
        node.SetAfterEdgeKind(kind, undo);
        node.SetAfterEdgeWidth(width, undo);
    }
}

} // namespace

void CTovikView::MapQuestionCommands()
{
    auto enable = [](CCmdUI* cmdUI) { cmdUI->Enable(TRUE); };
    auto inParagraph = [this](CCmdUI* cmdUI) { cmdUI->Enable(GetCaretParagraph() != nullptr); };
    auto inside = [this](DWORD kind) {
        return [this, kind](CCmdUI* cmdUI) {
            const CEditNode* node = m_caret.GetNode();
            cmdUI->Enable(node && node->FindAncestorByKind(kind, TRUE) != nullptr);
        };
    };
    auto subNumber = [this](bool main) {
        return [this, main](CCmdUI* cmdUI) {
            if (!m_caret.GetNode())
                return;
            const CEditSentence* paragraph = GetCaretParagraph();
            if (!paragraph) {
                cmdUI->Enable(FALSE);
                return;
            }
            const bool isMain = paragraph->m_nSubQuestionNo == 0;
            cmdUI->Enable(g_nEdition == 0 || isMain == main);
        };
    };
    MapCommand(ID_INSERT_MAIN_QUESTION, [this] { OnInsertMainQuestion(); });
    MapUpdate(ID_INSERT_MAIN_QUESTION, enable);
    MapCommand(ID_INSERT_SUB_QUESTION, [this] { OnInsertSubQuestion(); });
    MapUpdate(ID_INSERT_SUB_QUESTION, enable);
    MapCommand(ID_DELETE_MAIN_QUESTION, [this] { OnDeleteMainQuestion(); });
    MapUpdate(ID_DELETE_MAIN_QUESTION, [this](CCmdUI* cmdUI) {
        const CEditSentence* paragraph = GetCaretParagraph();
        cmdUI->Enable(paragraph && paragraph->m_nSubQuestionNo == 0);
    });
    MapCommand(ID_DELETE_SUB_QUESTION, [this] { OnDeleteSubQuestion(); });
    MapUpdate(ID_DELETE_SUB_QUESTION, [this](CCmdUI* cmdUI) {
        const CEditSentence* paragraph = GetCaretParagraph();
        cmdUI->Enable(paragraph && paragraph->m_nSubQuestionNo > 0);
    });
    MapCommand(ID_MOVE_QUESTION_BEFORE, [this] { OnMoveQuestionBefore(); });
    MapUpdate(ID_MOVE_QUESTION_BEFORE, inParagraph);
    MapCommand(ID_MOVE_QUESTION_AFTER, [this] { OnMoveQuestionAfter(); });
    MapUpdate(ID_MOVE_QUESTION_AFTER, inParagraph);
    MapCommand(ID_INSERT_TEXTBOX, [this] { OnInsertTextBox(); });
    MapUpdate(ID_INSERT_TEXTBOX, inParagraph);
    MapCommand(ID_DELETE_TEXTBOX, [this] { OnDeleteTextBox(); });
    MapUpdate(ID_DELETE_TEXTBOX, inside(kKindEditGai));
    MapCommand(ID_INSERT_MAIN_NUMBER, [this] { OnInsertMainNumber(); });
    MapUpdate(ID_INSERT_MAIN_NUMBER, subNumber(true));
    MapCommand(ID_INSERT_SUB_NUMBER, [this] { OnInsertSubNumber(); });
    MapUpdate(ID_INSERT_SUB_NUMBER, subNumber(false));

    MapCommand(ID_INSERT_PAGE_BREAK, [this] { OnInsertPageBreak(); });
    MapUpdate(ID_INSERT_PAGE_BREAK, inParagraph);
    MapCommand(ID_DELETE_PAGE_BREAK, [this] { OnDeletePageBreak(); });
    MapUpdate(ID_DELETE_PAGE_BREAK, inside(kKindEditKaiPage));
    MapCommand(ID_INSERT_UNDERLINE_SERIAL, [this] { OnInsertUnderlineSerial(); });
    MapUpdate(ID_INSERT_UNDERLINE_SERIAL, [this](CCmdUI* cmdUI) { cmdUI->Enable(CanInsertUnderlineSerial()); });
    MapCommand(ID_REMOVE_UNDERLINE_SERIAL, [this] { OnRemoveUnderlineSerial(); });
    MapUpdate(ID_REMOVE_UNDERLINE_SERIAL, [this](CCmdUI* cmdUI) { cmdUI->Enable(CanRemoveUnderlineSerial()); });
}

CEditSentence* CTovikView::GetCaretParagraph() const
{
    const CEditNode* node = m_caret.GetNode();
    return node ? static_cast<CEditSentence*>(node->FindAncestorByKind(kKindEditSentence, TRUE)) : nullptr;
}

void CTovikView::MarkDocumentModified()
{
    if (CTovikDoc* document = GetDocument())
        document->SetModifiedFlag(TRUE);
}

void CTovikView::MoveCaretTo(CEditNode* node)
{
    m_caret.ClearSelection();
    if (node)
        m_caret.PutBefore(node);
}

void CTovikView::FinishStructureCommand()
{
    MarkDocumentModified();
    Relayout();
    PlaceCaret(TRUE);
}

// ---- Main and sub-questions --------------------------------------------------

void CTovikView::OnInsertMainQuestion()
{
    try {
        CEditPrint* root = GetRoot();
        if (!root)
            return;
        CCommandStep step(GetUndoHistory());
        root->InsertMainQuestion(&m_caret, step.Record());
        step.Push();
        MarkDocumentModified();
        Relayout();
    } catch (...) {
    }
}

void CTovikView::OnInsertSubQuestion()
{
    try {
        CEditPrint* root = GetRoot();
        const CEditSentence* paragraph = GetCaretParagraph();
        // Outside a question paragraph there is no main question to add to.
        if (!root || !paragraph)
            return;
        CCommandStep step(GetUndoHistory());
        root->InsertSubQuestion(paragraph->m_nMainQuestionNo, &m_caret, step.Record());
        step.Push();
        MarkDocumentModified();
        Relayout();
    } catch (...) {
    }
}

void CTovikView::OnDeleteMainQuestion() { DeleteQuestion(TRUE); }

void CTovikView::OnDeleteSubQuestion() { DeleteQuestion(FALSE); }

void CTovikView::DeleteQuestion(BOOL mainQuestion)
{
    try {
        CEditPrint* root = GetRoot();
        const CEditSentence* paragraph = GetCaretParagraph();
        if (!root || !paragraph)
            return;
        const LONG mainNo = paragraph->m_nMainQuestionNo;
        const LONG subNo = paragraph->m_nSubQuestionNo;
        const LONG kind = paragraph->m_nPartKind;
        if (mainQuestion && root->CountMainQuestions() <= 1)
            return;
        const char* question = mainQuestion ? kDeleteMainQuestion : kDeleteSubQuestion;
        if (vako::ui::ShowMessageBox(question, kDeleteCaption, kAskDelete) != IDYES)
            return;
        {
            CCommandStep step(GetUndoHistory());
            if (mainQuestion)
                root->DeleteMainQuestion(mainNo, &m_caret, step.Record());
            else
                root->DeleteSubQuestion(mainNo, subNo, &m_caret, step.Record());
            step.Push();
        }
        CEditSentence* target = nullptr;
        if (mainQuestion) {
            root->RenumberQuestions();
            // The first paragraph of the highest main question up to the
            // deleted number: the one that took its number, or the one
            // before it when the last question went.
            for (LONG n = mainNo; n >= 1 && !target; --n)
                target = root->FindMainPart(n, 0);
        } else {
            root->RenumberSubQuestions(mainNo);
            if (root->CountSubQuestions(mainNo) > 0) {
                for (LONG n = subNo; n >= 1 && !target; --n)
                    target = root->FindSubPart(mainNo, n, kind);
                for (LONG n = subNo; n >= 1 && !target; --n)
                    target = root->FindSubPart(mainNo, n, 0);
            }
            if (!target)
                target = root->FindMainPart(mainNo, kind);
            if (!target)
                target = root->FindMainPart(mainNo, 0);
        }
        // Never leave the caret on a paragraph that went.
        CEditNode* caretNode = target ? target->FirstCaretLeaf() : nullptr;
        if (!caretNode && root->GetEditChild(0))
            caretNode = root->GetEditChild(0)->FirstCaretLeaf();
        MoveCaretTo(caretNode);
        FinishStructureCommand();
    } catch (...) {
    }
}

void CTovikView::OnMoveQuestionBefore() { MoveQuestion(FALSE); }

void CTovikView::OnMoveQuestionAfter() { MoveQuestion(TRUE); }

void CTovikView::MoveQuestion(BOOL later)
{
    try {
        CEditPrint* root = GetRoot();
        const CEditSentence* paragraph = GetCaretParagraph();
        if (!root || !paragraph)
            return;
        const LONG mainNo = paragraph->m_nMainQuestionNo;
        const LONG subNo = paragraph->m_nSubQuestionNo;
        // The swaps record their own undo step.
        if (subNo > 0) {
            if (!later && subNo >= 2)
                root->SwapSubQuestions(mainNo, subNo - 1, subNo);
            else if (later && root->FindSubPart(mainNo, subNo + 1, 0))
                root->SwapSubQuestions(mainNo, subNo, subNo + 1);
            else
                return;
        } else {
            if (!later && mainNo >= 2)
                root->SwapMainQuestions(mainNo - 1, mainNo);
            else if (later && root->FindMainPart(mainNo + 1, 0))
                root->SwapMainQuestions(mainNo, mainNo + 1);
            else
                return;
        }
        MarkDocumentModified();
        Relayout();
    } catch (...) {
    }
}

// ---- Text boxes and page breaks ------------------------------------------------

void CTovikView::InsertBlockParagraph(CEditNode* block, int index, BOOL caretInside)
{
    std::unique_ptr<CEditNode> owned(block);
    CEditPrint* root = GetRoot();
    if (!root)
        return;
    CEditNode* caretNode = m_caret.GetNode();
    {
        CCommandStep step(GetUndoHistory());
        root->InsertChildAt(index, owned.release());
        step.Record()->AddNodeMove(UndoId::InsertAtIndex, block, caretNode, index, root, 0, nullptr);
        step.Push();
    }
    if (caretInside)
        MoveCaretTo(block->FirstCaretLeaf());
    FinishStructureCommand();
}

void CTovikView::DeleteBlockParagraph(DWORD kind)
{
    CEditPrint* root = GetRoot();
    const CEditNode* node = m_caret.GetNode();
    auto* block = node ? static_cast<CEditNode*>(node->FindAncestorByKind(kind, TRUE)) : nullptr;
    if (!root || !block || !block->GetParent())
        return;
    CQVXMLNode* parent = block->GetParent();
    const int index = block->GetIndexInParent();
    CEditNode* neighbour = CQVXMLNode::AsEditNode(block->GetNextSibling());
    if (!neighbour)
        neighbour = CQVXMLNode::AsEditNode(block->GetPrevSibling());
    CEditNode* caretNode = neighbour ? neighbour->FirstCaretLeaf() : nullptr;
    MoveCaretTo(caretNode);
    {
        CCommandStep step(GetUndoHistory());
        block->Detach();
        step.Record()->AddNodeMove(UndoId::RemoveAtIndex, block, caretNode, index, parent, 0, nullptr);
        step.Push();
    }
    // With nothing left to stand before, the caret goes to the start.
    if (!caretNode && root->GetEditChild(0))
        MoveCaretTo(root->GetEditChild(0)->FirstCaretLeaf());
    FinishStructureCommand();
}

void CTovikView::OnInsertTextBox()
{
    try {
        CEditPrint* root = GetRoot();
        const CEditSentence* paragraph = GetCaretParagraph();
        if (!root || !paragraph)
            return;
        // Just before the question text of the caret's main question; a
        // main question without one takes no text box.
        CEditSentence* text = root->FindMainPart(paragraph->m_nMainQuestionNo, CEditSentence::kPartQuestion);
        if (!text)
            return;
        auto box = std::make_unique<CEditGai>();
        box->InitContent();
        // The part kind a text box read from a file carries.
        box->m_nPartKind = CEditSentence::kPartGai;
        InsertBlockParagraph(box.release(), text->GetIndexInParent(), TRUE);
    } catch (...) {
    }
}

void CTovikView::OnDeleteTextBox()
{
    try {
        DeleteBlockParagraph(kKindEditGai);
    } catch (...) {
    }
}

void CTovikView::OnInsertPageBreak()
{
    try {
        const CEditSentence* paragraph = GetCaretParagraph();
        if (!GetRoot() || !paragraph)
            return;
        auto pageBreak = std::make_unique<CEditKaiPage>();
        pageBreak->InitContent();
        pageBreak->m_nPartKind = CEditSentence::kPartPageBreak;
        InsertBlockParagraph(pageBreak.release(), paragraph->GetIndexInParent(), FALSE);
    } catch (...) {
    }
}

void CTovikView::OnDeletePageBreak()
{
    try {
        DeleteBlockParagraph(kKindEditKaiPage);
    } catch (...) {
    }
}

// ---- Question numbers ---------------------------------------------------------------

void CTovikView::OnInsertMainNumber() { InsertQuestionNumber(TRUE); }

void CTovikView::OnInsertSubNumber() { InsertQuestionNumber(FALSE); }

void CTovikView::InsertQuestionNumber(BOOL mainNumber)
{
    try {
        CEditPrint* root = GetRoot();
        const CEditSentence* paragraph = GetCaretParagraph();
        if (!root || !paragraph || !m_caret.GetNode())
            return;
        const bool isMain = paragraph->m_nSubQuestionNo == 0;
        if (g_nEdition != 0 && isMain != bool(mainNumber))
            return;
        CCommandStep step(GetUndoHistory());
        if (m_caret.DeleteSelection(step.Record())) {
            MarkDocumentModified();
            m_caret.GetNode()->MarkParagraphModified(TRUE);
        }
        m_caret.ClearSelection();
        const BOOL vertical = m_mapper.IsVertical();
        LONG style = mainNumber ? root->GetDmonnoStyle() : root->GetMonnoStyle();
        if (style < 0)
            style = mainNumber ? (vertical ? 2 : 0) : (vertical ? 3 : 1);
        CEditNode* number = mainNumber ? static_cast<CEditNode*>(new CEditDmonno(style)) : new CEditMonno(style);
        m_caret.StepPastFloats();
        CEditNode* caretNode = m_caret.GetNode();
        edit_tree::InsertBefore(number, caretNode, step.Record());
        // An insertion ends the key handling's pending state, as a line
        // break does.
        m_caret.m_bViewFlag1 = FALSE;
        step.Push();
        FinishTextCommand();
    } catch (...) {
    }
}

// ---- Numbered underlines ---------------------------------------------------------------

BOOL CTovikView::InSerialNumberingContext() const
{
    const CEditNode* node = m_caret.GetNode();
    const CEditNode* anchor = m_caret.m_pAnchor;
    if (!node || !anchor)
        return FALSE;
    // Containers above the caret node; a formula also counts when the node
    // is one itself.
    for (DWORD kind : {kKindEditGai, kKindEditKaiPage, kKindEditKasen, kKindEditKimeiran}) {
        if (node->FindAncestorByKind(kind, FALSE))
            return FALSE;
    }
    return !node->FindAncestorByMask(kKindMaskNote, FALSE) && !node->FindAncestorByMask(kKindFlagMath, TRUE) &&
           !anchor->FindAncestorByMask(kKindFlagMath, TRUE);
}

BOOL CTovikView::GetSerialRange(int& first, int& last) const
{
    return InSerialNumberingContext() && m_caret.GetSelectionRange(first, last) && m_caret.GetSelectionParent();
}

BOOL CTovikView::CanInsertUnderlineSerial() const
{
    int first = 0, last = 0;
    if (!GetSerialRange(first, last))
        return FALSE;
    const CEditNode* parent = m_caret.GetSelectionParent();
    for (int i = first; i <= last; ++i) {
        // The line's own line end may close the selection.
        if (edit_tree::IsLineEnd(parent->GetEditChild(i)) && !(i == last && i >= 1))
            return FALSE;
    }
    return TRUE;
}

BOOL CTovikView::CanRemoveUnderlineSerial() const
{
    int first = 0, last = 0;
    if (!GetSerialRange(first, last))
        return FALSE;
    const CEditNode* parent = m_caret.GetSelectionParent();
    for (int i = first; i <= last; ++i) {
        const CEditNode* child = parent->GetEditChild(i);
        if (!child || (edit_tree::IsLineEnd(child) && i == last && i >= 1))
            continue;
        if (child->Format().m_nKasenStyle >= 1)
            return TRUE;
    }
    return FALSE;
}

void CTovikView::OnInsertUnderlineSerial() { ApplyUnderlineSerial(nullptr, nullptr); }

void CTovikView::ApplyUnderlineSerial(const CKasenRenbanProperties* numbering, const CCharacterProperties* underline)
{
    try {
        int first = 0, last = 0;
        if (!GetSerialRange(first, last))
            return;
        CEditNode* parent = m_caret.GetSelectionParent();
        m_caret.ClearSelection();
        const CCharacterProperties line = underline ? *underline : DefaultUnderline();
        const CKasenRenbanProperties& style = numbering ? *numbering : DefaultNumbering();
        const LONG forced = numbering ? numbering->m_nKasenForcedNumber : -1;
        CCommandStep step(GetUndoHistory());
        CEditUndoRecord* undo = step.Record();
        for (int i = first; i <= last; ++i) {
            CEditNode* child = parent->GetEditChild(i);
            if (!child)
                continue;
            child->MarkLayoutChanged();
            if (edit_tree::IsLineEnd(child))
                continue;
            child->SetKasenStyle(style.m_nKasenStyle, undo);
            child->SetKasenFontSize(style.m_nKasenFontSize, undo);
            child->SetKasenFaceName(style.m_szKasenFaceName, undo);
            child->SetKasenForcedNumber(forced, undo);
            const bool fixedText = numbering && child->Format().m_nKasenStyle == 6;
            child->SetKasenLabel(fixedText ? numbering->m_strKasenLabel : CStringW(), undo);
            SetSerialLine(*child, line.m_nUnderlineKind, line.m_nUnderlineWidth, undo);
        }
        step.Push();
        FinishTextCommand();
    } catch (...) {
    }
}

void CTovikView::OnRemoveUnderlineSerial()
{
    try {
        int first = 0, last = 0;
        if (!GetSerialRange(first, last))
            return;
        CEditNode* parent = m_caret.GetSelectionParent();
        m_caret.ClearSelection();
        CCommandStep step(GetUndoHistory());
        for (int i = first; i <= last; ++i) {
            CEditNode* child = parent->GetEditChild(i);
            if (!child)
                continue;
            child->MarkLayoutChanged();
            if (edit_tree::IsLineEnd(child))
                continue;
            child->SetKasenStyle(0, step.Record());
            SetSerialLine(*child, 0, 0, step.Record());
        }
        step.Push();
        FinishTextCommand();
    } catch (...) {
    }
}
