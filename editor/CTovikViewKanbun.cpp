// The view's kanbun commands: the erase commands that empty parts of
// kanbun blocks.
#include "editor/CTovikView.h"

#include "editor/CTovikDoc.h"
#include "editor/resources/ResourceIds.h"
#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/EditKinds.h"

#include <memory>

namespace {

// Which parts a command empties.
struct ErasedParts {
    bool openBracket = false;
    bool rightKana = false;
    bool leftKana = false;
    bool returnMarks = false;
    bool punctuation = false;
    bool closeBracket = false;
};

ErasedParts PartsErasedBy(UINT id)
{
    ErasedParts parts;
    const bool all = id == ID_KANBUN_ERASE_ALL;
    parts.openBracket = all || id == ID_KANBUN_ERASE_BRACKETS;
    parts.closeBracket = parts.openBracket;
    parts.rightKana = all || id == ID_KANBUN_ERASE_KANA_RIGHT || id == ID_KANBUN_ERASE_KANA_MARKS;
    parts.leftKana = all || id == ID_KANBUN_ERASE_KANA_LEFT || id == ID_KANBUN_ERASE_KANA_MARKS;
    parts.returnMarks = all || id == ID_KANBUN_ERASE_KANA_MARKS || id == ID_KANBUN_ERASE_MARKS;
    parts.punctuation = all || id == ID_KANBUN_ERASE_PUNCTUATION;
    return parts;
}

// Detaches every child of the part but its final line end, each recorded
// as put back at the part's index 0 (so undo restores them in order).
void ClearPart(CEditNode* part, CEditNode* caretTarget, CEditUndoRecord* undo)
{
    if (!part)
        return;
    while (part->GetChildCount() > 1) {
        CEditNode* child = part->GetEditChild(0);
        if (!child)
            break;
        child->Detach();
        undo->AddNodeMove(UndoId::RemoveAtIndex, child, caretTarget, 0, part, 0, nullptr);
    }
}

void EraseParts(CEditKan* block, const ErasedParts& parts, CEditNode* caretTarget, CEditUndoRecord* undo)
{
    if (!block || !block->IsWhole())
        return;
    if (parts.openBracket)
        ClearPart(block->GetOpenBracketPart(), caretTarget, undo);
    if (parts.rightKana)
        ClearPart(block->GetRightKanaPart(), caretTarget, undo);
    if (parts.leftKana)
        ClearPart(block->GetLeftKanaPart(), caretTarget, undo);
    if (parts.returnMarks)
        ClearPart(block->GetReturnMarkPart(), caretTarget, undo);
    // Type B has neither punctuation nor a closing bracket: the getters
    // answer null.
    if (parts.punctuation)
        ClearPart(block->GetPunctuationPart(), caretTarget, undo);
    if (parts.closeBracket)
        ClearPart(block->GetCloseBracketPart(), caretTarget, undo);
}

} // namespace

void CTovikView::MapKanbunCommands()
{
    MapCommandRange(ID_KANBUN_ERASE_KANA_RIGHT, ID_KANBUN_ERASE_ALL, [this](UINT id) { OnKanbunErase(id); });
    MapUpdateRange(ID_KANBUN_ERASE_KANA_RIGHT, ID_KANBUN_ERASE_ALL,
                   [this](CCmdUI* cmdUI) { OnUpdateKanbunErase(cmdUI); });
}

CEditKan* CTovikView::KanbunBlockAround(const CEditNode* node)
{
    for (CQVXMLNode* up = node ? node->GetParent() : nullptr; up; up = up->GetParent()) {
        CEditNode* edit = up->AsEditNode();
        if (edit && edit->m_nKind == kKindEditKan)
            return dynamic_cast<CEditKan*>(edit);
    }
    return nullptr;
}

void CTovikView::OnUpdateKanbunErase(CCmdUI* cmdUI)
{
    CEditNode* node = m_caret.GetNode();
    BOOL enable = FALSE;
    if (node) {
        if (CEditNode* anchor = m_caret.m_pAnchor)
            enable = anchor->m_nKind == kKindEditKan;
        else
            enable = KanbunBlockAround(node) != nullptr;
    }
    cmdUI->Enable(enable);
}

void CTovikView::OnKanbunErase(UINT id)
{
    try {
        // 1.
        CEditNode* node = m_caret.GetNode();
        if (!node)
            return;
        CQVXMLNode* container = nullptr;
        int first = 0;
        int last = 0;
        if (m_caret.m_pAnchor) {
            if (!m_caret.GetSelectionRange(first, last))
                return;
            m_caret.ClearSelection();
            container = node->GetParent();
        } else {
            CEditKan* block = KanbunBlockAround(node);
            if (!block)
                return;
            container = block->GetParent();
            first = last = block->GetIndexInParent();
        }
        if (!container)
            return;
        // 2.
        CEditNode* target = nullptr;
        if (last + 1 < container->GetChildCount())
            target = container->GetChildAt(last + 1) ? container->GetChildAt(last + 1)->AsEditNode() : nullptr;
        if (!target)
            target = container->AsEditNode();
        // 3.
        auto undo = std::make_unique<CEditUndoRecord>();
        const ErasedParts parts = PartsErasedBy(id);
        for (int i = first; i <= last && i < container->GetChildCount(); ++i) {
            CQVXMLNode* child = container->GetChildAt(i);
            CEditNode* edit = child ? child->AsEditNode() : nullptr;
            if (!edit || edit->m_nKind != kKindEditKan)
                continue;
            auto* block = static_cast<CEditKan*>(edit);
            EraseParts(block, parts, target, undo.get());
            if (id == ID_KANBUN_ERASE_ALL && block->IsTypeB()) {
                // A block of the document is locked, and a locked block
                // refuses the switch: it is unlocked around it.
                const BOOL locked = block->IsLocked();
                block->LockParts(FALSE);
                block->SetKanType(0, &m_caret, undo.get());
                block->LockParts(locked);
            }
        }
        // 4.
        m_caret.PutBefore(target);
        CEditUndoHistory* history = GetUndoHistory();
        if (undo->GetCount() > 0 && history)
            history->PushUndoRecord(undo.release());
        FinishEdit(TRUE);
    } catch (...) {
    }
}
