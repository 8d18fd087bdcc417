#include "platform/xml/XsltTransformer.h"

#include "platform/RegularFile.h"
#include "platform/xml/ComError.h"
#include "platform/xml/XmlDocState.h"
#include "platform/xml/XmlErrorSink.h"
#include "platform/xml/XmlTextCodec.h"

#include <libxml/uri.h>
#include <libxml/xmlIO.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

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

// ---------------------------------------------------------------- file reads

// A stylesheet comes from outside (a print file carries its own): while it
// is compiled and applied it may read only the document it works on and
// files in that document's own folder. Both ways a file is read are held to
// that: libxslt's read check (document(), xsl:import, xsl:include) and the
// entity loader that every file load, entities included, goes through.
namespace fs = std::filesystem;

// The folder whose files the current compile or transform may read; none:
// no file at all.
thread_local std::optional<fs::path> t_readableFolder;

// The largest file a stylesheet reads: far beyond any worksheet's, and an
// end to a file that grows for ever.
constexpr std::size_t kLargestReadableFile = std::size_t(256) << 20;

std::optional<fs::path> FolderOf(const xmlChar* documentUrl)
{
    if (!documentUrl)
        return std::nullopt;
    std::error_code error;
    const fs::path document = fs::canonical(fs::path(reinterpret_cast<const char*>(documentUrl)), error);
    if (error)
        return std::nullopt;
    return document.parent_path();
}

bool MayReadPath(const char* path)
{
    if (!t_readableFolder || !path || !*path)
        return false;
    std::error_code error;
    const fs::path file = fs::canonical(fs::path(path), error);
    return !error && file.parent_path() == *t_readableFolder && fs::is_regular_file(file, error);
}

// The local path a URL names; empty for any other scheme.
std::string LocalPathOf(const char* url)
{
    if (!url)
        return {};
    std::unique_ptr<xmlURI, decltype(&xmlFreeURI)> uri(xmlParseURI(url), &xmlFreeURI);
    if (!uri)
        return {};
    if (uri->scheme && std::string_view(uri->scheme) != "file")
        return {};
    return uri->path ? uri->path : "";
}

int CheckFileRead(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* path)
{
    return MayReadPath(path) ? 1 : 0;
}

// The file is read through the one descriptor it is opened with, and only
// when it is a regular file: another name swapped in after the check (a
// FIFO) would hold the transformation for ever.
xmlParserInputPtr LoadFromReadableFolder(const char* url, const char*, xmlParserCtxtPtr context)
{
    const std::string path = LocalPathOf(url);
    if (!context || !MayReadPath(path.c_str()))
        return nullptr;
    const std::optional<std::string> bytes = vako::ReadRegularFile(path, kLargestReadableFile);
    if (!bytes || bytes->size() > std::size_t(std::numeric_limits<int>::max()))
        return nullptr;
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateMem(bytes->data(), int(bytes->size()), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    xmlParserInputPtr input = xmlNewIOInputStream(context, buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    // Its own name, for the names it gives in turn.
    input->filename = reinterpret_cast<const char*>(xmlStrdup(BAD_CAST path.c_str()));
    return input;
}

class FileReadsLimited {
public:
    explicit FileReadsLimited(const xmlChar* documentUrl)
        : m_previousFolder(t_readableFolder), m_previousLoader(xmlGetExternalEntityLoader())
    {
        t_readableFolder = FolderOf(documentUrl);
        xmlSetExternalEntityLoader(&LoadFromReadableFolder);
    }
    ~FileReadsLimited()
    {
        xmlSetExternalEntityLoader(m_previousLoader);
        t_readableFolder = m_previousFolder;
    }
    FileReadsLimited(const FileReadsLimited&) = delete;
    FileReadsLimited& operator=(const FileReadsLimited&) = delete;

private:
    std::optional<fs::path> m_previousFolder;
    xmlExternalEntityLoader m_previousLoader;
};

} // namespace

XsltTransformer::XsltTransformer(xmlNodePtr stylesheet)
{
    DocPtr styleDoc = CopyOf(stylesheet);
    XmlErrorSink sink;
    FileReadsLimited limited(styleDoc->URL);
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
    xsltSetSecurityPrefs(security.get(), XSLT_SECPREF_READ_FILE, &CheckFileRead);
    xsltSetCtxtSecurityPrefs(security.get(), context.get());
    xsltSetTransformErrorFunc(context.get(), &sink, &XmlErrorSink::Collect);

    FileReadsLimited limited(input->URL);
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
