// CQVPtrList: a growing array of pointers with a value each, handing out
// the first free index. It does not own what it points to.
#pragma once

#include <vector>

class CQVPtrList {
public:
    // The index of the new entry, or -1 when the list cannot grow.
    int AddItem(void* pointer, int value, const int* extra = nullptr);
    // The pointer of an entry in use, else null.
    void* GetItem(int index) const;
    int GetValue(int index) const;
    int GetCapacity() const { return int(m_entries.size()); }
    int GetCount() const { return m_used; }

private:
    struct Entry {
        int inUse = 0;
        void* pointer = nullptr;
        int value = 0;
        int extra[4] = {0, 0, 0, 0};
    };
    std::vector<Entry> m_entries;
    int m_used = 0;
};
