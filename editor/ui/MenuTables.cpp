#include "editor/ui/MenuTables.h"

CMenuIconTable::CMenuIconTable() = default;

CMenuIconTable::~CMenuIconTable()
{
    for (Pair& pair : m_pairs) {
        if (pair.icon)
            DestroyIcon(pair.icon);
    }
}

BOOL CMenuIconTable::Add(UINT id, HICON icon)
{
    if (m_nCount >= kSize) {
        DestroyIcon(icon);
        return FALSE;
    }
    m_pairs[size_t(m_nCount++)] = Pair{id, icon};
    return TRUE;
}

HICON CMenuIconTable::FindIcon(UINT id) const
{
    for (int i = 0; i < m_nCount; ++i) {
        if (m_pairs[size_t(i)].id == id && m_pairs[size_t(i)].icon)
            return m_pairs[size_t(i)].icon;
    }
    return nullptr;
}

int CMenuIconTable::IndexOf(UINT id) const
{
    for (int i = 0; i < m_nCount; ++i) {
        if (m_pairs[size_t(i)].id == id)
            return i;
    }
    return -1;
}

HICON CMenuIconTable::ReplaceIcon(UINT id, HICON icon)
{
    int index = IndexOf(id);
    if (index < 0)
        return nullptr;
    HICON previous = m_pairs[size_t(index)].icon;
    m_pairs[size_t(index)].icon = icon;
    return previous;
}

int CMenuTextTable::FindOrAdd(const char* text)
{
    std::string wanted = text ? text : "";
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (m_texts[i] == wanted)
            return int(i);
    }
    m_texts.push_back(wanted);
    return int(m_texts.size()) - 1;
}

CString CMenuTextTable::GetText(int index) const
{
    if (index < 0 || size_t(index) >= m_texts.size())
        return CString();
    return CString(m_texts[size_t(index)]);
}
