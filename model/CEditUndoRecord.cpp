#include "model/CEditUndoRecord.h"

#include "model/CEditNode.h"

#include <algorithm>
#include <utility>

// One item is made for every character a paste or a key inserts.
static_assert(sizeof(CEditUndoItem) <= 72, "an undo item grew");

CEditUndoItem* CEditUndoRecord::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return const_cast<CEditUndoItem*>(&m_items[static_cast<size_t>(index)]);
}

const CEditUndoValues& CEditUndoItem::Values() const
{
    static const CEditUndoValues none;
    return m_pValues ? *m_pValues : none;
}

CEditUndoValues& CEditUndoItem::ChangeValues()
{
    if (!m_pValues)
        m_pValues = std::make_unique<CEditUndoValues>();
    return *m_pValues;
}

CEditUndoItem* CEditUndoRecord::Append(DWORD id, CEditNode* node)
{
    CEditUndoItem& item = m_items.emplace_back();
    item.m_nId = id;
    item.m_pNode = node;
    return &item;
}

CEditUndoItem* CEditUndoRecord::AddValueChange(DWORD id, CEditNode* node, LONG oldValue, LONG newValue)
{
    CEditUndoItem* item = Append(id, node);
    item->m_nOldValue = oldValue;
    item->m_nNewValue = newValue;
    return Noted(item);
}

CEditUndoItem* CEditUndoRecord::AddStringChange(DWORD id, CEditNode* node, const char* oldText,
                                                const char* newText)
{
    CEditUndoItem* item = Append(id, node);
    CEditUndoValues& values = item->ChangeValues();
    values.m_strOld = oldText;
    values.m_strNew = newText;
    return Noted(item);
}

CEditUndoItem* CEditUndoRecord::AddWideStringChange(DWORD id, CEditNode* node, const CStringW& oldText,
                                                    const CStringW& newText)
{
    CEditUndoItem* item = Append(id, node);
    CEditUndoValues& values = item->ChangeValues();
    values.m_wstrOld = oldText;
    values.m_wstrNew = newText;
    return Noted(item);
}

CEditUndoItem* CEditUndoRecord::AddBlockChange(DWORD id, CEditNode* node, const LOGFONTA& oldFont,
                                               const LOGFONTA& newFont)
{
    CEditUndoItem* item = Append(id, node);
    CEditUndoValues& values = item->ChangeValues();
    values.m_oldFont = oldFont;
    values.m_newFont = newFont;
    return Noted(item);
}

CEditUndoItem* CEditUndoRecord::AddPairChange(DWORD id, CEditNode* node, SIZE oldSize, SIZE newSize)
{
    CEditUndoItem* item = Append(id, node);
    CEditUndoValues& values = item->ChangeValues();
    values.m_oldSize = oldSize;
    values.m_newSize = newSize;
    return Noted(item);
}

CEditUndoItem* CEditUndoRecord::AddNodeChange(DWORD operation, CEditNode* node, CEditNode* secondNode,
                                              LONG value, void* extra)
{
    CEditUndoItem* item = Append(operation, node);
    item->m_pSecondNode = secondNode;
    item->m_nOldValue = value;
    item->m_pExtra = extra;
    return Noted(item);
}

CEditUndoItem* CEditUndoRecord::AddNodeMove(DWORD operation, CEditNode* node, CEditNode* secondNode, int index,
                                            CQVXMLNode* parent, LONG value, void* extra)
{
    CEditUndoItem* item = AddNodeChange(operation, node, secondNode, value, extra);
    item->m_nIndex = index;
    item->m_pParent = parent;
    return item;
}

void CEditUndoRecord::TakeBackReplayDisplayChanges()
{
    for (auto change = m_displayChanges.rbegin(); change != m_displayChanges.rend(); ++change) {
        if (change->part && change->part->m_bHidden == change->after) {
            change->part->m_bHidden = change->before;
            change->part->MarkLayoutChanged();
        }
        std::swap(change->before, change->after);
    }
    std::reverse(m_displayChanges.begin(), m_displayChanges.end());
}

namespace {

CEditNode* ParagraphHolding(const CEditNode* node)
{
    return node ? dynamic_cast<CEditNode*>(node->FindAncestorByKind(kKindEditSentence, TRUE)) : nullptr;
}

} // namespace

void CEditUndoRecord::MarkParagraphOf(CEditNode* node)
{
    if (CEditNode* paragraph = ParagraphHolding(node)) {
        NoteMark(paragraph, paragraph->m_bModified);
        paragraph->m_bModified = TRUE;
    }
}

// The item names its node in the tree, or one detached already beside the
// node it stood before.
CEditUndoItem* CEditUndoRecord::Noted(CEditUndoItem* item)
{
    CEditNode* paragraph = ParagraphHolding(item->m_pNode);
    if (!paragraph)
        paragraph = ParagraphHolding(item->m_pSecondNode);
    if (paragraph)
        NoteMark(paragraph, paragraph->m_bModified);
    return item;
}

// A paragraph noted twice in one step keeps the mark it had before the
// first.
void CEditUndoRecord::NoteMark(CEditNode* paragraph, BOOL before)
{
    if (!m_marks.empty() && m_marks.back().paragraph == paragraph)
        return;
    if (m_markIndex.emplace(paragraph, m_marks.size()).second)
        m_marks.push_back(ParagraphMark{paragraph, before, before});
}

void CEditUndoRecord::ReplayParagraphMarks(bool undo)
{
    for (ParagraphMark& mark : m_marks) {
        if (undo) {
            mark.after = mark.paragraph->m_bModified;
            mark.paragraph->m_bModified = mark.before;
        } else {
            mark.paragraph->m_bModified = mark.after;
        }
    }
}
