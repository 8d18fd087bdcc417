#include "platform/xml/XsltTransformer.h"

#include "platform/xml/ComError.h"
#include "platform/xml/XmlDocState.h"
#include "platform/xml/XmlErrorSink.h"
#include "platform/xml/XmlTextCodec.h"

#include <libxml/xmlIO.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <memory>

namespace {

using DocPtr = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

DocPtr NewDoc()
{
    DocPtr doc(xmlNewDoc(BAD_CAST "1.0"), &xmlFreeDoc);
    if (!doc)
        ThrowComError(E_OUTOFMEMORY, u"Not enough memory for a transformation.");
    return doc;
}

// A document whose root is a deep copy of the element, declaring every
// namespace in scope where the element stands.
DocPtr CopyAsDocument(xmlNodePtr element)
{
    DocPtr doc = NewDoc();
    if (element->doc && element->doc->URL)
        doc->URL = xmlStrdup(element->doc->URL);
    xmlNodePtr copy = xmlDocCopyNode(element, doc.get(), 1);
    if (!copy)
        ThrowComError(E_OUTOFMEMORY, u"Not enough memory for a transformation.");
    xmlDocSetRootElement(doc.get(), copy);
    if (xmlNsPtr* inScope = xmlGetNsList(element->doc, element)) {
        for (xmlNsPtr* ns = inScope; *ns; ++ns) {
            if (!xmlSearchNs(doc.get(), copy, (*ns)->prefix))
                xmlNewNs(copy, (*ns)->href, (*ns)->prefix);
        }
        xmlFree(inScope);
    }
    return doc;
}

DocPtr CopyOf(xmlNodePtr node)
{
    if (XmlDocState::IsDocumentNode(node)) {
        DocPtr doc(xmlCopyDoc(reinterpret_cast<xmlDocPtr>(node), 1), &xmlFreeDoc);
        if (!doc)
            ThrowComError(E_OUTOFMEMORY, u"Not enough memory for a transformation.");
        return doc;
    }
    if (node->type != XML_ELEMENT_NODE)
        ThrowComError(E_INVALIDARG, u"Only a document or an element can be transformed or used as a stylesheet.");
    return CopyAsDocument(node);
}

std::u16string Failure(const char16_t* what, const XmlErrorSink& sink)
{
    std::u16string text = what;
    const std::string detail = sink.Text();
    if (!detail.empty())
        text += u": " + XmlTextCodec::ToUtf16(detail);
    return text;
}

void ClearPrivate(xmlNodePtr node)
{
    for (; node; node = node->next) {
        node->_private = nullptr;
        if (node->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr attr = node->properties; attr; attr = attr->next)
                attr->_private = nullptr;
        }
        if (node->type != XML_ENTITY_REF_NODE)
            ClearPrivate(node->children);
    }
}

// Replaces the encoding named by a leading XML declaration with UTF-16.
std::string DeclareUtf16(std::string text)
{
    if (text.compare(0, 6, "<?xml ") != 0)
        return text;
    const size_t end = text.find("?>");
    if (end == std::string::npos)
        return text;
    const XmlTextCodec::Declaration declaration = XmlTextCodec::ReadDeclaration(text);
    std::string replaced = "<?xml version=\"" + (declaration.version.empty() ? std::string("1.0") : declaration.version) +
                           "\" encoding=\"UTF-16\"";
    if (!declaration.standalone.empty())
        replaced += " standalone=\"" + declaration.standalone + "\"";
    replaced += "?>";
    return replaced + text.substr(end + 2);
}

} // namespace

XsltTransformer::XsltTransformer(xmlNodePtr stylesheet)
{
    DocPtr styleDoc = CopyOf(stylesheet);
    XmlErrorSink sink;
    m_style = xsltParseStylesheetDoc(styleDoc.get());
    if (!m_style)
        ThrowComError(E_FAIL, Failure(u"The stylesheet does not compile", sink));
    styleDoc.release(); // owned by the stylesheet now
}

XsltTransformer::~XsltTransformer()
{
    xsltFreeStylesheet(m_style);
}

xmlDocPtr XsltTransformer::Apply(xmlNodePtr source) const
{
    DocPtr input = CopyOf(source);
    xmlXPathOrderDocElems(input.get());

    XmlErrorSink sink;
    std::unique_ptr<xsltSecurityPrefs, decltype(&xsltFreeSecurityPrefs)> security(xsltNewSecurityPrefs(),
                                                                                  &xsltFreeSecurityPrefs);
    std::unique_ptr<xsltTransformContext, decltype(&xsltFreeTransformContext)> context(
        xsltNewTransformContext(m_style, input.get()), &xsltFreeTransformContext);
    if (!security || !context)
        ThrowComError(E_OUTOFMEMORY, u"Not enough memory for a transformation.");
    xsltSetSecurityPrefs(security.get(), XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(security.get(), XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(security.get(), XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(security.get(), XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetCtxtSecurityPrefs(security.get(), context.get());
    xsltSetTransformErrorFunc(context.get(), &sink, &XmlErrorSink::Collect);

    DocPtr result(xsltApplyStylesheetUser(m_style, input.get(), nullptr, nullptr, nullptr, context.get()),
                  &xmlFreeDoc);
    if (!result || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED)
        ThrowComError(E_FAIL, Failure(u"The transformation failed", sink));
    ClearPrivate(reinterpret_cast<xmlNodePtr>(result.get())->children);
    return result.release();
}

std::string XsltTransformer::Serialize(xmlDocPtr result) const
{
    XmlErrorSink sink;
    xmlOutputBufferPtr buffer = xmlAllocOutputBuffer(nullptr);
    if (!buffer)
        ThrowComError(E_OUTOFMEMORY, u"Not enough memory for a transformation.");
    const int written = xsltSaveResultTo(buffer, result, m_style);
    xmlOutputBufferFlush(buffer);
    std::string text(reinterpret_cast<const char*>(xmlBufContent(buffer->buffer)), xmlBufUse(buffer->buffer));
    xmlOutputBufferClose(buffer);
    if (written < 0)
        ThrowComError(E_FAIL, Failure(u"The transformation result cannot be written", sink));
    return DeclareUtf16(std::move(text));
}
