#include "platform/xml/XmlNodeView.h"

#include "platform/xml/XmlDocState.h"
#include "platform/xml/XmlHandleAccess.h"
#include "platform/xml/XmlNodeInfo.h"
#include "platform/xml/XmlTextCodec.h"

namespace {

std::string_view ViewOf(const xmlChar* text) noexcept
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

bool IsNamed(const xmlNode* node) noexcept
{
    return node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE;
}

} // namespace

XmlNodeView XmlNodeView::Of(const IXMLDOMNodePtr& node) noexcept
{
    return XmlNodeView(XmlHandleAccess::NodeOrNull(node));
}

DOMNodeType XmlNodeView::Type() const noexcept
{
    return XmlNodeInfo::TypeOf(m_node);
}

std::string_view XmlNodeView::LocalName() const noexcept
{
    return IsNamed(m_node) ? ViewOf(m_node->name) : std::string_view();
}

std::string_view XmlNodeView::Prefix() const noexcept
{
    return IsNamed(m_node) && m_node->ns ? ViewOf(m_node->ns->prefix) : std::string_view();
}

std::string_view XmlNodeView::NamespaceUri() const noexcept
{
    return IsNamed(m_node) && m_node->ns ? ViewOf(m_node->ns->href) : std::string_view();
}

std::string XmlNodeView::QualifiedName() const
{
    return XmlNodeInfo::QualifiedName(m_node);
}

bool XmlNodeView::NameIs(std::string_view qualifiedName) const noexcept
{
    const std::string_view prefix = Prefix();
    const std::string_view local = LocalName();
    if (prefix.empty())
        return local == qualifiedName;
    return qualifiedName.size() == prefix.size() + 1 + local.size() && qualifiedName.starts_with(prefix) &&
           qualifiedName[prefix.size()] == ':' && qualifiedName.ends_with(local);
}

std::string_view XmlNodeView::Content() const noexcept
{
    switch (m_node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return ViewOf(m_node->content);
    default:
        return {};
    }
}

std::string XmlNodeView::Text() const
{
    // An attribute's value is most often one text node: read in place.
    if (m_node->type == XML_ATTRIBUTE_NODE) {
        const xmlNode* only = m_node->children;
        if (!only)
            return {};
        if (only->type == XML_TEXT_NODE && !only->next)
            return std::string(ViewOf(only->content));
    }
    return XmlNodeInfo::Content(m_node);
}

std::optional<std::string> XmlNodeView::Attribute(std::string_view qualifiedName) const
{
    for (XmlNodeView attribute = FirstAttribute(); attribute; attribute = attribute.NextSibling())
        if (attribute.NameIs(qualifiedName))
            return attribute.Text();
    return std::nullopt;
}

XmlNodeView XmlNodeView::Parent() const noexcept
{
    return XmlNodeView(m_node->type == XML_ATTRIBUTE_NODE ? nullptr : m_node->parent);
}

XmlNodeView XmlNodeView::FirstChild() const noexcept
{
    const bool shows = m_node->type != XML_ATTRIBUTE_NODE && m_node->type != XML_ENTITY_REF_NODE;
    return XmlNodeView(shows ? m_node->children : nullptr);
}

XmlNodeView XmlNodeView::NextSibling() const noexcept
{
    return XmlNodeView(XmlDocState::IsDocumentNode(m_node) ? nullptr : m_node->next);
}

XmlNodeView XmlNodeView::FirstAttribute() const noexcept
{
    return XmlNodeView(m_node->type == XML_ELEMENT_NODE ? reinterpret_cast<xmlNodePtr>(m_node->properties) : nullptr);
}

std::vector<XmlNodeView::NamespaceDeclaration> XmlNodeView::NamespaceDeclarations() const
{
    std::vector<NamespaceDeclaration> declarations;
    if (m_node->type == XML_ELEMENT_NODE)
        for (const xmlNs* ns = m_node->nsDef; ns; ns = ns->next)
            declarations.push_back({ViewOf(ns->prefix), ViewOf(ns->href)});
    return declarations;
}

bool XmlNodeView::IsBlank(std::string_view text) noexcept
{
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

void XmlNodeView::ToUtf16(std::string_view utf8, std::u16string& into)
{
    into.clear();
    XmlTextCodec::AppendUtf16(utf8, into);
}
