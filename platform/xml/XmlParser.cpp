#include "platform/xml/XmlParser.h"

#include "platform/CodePage.h"
#include "platform/RegularFile.h"
#include "platform/xml/XmlErrorSink.h"
#include "platform/xml/XmlNodeView.h"
#include "platform/xml/XmlTextCodec.h"

#include <libxml/parser.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include <sys/stat.h>

namespace {

constexpr int kParseOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOWARNING;

IXMLDOMParseError EncodingError(HRESULT code, std::u16string reason, size_t offset)
{
    IXMLDOMParseError error;
    error.errorCode = code;
    error.filepos = static_cast<LONG>(offset);
    error.reason = std::move(reason);
    return error;
}

// Line number and character position of a byte offset in UTF-8 text.
void LocateOffset(std::string_view utf8, size_t offset, IXMLDOMParseError& error)
{
    offset = std::min(offset, utf8.size());
    const size_t lineStart = utf8.rfind('\n', offset == 0 ? 0 : offset - 1);
    const size_t start = (lineStart == std::string_view::npos || offset == 0) ? 0 : lineStart + 1;
    error.line = 1;
    for (size_t i = 0; i < start; ++i)
        error.line += utf8[i] == '\n';
    error.linepos = static_cast<LONG>(XmlTextCodec::Utf16Length(utf8.substr(start, offset - start)) + 1);
}

// Fills the position fields of a parse error from the line and column that
// libxml2 reports, using the text that was parsed.
void FillPosition(std::string_view utf8, int line, int column, IXMLDOMParseError& error)
{
    error.line = line;
    error.linepos = column;
    if (line <= 0)
        return;
    size_t start = 0;
    for (int current = 1; current < line; ++current) {
        const size_t next = utf8.find('\n', start);
        if (next == std::string_view::npos)
            return;
        start = next + 1;
    }
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos)
        end = utf8.size();
    std::string_view lineText = utf8.substr(start, end - start);
    if (!lineText.empty() && lineText.back() == '\r')
        lineText.remove_suffix(1);
    error.srcText = XmlTextCodec::ToUtf16(lineText);
    error.filepos = static_cast<LONG>(XmlTextCodec::Utf16Length(utf8.substr(0, start))) + std::max(column - 1, 0);
}

// External entities and DTD subsets are never fetched while a document is
// parsed: a document cannot pull the content of other files into itself.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

class ExternalEntitiesRefused {
public:
    ExternalEntitiesRefused() : m_previous(xmlGetExternalEntityLoader()) { xmlSetExternalEntityLoader(&RefuseExternalEntity); }
    ~ExternalEntitiesRefused() { xmlSetExternalEntityLoader(m_previous); }
    ExternalEntitiesRefused(const ExternalEntitiesRefused&) = delete;
    ExternalEntitiesRefused& operator=(const ExternalEntitiesRefused&) = delete;

private:
    xmlExternalEntityLoader m_previous;
};

bool IsWhitespaceOnly(const xmlChar* text)
{
    return !text || XmlNodeView::IsBlank(reinterpret_cast<const char*>(text));
}

bool ReadFile(const std::string& path, std::string& bytes, int& error)
{
    bytes.clear();
    std::FILE* file = vako::OpenRegularFileStream(path);
    if (!file) {
        error = errno;
        return false;
    }
    // Room for the whole file at once: growing a string of megabytes
    // step by step copies it and touches fresh pages at every step.
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    const bool ok = !std::ferror(file);
    error = ok ? 0 : EIO;
    std::fclose(file);
    return ok;
}

// The first bytes of a file, enough to tell its encoding; false when it
// cannot be read. Here as in the other reads only a regular file is
// opened: a FIFO swapped in under the name would hold the open for ever.
bool ReadFileHead(const std::string& path, std::string& head, int& error)
{
    std::FILE* file = vako::OpenRegularFileStream(path);
    if (!file) {
        error = errno;
        return false;
    }
    char buffer[4];
    head.assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
    const bool ok = !std::ferror(file);
    error = ok ? 0 : EIO;
    std::fclose(file);
    return ok;
}

// Appends the whole UTF-16 units of bytes to units and leaves in bytes the
// odd byte that ends them, if any.
void TakeUnits(std::string& bytes, bool bigEndian, std::u16string& units)
{
    const size_t count = bytes.size() / 2;
    const size_t start = units.size();
    units.resize(start + count);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char16_t* out = units.data() + start;
    if (!bigEndian && std::endian::native == std::endian::little) {
        // The file's bytes are the units as this machine holds them.
        std::memcpy(out, in, count * 2);
    } else {
        const int high = bigEndian ? 0 : 1;
        for (size_t k = 0; k < count; ++k, in += 2)
            out[k] = static_cast<char16_t>((in[high] << 8) | in[1 - high]);
    }
    bytes.erase(0, count * 2);
}

// Reads a UTF-16 file (a leading U+FEFF skipped) into UTF-8 piece by piece:
// neither the file's bytes nor a UTF-16 copy of them are ever held whole,
// so the memory they would take is never touched. False when the file
// cannot be read (error set) or holds an unpaired surrogate (error 0).
bool ReadUtf16FileAsUtf8(const std::string& path, bool bigEndian, std::string& utf8, int& error)
{
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(vako::OpenRegularFileStream(path), &std::fclose);
    if (!file) {
        error = errno;
        return false;
    }
    struct stat info {};
    if (fstat(fileno(file.get()), &info) == 0 && info.st_size > 0)
        utf8.reserve(static_cast<size_t>(info.st_size) * 3 / 4 + 8);
    error = 0;
    unsigned char buffer[65536];
    std::u16string units;
    units.reserve(sizeof buffer / 2 + 1);
    std::string pending; // the bytes read and not yet decoded: at most an odd last one
    char16_t highSurrogate = 0;
    bool first = true;
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        units.clear();
        if (highSurrogate)
            units.push_back(std::exchange(highSurrogate, 0));
        pending.append(reinterpret_cast<const char*>(buffer), count);
        TakeUnits(pending, bigEndian, units);
        std::u16string_view piece(units);
        if (first && !piece.empty() && piece.front() == 0xFEFF)
            piece.remove_prefix(1);
        first = false;
        if (!piece.empty() && piece.back() >= 0xD800 && piece.back() <= 0xDBFF) {
            highSurrogate = piece.back();
            piece.remove_suffix(1);
        }
        size_t bad = 0;
        if (!AppendUtf16AsUtf8(utf8, piece, bad))
            return false;
    }
    if (std::ferror(file.get())) {
        error = EIO;
        return false;
    }
    return highSurrogate == 0;
}

HRESULT FileErrorCode(int error)
{
    switch (error) {
    case ENOENT:
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case ENOTDIR:
    case ENAMETOOLONG:
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EISDIR:
        return E_ACCESSDENIED;
    default:
        return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
    }
}

std::u16string FileErrorReason(int error)
{
    switch (error) {
    case ENOENT:
        return u"The system cannot find the file specified.";
    case ENOTDIR:
    case ENAMETOOLONG:
        return u"The system cannot find the path specified.";
    case EACCES:
    case EPERM:
    case EISDIR:
        return u"Access is denied.";
    default:
        return u"The file cannot be read.";
    }
}

std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned char a = static_cast<unsigned char>(bytes[i]);
        const unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return text;
}

} // namespace

XmlParseOutcome XmlParser::ParseText(std::u16string_view text, bool preserveWhiteSpace)
{
    if (!text.empty() && text.front() == 0xFEFF)
        text.remove_prefix(1);
    std::string utf8;
    size_t bad = 0;
    if (!XmlTextCodec::Utf16ToUtf8(text, utf8, bad)) {
        XmlParseOutcome outcome;
        outcome.error = EncodingError(XML_E_INVALID_UTF16, u"The text is not valid UTF-16: unpaired surrogate.", bad);
        std::string before;
        size_t ignored = 0;
        XmlTextCodec::Utf16ToUtf8(text.substr(0, bad), before, ignored);
        LocateOffset(before, before.size(), outcome.error);
        return outcome;
    }
    return ParseBytes(utf8, true, preserveWhiteSpace, {});
}

XmlParseOutcome XmlParser::ParseFile(const std::string& utf8Path, const std::u16string& displayPath,
                                     bool preserveWhiteSpace)
{
    std::string bytes;
    int fileError = 0;
    XmlParseOutcome outcome;
    const auto failed = [&] {
        outcome.error.errorCode = FileErrorCode(fileError);
        outcome.error.reason = FileErrorReason(fileError);
        outcome.error.url = displayPath;
        return outcome;
    };
    if (!ReadFileHead(utf8Path, bytes, fileError))
        return failed();
    const auto starts = [&](std::string_view prefix) { return std::string_view(bytes).substr(0, prefix.size()) == prefix; };
    const bool utf16le = starts("\xFF\xFE") || starts(std::string_view("<\0?\0", 4));
    const bool utf16be = starts("\xFE\xFF") || starts(std::string_view("\0<\0?", 4));
    if (utf16le || utf16be) {
        std::string utf8;
        if (ReadUtf16FileAsUtf8(utf8Path, utf16be, utf8, fileError)) {
            outcome = ParseBytes(utf8, true, preserveWhiteSpace, utf8Path);
        } else if (fileError != 0) {
            return failed();
        } else {
            // Not valid UTF-16: read whole again for the record of where.
            std::string().swap(utf8);
            if (!ReadFile(utf8Path, bytes, fileError))
                return failed();
            outcome = ParseText(Utf16FromBytes(bytes, utf16be), preserveWhiteSpace);
        }
    } else {
        if (!ReadFile(utf8Path, bytes, fileError))
            return failed();
        std::string_view text(bytes);
        if (starts("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        const XmlTextCodec::Declaration declaration = XmlTextCodec::ReadDeclaration(text);
        if (XmlTextCodec::Classify(declaration.encoding) == XmlTextCodec::EncodingFamily::ShiftJis) {
            std::string utf8;
            size_t bad = 0;
            if (XmlTextCodec::DecodeToUtf8("CP932", text, utf8, bad)) {
                outcome = ParseBytes(utf8, true, preserveWhiteSpace, utf8Path);
            } else {
                outcome.error = EncodingError(XML_E_INVALID_ENCODING,
                                              u"The file holds bytes that are not valid Shift-JIS.", bad);
            }
        } else {
            outcome = ParseBytes(text, false, preserveWhiteSpace, utf8Path);
        }
    }
    outcome.error.url = displayPath;
    return outcome;
}

// Parses bytes that are UTF-8 already (decoded: the declaration's encoding
// is only recorded) or in the encoding their declaration names.
XmlParseOutcome XmlParser::ParseUtf8Text(std::string_view text, bool preserveWhiteSpace)
{
    return ParseBytes(text, true, preserveWhiteSpace, {});
}

XmlParseOutcome XmlParser::ParseBytes(std::string_view bytes, bool decoded, bool preserveWhiteSpace,
                                      const std::string& url)
{
    XmlParseOutcome outcome;
    outcome.declaredEncoding = XmlTextCodec::ReadDeclaration(bytes).encoding;

    XmlErrorSink sink;
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(), &xmlFreeParserCtxt);
    if (!context) {
        outcome.error.errorCode = E_OUTOFMEMORY;
        outcome.error.reason = u"Not enough memory to parse the document.";
        return outcome;
    }
    ExternalEntitiesRefused refused;
    const int options = kParseOptions | (decoded ? XML_PARSE_IGNORE_ENC : 0);
    xmlDocPtr doc = xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()),
                                      url.empty() ? nullptr : url.c_str(),
                                      decoded ? "UTF-8" : nullptr, options);
    const XmlErrorSink::Entry* error = sink.FirstError();
    if (doc && !error && context->wellFormed) {
        if (!preserveWhiteSpace)
            RemoveWhitespaceText(reinterpret_cast<xmlNodePtr>(doc), false);
        outcome.doc = doc;
        return outcome;
    }
    if (doc)
        xmlFreeDoc(doc);
    const int code = error ? error->code : XML_ERR_INTERNAL_ERROR;
    outcome.error.errorCode = static_cast<HRESULT>(static_cast<unsigned>(XML_E_PARSE_BASE) + (code & 0xFFF));
    outcome.error.reason = XmlTextCodec::ToUtf16(error ? error->message : "The document is not well-formed.");
    if (error)
        FillPosition(bytes, error->line, error->column, outcome.error);
    return outcome;
}

// Drops text nodes made only of blanks, as a document does whose
// preserveWhiteSpace is off, except where xml:space="preserve" rules.
void XmlParser::RemoveWhitespaceText(xmlNodePtr node, bool preserve)
{
    if (node->type == XML_ELEMENT_NODE) {
        for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
            if (attr->ns && xmlStrEqual(attr->ns->href, XML_XML_NAMESPACE) && xmlStrEqual(attr->name, BAD_CAST "space")) {
                xmlChar* value = xmlNodeListGetString(node->doc, attr->children, 1);
                if (xmlStrEqual(value, BAD_CAST "preserve"))
                    preserve = true;
                else if (xmlStrEqual(value, BAD_CAST "default"))
                    preserve = false;
                xmlFree(value);
            }
        }
    }
    xmlNodePtr child = node->children;
    while (child) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE && !preserve && IsWhitespaceOnly(child->content)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            RemoveWhitespaceText(child, preserve);
        }
        child = next;
    }
}
