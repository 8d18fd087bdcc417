#include "model/EditTreeChanges.h"

#include "model/CEditChar.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoRecord.h"
#include "model/CKuntenMarkRecord.h"
#include "platform/Object.h"

namespace edit_tree {

BOOL InsertBefore(CEditNode* node, CEditNode* next, CEditUndoRecord* undo)
{
    if (!node || !next || !next->GetParent())
        return FALSE;
    next->InsertBefore(node);
    if (node->GetParent() != next->GetParent())
        return FALSE;
    if (undo)
        undo->AddNodeChange(UndoId::InsertBefore, node, next, 0, nullptr);
    return TRUE;
}

void Remove(CEditNode* node, DWORD id, CEditNode* second, CEditUndoRecord* undo)
{
    if (!node)
        return;
    if (!undo) {
        // A step in the history may still refer to the node (it was removed
        // by a step, undone, and is removed again now without one): the
        // root's history decides when it can go.
        if (CEditPrint* root = CEditPrint::RootOf(node))
            root->DiscardNode(node);
        else
            node->DetachAndDelete();
        return;
    }
    node->Detach();
    undo->AddNodeChange(id, node, second, 0, nullptr);
}

void RemoveInPlace(CEditNode* node, CEditUndoRecord* undo)
{
    if (!node)
        return;
    CQVXMLNode* parent = node->GetParent();
    auto* next = dynamic_cast<CEditNode*>(node->GetNextSibling());
    if (!undo || next || !parent) {
        Remove(node, UndoId::RemoveBefore, next, undo);
        return;
    }
    // Nothing follows it: undo puts it back at its index.
    const int index = node->GetIndexInParent();
    node->Detach();
    undo->AddNodeMove(UndoId::RemoveAtIndex, node, nullptr, index, parent, 0, nullptr);
}

namespace {

const char* ClassNameOfLeaf(DWORD kind)
{
    switch (kind) {
    case kKindEditChar: return "CEditChar";
    case kKindEditCR: return "CEditCR";
    case kKindEditMathChar: return "CEditMathChar";
    case kKindEditMathCR: return "CEditMathCR";
    case kKindEditKanChar: return "CEditKanChar";
    case kKindEditKanCR: return "CEditKanCR";
    default: return nullptr;
    }
}

} // namespace

CEditChar* CreateTextLeaf(DWORD kind)
{
    const char* name = ClassNameOfLeaf(kind);
    const CRuntimeClass* cls = name ? CRuntimeClass::FromName(name) : nullptr;
    CObject* object = cls ? cls->CreateObject() : nullptr;
    auto* leaf = dynamic_cast<CEditChar*>(object);
    if (!leaf || leaf->m_nKind != kind) {
        delete object;
        return nullptr;
    }
    return leaf;
}

LONG MarkKindOf(const CEditNode& part)
{
    const auto* record = dynamic_cast<const CKuntenMarkRecord*>(&part);
    return record ? record->m_nMarkKind : 1;
}

} // namespace edit_tree
