#include "elements/CAttributeMap.h"

void CAttributeMap::SetAt(const CStringW& name, const CStringW& value)
{
    m_values[std::u16string(name.View())] = std::u16string(value.View());
}

BOOL CAttributeMap::Lookup(const CStringW& name, CStringW& value) const
{
    const auto found = m_values.find(std::u16string(name.View()));
    if (found == m_values.end())
        return FALSE;
    value = CStringW(std::u16string_view(found->second));
    return TRUE;
}
