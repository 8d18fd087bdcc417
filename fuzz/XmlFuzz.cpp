// Fuzz target: a print file's XML. The first line is an XPath expression,
// the rest the document, read from a file as a print file is (so its
// encoding is found from its bytes). The expression is evaluated against
// it with the xsl and fo prefixes, and the stylesheet the document carries
// transforms it. The document lies alone in a folder of its own.
#include "platform/xml/XmlDom.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char16_t kNamespaces[] =
    u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:fo='http://www.w3.org/1999/XSL/Format'";

std::u16string Widen(const std::string& utf8)
{
    // Each byte as one unit is enough to reach the evaluator with any text.
    return std::u16string(utf8.begin(), utf8.end());
}

std::string ScratchFile()
{
    char pattern[] = "/tmp/vako-fuzz-XXXXXX";
    return mkdtemp(pattern) ? std::string(pattern) + "/print.xml" : std::string();
}

void Query(const IXMLDOMDocumentPtr& doc, const std::u16string& expression)
{
    try {
        for (const IXMLDOMNodePtr& node : doc.selectNodes(expression))
            node.text();
    } catch (const ComError&) {
    }
}

void Transform(const IXMLDOMDocumentPtr& doc)
{
    try {
        IXMLDOMNodePtr stylesheet = doc.selectSingleNode(u"//xsl:stylesheet");
        if (stylesheet)
            doc.transformNode(stylesheet);
    } catch (const ComError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = ScratchFile();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string expression = lineEnd == std::string::npos ? std::string() : input.substr(0, lineEnd);
    const std::string document = lineEnd == std::string::npos ? input : input.substr(lineEnd + 1);

    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(document.data(), 1, document.size(), file) == document.size();
    if (std::fclose(file) != 0 || !written)
        return 0;

    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    if (!doc.load(Widen(path)))
        return 0;
    doc.setProperty(u"SelectionNamespaces", kNamespaces);
    if (!expression.empty())
        Query(doc, Widen(expression));
    Transform(doc);
    return 0;
}
