#include "search/printgen/QvpParser.h"

#include "platform/CodePage.h"
#include "platform/xml/ComError.h"
#include "platform/xml/IXMLDOMNamedNodeMapPtr.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace {

const char16_t kSelectionNamespaces[] =
    u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:fo='http://www.w3.org/1999/XSL/Format'";

void QvpParserRequireDocument(const IXMLDOMNodePtr& node)
{
    if (!node)
        throw ComError(E_POINTER, u"");
}

} // namespace

bool LoadPrintDocument(IXMLDOMDocumentPtr& document, const char* path)
{
    QvpParser parser;
    return parser.LoadFile(document, path);
}

std::u16string PartTemplatePath(int mainNo, int subNo, std::u16string_view partName)
{
    std::string head = subNo <= 0 ? "/print/dmon[" + std::to_string(mainNo) + "]/mon/"
                                  : "/print/dmon[" + std::to_string(mainNo) + "]/smon[" + std::to_string(subNo) + "]/";
    return std::u16string(head.begin(), head.end()) + std::u16string(partName);
}

void SavePrintDocument(const IXMLDOMDocumentPtr& document, const char* path)
{
    std::string target = AnsiToUtf8(path);
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    std::string pattern = (folder.empty() ? std::string(".") : folder.string()) + "/.qvpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        throw ComError(E_FAIL, u"");
    close(fd);
    std::string temporary(name.data());
    try {
        document.save(std::string_view(Utf8ToAnsiPath(temporary)));
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        throw ComError(E_FAIL, u"");
    }
}

void PrintTemplateIndex::Build(const IXMLDOMDocumentPtr& document)
{
    m_templates.clear();
    for (const IXMLDOMNodePtr& node : document.selectNodes(u"//xsl:template[@match]")) {
        std::optional<std::u16string> match = node.getAttribute(u"match");
        if (match)
            m_templates.emplace(*match, node);
    }
}

IXMLDOMNodePtr PrintTemplateIndex::Find(std::u16string_view match) const
{
    auto found = m_templates.find(std::u16string(match));
    return found == m_templates.end() ? IXMLDOMNodePtr() : found->second;
}

bool QvpParser::LoadFile(IXMLDOMDocumentPtr& document, const char* path)
{
    if (!CreateDocument(document))
        return false;
    try {
        if (!document.load(std::string_view(path ? path : "")))
            return false;
    } catch (const ComError&) {
        return false;
    }
    return SetSelectionProperties(document);
}

bool QvpParser::LoadXml(IXMLDOMDocumentPtr& document, std::u16string_view text)
{
    if (!CreateDocument(document))
        return false;
    std::u16string copy(text);
    if (!document.loadXML(copy))
        return false;
    return SetSelectionProperties(document);
}

bool QvpParser::SaveFile(IXMLDOMDocumentPtr& document, const char* path)
{
    if (!path)
        return true;
    QvpParserRequireDocument(document);
    try {
        SavePrintDocument(document, path);
    } catch (const ComError&) {
        return false;
    }
    return true;
}

void QvpParser::ReleaseDocument(IXMLDOMDocumentPtr& document)
{
    document = IXMLDOMDocumentPtr();
}

void QvpParser::SetAttribute(IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& element, std::u16string_view name,
    const char16_t* value)
{
    QvpParserRequireDocument(document);
    QvpParserRequireDocument(element);
    if (value) {
        IXMLDOMNodePtr attribute = document.createAttribute(name);
        attribute.put_nodeValue(value);
        element.attributes().setNamedItem(attribute);
    } else if (element.getAttributeNode(name)) {
        element.attributes().removeNamedItem(name);
    }
}

void QvpParser::GetAttribute(std::u16string& buffer, const IXMLDOMNodePtr& node, std::u16string_view name)
{
    QvpParserRequireDocument(node);
    if (std::optional<std::u16string> value = node.getAttribute(name))
        buffer = *value;
}

bool QvpParser::CreateDocument(IXMLDOMDocumentPtr& document)
{
    document = IXMLDOMDocumentPtr::Create();
    return static_cast<bool>(document);
}

bool QvpParser::SetSelectionProperties(IXMLDOMDocumentPtr& document)
{
    try {
        document.setProperty(u"SelectionLanguage", u"XPath");
        document.setProperty(u"SelectionNamespaces", kSelectionNamespaces);
    } catch (const ComError&) {
        return false;
    }
    return true;
}
