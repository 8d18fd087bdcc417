#include "platform/xml/XmlSerializer.h"

#include "platform/xml/ComError.h"
#include "platform/xml/XmlDocState.h"
#include "platform/xml/XmlErrorSink.h"
#include "platform/xml/XmlNamespaceFixer.h"
#include "platform/xml/XmlTextCodec.h"

#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

namespace {

// Output to memory, in UTF-8 or through an encoder.
class OutputBuffer {
public:
    explicit OutputBuffer(const char* encoding)
    {
        xmlCharEncodingHandlerPtr handler = nullptr;
        if (encoding) {
            handler = xmlFindCharEncodingHandler(encoding);
            if (!handler)
                ThrowComError(E_INVALIDARG, u"Unknown encoding: " + XmlTextCodec::ToUtf16(encoding));
        }
        m_buffer = xmlAllocOutputBuffer(handler);
        if (!m_buffer) {
            if (handler)
                xmlCharEncCloseFunc(handler);
            ThrowComError(E_OUTOFMEMORY, u"Not enough memory to write the document.");
        }
    }
    ~OutputBuffer() { xmlOutputBufferClose(m_buffer); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    xmlOutputBufferPtr Get() const { return m_buffer; }

    std::string Bytes() const
    {
        xmlOutputBufferFlush(m_buffer);
        if (m_buffer->error)
            ThrowComError(E_FAIL, u"The document cannot be written in this encoding.");
        xmlBufPtr content = m_buffer->conv ? m_buffer->conv : m_buffer->buffer;
        return std::string(reinterpret_cast<const char*>(xmlBufContent(content)), xmlBufUse(content));
    }

private:
    xmlOutputBufferPtr m_buffer = nullptr;
};

// A processing instruction named xml at the top of a document stands for
// the XML declaration, which the writer makes itself.
bool IsDeclarationInstruction(xmlNodePtr node)
{
    return node->type == XML_PI_NODE && node->name && xmlStrcasecmp(node->name, BAD_CAST "xml") == 0;
}

bool IsNestedElement(xmlNodePtr node)
{
    return node->type == XML_ELEMENT_NODE && node->parent && node->parent->type == XML_ELEMENT_NODE;
}

std::string Utf16LeBytes(const std::string& utf8)
{
    const std::u16string text = XmlTextCodec::ToUtf16(utf8);
    std::string bytes;
    bytes.reserve(text.size() * 2 + 2);
    bytes += "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

} // namespace

std::string XmlSerializer::Dump(xmlDocPtr doc, xmlNodePtr node, const char* encoding)
{
    XmlErrorSink sink;
    OutputBuffer buffer(encoding);
    xmlNodeDumpOutput(buffer.Get(), doc, node, 0, 0, encoding ? encoding : "UTF-8");
    return buffer.Bytes();
}

std::string XmlSerializer::NodeXml(xmlNodePtr node)
{
    if (XmlDocState::IsDocumentNode(node)) {
        std::string text;
        for (xmlNodePtr child = node->children; child; child = child->next) {
            if (!IsDeclarationInstruction(child))
                text += Dump(reinterpret_cast<xmlDocPtr>(node), child, nullptr) + "\r\n";
        }
        return text;
    }
    if (node->type == XML_ATTRIBUTE_NODE) {
        std::string text = Dump(node->doc, node, nullptr);
        if (!text.empty() && text.front() == ' ')
            text.erase(0, 1);
        return text;
    }
    if (!IsNestedElement(node))
        return Dump(node->doc, node, nullptr);
    // A copy outside the tree declares what it takes from the ancestors.
    xmlNodePtr copy = xmlDocCopyNode(node, node->doc, 1);
    if (!copy)
        ThrowComError(E_OUTOFMEMORY, u"Not enough memory to write the node.");
    XmlNamespaceFixer::DeclareScopeOf(copy, node);
    std::string text;
    try {
        text = Dump(node->doc, copy, nullptr);
    } catch (...) {
        xmlFreeNode(copy);
        throw;
    }
    xmlFreeNode(copy);
    return text;
}

std::string XmlSerializer::Declaration(xmlDocPtr doc, const std::string& encodingName)
{
    std::string text = "<?xml version=\"";
    text += doc->version ? reinterpret_cast<const char*>(doc->version) : "1.0";
    text += "\" encoding=\"" + encodingName + "\"";
    if (doc->standalone == 1)
        text += " standalone=\"yes\"";
    else if (doc->standalone == 0)
        text += " standalone=\"no\"";
    return text + "?>\r\n";
}

std::string XmlSerializer::FileBytes(xmlDocPtr doc, FileEncoding encoding, const std::string& declarationName,
                                     const std::string& iconvName)
{
    const std::string declaration = Declaration(doc, declarationName);
    xmlNodePtr docNode = reinterpret_cast<xmlNodePtr>(doc);
    switch (encoding) {
    case FileEncoding::Utf16:
        return Utf16LeBytes(declaration + NodeXml(docNode));
    case FileEncoding::Utf8:
        return declaration + NodeXml(docNode);
    case FileEncoding::ShiftJis:
    case FileEncoding::Other:
        break;
    }
    const std::string name = encoding == FileEncoding::ShiftJis ? "CP932" : iconvName;
    std::string bytes = declaration;
    for (xmlNodePtr child = doc->children; child; child = child->next) {
        if (!IsDeclarationInstruction(child))
            bytes += Dump(doc, child, name.c_str()) + "\r\n";
    }
    return bytes;
}
