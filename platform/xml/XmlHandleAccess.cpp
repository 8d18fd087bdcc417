#include "platform/xml/XmlHandleAccess.h"

IXMLDOMNodePtr XmlHandleAccess::Wrap(xmlNodePtr node)
{
    IXMLDOMNodePtr handle;
    if (!node || node->type == XML_NAMESPACE_DECL)
        return handle;
    if (XmlDocState::IsDocumentNode(node)) {
        XmlDocState& state = XmlDocState::Of(node);
        if (state.Doc() == reinterpret_cast<xmlDocPtr>(node))
            handle.m_document = state.shared_from_this();
        return handle;
    }
    handle.m_proxy = XmlNodeProxy::For(node);
    XmlNodeProxy::AddRef(handle.m_proxy);
    return handle;
}

IXMLDOMDocumentPtr XmlHandleAccess::WrapDocument(const std::shared_ptr<XmlDocState>& state)
{
    IXMLDOMDocumentPtr handle;
    handle.m_document = state;
    return handle;
}

xmlNodePtr XmlHandleAccess::NodeOrNull(const IXMLDOMNodePtr& handle) noexcept
{
    if (handle.m_proxy)
        return handle.m_proxy->Node();
    if (handle.m_document)
        return reinterpret_cast<xmlNodePtr>(handle.m_document->Doc());
    return nullptr;
}

xmlNodePtr XmlHandleAccess::Self(const IXMLDOMNodePtr& handle)
{
    xmlNodePtr node = NodeOrNull(handle);
    if (!node)
        ThrowComError(E_POINTER, u"The call was made through a null handle.");
    return node;
}

xmlNodePtr XmlHandleAccess::Argument(const IXMLDOMNodePtr& handle, const char16_t* what)
{
    xmlNodePtr node = NodeOrNull(handle);
    if (!node)
        ThrowComError(E_INVALIDARG, std::u16string(what) + u" is null.");
    return node;
}

XmlDocState& XmlHandleAccess::StateOf(const IXMLDOMNodePtr& handle)
{
    return XmlDocState::Of(Self(handle));
}

IXMLDOMNodeListPtr XmlHandleAccess::LiveList(const IXMLDOMNodePtr& parent)
{
    IXMLDOMNodeListPtr list;
    list.m_parent = parent;
    return list;
}

IXMLDOMNodeListPtr XmlHandleAccess::FixedList(const std::vector<xmlNodePtr>& nodes)
{
    auto handles = std::make_shared<std::vector<IXMLDOMNodePtr>>();
    handles->reserve(nodes.size());
    for (xmlNodePtr node : nodes)
        handles->push_back(Wrap(node));
    IXMLDOMNodeListPtr list;
    list.m_nodes = std::move(handles);
    return list;
}

IXMLDOMNamedNodeMapPtr XmlHandleAccess::AttributeMap(const IXMLDOMNodePtr& element)
{
    IXMLDOMNamedNodeMapPtr map;
    map.m_element = element;
    return map;
}
