// The attributes given to an element while it was read from XML: a map from
// attribute name to value. The readers record every attribute here; nothing
// in the program looks values up again, and the map is not archived.
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

#include <map>
#include <string>

class CAttributeMap {
public:
    // Sets the value of a name; a later value replaces an earlier one.
    void SetAt(const CStringW& name, const CStringW& value);
    // Copies the value of a name into value; FALSE when the name is absent.
    BOOL Lookup(const CStringW& name, CStringW& value) const;
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_values.size()); }
    BOOL IsEmpty() const { return m_values.empty(); }
    void RemoveAll() { m_values.clear(); }

private:
    std::map<std::u16string, std::u16string> m_values;
};
