// The attributes given to an element while it was read from XML: a map from
// attribute name to value. The readers record every attribute here; nothing
// in the program looks values up again, and the map is not archived.
//
// An element object keeps its map in itself (CElementNode), any other node
// in a table apart (CQVXMLNode::Attributes), made on its first attribute;
// the map's own storage is made on the first SetAt.
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

#include <map>
#include <memory>
#include <string>

class CAttributeMap {
public:
    CAttributeMap() = default;
    CAttributeMap(const CAttributeMap& other);
    CAttributeMap& operator=(const CAttributeMap& other);
    CAttributeMap(CAttributeMap&&) noexcept = default;
    CAttributeMap& operator=(CAttributeMap&&) noexcept = default;

    // Sets the value of a name; a later value replaces an earlier one.
    void SetAt(const CStringW& name, const CStringW& value);
    // Copies the value of a name into value; FALSE when the name is absent.
    BOOL Lookup(const CStringW& name, CStringW& value) const;
    INT_PTR GetCount() const { return m_values ? static_cast<INT_PTR>(m_values->size()) : 0; }
    BOOL IsEmpty() const { return GetCount() == 0; }
    void RemoveAll() { m_values.reset(); }

private:
    using Values = std::map<std::u16string, std::u16string>;
    std::unique_ptr<Values> m_values; // null while empty
};
