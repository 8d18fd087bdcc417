// Pictures put into the worksheet by the view: a picture in a new floating
// block at the caret.
#include "editor/CTovikView.h"

#include "editor/CTovikDoc.h"
#include "model/CEditCR.h"
#include "model/CEditFloat.h"
#include "model/CEditUndoRecord.h"
#include "model/EditTreeChanges.h"

namespace {

constexpr LONG kFloatKindOfView = 2;

bool IsLineEndCharacter(const CEditNode* node)
{
    const auto* character = dynamic_cast<const CEditChar*>(node);
    return character && (node->m_nKind & kKindFlagTextLeaf) && character->m_nCharKind == 0;
}

} // namespace

CEditFloat* CTovikView::NewPictureFloat()
{
    auto* block = new CEditFloat(CEditFloat::kSideRight);
    block->m_nFloatReserved = kFloatKindOfView;
    block->AppendChild(new CEditCR);
    return block;
}

void CTovikView::InsertPictureFloat(CEditNode* picture, CEditUndoRecord* record)
{
    CEditNode* caretNode = m_caret.GetNode();
    if (!picture || !record || !caretNode || !caretNode->GetParent()) {
        delete picture;
        CommitUndoRecord(record);
        return;
    }
    CEditFloat* block = NewPictureFloat();
    // The block starts a line of its own.
    if (CQVXMLNode* previous = caretNode->GetPrevSibling(); previous && !IsLineEndCharacter(previous->AsEditNode()))
        edit_tree::InsertBefore(new CEditCR, caretNode, record);
    edit_tree::InsertBefore(block, caretNode, record);
    edit_tree::InsertBefore(new CEditCR, caretNode, record);
    CEditNode* inside = block->FirstCaretLeaf();
    m_caret.PutBefore(inside);
    edit_tree::InsertBefore(picture, inside, record);
    record->MarkParagraphOf(m_caret.GetNode());
    CommitUndoRecord(record);
    if (CTovikDoc* document = GetDocument())
        document->SetModifiedFlag(TRUE);
    OnUpdate(nullptr, kHintLayout, nullptr);
    PlaceCaret(TRUE);
}
