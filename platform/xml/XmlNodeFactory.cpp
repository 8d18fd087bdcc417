#include "platform/xml/XmlNodeFactory.h"

#include "platform/xml/ComError.h"
#include "platform/xml/XmlNamespaceFixer.h"
#include "platform/xml/XmlNamespaces.h"
#include "platform/xml/XmlNodeInfo.h"
#include "platform/xml/XmlTextCodec.h"
#include "platform/xml/XmlTreeEditor.h"

#include <cctype>

namespace {

const xmlChar* FindDeclaration(xmlNodePtr node, const std::string& prefix)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next) {
            if (ns->prefix && prefix == reinterpret_cast<const char*>(ns->prefix))
                return ns->href;
        }
        if (const xmlChar* href = FindDeclaration(node->children, prefix))
            return href;
    }
    return nullptr;
}

bool IsXmlDeclarationTarget(const std::string& target)
{
    return target.size() == 3 && std::tolower(static_cast<unsigned char>(target[0])) == 'x' &&
           std::tolower(static_cast<unsigned char>(target[1])) == 'm' &&
           std::tolower(static_cast<unsigned char>(target[2])) == 'l';
}

xmlNsPtr XmlNodeFactoryXmlNamespaceOf(xmlDocPtr doc)
{
    return xmlSearchNs(doc, reinterpret_cast<xmlNodePtr>(doc), BAD_CAST "xml");
}

} // namespace

void XmlNodeFactory::SplitName(const std::string& qualifiedName, std::string& prefix, std::string& local)
{
    const size_t colon = qualifiedName.find(':');
    if (colon == std::string::npos) {
        prefix.clear();
        local = qualifiedName;
    } else {
        prefix = qualifiedName.substr(0, colon);
        local = qualifiedName.substr(colon + 1);
    }
}

void XmlNodeFactory::CheckName(const std::string& name, const char16_t* what)
{
    if (name.empty() || xmlValidateQName(BAD_CAST name.c_str(), 0) != 0)
        ThrowComError(E_FAIL, std::u16string(what) + u" '" + XmlTextCodec::ToUtf16(name) + u"' is not a valid name.");
}

xmlNodePtr XmlNodeFactory::Registered(xmlNodePtr node) const
{
    if (!node)
        ThrowComError(E_OUTOFMEMORY, u"Not enough memory to make a node.");
    XmlTreeEditor::Adopted(node);
    return node;
}

std::string XmlNodeFactory::ResolvePrefix(const std::string& prefix) const
{
    xmlNodePtr root = xmlDocGetRootElement(Doc());
    if (root) {
        for (xmlNsPtr ns = root->nsDef; ns; ns = ns->next) {
            if (ns->prefix && prefix == reinterpret_cast<const char*>(ns->prefix))
                return reinterpret_cast<const char*>(ns->href);
        }
    }
    for (const auto& [declared, uri] : m_state.settings.selectionPrefixes) {
        if (declared == prefix)
            return uri;
    }
    if (prefix == "xsl")
        return XmlNamespaces::kXslt;
    if (prefix == "fo")
        return XmlNamespaces::kXslFo;
    if (const xmlChar* href = FindDeclaration(Doc()->children, prefix))
        return reinterpret_cast<const char*>(href);
    ThrowComError(E_FAIL, u"Reference to undeclared namespace prefix: '" + XmlTextCodec::ToUtf16(prefix) + u"'.");
}

xmlNodePtr XmlNodeFactory::Element(std::u16string_view qualifiedName, const std::u16string* namespaceURI)
{
    const std::string name = XmlTextCodec::Argument(qualifiedName, u"The element name");
    CheckName(name, u"The element name");
    std::string prefix, local;
    SplitName(name, prefix, local);
    std::string uri;
    if (namespaceURI && !namespaceURI->empty())
        uri = XmlTextCodec::Argument(*namespaceURI, u"The namespace URI");
    else if (!prefix.empty())
        uri = ResolvePrefix(prefix);

    xmlNodePtr element = Registered(xmlNewDocNode(Doc(), nullptr, BAD_CAST local.c_str(), nullptr));
    if (!uri.empty()) {
        xmlNsPtr ns = xmlNewNs(element, BAD_CAST uri.c_str(), prefix.empty() ? nullptr : BAD_CAST prefix.c_str());
        if (!ns)
            ThrowComError(E_FAIL, u"The element's namespace cannot be declared.");
        xmlSetNs(element, ns);
    }
    return element;
}

xmlNodePtr XmlNodeFactory::Attribute(std::u16string_view qualifiedName, const std::u16string* namespaceURI)
{
    const std::string name = XmlTextCodec::Argument(qualifiedName, u"The attribute name");
    CheckName(name, u"The attribute name");
    std::string prefix, local;
    SplitName(name, prefix, local);
    if (name == "xmlns" || prefix == "xmlns")
        ThrowComError(E_FAIL, u"Namespace declarations are made with the element, not as attributes.");
    std::string uri;
    if (namespaceURI && !namespaceURI->empty())
        uri = XmlTextCodec::Argument(*namespaceURI, u"The namespace URI");
    else if (!prefix.empty() && prefix != "xml")
        uri = ResolvePrefix(prefix);

    xmlNodePtr attr = Registered(reinterpret_cast<xmlNodePtr>(xmlNewDocProp(Doc(), BAD_CAST local.c_str(), nullptr)));
    if (prefix == "xml")
        attr->ns = XmlNodeFactoryXmlNamespaceOf(Doc());
    else if (!uri.empty())
        attr->ns = XmlNamespaceFixer::DocumentOwnedNs(Doc(), prefix.empty() ? nullptr : BAD_CAST prefix.c_str(),
                                                      BAD_CAST uri.c_str());
    return attr;
}

xmlNodePtr XmlNodeFactory::Text(std::u16string_view data)
{
    const std::string text = XmlTextCodec::Argument(data, u"The text");
    return Registered(xmlNewDocText(Doc(), BAD_CAST text.c_str()));
}

xmlNodePtr XmlNodeFactory::CData(std::u16string_view data)
{
    const std::string text = XmlTextCodec::Argument(data, u"The CDATA text");
    return Registered(xmlNewCDataBlock(Doc(), BAD_CAST text.c_str(), static_cast<int>(text.size())));
}

xmlNodePtr XmlNodeFactory::Comment(std::u16string_view data)
{
    const std::string text = XmlTextCodec::Argument(data, u"The comment");
    return Registered(xmlNewDocComment(Doc(), BAD_CAST text.c_str()));
}

xmlNodePtr XmlNodeFactory::ProcessingInstruction(std::u16string_view target, std::u16string_view data)
{
    const std::string name = XmlTextCodec::Argument(target, u"The target");
    if (name.empty() || xmlValidateNCName(BAD_CAST name.c_str(), 0) != 0)
        ThrowComError(E_FAIL, u"The target '" + XmlTextCodec::ToUtf16(name) + u"' is not a valid name.");
    const std::string text = XmlTextCodec::Argument(data, u"The instruction");
    // <?xml ...?> is the declaration: it names the encoding of the file.
    if (IsXmlDeclarationTarget(name))
        m_state.settings.declaredEncoding = XmlTextCodec::ReadDeclaration("<?xml " + text + "?>").encoding;
    return Registered(xmlNewDocPI(Doc(), BAD_CAST name.c_str(), BAD_CAST text.c_str()));
}

xmlNodePtr XmlNodeFactory::Copy(xmlNodePtr node, bool deep)
{
    if (XmlDocState::IsDocumentNode(node))
        ThrowComError(E_FAIL, u"A document cannot be copied into another document.");
    if (node->type == XML_ATTRIBUTE_NODE) {
        xmlAttrPtr attr = reinterpret_cast<xmlAttrPtr>(node);
        xmlAttrPtr copy = xmlNewDocProp(Doc(), attr->name, nullptr);
        Registered(reinterpret_cast<xmlNodePtr>(copy));
        XmlNodeInfo::SetAttributeValue(copy, XmlNodeInfo::Content(node));
        if (attr->ns) {
            copy->ns = xmlStrEqual(attr->ns->href, XML_XML_NAMESPACE)
                           ? XmlNodeFactoryXmlNamespaceOf(Doc())
                           : XmlNamespaceFixer::DocumentOwnedNs(Doc(), attr->ns->prefix, attr->ns->href);
        }
        return reinterpret_cast<xmlNodePtr>(copy);
    }
    xmlNodePtr copy = Registered(xmlDocCopyNode(node, Doc(), deep ? 1 : 2));
    XmlNamespaceFixer::AfterDetach(copy);
    return copy;
}
