#include "platform/xml/IXMLDOMNodePtr.h"

#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "platform/xml/IXMLDOMNamedNodeMapPtr.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"
#include "platform/xml/XPathSelector.h"
#include "platform/xml/XmlDocState.h"
#include "platform/xml/XmlHandleAccess.h"
#include "platform/xml/XmlNodeFactory.h"
#include "platform/xml/XmlNodeInfo.h"
#include "platform/xml/XmlSerializer.h"
#include "platform/xml/XmlTextCodec.h"
#include "platform/xml/XmlTreeEditor.h"
#include "platform/xml/XsltTransformer.h"

#include <utility>

namespace {

using Access = XmlHandleAccess;

std::u16string U16(const std::string& utf8)
{
    return XmlTextCodec::ToUtf16(utf8);
}

bool IsAttribute(const xmlNode* node)
{
    return node->type == XML_ATTRIBUTE_NODE;
}

// Attributes and entity references do not show their children.
bool ShowsChildren(const xmlNode* node)
{
    return node->type != XML_ATTRIBUTE_NODE && node->type != XML_ENTITY_REF_NODE;
}

xmlNodePtr Element(const IXMLDOMNodePtr& handle)
{
    xmlNodePtr node = Access::Self(handle);
    if (node->type != XML_ELEMENT_NODE)
        ThrowComError(E_FAIL, u"Only elements have attributes.");
    return node;
}

} // namespace

IXMLDOMNodePtr::IXMLDOMNodePtr(const IXMLDOMNodePtr& other) noexcept
    : m_document(other.m_document), m_proxy(other.m_proxy)
{
    if (m_proxy)
        XmlNodeProxy::AddRef(m_proxy);
}

IXMLDOMNodePtr::IXMLDOMNodePtr(IXMLDOMNodePtr&& other) noexcept
    : m_document(std::move(other.m_document)), m_proxy(std::exchange(other.m_proxy, nullptr))
{
}

IXMLDOMNodePtr& IXMLDOMNodePtr::operator=(const IXMLDOMNodePtr& other) noexcept
{
    if (this != &other) {
        IXMLDOMNodePtr copy(other);
        *this = std::move(copy);
    }
    return *this;
}

IXMLDOMNodePtr& IXMLDOMNodePtr::operator=(IXMLDOMNodePtr&& other) noexcept
{
    if (this != &other) {
        Release();
        m_document = std::move(other.m_document);
        m_proxy = std::exchange(other.m_proxy, nullptr);
    }
    return *this;
}

IXMLDOMNodePtr::~IXMLDOMNodePtr()
{
    Release();
}

void IXMLDOMNodePtr::Release() noexcept
{
    if (XmlNodeProxy* proxy = std::exchange(m_proxy, nullptr))
        XmlNodeProxy::Release(proxy);
    m_document.reset();
}

IXMLDOMNodePtr::operator bool() const noexcept
{
    return m_proxy || m_document;
}

bool operator==(const IXMLDOMNodePtr& a, const IXMLDOMNodePtr& b) noexcept
{
    return a.m_proxy == b.m_proxy && a.m_document == b.m_document;
}

DOMNodeType IXMLDOMNodePtr::nodeType() const
{
    return XmlNodeInfo::TypeOf(Access::Self(*this));
}

std::u16string IXMLDOMNodePtr::nodeName() const
{
    return U16(XmlNodeInfo::NodeName(Access::Self(*this)));
}

std::u16string IXMLDOMNodePtr::baseName() const
{
    xmlNodePtr node = Access::Self(*this);
    if (node->type != XML_ELEMENT_NODE && node->type != XML_ATTRIBUTE_NODE && node->type != XML_PI_NODE &&
        node->type != XML_ENTITY_REF_NODE)
        return {};
    return XmlTextCodec::ToUtf16(node->name);
}

std::u16string IXMLDOMNodePtr::prefix() const
{
    xmlNodePtr node = Access::Self(*this);
    if ((node->type != XML_ELEMENT_NODE && node->type != XML_ATTRIBUTE_NODE) || !node->ns)
        return {};
    return XmlTextCodec::ToUtf16(node->ns->prefix);
}

std::u16string IXMLDOMNodePtr::namespaceURI() const
{
    xmlNodePtr node = Access::Self(*this);
    if ((node->type != XML_ELEMENT_NODE && node->type != XML_ATTRIBUTE_NODE) || !node->ns)
        return {};
    return XmlTextCodec::ToUtf16(node->ns->href);
}

std::u16string IXMLDOMNodePtr::nodeValue() const
{
    xmlNodePtr node = Access::Self(*this);
    if (node->type == XML_ELEMENT_NODE || XmlDocState::IsDocumentNode(node))
        return {};
    return U16(XmlNodeInfo::Content(node));
}

void IXMLDOMNodePtr::put_nodeValue(std::u16string_view value) const
{
    xmlNodePtr node = Access::Self(*this);
    const std::string utf8 = XmlTextCodec::Argument(value, u"The value");
    switch (node->type) {
    case XML_ATTRIBUTE_NODE:
        XmlNodeInfo::SetAttributeValue(reinterpret_cast<xmlAttrPtr>(node), utf8);
        return;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        xmlNodeSetContent(node, BAD_CAST utf8.c_str());
        return;
    default:
        ThrowComError(E_FAIL, u"This kind of node has no value of its own.");
    }
}

std::u16string IXMLDOMNodePtr::text() const
{
    return U16(XmlNodeInfo::Content(Access::Self(*this)));
}

void IXMLDOMNodePtr::put_text(std::u16string_view text) const
{
    xmlNodePtr node = Access::Self(*this);
    if (node->type != XML_ELEMENT_NODE) {
        if (XmlDocState::IsDocumentNode(node))
            ThrowComError(E_FAIL, u"A document has no text of its own.");
        put_nodeValue(text);
        return;
    }
    const std::string utf8 = XmlTextCodec::Argument(text, u"The text");
    while (node->children)
        XmlTreeEditor::RemoveAndDiscard(node->children);
    if (utf8.empty())
        return;
    xmlNodePtr textNode = XmlNodeFactory(XmlDocState::Of(node)).Text(text);
    XmlTreeEditor::Insert(node, textNode, nullptr);
}

std::u16string IXMLDOMNodePtr::xml() const
{
    return U16(XmlSerializer::NodeXml(Access::Self(*this)));
}

IXMLDOMNodePtr IXMLDOMNodePtr::parentNode() const
{
    xmlNodePtr node = Access::Self(*this);
    return IsAttribute(node) ? IXMLDOMNodePtr() : Access::Wrap(node->parent);
}

IXMLDOMNodePtr IXMLDOMNodePtr::firstChild() const
{
    xmlNodePtr node = Access::Self(*this);
    return ShowsChildren(node) ? Access::Wrap(node->children) : IXMLDOMNodePtr();
}

IXMLDOMNodePtr IXMLDOMNodePtr::lastChild() const
{
    xmlNodePtr node = Access::Self(*this);
    return ShowsChildren(node) ? Access::Wrap(node->last) : IXMLDOMNodePtr();
}

IXMLDOMNodePtr IXMLDOMNodePtr::previousSibling() const
{
    xmlNodePtr node = Access::Self(*this);
    return IsAttribute(node) || XmlDocState::IsDocumentNode(node) ? IXMLDOMNodePtr() : Access::Wrap(node->prev);
}

IXMLDOMNodePtr IXMLDOMNodePtr::nextSibling() const
{
    xmlNodePtr node = Access::Self(*this);
    return IsAttribute(node) || XmlDocState::IsDocumentNode(node) ? IXMLDOMNodePtr() : Access::Wrap(node->next);
}

bool IXMLDOMNodePtr::hasChildNodes() const
{
    xmlNodePtr node = Access::Self(*this);
    return ShowsChildren(node) && node->children;
}

IXMLDOMNodeListPtr IXMLDOMNodePtr::childNodes() const
{
    Access::Self(*this);
    return Access::LiveList(*this);
}

IXMLDOMDocumentPtr IXMLDOMNodePtr::ownerDocument() const
{
    xmlNodePtr node = Access::Self(*this);
    if (XmlDocState::IsDocumentNode(node))
        return IXMLDOMDocumentPtr();
    return Access::WrapDocument(XmlDocState::Of(node).shared_from_this());
}

IXMLDOMNamedNodeMapPtr IXMLDOMNodePtr::attributes() const
{
    xmlNodePtr node = Access::Self(*this);
    return node->type == XML_ELEMENT_NODE ? Access::AttributeMap(*this) : IXMLDOMNamedNodeMapPtr();
}

std::optional<std::u16string> IXMLDOMNodePtr::getAttribute(std::u16string_view name) const
{
    xmlAttrPtr attr = XmlNodeInfo::FindAttribute(Element(*this), XmlTextCodec::Argument(name, u"The attribute name"));
    if (!attr)
        return std::nullopt;
    return U16(XmlNodeInfo::Content(reinterpret_cast<xmlNodePtr>(attr)));
}

void IXMLDOMNodePtr::setAttribute(std::u16string_view name, std::u16string_view value) const
{
    xmlNodePtr element = Element(*this);
    const std::string utf8Value = XmlTextCodec::Argument(value, u"The attribute value");
    xmlAttrPtr attr = XmlNodeInfo::FindAttribute(element, XmlTextCodec::Argument(name, u"The attribute name"));
    if (!attr) {
        attr = reinterpret_cast<xmlAttrPtr>(XmlNodeFactory(XmlDocState::Of(element)).Attribute(name));
        XmlNodeInfo::SetAttributeValue(attr, utf8Value);
        XmlTreeEditor::SetAttributeNode(element, attr);
        return;
    }
    XmlNodeInfo::SetAttributeValue(attr, utf8Value);
}

void IXMLDOMNodePtr::removeAttribute(std::u16string_view name) const
{
    xmlAttrPtr attr = XmlNodeInfo::FindAttribute(Element(*this), XmlTextCodec::Argument(name, u"The attribute name"));
    if (attr)
        XmlTreeEditor::RemoveAndDiscard(reinterpret_cast<xmlNodePtr>(attr));
}

IXMLDOMNodePtr IXMLDOMNodePtr::getAttributeNode(std::u16string_view name) const
{
    xmlAttrPtr attr = XmlNodeInfo::FindAttribute(Element(*this), XmlTextCodec::Argument(name, u"The attribute name"));
    return Access::Wrap(reinterpret_cast<xmlNodePtr>(attr));
}

IXMLDOMNodePtr IXMLDOMNodePtr::setAttributeNode(const IXMLDOMNodePtr& attribute) const
{
    xmlNodePtr element = Element(*this);
    xmlNodePtr attr = Access::Argument(attribute, u"The attribute");
    if (attr->type != XML_ATTRIBUTE_NODE)
        ThrowComError(E_INVALIDARG, u"The node given is not an attribute.");
    XmlTreeEditor::SetAttributeNode(element, reinterpret_cast<xmlAttrPtr>(attr));
    return attribute;
}

IXMLDOMNodePtr IXMLDOMNodePtr::appendChild(const IXMLDOMNodePtr& newChild) const
{
    return insertBefore(newChild, nullptr);
}

IXMLDOMNodePtr IXMLDOMNodePtr::insertBefore(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& refChild) const
{
    xmlNodePtr parent = Access::Self(*this);
    xmlNodePtr child = Access::Argument(newChild, u"The new child");
    XmlTreeEditor::Insert(parent, child, Access::NodeOrNull(refChild));
    return newChild;
}

IXMLDOMNodePtr IXMLDOMNodePtr::removeChild(const IXMLDOMNodePtr& child) const
{
    xmlNodePtr parent = Access::Self(*this);
    xmlNodePtr node = Access::Argument(child, u"The child");
    if (node->parent != parent || IsAttribute(node))
        ThrowComError(E_INVALIDARG, u"The node is not a child of this node.");
    XmlTreeEditor::Remove(node);
    return child;
}

IXMLDOMNodePtr IXMLDOMNodePtr::replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild) const
{
    xmlNodePtr parent = Access::Self(*this);
    xmlNodePtr added = Access::Argument(newChild, u"The new child");
    xmlNodePtr replaced = Access::Argument(oldChild, u"The old child");
    XmlTreeEditor::Replace(parent, added, replaced);
    return oldChild;
}

IXMLDOMNodePtr IXMLDOMNodePtr::cloneNode(bool deep) const
{
    xmlNodePtr node = Access::Self(*this);
    XmlDocState& state = XmlDocState::Of(node);
    if (XmlDocState::IsDocumentNode(node)) {
        xmlDocPtr copy = xmlCopyDoc(reinterpret_cast<xmlDocPtr>(node), deep ? 1 : 0);
        if (!copy)
            ThrowComError(E_OUTOFMEMORY, u"Not enough memory to copy the document.");
        std::shared_ptr<XmlDocState> clone = XmlDocState::Adopt(copy);
        clone->settings = state.settings;
        clone->settings.parseError = IXMLDOMParseError();
        return Access::WrapDocument(clone);
    }
    return Access::Wrap(XmlNodeFactory(state).Copy(node, deep));
}

IXMLDOMNodePtr IXMLDOMNodePtr::selectSingleNode(std::u16string_view expression) const
{
    const std::vector<xmlNodePtr> nodes = XPathSelector::Select(Access::Self(*this), expression);
    return nodes.empty() ? IXMLDOMNodePtr() : Access::Wrap(nodes.front());
}

IXMLDOMNodeListPtr IXMLDOMNodePtr::selectNodes(std::u16string_view expression) const
{
    return Access::FixedList(XPathSelector::Select(Access::Self(*this), expression));
}

std::u16string IXMLDOMNodePtr::transformNode(const IXMLDOMNodePtr& stylesheet) const
{
    xmlNodePtr source = Access::Self(*this);
    XsltTransformer transformer(Access::Argument(stylesheet, u"The stylesheet"));
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> result(transformer.Apply(source), &xmlFreeDoc);
    return U16(transformer.Serialize(result.get()));
}

IXMLDOMDocumentPtr IXMLDOMNodePtr::transformNodeToDocument(const IXMLDOMNodePtr& stylesheet) const
{
    xmlNodePtr source = Access::Self(*this);
    XsltTransformer transformer(Access::Argument(stylesheet, u"The stylesheet"));
    std::shared_ptr<XmlDocState> result = XmlDocState::Adopt(transformer.Apply(source));
    if (result->Doc()->encoding)
        result->settings.declaredEncoding = reinterpret_cast<const char*>(result->Doc()->encoding);
    return Access::WrapDocument(result);
}
