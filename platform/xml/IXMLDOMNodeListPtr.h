// A list of nodes: the children of a node (live: it follows later edits,
// like MSXML's childNodes) or the result of selectNodes (fixed at the time
// of the selection).
#pragma once

#include "platform/xml/IXMLDOMNodePtr.h"

#include <iterator>
#include <memory>
#include <vector>

class IXMLDOMNodeListPtr {
public:
    IXMLDOMNodeListPtr() = default;

    explicit operator bool() const noexcept { return m_parent || m_nodes; }
    LONG length() const;
    // Null when the index is outside 0 .. length - 1.
    IXMLDOMNodePtr item(LONG index) const;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = IXMLDOMNodePtr;
        using difference_type = std::ptrdiff_t;
        using pointer = const IXMLDOMNodePtr*;
        using reference = const IXMLDOMNodePtr&;

        iterator() = default;
        reference operator*() const { return m_current; }
        pointer operator->() const { return &m_current; }
        iterator& operator++();
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.m_current == b.m_current; }

    private:
        friend class IXMLDOMNodeListPtr;
        const IXMLDOMNodeListPtr* m_list = nullptr;
        LONG m_index = 0;
        IXMLDOMNodePtr m_current;
    };
    iterator begin() const;
    iterator end() const;

private:
    friend class XmlHandleAccess;

    IXMLDOMNodePtr m_parent;                                  // live list of its children
    std::shared_ptr<const std::vector<IXMLDOMNodePtr>> m_nodes; // fixed list
};
