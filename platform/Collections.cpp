#include "platform/Collections.h"

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ar.WriteObject(GetAt(i));
        return;
    }
    const DWORD count = ar.ReadCount();
    // Every object takes at least its two-byte tag.
    ar.CheckRemaining(count, 2);
    RemoveAll();
    for (DWORD i = 0; i < count; ++i)
        Add(ar.ReadObject(nullptr));
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ar << GetAt(i);
        return;
    }
    const DWORD count = ar.ReadCount();
    ar.CheckRemaining(count, 1);
    CStringArray loaded;
    for (DWORD i = 0; i < count; ++i) {
        CString s;
        ar >> s;
        loaded.Add(s);
    }
    Copy(loaded);
}

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        for (Node* n = m_head; n; n = n->next)
            ar.WriteObject(n->value);
        return;
    }
    const DWORD count = ar.ReadCount();
    ar.CheckRemaining(count, 2);
    for (DWORD i = 0; i < count; ++i)
        AddTail(ar.ReadObject(nullptr));
}

BOOL CMapStringToString::Lookup(const char* key, CString& value) const
{
    auto found = m_map.find(CString(key));
    if (found == m_map.end())
        return FALSE;
    value = found->second;
    return TRUE;
}

void CMapStringToString::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_map.size()));
        for (const auto& [key, value] : m_map)
            ar << key << value;
        return;
    }
    const DWORD count = ar.ReadCount();
    ar.CheckRemaining(count, 2);
    std::map<CString, CString> loaded;
    for (DWORD i = 0; i < count; ++i) {
        CString key, value;
        ar >> key >> value;
        loaded[key] = value;
    }
    m_map.swap(loaded);
}
