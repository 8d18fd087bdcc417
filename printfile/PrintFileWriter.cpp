#include "printfile/PrintFileWriter.h"

#include "elements/AttributeValues.h"
#include "model/CEditPrint.h"
#include "elements/CFoNode.h"
#include "model/CMondaiInfo.h"
#include "elements/CQuestionNode.h"
#include "elements/CXslNode.h"
#include "elements/CssColor.h"
#include "model/EditKinds.h"
#include "elements/ElementAttributeWriter.h"
#include "elements/ElementPath.h"
#include "elements/ElementVocabulary.h"
#include "model/ProgramFlags.h"
#include "elements/Units.h"
#include "platform/CodePage.h"
#include "platform/XmlCharacters.h"
#include "platform/xml/XmlDom.h"
#include "printfile/PrintFileMessages.h"
#include "printfile/PrintFileResources.h"
#include "printfile/SaveFailure.h"
#include "printfile/ShownPart.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ElementKind;

namespace {

// The pages the sequence master lists: every page laid out, and beyond them
// the pages whose name boxes the layer still keeps for them (the boxes of
// pages the text has shrunk away from wait, hidden, for their pages to come
// back; without their references the file would open without them).
LONG PagesWithTheirNameBoxes(const CEditPrint& root)
{
    LONG pages = root.GetPageCount();
    int boxes = root.GetPageNameBoxCount();
    for (LONG page = 1; boxes > 0 && page <= CEditPrint::kMaxPages; ++page) {
        if (root.GetPageNameBoxFlag(page) && --boxes == 0)
            pages = std::max(pages, page);
    }
    return pages;
}

const char16_t* const kXslSelection = u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'";
const char16_t* const kFoSelection = u"xmlns:fo='http://www.w3.org/1999/XSL/Format'";
const char* const kParseErrorFormat = "XML Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s";

constexpr LONG kWeightBold = 700;
constexpr LONG kWidthThick = 3;
constexpr LONG kHiddenContainer = 2;

// A check of the worksheet's form that failed: what (the program's own
// words, for standard error) and the cause the teacher reads.
struct WriteFailure : std::runtime_error {
    explicit WriteFailure(const char* what, const char* cause = save_cause::kInternal)
        : std::runtime_error(what), cause(cause)
    {
    }
    const char* cause;
};

void Require(bool condition, const char* what, const char* cause = save_cause::kInternal)
{
    if (!condition)
        throw WriteFailure(what, cause);
}

const char* const kFileNotWritten = "プリントファイルを書き込めませんでした。";

// The cause of a file the XML document could not be written to, from the
// error's code, which tells the place's trouble.
std::string CauseOfWriteError(HRESULT code)
{
    return save_cause::OfSystemError(kFileNotWritten, save_cause::ErrorNumberOfWriteError(code));
}

// A failure met while writing, as the teacher reads it: the cause of a
// failed check, else the program's own words as detail only.
CSaveFailure FailureOf(const std::exception& error, const std::string& part = {})
{
    const auto* check = dynamic_cast<const WriteFailure*>(&error);
    return CSaveFailure("", part, check ? check->cause : save_cause::kInternal, error.what());
}

std::u16string ReplacedEverywhere(std::u16string text, const std::u16string& what, const std::u16string& by)
{
    if (what.empty())
        return text;
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + by.size()))
        text.replace(at, what.size(), by);
    return text;
}

std::u16string Text(const CStringW& text)
{
    return std::u16string(static_cast<const char16_t*>(text));
}

std::u16string Format(const char* format, long value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return AnsiToUtf16(buffer);
}

std::u16string Millimetres(long units)
{
    return Format("%ldmm", units / 100);
}

std::u16string PointsHalf(int units)
{
    int whole = 0, tenths = 0;
    UnitsToHalfPoints(units < 0 ? -units : units, whole, tenths);
    char buffer[32];
    if (tenths > 0)
        std::snprintf(buffer, sizeof buffer, "%d.%dpt", whole, tenths);
    else
        std::snprintf(buffer, sizeof buffer, "%dpt", whole);
    return AnsiToUtf16(buffer);
}

std::u16string Join(const std::u16string& prefix, const std::u16string& step)
{
    return prefix.empty() ? step : prefix + u"/" + step;
}

std::u16string Indexed(const char16_t* name, LONG index)
{
    return Text(FormatIndexedName(CStringW(name), static_cast<int>(index)));
}

const char16_t* LineStyleName(LONG kind)
{
    return kind >= 1 && kind <= 7 ? LineKindName(kind) : nullptr;
}

} // namespace

IXMLDOMNodePtr CPrintFileWriter::Select(const char16_t* expression, const char16_t* selection) const
{
    m_document.setProperty(u"SelectionLanguage", u"XPath");
    if (selection)
        m_document.setProperty(u"SelectionNamespaces", selection);
    return m_document.selectSingleNode(expression);
}

IXMLDOMNodePtr CPrintFileWriter::AppendChildElement(const IXMLDOMNodePtr& parent, const std::u16string& name) const
{
    return parent.appendChild(m_document.createElement(name));
}

IXMLDOMNodePtr CPrintFileWriter::AppendLayoutOf(const CQVXMLNode* child, const IXMLDOMNodePtr& layout) const
{
    return AppendChildElement(layout, Text(ElementKindToName(child->m_nKind)));
}

int CPrintFileWriter::SavePrintFile(const CQVXMLNode* flow, const CString& path, const CQVXMLNode* nameBox)
{
    return BuildDocument(flow, nameBox) && SaveDocument(path) ? 1 : 0;
}

BOOL CPrintFileWriter::BuildDocument(const CQVXMLNode* flow, const CQVXMLNode* nameBox)
{
    try {
        m_document = IXMLDOMDocumentPtr::Create();
        const std::u16string_view skeleton =
            LoadXmlResource(IsVerticalWriting() ? kResourceWriterSkeletonVertical : kResourceWriterSkeleton);
        Require(!skeleton.empty(), "no skeleton");
        if (!m_document.loadXML(SkipByteOrderMark(skeleton))) {
            ShowXmlErrorMessage(kParseErrorFormat, m_document.parseError());
            throw WriteFailure("skeleton does not parse");
        }
        WriteHeader();
        WritePageGeometry();

        const int mainCount = m_root.CountMainQuestions();
        Require(mainCount > 0, "no main question", save_cause::kNoMainQuestion);
        const std::vector<int> subCounts = m_root.CountSubQuestionsOfEach(mainCount);
        Require(m_root.WriteQuestionTemplate() && m_root.GetQuestionTemplate()->GetChildCount() > 0,
                "no question template");
        if (m_root.m_nArrangementMode != 0)
            m_document.documentElement().setAttribute(u"field-sequence", Format("%ld", m_root.m_nArrangementMode));

        const IXMLDOMNodePtr stylesheet = Select(u"//xsl:stylesheet", kXslSelection);
        Require(static_cast<bool>(stylesheet), "no stylesheet");
        WriteDataSkeleton(stylesheet, subCounts);
        WritePageSequence(stylesheet);
        WriteTemplates(flow, nameBox, stylesheet);
        return TRUE;
    } catch (const CSaveFailure& failure) {
        m_failure = failure;
    } catch (const std::exception& error) {
        m_failure = FailureOf(error);
    } catch (...) {
        m_failure = CSaveFailure("", "", save_cause::kInternal, "unknown");
    }
    m_document = nullptr;
    return FALSE;
}

BOOL CPrintFileWriter::SaveDocument(const CString& path)
{
    if (!m_document)
        return FALSE;
    try {
        m_document.save(std::string_view(static_cast<const char*>(path)));
        m_document = nullptr;
        return TRUE;
    } catch (const ComError& error) {
        // The save's own error, not a parse record that no save sets.
        IXMLDOMParseError record;
        record.errorCode = error.Error();
        record.reason = error.ErrorMessage();
        if (!m_shownName.IsEmpty())
            record.reason = ReplacedEverywhere(record.reason, AnsiToUtf16(path.str()), AnsiToUtf16(m_shownName.str()));
        ShowXmlErrorMessage(kParseErrorFormat, record);
        m_failure =
            CSaveFailure("", "", CauseOfWriteError(error.Error()), Utf16ToAnsi(record.reason)).WithSystemError();
    } catch (...) {
        m_failure = CSaveFailure("", "", save_cause::OfSystemError(kFileNotWritten, 0)).WithSystemError();
    }
    m_document = nullptr;
    return FALSE;
}

void CPrintFileWriter::WriteHeader()
{
    if (const IXMLDOMNodePtr node = Select(u"//SearchProgID", nullptr))
        node.put_text(Text(m_root.m_strSearchProgId));
    if (const IXMLDOMNodePtr node = Select(u"//SearchInfo", nullptr))
        node.put_text(Text(m_root.m_strSearchInfo));
    if (const IXMLDOMNodePtr node = Select(u"//MondaiID", nullptr)) {
        Require(m_root.UpdateQuestionIds(), "identities");
        std::u16string text;
        for (const auto& info : m_root.GetQuestionIds()) {
            if (!info)
                continue;
            CStringW a, b, c;
            info->FormatIds(a, b, c);
            text += Text(a) + Text(b) + u"," + Text(c) + u",";
        }
        node.put_text(text);
    }
    if (const IXMLDOMNodePtr node = Select(u"//MondaiID2", nullptr)) {
        std::u16string text;
        for (const auto& info : m_root.GetQuestionIds()) {
            if (!info)
                continue;
            CStringW values[CMondaiInfo::kValueCount];
            info->FormatAll(values);
            for (const CStringW& value : values)
                text += Text(value) + u",";
        }
        node.put_text(text);
    }
}

void CPrintFileWriter::WritePageGeometry()
{
    SIZE size = m_root.GetPageSize();
    RECT margins = m_root.GetMargins();
    if (IsVerticalWriting()) {
        std::swap(size.cx, size.cy);
        margins = RECT{margins.top, margins.right, margins.bottom, margins.left};
    }
    const std::pair<const char16_t*, std::u16string> values[] = {
        {u"page-width", Millimetres(size.cx)},      {u"page-height", Millimetres(size.cy)},
        {u"margin-left", Millimetres(margins.left)}, {u"margin-top", Millimetres(margins.top)},
        {u"margin-right", Millimetres(margins.right)}, {u"margin-bottom", Millimetres(margins.bottom)},
    };
    Select(u"/", kFoSelection);
    for (const IXMLDOMNodePtr& master : m_document.selectNodes(u"//fo:simple-page-master")) {
        for (const auto& [name, value] : values)
            if (master.getAttribute(name))
                master.setAttribute(name, value);
    }
    if (m_root.m_nColumnCount > 1) {
        for (const IXMLDOMNodePtr& body : m_document.selectNodes(u"//fo:region-body"))
            if (body.getAttribute(u"column-count"))
                body.setAttribute(u"column-count", Format("%ld", m_root.m_nColumnCount));
    }
}

void CPrintFileWriter::WriteDataSkeleton(const IXMLDOMNodePtr& stylesheet, const std::vector<int>& subCounts)
{
    const IXMLDOMNodePtr print = m_document.documentElement();
    auto insert = [&](const char16_t* name) {
        return print.insertBefore(m_document.createElement(name), stylesheet);
    };
    auto appendParts = [&](const IXMLDOMNodePtr& holder, const std::u16string& path) {
        for (const char16_t* part : {u"dai", u"ran", u"kai", u"setsu"})
            m_partElements[path + u"/" + part] = AppendChildElement(holder, part);
    };
    m_partElements.clear();
    LONG gaiCount = 0;
    LONG dmonCount = 0;
    if (m_root.GetPageNameBoxCount() > 0)
        m_partElements[u"/print/kim"] = insert(u"kim");
    const CQVXMLNode* questionTemplate = m_root.GetQuestionTemplate();
    for (int i = 0; i < questionTemplate->GetChildCount(); ++i) {
        const auto* entry = dynamic_cast<const CXslApplyTemplates*>(questionTemplate->GetChildAt(i));
        if (!entry || entry->m_nKind != XslApplyTemplates)
            continue;
        switch (entry->m_nParagraphKind) {
        case kKindEditGai:
            m_partElements[Text(FormatIndexedName(CStringW(u"/print/gai"), static_cast<int>(++gaiCount)))] =
                insert(u"gai");
            break;
        case kKindEditKaiPage:
            break;
        case kKindEditSentence: {
            if (entry->m_nSubQuestionNo != 0 || entry->m_nPartKind != 1)
                break;
            // A main number outside the table fails rather than read past it.
            Require(entry->m_nMainQuestionNo >= 1 && entry->m_nMainQuestionNo < static_cast<LONG>(subCounts.size()),
                    "main question number outside the questions");
            const IXMLDOMNodePtr dmon = insert(u"dmon");
            const std::u16string dmonPath = Text(FormatIndexedName(CStringW(u"/print/dmon"), static_cast<int>(++dmonCount)));
            appendParts(AppendChildElement(dmon, u"mon"), dmonPath + u"/mon");
            for (int subNo = 1; subNo <= subCounts[entry->m_nMainQuestionNo]; ++subNo)
                appendParts(AppendChildElement(dmon, u"smon"), dmonPath + u"/" + Indexed(u"smon", subNo));
            break;
        }
        default:
            throw WriteFailure("unknown paragraph kind in the template");
        }
    }
}

void CPrintFileWriter::WritePageSequence(const IXMLDOMNodePtr& stylesheet)
{
    const IXMLDOMNodePtr sequence = Select(u"//fo:page-sequence-master", kFoSelection);
    Require(static_cast<bool>(sequence), "no sequence master");
    const LONG pages = PagesWithTheirNameBoxes(m_root);
    Require(pages <= CEditPrint::kMaxPages, "page count past the page table");
    for (LONG page = 1; page <= pages; ++page) {
        const IXMLDOMNodePtr reference = AppendChildElement(sequence, u"fo:single-page-master-reference");
        reference.setAttribute(u"master-reference", m_root.GetPageNameBoxFlag(page) ? u"KimeiBodyPage" : u"BodyPage");
    }
    if (m_root.GetPageNameBoxCount() > 0) {
        const IXMLDOMNodePtr staticContent = Select(u"//fo:static-content", kFoSelection);
        Require(static_cast<bool>(staticContent), "no static content");
        AppendChildElement(staticContent, u"xsl:apply-templates").setAttribute(u"select", u"/print/kim");
    }
    const IXMLDOMNodePtr flow = Select(u"//fo:flow", kFoSelection);
    Require(static_cast<bool>(flow), "no flow");
    const CQVXMLNode* questionTemplate = m_root.GetQuestionTemplate();
    LONG pageBreak = 1;
    for (int i = 0; i < questionTemplate->GetChildCount(); ++i) {
        const CQVXMLNode* entry = questionTemplate->GetChildAt(i);
        if (entry->m_nKind == XslApplyTemplates) {
            AppendChildElement(flow, u"xsl:apply-templates")
                .setAttribute(u"select", Text(dynamic_cast<const CXslNode&>(*entry).m_strSelect));
        } else if (entry->m_nKind == FoBlockContainer) {
            const IXMLDOMNodePtr container = AppendChildElement(flow, u"fo:block-container");
            container.setAttribute(u"id", Format("kaipage001%ld", pageBreak++));
            container.setAttribute(u"break-after", u"page");
        } else {
            throw WriteFailure("unknown template entry");
        }
    }
    (void)stylesheet;
}

void CPrintFileWriter::WriteTemplates(const CQVXMLNode* flow, const CQVXMLNode* nameBox,
                                      const IXMLDOMNodePtr& stylesheet)
{
    if (m_root.GetPageNameBoxCount() > 0) {
        const IXMLDOMNodePtr templ = AppendChildElement(stylesheet, u"xsl:template");
        templ.setAttribute(u"match", u"/print/kim");
        const IXMLDOMNodePtr container = AppendChildElement(templ, u"fo:block-container");
        const IXMLDOMNodePtr kim = PartElement(u"/print/kim");
        Require(kim && nameBox && nameBox->m_nKind == FoBlockContainer, "name box", save_cause::kNameBox);
        CFoBuildContext record;
        WriteNamedPart(kNameBoxIndex, [&] { WriteBlockContainer(nameBox, kim, container, u"", record); });
    }
    const int count = m_root.GetChildCount();
    Require(count > 0, "no paragraphs");
    const CQVXMLNode* questionTemplate = m_root.GetQuestionTemplate();
    CFoBuildContext record;
    for (int i = 0; i < count && i < questionTemplate->GetChildCount(); ++i) {
        if (m_root.GetChildAt(i)->m_nKind == kKindEditKaiPage)
            continue;
        const auto* entry = dynamic_cast<const CXslApplyTemplates*>(questionTemplate->GetChildAt(i));
        Require(entry && entry->m_nKind == XslApplyTemplates, "template entry");
        const IXMLDOMNodePtr templ = AppendChildElement(stylesheet, u"xsl:template");
        templ.setAttribute(u"match", Text(entry->m_strSelect));
        const IXMLDOMNodePtr container = AppendChildElement(templ, u"fo:block-container");
        const IXMLDOMNodePtr data = PartElement(Text(entry->m_strSelect));
        Require(static_cast<bool>(data), "no data element for the part");
        const CQVXMLNode* element = flow ? flow->GetChildAt(i) : nullptr;
        Require(element && element->m_nKind == FoBlockContainer, "export paragraph");
        const LONG gai = record.nGai, kaipage = record.nKaipage;
        record.Clear();
        record.nGai = gai;
        record.nKaipage = kaipage;
        WriteNamedPart(i, [&] { WriteBlockContainer(element, data, container, u"", record); });
    }
}

void CPrintFileWriter::WriteNamedPart(int index, const std::function<void()>& write) const
{
    try {
        write();
    } catch (const CSaveFailure& failure) {
        throw failure.WithPart(index == kNameBoxIndex ? kShownNameBoxPart : ShownPartOf(m_root, index));
    } catch (const std::exception& error) {
        throw FailureOf(error, index == kNameBoxIndex ? kShownNameBoxPart : ShownPartOf(m_root, index));
    }
}

IXMLDOMNodePtr CPrintFileWriter::PartElement(const std::u16string& path) const
{
    const auto found = m_partElements.find(path);
    if (found != m_partElements.end())
        return found->second;
    return Select(path.c_str(), nullptr);
}

void CPrintFileWriter::WriteBlockContainer(const CQVXMLNode* element, const IXMLDOMNodePtr& data,
                                           const IXMLDOMNodePtr& layout, const std::u16string& prefix,
                                           CFoBuildContext& record)
{
    const auto& container = dynamic_cast<const CFoBlockContainer&>(*element);
    if (container.m_nVisibility == kHiddenContainer)
        layout.setAttribute(u"visibility", u"collapse");
    if (container.m_nWidth > 0)
        layout.setAttribute(u"width", Millimetres(container.m_nWidth));
    if (container.m_nIdPartType == PART_TYPE_GAI)
        layout.setAttribute(u"id", Format("gai001%ld", ++record.nGai));
    WriteContainerChildren(element, data, layout, prefix, record);
}

void CPrintFileWriter::WriteContainerChildren(const CQVXMLNode* element, const IXMLDOMNodePtr& data,
                                              const IXMLDOMNodePtr& layout, const std::u16string& prefix,
                                              CFoBuildContext& record)
{
    for (int i = 0; i < element->GetChildCount(); ++i) {
        const CQVXMLNode* child = element->GetChildAt(i);
        if (!child)
            continue;
        const IXMLDOMNodePtr childLayout = AppendLayoutOf(child, layout);
        switch (child->m_nKind) {
        case FoBlock: WriteBlock(child, data, childLayout, prefix, record); break;
        case FoFloat: WriteFloat(child, data, childLayout, prefix, record); break;
        case FoInlineContainer: WriteInlineContainer(child, data, childLayout, prefix, record); break;
        case FoInitialPropertySet: WriteSpacing(child, childLayout); break;
        case FoTableAndCaption: WriteTable(child, data, childLayout, prefix, record); break;
        default: break;
        }
    }
}

void CPrintFileWriter::WriteSpacing(const CQVXMLNode* element, const IXMLDOMNodePtr& layout)
{
    const auto& lines = dynamic_cast<const CBlockLineRelatedProperties&>(*element);
    const auto& characters = dynamic_cast<const CCharacterProperties&>(*element);
    // Every line of the worksheet is laid out with these: a unit lost on the
    // way through the file moves the page breaks of the worksheet reopened.
    if (lines.m_nLineSpacing > 0)
        layout.setAttribute(u"line-height.optimum", Text(FormatPointsReadBackExactly(lines.m_nLineSpacing)));
    if (characters.m_nLetterSpacing > 0)
        layout.setAttribute(u"letter-spacing.optimum", Text(FormatPointsReadBackExactly(characters.m_nLetterSpacing)));
}

void CPrintFileWriter::WriteBlock(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                                  const std::u16string& prefix, CFoBuildContext& record)
{
    static const char16_t* const kAlign[] = {u"left", u"center", u"right", u"justify"};
    const LONG align = dynamic_cast<const CBlockLineRelatedProperties&>(*element).m_nTextAlign;
    if (align >= 0 && align <= 3)
        layout.setAttribute(u"text-align", kAlign[align]);
    else if (align == 4)
        layout.setAttribute(u"text-justify", u"distribute");
    for (int i = 0; i < element->GetChildCount(); ++i) {
        const CQVXMLNode* child = element->GetChildAt(i);
        switch (child->m_nKind) {
        case FoBlock: WriteBlock(child, data, AppendLayoutOf(child, layout), prefix, record); break;
        case FoInlineContainer: WriteInlineContainer(child, data, AppendLayoutOf(child, layout), prefix, record); break;
        case FoInline: WriteInlineText(child, data, AppendLayoutOf(child, layout), prefix, record); break;
        case FoInstreamForeignObject: WriteSpecialInline(child, data, AppendLayoutOf(child, layout), prefix, record); break;
        case FoExternalGraphic: WriteImage(child, data, AppendLayoutOf(child, layout), prefix, record); break;
        default: break;
        }
    }
}

void CPrintFileWriter::WriteLineChildren(const CQVXMLNode* element, const IXMLDOMNodePtr& data,
                                         const IXMLDOMNodePtr& layout, const std::u16string& prefix,
                                         CFoBuildContext& record)
{
    for (int i = 0; i < element->GetChildCount(); ++i) {
        const CQVXMLNode* child = element->GetChildAt(i);
        switch (child->m_nKind) {
        case FoBlock: WriteBlock(child, data, AppendLayoutOf(child, layout), prefix, record); break;
        case FoInline: WriteInlineText(child, data, AppendLayoutOf(child, layout), prefix, record); break;
        case FoInstreamForeignObject: WriteSpecialInline(child, data, AppendLayoutOf(child, layout), prefix, record); break;
        case FoExternalGraphic: WriteImage(child, data, AppendLayoutOf(child, layout), prefix, record); break;
        default: break;
        }
    }
}

void CPrintFileWriter::WriteFloat(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                                  const std::u16string& prefix, CFoBuildContext& record)
{
    const LONG side = dynamic_cast<const CFoFloat&>(*element).m_nFloatSide;
    if (side == 1)
        layout.setAttribute(u"float", u"left");
    else if (side == 2)
        layout.setAttribute(u"float", u"right");
    WriteLineChildren(element, data, layout, prefix, record);
}

void CPrintFileWriter::WriteTable(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                                  const std::u16string& prefix, CFoBuildContext& record)
{
    const CQVXMLNode* table = element->GetFirstChild();
    Require(table != nullptr, "table without content", save_cause::kTable);
    if (table->m_nKind == FoTableCaption)
        return;
    Require(table->m_nKind == FoTable, "table of another shape", save_cause::kTable);
    const IXMLDOMNodePtr tableLayout = AppendChildElement(layout, u"fo:table");
    const CQVXMLNode* body = table->GetFirstChild();
    Require(body != nullptr, "table without body", save_cause::kTable);
    if (body->m_nKind == FoTableHeader || body->m_nKind == FoTableFooter)
        return;
    Require(body->m_nKind == FoTableBody, "table of another shape", save_cause::kTable);
    const IXMLDOMNodePtr bodyLayout = AppendChildElement(tableLayout, u"fo:table-body");
    for (int r = 0; r < body->GetChildCount(); ++r) {
        const CQVXMLNode* row = body->GetChildAt(r);
        const IXMLDOMNodePtr rowLayout = AppendLayoutOf(row, bodyLayout);
        for (int c = 0; c < row->GetChildCount(); ++c) {
            const CQVXMLNode* cell = row->GetChildAt(c);
            const IXMLDOMNodePtr cellLayout = AppendLayoutOf(cell, rowLayout);
            const auto& border = dynamic_cast<const CBorderPaddingBackgroundProperties&>(*cell);
            if (border.m_nBorderKind == 1)
                cellLayout.setAttribute(u"border-style", u"solid");
            if (border.m_nBorderWidth > 0)
                cellLayout.setAttribute(u"border-width", PointsHalf(border.m_nBorderWidth));
            WriteLineChildren(cell, data, cellLayout, prefix, record);
        }
    }
}

void CPrintFileWriter::WriteBango(const CQVXMLNode* element, const IXMLDOMNodePtr& layout) const
{
    const auto* group = dynamic_cast<const CKasenRenbanProperties*>(element);
    if (!group || group->m_nKasenStyle <= 0)
        return;
    if (const char16_t* name = KasenStyleName(group->m_nKasenStyle))
        layout.setAttribute(u"bango-type", name);
    if (group->m_nKasenStyle == 6)
        layout.setAttribute(u"bango-string", Text(group->m_strKasenLabel));
    if (group->m_nKasenForcedNumber > 0)
        layout.setAttribute(u"bango-force", Format("%ld", group->m_nKasenForcedNumber));
    if (group->m_szKasenFaceName[0] != '\0')
        layout.setAttribute(u"bango-font-family", AnsiToUtf16(group->m_szKasenFaceName));
    if (group->m_nKasenFontSize != 0)
        layout.setAttribute(u"bango-font-size", PointsHalf(group->m_nKasenFontSize));
}

void CPrintFileWriter::WriteInlineContainer(const CQVXMLNode* element, const IXMLDOMNodePtr& data,
                                            const IXMLDOMNodePtr& layout, const std::u16string& prefix,
                                            CFoBuildContext& record)
{
    const LONG partType = element->m_nIdPartType;
    if (partType == PART_TYPE_KASEN || partType == PART_TYPE_CYUKAI) {
        const bool kasen = partType == PART_TYPE_KASEN;
        const LONG number = kasen ? ++record.nKasen : ++record.nCyukai;
        layout.setAttribute(u"id", Format(kasen ? "kasen001%ld" : "cyukai001%ld", number));
        const IXMLDOMNodePtr holder = AppendChildElement(data, kasen ? u"kasen" : u"cyukai");
        const std::u16string inner = Join(prefix, Indexed(kasen ? u"kasen" : u"cyukai", number));
        CFoBuildContext fresh;
        WriteContainerChildren(element, holder, layout, inner, fresh);
        return;
    }
    const bool ruby = partType == PART_TYPE_RUBY;
    if (ruby || partType == PART_TYPE_KAN_A || partType == PART_TYPE_KAN_B) {
        // Ruby and kanbun: one edge border (after for ruby, before for
        // kanbun), the numbering, then their fo:block children.
        if (ruby)
            layout.setAttribute(u"id", Format("ruby001%ld", ++record.nRuby));
        else
            layout.setAttribute(u"id", Format(partType == PART_TYPE_KAN_A ? "kanA001%ld" : "kanB001%ld", ++record.nKan));
        const auto& border = dynamic_cast<const CBorderPaddingBackgroundProperties&>(*element);
        const LONG kind = ruby ? border.m_nAfterEdgeKind : border.m_nBeforeEdgeKind;
        const LONG width = ruby ? border.m_nAfterEdgeWidth : border.m_nBeforeEdgeWidth;
        if (const char16_t* style = LineStyleName(kind)) {
            layout.setAttribute(ruby ? u"border-after-style" : u"border-before-style", style);
            if (width == kWidthThick)
                layout.setAttribute(ruby ? u"border-after-width" : u"border-before-width", u"thick");
        }
        WriteBango(element, layout);
        for (int i = 0; i < element->GetChildCount(); ++i) {
            const CQVXMLNode* child = element->GetChildAt(i);
            const IXMLDOMNodePtr childLayout = AppendLayoutOf(child, layout);
            if (child->m_nKind == FoBlock)
                WriteBlock(child, data, childLayout, prefix, record);
        }
        return;
    }
    WriteContainerChildren(element, data, layout, prefix, record);
}

void CPrintFileWriter::WriteInlineText(const CQVXMLNode* element, const IXMLDOMNodePtr& data,
                                       const IXMLDOMNodePtr& layout, const std::u16string& prefix,
                                       CFoBuildContext& record)
{
    const auto& run = dynamic_cast<const CFoInline&>(*element);
    const std::u16string text = Text(element->GetText());
    if (!IsXmlText(text))
        throw CSaveFailure("", "", save_cause::kCharacterXmlCannotHold, "a character XML cannot hold");
    ++record.nSp;
    const IXMLDOMNodePtr sp = m_document.createElement(u"sp");
    const bool markup = text.find_first_of(u"<>") != std::u16string::npos;
    // "]]>" cannot stand inside one CDATA section: such a run is escaped.
    if (markup && text.find(u"]]>") == std::u16string::npos)
        sp.appendChild(m_document.createCDATASection(text));
    else if (!text.empty())
        sp.put_text(text);
    data.appendChild(sp);
    if (element->m_bBlankText) {
        sp.setAttribute(u"xml:space", u"preserve");
        layout.setAttribute(u"xml:space", u"preserve");
    }
    layout.setAttribute(u"font-family", AnsiToUtf16(run.m_szFaceName));
    layout.setAttribute(u"font-size", PointsHalf(run.m_nFontSize));
    if (run.m_nFontWeight == kWeightBold)
        layout.setAttribute(u"font-weight", u"bold");
    if (run.m_nFontStyle == 1)
        layout.setAttribute(u"font-style", u"italic");
    if (run.m_nUnderlineKind != 0 || run.m_nLineThroughKind != 0) {
        std::u16string decoration;
        if (run.m_nUnderlineKind != 0)
            decoration = u"underline";
        if (run.m_nLineThroughKind != 0)
            decoration += decoration.empty() ? u"line-through" : u" line-through";
        layout.setAttribute(u"text-decoration", decoration);
    }
    auto line = [&](LONG kind, LONG width, const char16_t* styleName, const char16_t* widthName) {
        if (kind == 1 && width == kWidthThick) {
            layout.setAttribute(styleName, u"solid");
            layout.setAttribute(widthName, u"thick");
        } else if (kind >= 2 && kind <= 7) {
            layout.setAttribute(styleName, LineKindName(kind));
        }
    };
    line(run.m_nUnderlineKind, run.m_nUnderlineWidth, u"text-underline-style", u"text-underline-width");
    line(run.m_nLineThroughKind, run.m_nLineThroughWidth, u"text-line-through-style", u"text-line-through-width");
    if (run.m_nFontStretch != 0)
        layout.setAttribute(u"font-stretch", run.m_nFontStretch == 1 ? u"condensed" : u"expanded");
    if (run.m_crColor != 0)
        layout.setAttribute(u"color", Text(ColorToCssName(run.m_crColor)));
    if (run.m_crBackground != 0xFFFFFF)
        layout.setAttribute(u"background-color", Text(ColorToCssName(run.m_crBackground)));
    static const char16_t* const kHatches[] = {u"horizontal", u"vertical", u"fdiagonal",
                                               u"bdiagonal",  u"cross",    u"diagcross"};
    if (run.m_nBackgroundPattern >= 1 && run.m_nBackgroundPattern <= 6)
        layout.setAttribute(u"background-image", kHatches[run.m_nBackgroundPattern - 1]);
    if (const char16_t* style = LineStyleName(run.m_nBorderKind)) {
        layout.setAttribute(u"border-style", style);
        if (run.m_nBorderKind == 1 && run.m_nBorderWidth == kWidthThick)
            layout.setAttribute(u"border-width", u"thick");
    }
    if (run.m_nBaselineShift != 0)
        layout.setAttribute(u"baseline-shift", run.m_nBaselineShift == 1 ? u"sub" : u"super");
    if (run.m_nLetterSpacing != 0)
        layout.setAttribute(u"letter-spacing.optimum", Text(FormatPoints(run.m_nLetterSpacing)));
    WriteBango(element, layout);
    AppendChildElement(layout, u"xsl:value-of").setAttribute(u"select", Join(prefix, Indexed(u"sp", record.nSp)));
}

void CPrintFileWriter::WriteImage(const CQVXMLNode* element, const IXMLDOMNodePtr& data, const IXMLDOMNodePtr& layout,
                                  const std::u16string& prefix, CFoBuildContext& record)
{
    const auto& picture = dynamic_cast<const CFoExternalGraphic&>(*element);
    ++record.nImg;
    const IXMLDOMNodePtr img = AppendChildElement(data, u"img");
    img.setAttribute(u"src", AnsiToUtf16(static_cast<const char*>(picture.m_strSrc)));
    layout.setAttribute(u"src", u"{" + Join(prefix, Indexed(u"img", record.nImg)) + u"/@src}");
    layout.setAttribute(u"width", Millimetres(picture.m_nAreaWidth));
    layout.setAttribute(u"height", Millimetres(picture.m_nAreaHeight));
}

void CPrintFileWriter::WriteSpecialInline(const CQVXMLNode* element, const IXMLDOMNodePtr& data,
                                          const IXMLDOMNodePtr& layout, const std::u16string& prefix,
                                          CFoBuildContext& record)
{
    const CQVXMLNode* content = element->GetFirstChild();
    if (!content)
        return;
    auto copyOf = [&](const std::u16string& step) {
        AppendChildElement(layout, u"xsl:copy-of").setAttribute(u"select", Join(prefix, step));
    };
    switch (content->m_nKind) {
    case Object: {
        const auto& object = dynamic_cast<const CObjectNode&>(*content);
        ++record.nObject;
        const IXMLDOMNodePtr node = AppendChildElement(data, u"object");
        node.setAttribute(u"data", AnsiToUtf16(static_cast<const char*>(object.m_strData)));
        node.setAttribute(u"width", Millimetres(object.m_nWidth));
        node.setAttribute(u"height", Millimetres(object.m_nHeight));
        copyOf(Indexed(u"object", record.nObject));
        return;
    }
    case Dno:
    case No: {
        const bool main = content->m_nKind == Dno;
        const LONG style = main ? dynamic_cast<const CDnoNode&>(*content).m_nNumberStyle
                                : dynamic_cast<const CNoNode&>(*content).m_nNumberStyle;
        const LONG number = main ? ++record.nDno : ++record.nNo;
        const IXMLDOMNodePtr node = AppendChildElement(data, main ? u"dno" : u"no");
        const LONG defaultStyle = main ? (IsVerticalWriting() ? 2 : 0) : (IsVerticalWriting() ? 3 : 1);
        if (style != defaultStyle && style >= 0 && style < 26)
            node.setAttribute(u"type", std::u16string(1, static_cast<char16_t>(u'a' + style)));
        copyOf(Indexed(main ? u"dno" : u"no", number));
        return;
    }
    case Hai: {
        const auto& hai = dynamic_cast<const CHaiProperties&>(*content);
        const IXMLDOMNodePtr node = AppendChildElement(data, u"hai");
        node.setAttribute(u"type", Format("%ld", hai.m_nHaiType));
        if (!(hai.m_strHaiFence == u"（"))
            node.setAttribute(u"fence", Text(hai.m_strHaiFence));
        node.setAttribute(u"visibility", hai.m_nHaiVisibility ? u"visible" : u"collapse");
        if (hai.m_nHaiType == 2 || hai.m_nHaiType == 3)
            node.setAttribute(u"p1", Format("%ld", hai.m_nHaiP1));
        if (hai.m_nHaiType == 2)
            node.setAttribute(u"p2", Format("%ld", hai.m_nHaiP2));
        if (hai.m_nHaiType >= 1 && hai.m_nHaiType <= 4)
            node.setAttribute(u"p3", Format("%ld", hai.m_nHaiP3));
        copyOf(u"hai");
        return;
    }
    case MathMath: {
        const LONG number = ++record.nMath;
        const IXMLDOMNodePtr node = AppendChildElement(data, u"math");
        Require(WriteElementAttributes(content, {data.ownerDocument(), node}), "formula not written whole", save_cause::kFormula);
        copyOf(Indexed(u"math", number));
        return;
    }
    default:
        return;
    }
}
