#include "printfile/CFoDocument.h"

#include "model/CEditPrint.h"
#include "elements/CXslNode.h"
#include "elements/ElementPath.h"
#include "elements/ElementVocabulary.h"
#include "model/Numbering.h"
#include "platform/CodePage.h"
#include "platform/PathParts.h"
#include "platform/WriteErrorAdvice.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/IXMLDOMNamedNodeMapPtr.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"
#include "printfile/FoTextRules.h"
#include "printfile/PrintFileImport.h"
#include "printfile/PrintFileElementReader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr char16_t kXslNamespace[] = u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'";
constexpr char16_t kFoNamespace[] = u"xmlns:fo='http://www.w3.org/1999/XSL/Format'";

// Ends Load early; caught at its end.
struct LoadFailed {};

void ShowXmlError(const char* format, HRESULT code, LONG line, LONG column, const std::u16string& reason)
{
    const std::string text = Utf16ToAnsi(reason);
    std::vector<char> message(std::strlen(format) + text.size() + 64);
    std::snprintf(message.data(), message.size(), format, static_cast<unsigned>(code), static_cast<long>(line),
                  static_cast<long>(column), text.c_str());
    AfxMessageBox(message.data(), MB_OK);
}


constexpr LONG kQuestionPartKind = 1;

// Part kind of the last step of a part path: 1 question, 2 answer field,
// 3 answer, 4 explanation, 5 text box; 0 for none.
LONG PartKindOfStep(const CStringW& step)
{
    const char16_t* names[] = {u"dai", u"ran", u"kai", u"setsu", u"gai"};
    for (LONG i = 0; i < 5; ++i) {
        if (step.Find(names[i]) >= 0)
            return i + 1;
    }
    return 0;
}

// Fills a part entry's numbers from its select path; false for a path that
// names no question part.
bool ReadPartNumbers(CXslApplyTemplates& part)
{
    CStringW select = part.m_strSelect;
    std::vector<CStringW> steps;
    SplitXPath(steps, select);
    if (steps.size() < 2)
        return false;
    if (steps.size() < 4) {
        if (steps[1].Find(u"gai") < 0)
            return false;
        part.m_nPartKind = 5;
        return true;
    }
    part.m_nMainQuestionNo = ParseBracketIndex(steps[1]);
    part.m_nSubQuestionNo = steps[2].Find(u"smon") >= 0 ? ParseBracketIndex(steps[2]) : 0;
    part.m_nPartKind = PartKindOfStep(steps[3]);
    return true;
}

int ReadIntAttribute(const IXMLDOMNodePtr& element, const char16_t* name)
{
    const std::optional<std::u16string> value = element.getAttribute(name);
    int number = 0;
    if (value && std::sscanf(Utf16ToAnsi(*value).c_str(), "%d", &number) != 1)
        number = 0;
    return number;
}

} // namespace

void CFoDocument::ShowParseError(const char* format, const IXMLDOMParseError& error)
{
    ShowXmlError(format, error.errorCode, error.line, error.linepos, error.reason);
}

CFoDocument::CFoDocument() : m_pDom(IXMLDOMDocumentPtr::Create()) {}

CFoDocument::~CFoDocument() = default;

int CFoDocument::Load(const char* path)
{
    m_bLoaded = 0;
    try {
        if (!LoadSteps(path))
            return 0;
    } catch (...) {
        return 0;
    }
    m_bDelete = 0;
    m_bLoaded = 1;
    return 1;
}

bool CFoDocument::LoadSteps(const char* path)
{
    if (!path || !*path)
        return false;
    m_bVertical = 0;
    const PathParts parts = SplitPathParts(path);
    m_strPath = path;
    m_strDrive = parts.drive;
    m_strDir = parts.directory;
    m_strFName = parts.name;
    m_strExt = parts.extension;

    if (!m_pDom.load(std::string_view(path))) {
        ShowParseError(kXmlParsingError, m_pDom.parseError());
        return false;
    }
    m_pDom.setProperty(u"SelectionLanguage", u"XPath");
    m_nArrangementMode = ArrangementModeOf(m_pDom.documentElement());
    m_pDom.setProperty(u"SelectionNamespaces", kXslNamespace);
    const IXMLDOMNodePtr stylesheet = m_pDom.selectSingleNode(u"//xsl:stylesheet");
    if (!stylesheet)
        return false;
    m_pDom.setProperty(u"SelectionNamespaces", kFoNamespace);
    if (const IXMLDOMNodePtr flow = stylesheet.selectSingleNode(u"//fo:flow")) {
        if (!BuildPartTable(flow))
            return false;
    }

    const IXMLDOMNodePtr documentElement = m_pDom.documentElement();
    if (!documentElement || stylesheet.parentNode() != documentElement)
        return false;
    documentElement.removeChild(stylesheet);

    std::u16string result;
    try {
        result = m_pDom.transformNode(stylesheet);
    } catch (const ComError& error) {
        // The DOM's parse-error record says nothing about a transformation:
        // the message gives the processor's own code and reason.
        AfxMessageBox("XSLTでのエラー", MB_OK);
        ShowXmlError("XSLT Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s", error.Error(), 0, 0,
                     error.Description());
        return false;
    }
    if (result.empty()) {
        AfxMessageBox("XSLTでのエラー", MB_OK);
        ShowParseError("XSLT Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s", m_pDom.parseError());
        return false;
    }
    if (!m_pDom.loadXML(result)) {
        ShowParseError("FO Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s",
                       m_pDom.parseError());
        return false;
    }

    m_pDom.setProperty(u"SelectionNamespaces", kFoNamespace);
    if (const IXMLDOMNodePtr master = m_pDom.selectSingleNode(u"//fo:simple-page-master")) {
        ForEachAttribute(master, [&](const std::u16string& name, const std::u16string& value) {
            if (name == u"writing-mode" && value == u"tb-rl")
                m_bVertical = 1;
        });
    }
    return true;
}

// The part table: the element tree of the stylesheet's fo:flow, its
// xsl:apply-templates children carrying the numbers of their parts.
bool CFoDocument::BuildPartTable(const IXMLDOMNodePtr& flow)
{
    if (!m_pRoot)
        return false;
    std::unique_ptr<CQVXMLNode> table(CreateNodeFromElement(flow));
    if (!table || table->GetChildCount() == 0)
        return false;
    for (int i = 0; i < table->GetChildCount(); ++i) {
        CQVXMLNode* child = table->GetChildAt(i);
        if (!child)
            return false;
        if (child->m_nKind == ElementKind::XslApplyTemplates && !ReadPartNumbers(*static_cast<CXslApplyTemplates*>(child)))
            return false;
    }
    m_pRoot->SetQuestionTemplate(table.release());
    return true;
}

bool CFoDocument::BeginExport(const char* path, int deleteFlag)
{
    if (!path || !*path || !m_bLoaded)
        return false;
    m_bDelete = deleteFlag;
    return true;
}

void CFoDocument::MakeScratchRoot()
{
    m_pRoot = new (std::nothrow) CEditPrint;
}

void CFoDocument::FreeScratchRoot()
{
    try {
        delete m_pRoot;
    } catch (...) {
    }
    m_pRoot = nullptr;
}

bool CFoDocument::IsFlowChild(const IXMLDOMNodePtr& element)
{
    const IXMLDOMNodePtr parent = element.parentNode();
    return parent && parent.nodeType() == NODE_ELEMENT &&
           ElementNameToKind(parent.nodeName().c_str()) == ElementKind::FoFlow;
}

void CFoDocument::EnterFlowPart()
{
    m_nCurrentPart = m_nBlockContainer;
}

void CFoDocument::LeaveFlowPart()
{
    m_nCurrentPart = -1;
    ++m_nBlockContainer;
}

const CXslApplyTemplates* CFoDocument::CurrentPart() const
{
    const CQVXMLNode* table = m_pRoot ? m_pRoot->GetQuestionTemplate() : nullptr;
    if (!table || m_nCurrentPart < 0 || m_nCurrentPart >= table->GetChildCount())
        return nullptr;
    const CQVXMLNode* part = table->GetChildAt(m_nCurrentPart);
    if (!part || part->m_nKind != ElementKind::XslApplyTemplates)
        return nullptr;
    return static_cast<const CXslApplyTemplates*>(part);
}

LONG CFoDocument::CurrentMainNumber() const
{
    const CXslApplyTemplates* part = CurrentPart();
    return part ? part->m_nMainQuestionNo : 0;
}

LONG CFoDocument::CurrentPartKind() const
{
    const CXslApplyTemplates* part = CurrentPart();
    return part ? part->m_nPartKind : 0;
}

LONG CFoDocument::CurrentSubNumber() const
{
    const CXslApplyTemplates* part = CurrentPart();
    return part ? part->m_nSubQuestionNo : 0;
}

bool CFoDocument::CurrentPartShowsNumbers() const
{
    const CXslApplyTemplates* part = CurrentPart();
    return !part || part->m_nPartKind == kQuestionPartKind || m_nArrangementMode != 0;
}

CStringW CFoDocument::MainNumberText() const
{
    CStringW text;
    if (m_bVertical)
        FormatKanjiNumber(CurrentMainNumber(), text, 1);
    else
        text.Format(u"[%d]", static_cast<int>(CurrentMainNumber()));
    return text;
}

CStringW CFoDocument::SubNumberText() const
{
    CStringW text;
    if (m_bVertical)
        FormatFullWidthNumber(CurrentSubNumber(), text, 1);
    else
        text.Format(u"　(%d)", static_cast<int>(CurrentSubNumber()));
    return text;
}

CStringW CFoDocument::PointsText(const IXMLDOMNodePtr& hai) const
{
    // Numbers as ASCII digits, or full-width ones in vertical writing.
    const auto number = [this](int n) {
        CStringW digits;
        if (m_bVertical)
            FormatFullWidthNumber(n, digits, 1);
        else
            digits.Format(u"%d", n);
        return digits;
    };
    const CStringW each = number(ReadIntAttribute(hai, u"p1"));
    const CStringW count = number(ReadIntAttribute(hai, u"p2"));
    const CStringW total = number(ReadIntAttribute(hai, u"p3"));
    switch (ReadIntAttribute(hai, u"type")) {
    case 1: return CStringW(u"(") + total + CStringW(u"点)");
    case 2: return CStringW(u"(各") + each + CStringW(u"点×") + count + CStringW(u"=") + total + CStringW(u"点)");
    case 3: return CStringW(u"(各") + each + CStringW(u"点:計") + total + CStringW(u"点)");
    case 4: return CStringW(CurrentSubNumber() >= 1 ? u"(" : u"(計") + total + CStringW(u"点)");
    default: return CStringW();
    }
}

void CFoDocument::ReportFailure(const std::string& what, const std::string& ansiPath)
{
    m_strFailure = what + (ansiPath.empty() ? std::string() : "\n" + ansiPath);
    AfxMessageBox(m_strFailure, MB_OK | MB_ICONEXCLAMATION);
}

void CFoDocument::ReportWriteFailure(const std::string& what, const std::string& ansiPath, int error)
{
    const std::string advice = vako::WriteErrorAdvice(error);
    ReportFailure(what, ansiPath.empty() ? advice : ansiPath + "\n" + advice);
}

void CFoDocument::DeleteLoadedFile()
{
    if (m_bDelete && !m_strPath.IsEmpty())
        std::remove(AnsiToUtf8(m_strPath.str()).c_str());
}
