// The framework's collections: CArray (and CObArray, CStringArray), the
// position-based lists CObList and CPtrList, and CMapStringToString, with
// their archive forms.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/Object.h"
#include "platform/WinTypes.h"

#include <algorithm>
#include <map>
#include <type_traits>
#include <vector>

// An opaque place in a list (or map) for iteration.
struct VakoPosition;
typedef VakoPosition* POSITION;

// CArray<TYPE>: a growable array. Its archive form is the element count
// (CArchive::WriteCount) followed by the elements' raw bytes, so it is only
// archived for trivially copyable element types.
template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_items.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    void SetSize(INT_PTR newSize, INT_PTR = -1) { m_items.resize(newSize > 0 ? newSize : 0); }
    void RemoveAll() { m_items.clear(); }

    TYPE& ElementAt(INT_PTR i) { return At(i); }
    const TYPE& GetAt(INT_PTR i) const { return const_cast<CArray*>(this)->At(i); }
    void SetAt(INT_PTR i, ARG_TYPE value) { At(i) = value; }
    TYPE& operator[](INT_PTR i) { return At(i); }
    const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
    TYPE* GetData() { return m_items.data(); }
    const TYPE* GetData() const { return m_items.data(); }

    INT_PTR Add(ARG_TYPE value)
    {
        m_items.push_back(value);
        return GetSize() - 1;
    }
    void SetAtGrow(INT_PTR i, ARG_TYPE value)
    {
        if (i < 0)
            throw CInvalidArgException();
        if (i >= GetSize())
            m_items.resize(i + 1);
        m_items[i] = value;
    }
    void InsertAt(INT_PTR i, ARG_TYPE value, INT_PTR count = 1)
    {
        if (i < 0 || count < 0)
            throw CInvalidArgException();
        if (i > GetSize())
            m_items.resize(i);
        m_items.insert(m_items.begin() + i, count, value);
    }
    void RemoveAt(INT_PTR i, INT_PTR count = 1)
    {
        if (i < 0 || count < 0 || i + count > GetSize())
            throw CInvalidArgException();
        m_items.erase(m_items.begin() + i, m_items.begin() + i + count);
    }
    void Copy(const CArray& other) { m_items = other.m_items; }
    INT_PTR Append(const CArray& other)
    {
        const INT_PTR first = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return first;
    }

    void Serialize(CArchive& ar) override
    {
        if constexpr (!std::is_trivially_copyable_v<TYPE>) {
            throw CNotSupportedException();
        } else if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(m_items.size()));
            ar.Write(m_items.data(), static_cast<UINT>(m_items.size() * sizeof(TYPE)));
        } else {
            const DWORD count = ar.ReadCount();
            ar.CheckRemaining(count, sizeof(TYPE));
            std::vector<TYPE> items(count);
            ar.ReadExact(items.data(), static_cast<UINT>(count * sizeof(TYPE)));
            m_items.swap(items);
        }
    }

    typename std::vector<TYPE>::iterator begin() { return m_items.begin(); }
    typename std::vector<TYPE>::iterator end() { return m_items.end(); }
    typename std::vector<TYPE>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<TYPE>::const_iterator end() const { return m_items.end(); }

private:
    TYPE& At(INT_PTR i)
    {
        if (i < 0 || i >= GetSize())
            throw CInvalidArgException();
        return m_items[static_cast<size_t>(i)];
    }
    std::vector<TYPE> m_items;
};

// An array of object pointers; it does not own them. Its archive form is the
// count followed by each object with CArchive::WriteObject.
class CObArray : public CArray<CObject*, CObject*> {
public:
    void Serialize(CArchive& ar) override;
};

class CStringArray : public CArray<CString, const CString&> {
public:
    void Serialize(CArchive& ar) override;
};

// A doubly linked list addressed by POSITION, as the framework's lists are.
// A POSITION is the address of a list node; it stays valid until that node
// is removed.
template <typename T>
class CTypedPointerList : public CObject {
public:
    CTypedPointerList() = default;
    CTypedPointerList(const CTypedPointerList&) = delete;
    CTypedPointerList& operator=(const CTypedPointerList&) = delete;
    ~CTypedPointerList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    T& GetHead() { return Checked(m_head)->value; }
    T& GetTail() { return Checked(m_tail)->value; }
    T RemoveHead()
    {
        T v = GetHead();
        Unlink(m_head);
        return v;
    }
    T RemoveTail()
    {
        T v = GetTail();
        Unlink(m_tail);
        return v;
    }
    POSITION AddHead(T v) { return Link(new Node{nullptr, m_head, v}); }
    POSITION AddTail(T v) { return Link(new Node{m_tail, nullptr, v}); }
    void RemoveAll()
    {
        while (m_head)
            Unlink(m_head);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_head); }
    POSITION GetTailPosition() const { return ToPosition(m_tail); }
    // Returns the item at pos and moves pos to the next one (null at the end).
    T& GetNext(POSITION& pos)
    {
        Node* node = FromPosition(pos);
        pos = ToPosition(node->next);
        return node->value;
    }
    T& GetPrev(POSITION& pos)
    {
        Node* node = FromPosition(pos);
        pos = ToPosition(node->prev);
        return node->value;
    }
    T& GetAt(POSITION pos) { return FromPosition(pos)->value; }
    void SetAt(POSITION pos, T v) { FromPosition(pos)->value = v; }
    void RemoveAt(POSITION pos) { Unlink(FromPosition(pos)); }
    POSITION InsertBefore(POSITION pos, T v)
    {
        if (!pos)
            return AddHead(v);
        Node* at = FromPosition(pos);
        return Link(new Node{at->prev, at, v});
    }
    POSITION InsertAfter(POSITION pos, T v)
    {
        if (!pos)
            return AddTail(v);
        Node* at = FromPosition(pos);
        return Link(new Node{at, at->next, v});
    }
    POSITION Find(T v, POSITION after = nullptr) const
    {
        for (Node* n = after ? FromPosition(after)->next : m_head; n; n = n->next) {
            if (n->value == v)
                return ToPosition(n);
        }
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        Node* n = m_head;
        while (index-- > 0)
            n = n->next;
        return ToPosition(n);
    }

protected:
    struct Node {
        Node* prev;
        Node* next;
        T value;
    };
    Node* m_head = nullptr;

private:
    POSITION Link(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node;
        (node->next ? node->next->prev : m_tail) = node;
        ++m_count;
        return ToPosition(node);
    }
    void Unlink(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        --m_count;
        delete node;
    }
    static Node* Checked(Node* node)
    {
        if (!node)
            throw CInvalidArgException();
        return node;
    }
    static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* FromPosition(POSITION pos) { return Checked(reinterpret_cast<Node*>(pos)); }

    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

// A list of object pointers; it does not own them. Archived as the count
// followed by each object.
class CObList : public CTypedPointerList<CObject*> {
public:
    void Serialize(CArchive& ar) override;
};

class CPtrList : public CTypedPointerList<void*> {};

// A map from 8-bit strings to 8-bit strings. Archived as the count followed
// by each key and value.
class CMapStringToString : public CObject {
public:
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    BOOL IsEmpty() const { return m_map.empty(); }
    BOOL Lookup(const char* key, CString& value) const;
    void SetAt(const char* key, const char* value) { m_map[CString(key)] = CString(value); }
    CString& operator[](const char* key) { return m_map[CString(key)]; }
    BOOL RemoveKey(const char* key) { return m_map.erase(CString(key)) ? TRUE : FALSE; }
    void RemoveAll() { m_map.clear(); }
    const std::map<CString, CString>& Items() const { return m_map; }
    void Serialize(CArchive& ar) override;

private:
    std::map<CString, CString> m_map;
};
