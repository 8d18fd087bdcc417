// The attributes of an element as MSXML's attribute map: in document order,
// live, by index or by qualified name.
#pragma once

#include "platform/xml/IXMLDOMNodePtr.h"

#include <string_view>

class IXMLDOMNamedNodeMapPtr {
public:
    IXMLDOMNamedNodeMapPtr() = default;

    explicit operator bool() const noexcept { return static_cast<bool>(m_element); }
    LONG length() const;
    // Null when the index is outside 0 .. length - 1.
    IXMLDOMNodePtr item(LONG index) const;
    // Null when there is no attribute of that name.
    IXMLDOMNodePtr getNamedItem(std::u16string_view name) const;
    // Adds an attribute node, replacing one of the same name in its place;
    // returns the node added.
    IXMLDOMNodePtr setNamedItem(const IXMLDOMNodePtr& attribute) const;
    // Takes the attribute out and returns it; null when there is none.
    IXMLDOMNodePtr removeNamedItem(std::u16string_view name) const;

private:
    friend class XmlHandleAccess;

    IXMLDOMNodePtr m_element;
};
