#include "grid/CQVPtrList.h"

#include <cstddef>
#include <new>

namespace {
constexpr int kGrowth = 10;
}

int CQVPtrList::AddItem(void* pointer, int value, const int* extra)
{
    if (m_used >= int(m_entries.size())) {
        try {
            m_entries.resize(m_entries.size() + kGrowth);
        } catch (const std::bad_alloc&) {
            return -1;
        }
    }
    for (int i = 0; i < int(m_entries.size()); ++i) {
        Entry& entry = m_entries[size_t(i)];
        if (entry.inUse)
            continue;
        entry.inUse = 1;
        entry.pointer = pointer;
        entry.value = value;
        if (extra)
            for (int k = 0; k < 4; ++k)
                entry.extra[k] = extra[k];
        ++m_used;
        return i;
    }
    return -1;
}

void* CQVPtrList::GetItem(int index) const
{
    if (index < 0 || index >= int(m_entries.size()) || !m_entries[size_t(index)].inUse)
        return nullptr;
    return m_entries[size_t(index)].pointer;
}

int CQVPtrList::GetValue(int index) const
{
    if (index < 0 || index >= int(m_entries.size()) || !m_entries[size_t(index)].inUse)
        return 0;
    return m_entries[size_t(index)].value;
}
