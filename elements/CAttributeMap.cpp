#include "elements/CAttributeMap.h"

CAttributeMap::CAttributeMap(const CAttributeMap& other)
    : m_values(other.m_values ? std::make_unique<Values>(*other.m_values) : nullptr)
{
}

CAttributeMap& CAttributeMap::operator=(const CAttributeMap& other)
{
    if (this != &other)
        m_values = other.m_values ? std::make_unique<Values>(*other.m_values) : nullptr;
    return *this;
}

void CAttributeMap::SetAt(const CStringW& name, const CStringW& value)
{
    if (!m_values)
        m_values = std::make_unique<Values>();
    (*m_values)[std::u16string(name.View())] = std::u16string(value.View());
}

BOOL CAttributeMap::Lookup(const CStringW& name, CStringW& value) const
{
    if (!m_values)
        return FALSE;
    const auto found = m_values->find(std::u16string(name.View()));
    if (found == m_values->end())
        return FALSE;
    value = CStringW(std::u16string_view(found->second));
    return TRUE;
}
