#include "platform/xml/IXMLDOMDocumentPtr.h"

#include "platform/CodePage.h"
#include "platform/xml/XmlHandleAccess.h"
#include "platform/xml/XmlNodeFactory.h"
#include "platform/xml/XmlParser.h"
#include "platform/xml/XmlSerializer.h"
#include "platform/xml/XmlTextCodec.h"
#include "platform/xml/XmlTreeEditor.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

using Access = XmlHandleAccess;

XmlDocState& DocumentState(const IXMLDOMNodePtr& handle)
{
    return Access::StateOf(handle);
}

xmlDocPtr NewEmptyDoc()
{
    xmlDocPtr empty = xmlNewDoc(BAD_CAST "1.0");
    if (!empty)
        ThrowComError(E_OUTOFMEMORY, u"Not enough memory for a document.");
    return empty;
}

bool LoadOutcome(XmlDocState& state, XmlParseOutcome outcome)
{
    if (!outcome.doc) {
        state.ReplaceDoc(NewEmptyDoc());
        state.settings.parseError = std::move(outcome.error);
        state.settings.declaredEncoding.clear();
        return false;
    }
    state.ReplaceDoc(outcome.doc);
    state.settings.parseError = IXMLDOMParseError();
    state.settings.declaredEncoding = std::move(outcome.declaredEncoding);
    return true;
}

bool SameName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char16_t c) { return c < 128 ? static_cast<char16_t>(std::tolower(c)) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads "xmlns:p='uri' xmlns:q=\"uri\"" into (prefix, uri) pairs.
bool ParseSelectionNamespaces(const std::string& text, std::vector<std::pair<std::string, std::string>>& prefixes)
{
    prefixes.clear();
    size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i >= text.size())
            return true;
        if (text.compare(i, 5, "xmlns") != 0)
            return false;
        i += 5;
        std::string prefix;
        if (i < text.size() && text[i] == ':') {
            const size_t start = ++i;
            while (i < text.size() && text[i] != '=' && !IsBlank(text[i]))
                ++i;
            prefix = text.substr(start, i - start);
            if (prefix.empty())
                return false;
        }
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i >= text.size() || text[i] != '=')
            return false;
        ++i;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i >= text.size() || (text[i] != '\'' && text[i] != '"'))
            return false;
        const char quote = text[i++];
        const size_t end = text.find(quote, i);
        if (end == std::string::npos)
            return false;
        if (!prefix.empty())
            prefixes.emplace_back(prefix, text.substr(i, end - i));
        i = end + 1;
    }
}

HRESULT WriteErrorCode(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return E_ACCESSDENIED;
    case ENOSPC:
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    default:
        return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
    }
}

void WriteFile(const std::string& utf8Path, const std::u16string& displayPath, const std::string& bytes)
{
    std::FILE* file = std::fopen(utf8Path.c_str(), "wb");
    if (!file) {
        const int error = errno;
        ThrowComError(WriteErrorCode(error), u"Cannot create the file " + displayPath + u": " +
                                                 XmlTextCodec::ToUtf16(std::strerror(error)));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        ThrowComError(WriteErrorCode(error), u"Cannot write the file " + displayPath + u": " +
                                                 XmlTextCodec::ToUtf16(std::strerror(error)));
    }
}

std::string FileBytes(const XmlDocState& state, XmlFileEncoding encoding)
{
    using Family = XmlTextCodec::EncodingFamily;
    using Out = XmlSerializer::FileEncoding;
    xmlDocPtr doc = state.Doc();
    const std::string& declared = state.settings.declaredEncoding;
    switch (encoding) {
    case XmlFileEncoding::Utf16:
        return XmlSerializer::FileBytes(doc, Out::Utf16, "UTF-16");
    case XmlFileEncoding::ShiftJis:
        return XmlSerializer::FileBytes(doc, Out::ShiftJis, "Shift_JIS");
    case XmlFileEncoding::Utf8:
        return XmlSerializer::FileBytes(doc, Out::Utf8, "UTF-8");
    case XmlFileEncoding::Declared:
        break;
    }
    switch (XmlTextCodec::Classify(declared)) {
    case Family::Unnamed:
        return XmlSerializer::FileBytes(doc, Out::Utf16, "UTF-16");
    case Family::Utf16:
        return XmlSerializer::FileBytes(doc, Out::Utf16, declared);
    case Family::Utf8:
        return XmlSerializer::FileBytes(doc, Out::Utf8, declared);
    case Family::ShiftJis:
        return XmlSerializer::FileBytes(doc, Out::ShiftJis, declared);
    case Family::Other:
        break;
    }
    return XmlSerializer::FileBytes(doc, Out::Other, declared, declared);
}

} // namespace

IXMLDOMDocumentPtr::IXMLDOMDocumentPtr(const IXMLDOMNodePtr& node)
{
    xmlNodePtr target = Access::NodeOrNull(node);
    if (target && XmlDocState::IsDocumentNode(target))
        static_cast<IXMLDOMNodePtr&>(*this) = node;
}

IXMLDOMDocumentPtr IXMLDOMDocumentPtr::Create()
{
    return Access::WrapDocument(XmlDocState::CreateEmpty());
}

bool IXMLDOMDocumentPtr::load(std::u16string_view path) const
{
    XmlDocState& state = DocumentState(*this);
    const std::string utf8Path = XmlTextCodec::Argument(path, u"The path");
    return LoadOutcome(state, XmlParser::ParseFile(utf8Path, std::u16string(path), state.settings.preserveWhiteSpace));
}

bool IXMLDOMDocumentPtr::load(std::string_view ansiPath) const
{
    XmlDocState& state = DocumentState(*this);
    return LoadOutcome(state, XmlParser::ParseFile(AnsiToUtf8(ansiPath), AnsiToUtf16(ansiPath),
                                                   state.settings.preserveWhiteSpace));
}

bool IXMLDOMDocumentPtr::loadXML(std::u16string_view text) const
{
    XmlDocState& state = DocumentState(*this);
    return LoadOutcome(state, XmlParser::ParseText(text, state.settings.preserveWhiteSpace));
}

bool IXMLDOMDocumentPtr::loadXMLUtf8(std::string_view text) const
{
    XmlDocState& state = DocumentState(*this);
    return LoadOutcome(state, XmlParser::ParseUtf8Text(text, state.settings.preserveWhiteSpace));
}

void IXMLDOMDocumentPtr::clear() const
{
    DocumentState(*this).ReplaceDoc(NewEmptyDoc());
}

IXMLDOMParseError IXMLDOMDocumentPtr::parseError() const
{
    return DocumentState(*this).settings.parseError;
}

void IXMLDOMDocumentPtr::save(std::u16string_view path, XmlFileEncoding encoding) const
{
    const XmlDocState& state = DocumentState(*this);
    const std::string utf8Path = XmlTextCodec::Argument(path, u"The path");
    WriteFile(utf8Path, std::u16string(path), FileBytes(state, encoding));
}

void IXMLDOMDocumentPtr::save(std::string_view ansiPath, XmlFileEncoding encoding) const
{
    const XmlDocState& state = DocumentState(*this);
    WriteFile(AnsiToUtf8(ansiPath), AnsiToUtf16(ansiPath), FileBytes(state, encoding));
}

bool IXMLDOMDocumentPtr::preserveWhiteSpace() const
{
    return DocumentState(*this).settings.preserveWhiteSpace;
}

void IXMLDOMDocumentPtr::put_preserveWhiteSpace(bool preserve) const
{
    DocumentState(*this).settings.preserveWhiteSpace = preserve;
}

void IXMLDOMDocumentPtr::setProperty(std::u16string_view name, std::u16string_view value) const
{
    XmlDocumentSettings& settings = DocumentState(*this).settings;
    if (SameName(name, u"SelectionLanguage")) {
        if (!SameName(value, u"XPath") && !SameName(value, u"XSLPattern"))
            ThrowComError(E_INVALIDARG, u"Unknown selection language: " + std::u16string(value));
        settings.selectionLanguage = value;
        return;
    }
    if (SameName(name, u"SelectionNamespaces")) {
        std::vector<std::pair<std::string, std::string>> prefixes;
        if (!ParseSelectionNamespaces(XmlTextCodec::Argument(value, u"SelectionNamespaces"), prefixes))
            ThrowComError(E_INVALIDARG, u"Malformed SelectionNamespaces value: " + std::u16string(value));
        settings.selectionNamespaces = value;
        settings.selectionPrefixes = std::move(prefixes);
        return;
    }
    ThrowComError(E_INVALIDARG, u"Unknown document property: " + std::u16string(name));
}

std::u16string IXMLDOMDocumentPtr::getProperty(std::u16string_view name) const
{
    const XmlDocumentSettings& settings = DocumentState(*this).settings;
    if (SameName(name, u"SelectionLanguage"))
        return settings.selectionLanguage;
    if (SameName(name, u"SelectionNamespaces"))
        return settings.selectionNamespaces;
    ThrowComError(E_INVALIDARG, u"Unknown document property: " + std::u16string(name));
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::documentElement() const
{
    return Access::Wrap(xmlDocGetRootElement(DocumentState(*this).Doc()));
}

void IXMLDOMDocumentPtr::put_documentElement(const IXMLDOMNodePtr& element) const
{
    xmlNodePtr doc = reinterpret_cast<xmlNodePtr>(DocumentState(*this).Doc());
    xmlNodePtr node = Access::Argument(element, u"The document element");
    if (node->type != XML_ELEMENT_NODE)
        ThrowComError(E_INVALIDARG, u"The document element must be an element.");
    if (xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(doc)))
        XmlTreeEditor::Replace(doc, node, root);
    else
        XmlTreeEditor::Insert(doc, node, nullptr);
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::createElement(std::u16string_view tagName) const
{
    return Access::Wrap(XmlNodeFactory(DocumentState(*this)).Element(tagName));
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::createAttribute(std::u16string_view name) const
{
    return Access::Wrap(XmlNodeFactory(DocumentState(*this)).Attribute(name));
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::createTextNode(std::u16string_view data) const
{
    return Access::Wrap(XmlNodeFactory(DocumentState(*this)).Text(data));
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::createCDATASection(std::u16string_view data) const
{
    return Access::Wrap(XmlNodeFactory(DocumentState(*this)).CData(data));
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::createComment(std::u16string_view data) const
{
    return Access::Wrap(XmlNodeFactory(DocumentState(*this)).Comment(data));
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::createProcessingInstruction(std::u16string_view target, std::u16string_view data) const
{
    return Access::Wrap(XmlNodeFactory(DocumentState(*this)).ProcessingInstruction(target, data));
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::createNode(DOMNodeType type, std::u16string_view name,
                                              std::u16string_view namespaceURI) const
{
    XmlNodeFactory factory(DocumentState(*this));
    const std::u16string uri(namespaceURI);
    switch (type) {
    case NODE_ELEMENT:
        return Access::Wrap(factory.Element(name, &uri));
    case NODE_ATTRIBUTE:
        return Access::Wrap(factory.Attribute(name, &uri));
    case NODE_TEXT:
        return Access::Wrap(factory.Text(u""));
    case NODE_CDATA_SECTION:
        return Access::Wrap(factory.CData(u""));
    case NODE_COMMENT:
        return Access::Wrap(factory.Comment(u""));
    case NODE_PROCESSING_INSTRUCTION:
        return Access::Wrap(factory.ProcessingInstruction(name, u""));
    default:
        ThrowComError(E_INVALIDARG, u"Nodes of this type cannot be made.");
    }
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::importNode(const IXMLDOMNodePtr& node, bool deep) const
{
    XmlDocState& state = DocumentState(*this);
    return Access::Wrap(XmlNodeFactory(state).Copy(Access::Argument(node, u"The node"), deep));
}
