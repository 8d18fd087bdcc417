#include "model/CEditUndoRecord.h"

CEditUndoItem* CEditUndoRecord::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

CEditUndoItem* CEditUndoRecord::Append(DWORD id, CEditNode* node)
{
    auto item = std::make_unique<CEditUndoItem>();
    item->m_nId = id;
    item->m_pNode = node;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

CEditUndoItem* CEditUndoRecord::AddValueChange(DWORD id, CEditNode* node, LONG oldValue, LONG newValue)
{
    CEditUndoItem* item = Append(id, node);
    item->m_nOldValue = oldValue;
    item->m_nNewValue = newValue;
    return item;
}

CEditUndoItem* CEditUndoRecord::AddStringChange(DWORD id, CEditNode* node, const char* oldText,
                                                const char* newText)
{
    CEditUndoItem* item = Append(id, node);
    item->m_strOld = oldText;
    item->m_strNew = newText;
    return item;
}

CEditUndoItem* CEditUndoRecord::AddWideStringChange(DWORD id, CEditNode* node, const CStringW& oldText,
                                                    const CStringW& newText)
{
    CEditUndoItem* item = Append(id, node);
    item->m_wstrOld = oldText;
    item->m_wstrNew = newText;
    return item;
}

CEditUndoItem* CEditUndoRecord::AddBlockChange(DWORD id, CEditNode* node, const LOGFONTA& oldFont,
                                               const LOGFONTA& newFont)
{
    CEditUndoItem* item = Append(id, node);
    item->m_oldFont = oldFont;
    item->m_newFont = newFont;
    return item;
}

CEditUndoItem* CEditUndoRecord::AddPairChange(DWORD id, CEditNode* node, SIZE oldSize, SIZE newSize)
{
    CEditUndoItem* item = Append(id, node);
    item->m_oldSize = oldSize;
    item->m_newSize = newSize;
    return item;
}

CEditUndoItem* CEditUndoRecord::AddNodeChange(DWORD operation, CEditNode* node, CEditNode* secondNode,
                                              LONG value, void* extra)
{
    CEditUndoItem* item = Append(operation, node);
    item->m_pSecondNode = secondNode;
    item->m_nOldValue = value;
    item->m_pExtra = extra;
    return item;
}

CEditUndoItem* CEditUndoRecord::AddNodeMove(DWORD operation, CEditNode* node, CEditNode* secondNode, int index,
                                            CQVXMLNode* parent, LONG value, void* extra)
{
    CEditUndoItem* item = AddNodeChange(operation, node, secondNode, value, extra);
    item->m_nIndex = index;
    item->m_pParent = parent;
    return item;
}

void CEditUndoRecord::TakeItemsOf(CEditUndoRecord& other)
{
    if (&other == this)
        return;
    m_items.reserve(m_items.size() + other.m_items.size());
    for (auto& item : other.m_items)
        m_items.push_back(std::move(item));
    other.m_items.clear();
}
