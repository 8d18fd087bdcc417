// In-sentence answers and furigana: the view commands that make an answer
// at the caret or around the selection, show or hide every answer, take an
// answer apart again, put a reading over the selected characters and take
// readings off. Each command is one undo step.
#include "editor/CTovikView.h"

#include "editor/CCommandStep.h"
#include "editor/resources/ResourceIds.h"
#include "model/EditTreeChanges.h"
#include "formula/CEditMathCyukai.h"
#include "formula/CEditRuby.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditCyukai.h"
#include "model/CFontDefaults.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "elements/Units.h"
#include "platform/Archive.h"
#include "platform/Collections.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr UINT kCopyGrowth = 4096;

CEditNode* FindAnswer(const CEditNode* node)
{
    return node ? CQVXMLNode::AsEditNode(node->FindAncestorByMask(kKindFlagNote, TRUE)) : nullptr;
}

// Copies of the nodes through their archive form, in order; the caller
// owns them. Throws when the nodes cannot be stored or read back.
std::vector<CEditNode*> CopyThroughArchive(const std::vector<CEditNode*>& nodes)
{
    CMemFile file(kCopyGrowth);
    {
        CObList list;
        for (CEditNode* node : nodes)
            list.AddTail(node);
        CArchive store(&file, CArchive::store);
        list.Serialize(store);
        store.Close();
    }
    file.SeekToBegin();
    CObList loaded;
    CArchive load(&file, CArchive::load);
    try {
        loaded.Serialize(load);
    } catch (...) {
        for (POSITION pos = loaded.GetHeadPosition(); pos;)
            delete loaded.GetNext(pos);
        throw;
    }
    load.Close();
    std::vector<CEditNode*> copies;
    std::vector<std::unique_ptr<CObject>> owned;
    for (POSITION pos = loaded.GetHeadPosition(); pos;)
        owned.emplace_back(loaded.GetNext(pos));
    for (auto& object : owned) {
        auto* node = dynamic_cast<CEditNode*>(object.get());
        if (!node) {
            for (CEditNode* copy : copies)
                delete copy;
            throw CArchiveException(CArchiveException::badClass);
        }
        copies.push_back(node);
        object.release();
    }
    return copies;
}

// A selection among the worksheet's own children takes whole paragraphs,
// each with its line ends, one among a table's children whole cells and
// one among a ruby's children its base or reading: an answer goes inside a
// sentence, not around paragraphs, cells or a ruby's parts.
bool SelectsParagraphs(const CEditNode& selectionParent)
{
    const DWORD kind = selectionParent.m_nKind;
    return kind == kKindEditPrint || kind == kKindEditTable || kind == kKindEditRuby;
}

// The node after the selected range in its parent, or the parent itself
// when the range ends with the last child: the second node of the items.
CEditNode* NodeAfterRange(CEditNode& parent, int last)
{
    CEditNode* next = parent.GetEditChild(last + 1);
    return next ? next : &parent;
}

// Narrows [first, last] so that it neither starts nor ends with a points
// label: the brackets go round the text alone. False when only labels are
// selected.
bool TrimPointsLabels(const CEditNode& parent, int& first, int& last)
{
    while (first <= last && edit_tree::IsPointsLabel(parent.GetEditChild(first)))
        ++first;
    while (last >= first && edit_tree::IsPointsLabel(parent.GetEditChild(last)))
        --last;
    return first <= last;
}

// Half the node's own height, at the half-point precision in which the
// file writes type sizes: the halved 10.5pt (185 units) would be written
// as 5pt and come back as 176, so the reading is given the 176 at once and
// shows what a reopened file shows.
LONG ReadingHeight(const CEditNode& node)
{
    return RoundToHalfPoints(node.Format().m_logFont.lfHeight / 2);
}

} // namespace

void CTovikView::MapAnswerCommands()
{
    auto rangeHasNoLineEnd = [this] {
        int first = 0, last = 0;
        const CEditNode* parent = m_caret.GetSelectionParent();
        if (!m_caret.HasSelection() || !parent || !m_caret.GetSelectionRange(first, last) || SelectsParagraphs(*parent))
            return FALSE;
        for (int i = first; i <= last; ++i) {
            if (edit_tree::IsLineEnd(parent->GetEditChild(i)))
                return FALSE;
        }
        return TRUE;
    };
    MapCommand(ID_TOGGLE_ANSWER, [this] { OnToggleAnswer(); });
    MapUpdate(ID_TOGGLE_ANSWER, [this](CCmdUI* cmdUI) { cmdUI->SetCheck(FindAnswer(m_caret.GetNode()) ? 1 : 0); });
    MapCommand(ID_SHOW_ANSWERS, [this] { OnShowAnswers(); });
    MapUpdate(ID_SHOW_ANSWERS, [](CCmdUI* cmdUI) { cmdUI->SetCheck(IsNoteDisplayOn() ? 1 : 0); });
    MapCommand(ID_WRAP_ANSWER, [this] { OnWrapAnswer(); });
    MapUpdate(ID_WRAP_ANSWER, [rangeHasNoLineEnd](CCmdUI* cmdUI) { cmdUI->Enable(rangeHasNoLineEnd()); });
    MapCommand(ID_REMOVE_ANSWER, [this] { OnRemoveAnswer(); });
    MapUpdate(ID_REMOVE_ANSWER, [this](CCmdUI* cmdUI) { cmdUI->Enable(FindAnswer(m_caret.GetNode()) != nullptr); });
    MapCommand(ID_ADD_FURIGANA, [this] { OnAddFurigana(); });
    MapUpdate(ID_ADD_FURIGANA, [this](CCmdUI* cmdUI) { cmdUI->Enable(m_caret.HasSelection()); });
    MapCommand(ID_REMOVE_FURIGANA, [this] { OnRemoveFurigana(); });
    MapUpdate(ID_REMOVE_FURIGANA, [this](CCmdUI* cmdUI) {
        auto inRuby = [](const CEditNode* node) {
            return node && node->FindAncestorByKind(kKindEditRuby, TRUE) != nullptr;
        };
        cmdUI->Enable(inRuby(m_caret.m_pAnchor) || inRuby(m_caret.GetNode()));
    });
}

void CTovikView::FinishTextCommand()
{
    MarkDocumentModified();
    if (CEditNode* node = m_caret.GetNode())
        node->MarkParagraphModified(TRUE);
    Relayout();
    PlaceCaret(TRUE);
}

// ---- In-sentence answers -------------------------------------------------------------

void CTovikView::OnToggleAnswer()
{
    try {
        CEditNode* node = m_caret.GetNode();
        if (!node || node->FindAncestorByKind(kKindEditGai, TRUE) || node->FindAncestorByKind(kKindEditKaiPage, TRUE))
            return;
        // Inside an answer the command steps out behind it.
        if (CEditNode* answer = FindAnswer(node)) {
            if (CEditNode* next = CQVXMLNode::AsEditNode(answer->GetNextSibling())) {
                MoveCaretTo(next);
                PlaceCaret(TRUE);
                Invalidate();
            }
            return;
        }
        CCommandStep step(GetUndoHistory());
        if (m_caret.DeleteSelection(step.Record())) {
            m_caret.GetNode()->MarkParagraphModified(TRUE);
            MarkDocumentModified();
        }
        m_caret.StepPastFloats();
        CEditNode* caretNode = m_caret.GetNode();
        CEditNode* answer = nullptr;
        if (caretNode->FindAncestorByMask(kKindFlagMath, TRUE)) {
            auto* mathAnswer = new CEditMathCyukai;
            mathAnswer->InitContent();
            answer = mathAnswer;
        } else {
            auto* textAnswer = new CEditCyukai;
            textAnswer->InitContent();
            if (CEditNode* lineEnd = textAnswer->GetEditChild(0)) {
                EditFormat format = lineEnd->Format();
                format.m_logFont = GetDefaultTextFont(m_mapper.IsVertical());
                format.m_logFont.lfHeight = -std::abs(GetDefaultTextSize());
                lineEnd->SetFormat(format);
            }
            answer = textAnswer;
        }
        edit_tree::InsertBefore(answer, caretNode, step.Record());
        step.Push();
        m_caret.PutBefore(answer->GetEditChild(0));
        FinishTextCommand();
    } catch (...) {
    }
}

void CTovikView::OnShowAnswers()
{
    SetNoteDisplay(!IsNoteDisplayOn());
    Relayout();
}

void CTovikView::OnWrapAnswer()
{
    try {
        CEditNode* node = m_caret.GetNode();
        CEditNode* parent = m_caret.GetSelectionParent();
        int first = 0, last = 0;
        if (!node || !m_caret.HasSelection() || !parent || !m_caret.GetSelectionRange(first, last) ||
            SelectsParagraphs(*parent))
            return;
        if (node->FindAncestorByKind(kKindEditGai, TRUE) || node->FindAncestorByKind(kKindEditKaiPage, TRUE) ||
            FindAnswer(node))
            return;
        if (!TrimPointsLabels(*parent, first, last))
            return;
        CEditNode* reference = NodeAfterRange(*parent, last);
        m_caret.ClearSelection();
        CCommandStep step(GetUndoHistory());
        CEditUndoRecord* undo = step.Record();

        auto* open = new CEditChar(WCHAR(u'('));
        parent->InsertChildAt(first, open);
        undo->AddNodeMove(UndoId::InsertAtIndex, open, reference, first, parent, 0, nullptr);
        ++first;
        ++last;
        std::vector<CEditNode*> listed;
        for (int i = first; i <= last; ++i) {
            CEditNode* child = parent->GetEditChild(i);
            if (!child || edit_tree::IsLineEnd(child))
                break;
            // A label amid the text stays in the question, behind the answer.
            if (edit_tree::IsPointsLabel(child))
                continue;
            listed.push_back(child);
        }
        auto* close = new CEditChar(WCHAR(u')'));
        parent->InsertChildAt(last + 1, close);
        undo->AddNodeMove(UndoId::InsertAtIndex, close, reference, last + 1, parent, 0, nullptr);

        auto answer = std::make_unique<CEditCyukai>();
        for (CEditNode* copy : CopyThroughArchive(listed))
            answer->AppendChild(copy);
        answer->AppendChild(new CEditCR);
        for (CEditNode* child : listed) {
            const int index = child->GetIndexInParent();
            child->Detach();
            undo->AddNodeMove(UndoId::RemoveAtIndex, child, reference, index, parent, 0, nullptr);
        }
        CEditNode* inserted = answer.release();
        parent->InsertChildAt(first, inserted);
        undo->AddNodeMove(UndoId::InsertAtIndex, inserted, reference, first, parent, 0, nullptr);
        step.Push();
        m_caret.PutBefore(inserted->GetEditChild(0));
        FinishTextCommand();
    } catch (...) {
    }
}

void CTovikView::OnRemoveAnswer()
{
    try {
        CEditNode* node = m_caret.GetNode();
        if (!node)
            return;
        m_caret.ClearSelection();
        CEditNode* answer = FindAnswer(node);
        CEditNode* next = answer ? CQVXMLNode::AsEditNode(answer->GetNextSibling()) : nullptr;
        if (!answer || !next)
            return;
        CCommandStep step(GetUndoHistory());
        CEditUndoRecord* undo = step.Record();
        std::vector<CEditNode*> taken;
        const int count = answer->GetChildCount();
        while (count > 1 && int(taken.size()) < count - 1) {
            CEditNode* child = answer->GetEditChild(0);
            if (!child || edit_tree::IsLineEnd(child))
                break;
            child->Detach();
            undo->AddNodeChange(UndoId::RemoveBefore, child, answer->GetEditChild(0), 0, nullptr);
            taken.push_back(child);
        }
        for (CEditNode* copy : CopyThroughArchive(taken)) {
            edit_tree::InsertBefore(copy, next, undo);
        }
        CQVXMLNode* parent = answer->GetParent();
        const int index = answer->GetIndexInParent();
        answer->Detach();
        undo->AddNodeMove(UndoId::RemoveAtIndex, answer, next, index, parent, 0, nullptr);
        step.Push();
        m_caret.PutBefore(next);
        FinishTextCommand();
    } catch (...) {
    }
}

// ---- Furigana -----------------------------------------------------------------------------

void CTovikView::OnAddFurigana()
{
    try {
        CEditNode* parent = m_caret.GetSelectionParent();
        int first = 0, last = 0;
        if (!m_caret.GetNode() || !m_caret.HasSelection() || !parent || !m_caret.GetSelectionRange(first, last))
            return;
        CEditNode* reference = NodeAfterRange(*parent, last);
        auto base = std::make_unique<CEditRubyBase>();
        // The characters that get the reading. Formulas, page breaks and
        // kanbun blocks stay where they are: before the first character they
        // are passed over, after it they end the run, since the ruby stands
        // where its first character stood and characters taken from beyond
        // such a node would move in front of it.
        std::vector<CEditNode*> copied;
        for (int i = first; i <= last; ++i) {
            CEditNode* child = parent->GetEditChild(i);
            if (!child)
                break;
            if (child->FindAncestorByKind(kKindEditMath, TRUE) || child->FindAncestorByKind(kKindEditKaiPage, TRUE) ||
                child->FindAncestorByKind(kKindEditKan, TRUE)) {
                if (!copied.empty())
                    break;
                continue;
            }
            auto* character = dynamic_cast<CEditChar*>(child);
            if (child->m_nKind != kKindEditChar || !character || character->m_nCharKind == 0)
                break;
            auto copy = std::make_unique<CEditChar>();
            copy->CopyFrom(*character);
            base->AppendChild(copy.release());
            copied.push_back(child);
        }
        if (copied.empty())
            return;
        base->AppendChild(new CEditCR);
        auto ruby = std::make_unique<CEditRuby>();
        ruby->AppendChild(base.release());
        auto reading = std::make_unique<CEditRubyText>();
        reading->ChangeFormat()->m_logFont.lfHeight = ReadingHeight(*reading);
        auto lineEnd = std::make_unique<CEditCR>();
        lineEnd->ChangeFormat()->m_logFont.lfHeight = ReadingHeight(*lineEnd);
        reading->AppendChild(lineEnd.release());
        CEditNode* text = reading.get();
        ruby->AppendChild(reading.release());

        const int at = copied.front()->GetIndexInParent();
        CCommandStep step(GetUndoHistory());
        for (CEditNode* character : copied) {
            const int index = character->GetIndexInParent();
            character->Detach();
            step.Record()->AddNodeMove(UndoId::RemoveAtIndex, character, reference, index, parent, 0, nullptr);
        }
        CEditNode* inserted = ruby.release();
        parent->InsertChildAt(at, inserted);
        step.Record()->AddNodeMove(UndoId::InsertAtIndex, inserted, reference, at, parent, 0, nullptr);
        step.Push();
        m_caret.ClearSelection();
        if (CEditNode* leaf = text->FirstCaretLeaf())
            m_caret.PutBefore(leaf);
        FinishTextCommand();
    } catch (...) {
    }
}

void CTovikView::OnRemoveFurigana()
{
    try {
        CEditNode* node = m_caret.GetNode();
        if (!node)
            return;
        std::vector<CEditNode*> range;
        CEditNode* parent = nullptr;
        int first = 0, last = 0;
        if (m_caret.HasSelection()) {
            parent = m_caret.GetSelectionParent();
            if (!parent || !m_caret.GetSelectionRange(first, last))
                return;
            m_caret.ClearSelection();
            for (int i = first; i <= last; ++i)
                range.push_back(parent->GetEditChild(i));
        } else {
            CEditNode* ruby = CQVXMLNode::AsEditNode(node->FindAncestorByKind(kKindEditRuby, TRUE));
            parent = ruby ? ruby->GetEditParent() : nullptr;
            if (!parent)
                return;
            range.push_back(ruby);
        }
        CCommandStep step(GetUndoHistory());
        for (CEditNode* child : range) {
            auto* ruby = dynamic_cast<CEditRuby*>(child);
            if (!ruby || child->m_nKind != kKindEditRuby)
                continue;
            // A ruby read without its base has nothing to give back: it stays.
            CEditNode* base = ruby->GetBase();
            if (!base)
                continue;
            CEditNode* next = CQVXMLNode::AsEditNode(ruby->GetNextSibling());
            if (!next)
                break;
            const int index = ruby->GetIndexInParent();
            ruby->Detach();
            step.Record()->AddNodeMove(UndoId::RemoveAtIndex, ruby, next, index, parent, 0, nullptr);
            for (int i = 0; i < base->GetChildCount(); ++i) {
                auto* character = dynamic_cast<CEditChar*>(base->GetEditChild(i));
                if (!character || edit_tree::IsLineEnd(character))
                    continue;
                auto copy = std::make_unique<CEditChar>();
                copy->CopyFrom(*character);
                CEditNode* inserted = copy.release();
                edit_tree::InsertBefore(inserted, next, step.Record());
            }
            m_caret.PutBefore(next);
        }
        step.Push();
        FinishTextCommand();
    } catch (...) {
    }
}
