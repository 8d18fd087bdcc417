#include "platform/xml/XPathSelector.h"

#include "platform/xml/ComError.h"
#include "platform/xml/XmlDocState.h"
#include "platform/xml/XmlErrorSink.h"
#include "platform/xml/XmlNamespaces.h"
#include "platform/xml/XmlTextCodec.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>

namespace {

void RegisterNamespaces(xmlXPathContextPtr context, const XmlDocState& state)
{
    xmlXPathRegisterNs(context, BAD_CAST "xsl", BAD_CAST XmlNamespaces::kXslt);
    xmlXPathRegisterNs(context, BAD_CAST "fo", BAD_CAST XmlNamespaces::kXslFo);
    if (xmlNodePtr root = xmlDocGetRootElement(state.Doc())) {
        for (xmlNsPtr ns = root->nsDef; ns; ns = ns->next) {
            if (ns->prefix && ns->href)
                xmlXPathRegisterNs(context, ns->prefix, ns->href);
        }
    }
    for (const auto& [prefix, uri] : state.settings.selectionPrefixes)
        xmlXPathRegisterNs(context, BAD_CAST prefix.c_str(), BAD_CAST uri.c_str());
}

std::u16string XPathSelectorFailure(const char16_t* what, std::u16string_view expression, const XmlErrorSink& sink)
{
    std::u16string text = what;
    text += u" '";
    text += expression;
    text += u"'";
    const std::string detail = sink.Text();
    if (!detail.empty())
        text += u": " + XmlTextCodec::ToUtf16(detail);
    return text;
}

} // namespace

std::vector<xmlNodePtr> XPathSelector::Select(xmlNodePtr context, std::u16string_view expression)
{
    const std::string utf8 = XmlTextCodec::Argument(expression, u"The XPath expression");
    XmlDocState& state = XmlDocState::Of(context);
    xmlDocPtr doc = XmlDocState::IsDocumentNode(context) ? reinterpret_cast<xmlDocPtr>(context) : context->doc;

    XmlErrorSink sink;
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> xpath(xmlXPathNewContext(doc),
                                                                           &xmlXPathFreeContext);
    if (!xpath)
        ThrowComError(E_OUTOFMEMORY, u"Not enough memory for an XPath query.");
    RegisterNamespaces(xpath.get(), state);
    xpath->node = context;

    std::unique_ptr<xmlXPathCompExpr, decltype(&xmlXPathFreeCompExpr)> compiled(
        xmlXPathCtxtCompile(xpath.get(), BAD_CAST utf8.c_str()), &xmlXPathFreeCompExpr);
    if (!compiled)
        ThrowComError(E_INVALIDARG, XPathSelectorFailure(u"Invalid XPath expression", expression, sink));
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathCompiledEval(compiled.get(), xpath.get()), &xmlXPathFreeObject);
    if (!result || sink.HasError())
        ThrowComError(E_INVALIDARG, XPathSelectorFailure(u"The XPath expression cannot be evaluated:", expression, sink));
    if (result->type != XPATH_NODESET)
        ThrowComError(E_FAIL, XPathSelectorFailure(u"The XPath expression does not select nodes:", expression, sink));

    std::vector<xmlNodePtr> nodes;
    if (xmlNodeSetPtr set = result->nodesetval) {
        nodes.reserve(static_cast<size_t>(set->nodeNr));
        for (int i = 0; i < set->nodeNr; ++i) {
            xmlNodePtr node = set->nodeTab[i];
            if (node->type == XML_NAMESPACE_DECL)
                continue;
            if (XmlDocState::IsDocumentNode(node) && reinterpret_cast<xmlDocPtr>(node) != state.Doc())
                continue;
            nodes.push_back(node);
        }
    }
    return nodes;
}
