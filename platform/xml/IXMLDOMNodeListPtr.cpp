#include "platform/xml/IXMLDOMNodeListPtr.h"

#include "platform/xml/XmlHandleAccess.h"

namespace {

xmlNodePtr FirstChild(const IXMLDOMNodePtr& parent)
{
    xmlNodePtr node = XmlHandleAccess::Self(parent);
    if (node->type == XML_ATTRIBUTE_NODE || node->type == XML_ENTITY_REF_NODE)
        return nullptr;
    return node->children;
}

} // namespace

LONG IXMLDOMNodeListPtr::length() const
{
    if (m_nodes)
        return static_cast<LONG>(m_nodes->size());
    LONG count = 0;
    for (xmlNodePtr child = FirstChild(m_parent); child; child = child->next)
        ++count;
    return count;
}

IXMLDOMNodePtr IXMLDOMNodeListPtr::item(LONG index) const
{
    if (index < 0)
        return IXMLDOMNodePtr();
    if (m_nodes)
        return static_cast<size_t>(index) < m_nodes->size() ? (*m_nodes)[static_cast<size_t>(index)] : IXMLDOMNodePtr();
    xmlNodePtr child = FirstChild(m_parent);
    for (LONG i = 0; child && i < index; ++i)
        child = child->next;
    return XmlHandleAccess::Wrap(child);
}

IXMLDOMNodeListPtr::iterator IXMLDOMNodeListPtr::begin() const
{
    iterator it;
    it.m_list = this;
    it.m_index = 0;
    it.m_current = m_nodes ? item(0) : XmlHandleAccess::Wrap(FirstChild(m_parent));
    return it;
}

IXMLDOMNodeListPtr::iterator IXMLDOMNodeListPtr::end() const
{
    iterator it;
    it.m_list = this;
    return it;
}

IXMLDOMNodeListPtr::iterator& IXMLDOMNodeListPtr::iterator::operator++()
{
    ++m_index;
    if (m_list->m_nodes)
        m_current = m_list->item(m_index);
    else
        m_current = m_current.nextSibling();
    return *this;
}
