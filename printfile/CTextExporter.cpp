#include "printfile/CTextExporter.h"

#include "elements/ElementVocabulary.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"
#include "printfile/FoTextRules.h"

#include <cerrno>
#include <cstdio>
#include <optional>

namespace {

bool TextExporterAttributeContains(const IXMLDOMNodePtr& element, const char16_t* name, const char16_t* part)
{
    const std::optional<std::u16string> value = element.getAttribute(name);
    return value && value->find(part) != std::u16string::npos;
}

} // namespace

CTextExporter::CTextExporter()
{
    MakeScratchRoot();
}

CTextExporter::~CTextExporter()
{
    FreeScratchRoot();
}

int CTextExporter::Export(const char* path, int deleteFlag)
{
    if (!BeginExport(path, deleteFlag))
        return 0;
    std::u16string text;
    try {
        const IXMLDOMNodePtr root = m_pDom.documentElement();
        if (!root) {
            DeleteLoadedFile();
            return 0;
        }
        ConvertElement(root, text);
    } catch (...) {
        DeleteLoadedFile();
        return 0;
    }
    DeleteLoadedFile();
    errno = 0;
    vako::CStagedFile staged(AnsiToUtf8(path));
    if (!staged.IsValid() || !staged.Write(Utf16ToAnsi(text)) || !staged.Commit()) {
        ReportWriteFailure("テキストファイルを書き込めませんでした。", path, errno);
        return 0;
    }
    return 1;
}

int CTextExporter::ConvertChildren(const IXMLDOMNodePtr& node, std::u16string& out)
{
    try {
        AppendChildrenText(node, out, [&](const IXMLDOMNodePtr& child) { ConvertElement(child, out); });
    } catch (const ComError&) {
        return 0;
    }
    return 1;
}

// The children of the given child of node (0-based, counting every child
// node) when that child is an element.
void CTextExporter::ConvertGrandchildren(const IXMLDOMNodePtr& node, int child, std::u16string& out)
{
    const IXMLDOMNodePtr element = node.childNodes().item(child);
    if (element && element.nodeType() == NODE_ELEMENT)
        ConvertChildren(element, out);
}

int CTextExporter::ConvertElement(const IXMLDOMNodePtr& node, std::u16string& out)
{
    try {
        switch (ElementNameToKind(node.nodeName().c_str())) {
        case ElementKind::FoBlockContainer: {
            const bool part = IsFlowChild(node);
            if (part)
                EnterFlowPart();
            if (node.getAttribute(u"visibility") != u"collapse")
                ConvertChildren(node, out);
            if (part)
                LeaveFlowPart();
            break;
        }
        case ElementKind::FoBlock:
            ConvertChildren(node, out);
            out += u"\r\n";
            break;
        case ElementKind::FoInlineContainer: {
            const IXMLDOMNodeListPtr children = node.childNodes();
            if (TextExporterAttributeContains(node, u"id", u"ruby")) {
                // The base text, then its reading.
                if (children.length() >= 2) {
                    ConvertGrandchildren(node, 1, out);
                    ConvertGrandchildren(node, 0, out);
                }
            } else if (TextExporterAttributeContains(node, u"id", u"kan")) {
                // The line of kanji and marks only.
                const IXMLDOMNodePtr line = children.item(1);
                if (children.length() >= 3 && line.childNodes().length() >= 3)
                    ConvertGrandchildren(line, 1, out);
            } else {
                for (const IXMLDOMNodePtr& child : children) {
                    const DOMNodeType type = child.nodeType();
                    if (type == NODE_TEXT || type == NODE_CDATA_SECTION)
                        AppendRunText(child, false, out);
                    else if (type == NODE_ELEMENT)
                        ConvertChildren(child, out);
                }
            }
            break;
        }
        case ElementKind::FoInstreamForeignObject:
            ConvertForeignObject(node, out);
            break;
        case ElementKind::FoExternalGraphic:
            break;
        default: // fo:flow, fo:float, fo:inline, tables and everything else
            ConvertChildren(node, out);
            break;
        }
    } catch (const ComError&) {
        return 0;
    }
    return 1;
}

void CTextExporter::ConvertForeignObject(const IXMLDOMNodePtr& node, std::u16string& out)
{
    for (const IXMLDOMNodePtr& child : node.childNodes()) {
        if (child.nodeType() != NODE_ELEMENT)
            continue;
        const std::u16string name = child.nodeName();
        if (name == u"dno" || name == u"no") {
            if (CurrentPartShowsNumbers())
                out += (name == u"dno" ? MainNumberText() : SubNumberText()).View();
        } else if (name == u"hai") {
            out += PointsText(child).View();
        } else if (name == u"math") {
            AppendMathLinearText(child, out);
        }
    }
}
