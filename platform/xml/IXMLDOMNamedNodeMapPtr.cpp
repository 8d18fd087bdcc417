#include "platform/xml/IXMLDOMNamedNodeMapPtr.h"

#include "platform/xml/XmlHandleAccess.h"
#include "platform/xml/XmlNodeInfo.h"
#include "platform/xml/XmlTextCodec.h"
#include "platform/xml/XmlTreeEditor.h"

LONG IXMLDOMNamedNodeMapPtr::length() const
{
    LONG count = 0;
    for (xmlAttrPtr attr = XmlHandleAccess::Self(m_element)->properties; attr; attr = attr->next)
        ++count;
    return count;
}

IXMLDOMNodePtr IXMLDOMNamedNodeMapPtr::item(LONG index) const
{
    xmlAttrPtr attr = XmlHandleAccess::Self(m_element)->properties;
    if (index < 0)
        return IXMLDOMNodePtr();
    for (LONG i = 0; attr && i < index; ++i)
        attr = attr->next;
    return XmlHandleAccess::Wrap(reinterpret_cast<xmlNodePtr>(attr));
}

IXMLDOMNodePtr IXMLDOMNamedNodeMapPtr::getNamedItem(std::u16string_view name) const
{
    XmlHandleAccess::Self(m_element);
    return m_element.getAttributeNode(name);
}

IXMLDOMNodePtr IXMLDOMNamedNodeMapPtr::setNamedItem(const IXMLDOMNodePtr& attribute) const
{
    XmlHandleAccess::Self(m_element);
    return m_element.setAttributeNode(attribute);
}

IXMLDOMNodePtr IXMLDOMNamedNodeMapPtr::removeNamedItem(std::u16string_view name) const
{
    xmlNodePtr element = XmlHandleAccess::Self(m_element);
    xmlAttrPtr attr = XmlNodeInfo::FindAttribute(element, XmlTextCodec::Argument(name, u"The attribute name"));
    if (!attr)
        return IXMLDOMNodePtr();
    IXMLDOMNodePtr removed = XmlHandleAccess::Wrap(reinterpret_cast<xmlNodePtr>(attr));
    XmlTreeEditor::Remove(reinterpret_cast<xmlNodePtr>(attr));
    return removed;
}
