#include "platform/xml/XmlDocState.h"

#include "platform/xml/ComError.h"

#include <libxml/parser.h>

#include <algorithm>

namespace {

void InitializeLibrary()
{
    static const bool initialized = [] {
        LIBXML_TEST_VERSION
        xmlInitParser();
        return true;
    }();
    (void)initialized;
}

// Calls visit on every node of a subtree, attributes included, without
// descending into the shared content of entity references.
template <typename Visit>
bool AnyInSubtree(xmlNodePtr top, Visit visit)
{
    if (visit(top))
        return true;
    if (top->type == XML_ATTRIBUTE_NODE || top->type == XML_ENTITY_REF_NODE)
        return false;
    if (top->type == XML_ELEMENT_NODE) {
        for (xmlAttrPtr attr = top->properties; attr; attr = attr->next) {
            if (visit(reinterpret_cast<xmlNodePtr>(attr)))
                return true;
        }
    }
    for (xmlNodePtr child = top->children; child; child = child->next) {
        if (AnyInSubtree(child, visit))
            return true;
    }
    return false;
}

} // namespace

XmlDocState::XmlDocState(xmlDocPtr doc) : m_doc(doc)
{
    m_doc->_private = this;
}

std::shared_ptr<XmlDocState> XmlDocState::CreateEmpty()
{
    InitializeLibrary();
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (!doc)
        ThrowComError(E_OUTOFMEMORY, u"Cannot create a document.");
    return Adopt(doc);
}

std::shared_ptr<XmlDocState> XmlDocState::Adopt(xmlDocPtr doc)
{
    InitializeLibrary();
    return std::shared_ptr<XmlDocState>(new XmlDocState(doc));
}

XmlDocState::~XmlDocState()
{
    for (xmlNodePtr top : m_detached)
        XmlNodeProxy::FreeTree(top);
    m_detached.clear();
    for (xmlDocPtr doc : m_retired)
        xmlFreeDoc(doc);
    xmlFreeDoc(m_doc);
}

bool XmlDocState::IsDocumentNode(const xmlNode* node)
{
    return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}

XmlDocState& XmlDocState::Of(const xmlNode* node)
{
    const xmlDoc* doc = IsDocumentNode(node) ? reinterpret_cast<const xmlDoc*>(node) : node->doc;
    return *static_cast<XmlDocState*>(doc->_private);
}

void XmlDocState::ReplaceDoc(xmlDocPtr doc)
{
    xmlDocPtr old = m_doc;
    m_doc = doc;
    m_doc->_private = this;
    if (m_proxyCounts.count(old))
        m_retired.push_back(old);
    else
        FreeDoc(old);
}

void XmlDocState::AddDetached(xmlNodePtr top)
{
    m_detached.insert(top);
}

void XmlDocState::RemoveDetached(xmlNodePtr top)
{
    m_detached.erase(top);
}

void XmlDocState::CountProxies(xmlDocPtr doc, int delta)
{
    int& count = m_proxyCounts[doc];
    count += delta;
    if (count > 0)
        return;
    m_proxyCounts.erase(doc);
    auto retired = std::find(m_retired.begin(), m_retired.end(), doc);
    if (retired != m_retired.end()) {
        m_retired.erase(retired);
        FreeDoc(doc);
    }
}

void XmlDocState::FreeDoc(xmlDocPtr doc)
{
    for (auto it = m_detached.begin(); it != m_detached.end();) {
        if ((*it)->doc == doc) {
            XmlNodeProxy::FreeTree(*it);
            it = m_detached.erase(it);
        } else {
            ++it;
        }
    }
    xmlFreeDoc(doc);
}

XmlNodeProxy* XmlNodeProxy::For(xmlNodePtr node)
{
    if (node->_private)
        return static_cast<XmlNodeProxy*>(node->_private);
    XmlDocState& state = XmlDocState::Of(node);
    auto* proxy = new XmlNodeProxy(node, state.shared_from_this());
    node->_private = proxy;
    state.CountProxies(node->doc, 1);
    return proxy;
}

void XmlNodeProxy::AddRef(XmlNodeProxy* proxy) noexcept
{
    ++proxy->m_refs;
}

void XmlNodeProxy::Release(XmlNodeProxy* proxy) noexcept
{
    if (--proxy->m_refs > 0)
        return;
    xmlNodePtr node = proxy->m_node;
    std::shared_ptr<XmlDocState> state = std::move(proxy->m_state);
    node->_private = nullptr;
    delete proxy;
    xmlDocPtr doc = node->doc;
    DiscardIfUnreferenced(TopOf(node));
    state->CountProxies(doc, -1);
}

xmlNodePtr XmlNodeProxy::TopOf(xmlNodePtr node)
{
    while (node->parent)
        node = node->parent;
    return node;
}

bool XmlNodeProxy::SubtreeHasProxies(xmlNodePtr top)
{
    return AnyInSubtree(top, [](xmlNodePtr node) { return node->_private != nullptr; });
}

void XmlNodeProxy::DiscardIfUnreferenced(xmlNodePtr top)
{
    if (XmlDocState::IsDocumentNode(top) || top->parent || SubtreeHasProxies(top))
        return;
    XmlDocState::Of(top).RemoveDetached(top);
    FreeTree(top);
}

void XmlNodeProxy::FreeTree(xmlNodePtr top)
{
    if (top->type == XML_ATTRIBUTE_NODE)
        xmlFreeProp(reinterpret_cast<xmlAttrPtr>(top));
    else
        xmlFreeNode(top);
}

void XmlNodeProxy::MoveProxies(xmlNodePtr top, xmlDocPtr from, xmlDocPtr to)
{
    XmlDocState& fromState = XmlDocState::Of(reinterpret_cast<xmlNodePtr>(from));
    XmlDocState& toState = XmlDocState::Of(reinterpret_cast<xmlNodePtr>(to));
    const std::shared_ptr<XmlDocState> keepFrom = fromState.shared_from_this();
    const std::shared_ptr<XmlDocState> toShared = toState.shared_from_this();
    int moved = 0;
    AnyInSubtree(top, [&](xmlNodePtr node) {
        if (auto* proxy = static_cast<XmlNodeProxy*>(node->_private)) {
            proxy->m_state = toShared;
            ++moved;
        }
        return false;
    });
    if (moved == 0)
        return;
    toState.CountProxies(to, moved);
    fromState.CountProxies(from, -moved);
}
