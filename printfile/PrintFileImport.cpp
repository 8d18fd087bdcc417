#include "printfile/PrintFileImport.h"

#include "model/CEditHaiten.h"
#include "model/CEditKimeiran.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CMondaiInfo.h"
#include "elements/CXslNode.h"
#include "model/EditKinds.h"
#include "elements/ElementAttributeReader.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"
#include "model/ProgramFlags.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDom.h"
#include "printfile/FoElementTreeSink.h"
#include "printfile/IndexedTransform.h"
#include "printfile/PrintFileElementReader.h"
#include "printfile/PrintFileMessages.h"
#include "printfile/PrintFileNodeBuilder.h"
#include "printfile/PrintFileResources.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace {

const char16_t* const kPrintFileImportXslSelection = u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'";
const char16_t* const kPrintFileImportFoSelection = u"xmlns:fo='http://www.w3.org/1999/XSL/Format'";

// Ends the import with failure.
struct ImportFailure {};

void PrintFileImportRequire(bool condition)
{
    if (!condition)
        throw ImportFailure{};
}

std::u16string TextOf(const IXMLDOMDocumentPtr& document, const char16_t* expression)
{
    const IXMLDOMNodePtr node = document.selectSingleNode(expression);
    return node ? node.text() : std::u16string();
}

CStringW WithoutBlanks(const std::u16string& text)
{
    std::u16string kept;
    for (char16_t c : text)
        if (c != u' ' && c != u'\r' && c != u'\n')
            kept += c;
    return CStringW(kept);
}

// Splits an identity list into entries of fieldCount fields: "," and LF
// end a field, blanks and CR are skipped, and an entry never starts with an
// empty field. A trailing entry left unfinished
// is handed on when keepPartial says so.
template <typename TakeEntry, typename KeepPartial>
void SplitIdentityList(const std::u16string& text, size_t fieldCount, TakeEntry take, KeepPartial keepPartial)
{
    std::vector<CStringW> fields;
    std::u16string current;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\r')
            continue;
        if (c != u',' && c != u'\n') {
            current += c;
            continue;
        }
        // A separator before anything of an entry ends no field: the line
        // break that follows the opening tag, or a blank line.
        if (fields.empty() && current.empty())
            continue;
        fields.emplace_back(current);
        current.clear();
        if (fields.size() == fieldCount) {
            take(fields);
            fields.clear();
        }
    }
    if (keepPartial(fields, current)) {
        fields.emplace_back(current);
        fields.resize(fieldCount);
        take(fields);
    }
}

void ReadNineFieldList(CEditPrint& root, const std::u16string& text)
{
    SplitIdentityList(
        text, CMondaiInfo::kValueCount,
        [&](const std::vector<CStringW>& fields) {
            auto info = std::make_unique<CMondaiInfo>(CEditPrint::kIdHeaderNineValues);
            info->ParseAll(fields.data());
            root.AddQuestionId(info.release());
        },
        [](const std::vector<CStringW>& fields, const std::u16string&) { return !fields.empty(); });
}

void ReadTwoFieldList(CEditPrint& root, const std::u16string& text)
{
    constexpr int kSubIdDigits = 5;
    SplitIdentityList(
        text, 2,
        [&](const std::vector<CStringW>& fields) {
            auto info = std::make_unique<CMondaiInfo>(CEditPrint::kIdHeaderThreeValues);
            const CStringW& identifier = fields[0];
            LONG codes[CMondaiInfo::kCodeCount] = {};
            if (identifier.GetLength() > kSubIdDigits) {
                // A question of the bank: question id and sub id kept.
                codes[0] = 998;
                info->SetCodes(codes);
                const std::u16string whole(static_cast<const char16_t*>(identifier));
                const size_t split = whole.size() - kSubIdDigits;
                info->ParseIds(CStringW(whole.substr(0, split)), CStringW(whole.substr(split)), fields[1]);
            } else {
                // Made in the editor: ids are given at the next save.
                codes[0] = CMondaiInfo::kUnregisteredCode;
                info->SetCodes(codes);
                info->ParseIds(CStringW(u"-1"), CStringW(u"-1"), fields[1]);
            }
            root.AddQuestionId(info.release());
        },
        [](const std::vector<CStringW>& fields, const std::u16string& current) {
            return !fields.empty() || !current.empty();
        });
}

// The header elements open the file. Each look-up takes the first match in
// document order, as "//name" would, but stops there instead of walking
// the whole worksheet's data for further matches.
void ReadHeader(CEditPrint& root, const IXMLDOMDocumentPtr& document)
{
    document.setProperty(u"SelectionLanguage", u"XPath");
    const std::u16string progId = TextOf(document, u"/descendant::SearchProgID[1]");
    root.m_strSearchProgId = WithoutBlanks(progId);
    SetHasSearchProgId(progId.empty() ? FALSE : TRUE);
    root.m_strSearchInfo = WithoutBlanks(TextOf(document, u"/descendant::SearchInfo[1]"));
    root.ClearQuestionIds();
    if (const IXMLDOMNodePtr longForm = document.selectSingleNode(u"/descendant::MondaiID2[1]")) {
        root.m_nIdHeaderForm = CEditPrint::kIdHeaderNineValues;
        ReadNineFieldList(root, longForm.text());
    } else {
        root.m_nIdHeaderForm = CEditPrint::kIdHeaderThreeValues;
        ReadTwoFieldList(root, TextOf(document, u"/descendant::MondaiID[1]"));
    }
}

std::unique_ptr<CQVXMLNode> NewElement(DWORD kind)
{
    std::unique_ptr<CQVXMLNode> element(CreateNode(kind));
    PrintFileImportRequire(element != nullptr);
    return element;
}

// The question template: the stylesheet's fo:flow, whose children are the
// apply-templates of the paragraphs; for a stylesheet without an FO
// skeleton, a flow applying its first template.
std::unique_ptr<CQVXMLNode> ReadQuestionTemplate(const IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& stylesheet)
{
    document.setProperty(u"SelectionNamespaces", kPrintFileImportFoSelection);
    if (const IXMLDOMNodePtr flow = stylesheet.selectSingleNode(u"/descendant::fo:flow[1]")) {
        std::unique_ptr<CQVXMLNode> flowTemplate(CreateNodeFromElement(flow));
        PrintFileImportRequire(flowTemplate != nullptr);
        return flowTemplate;
    }
    document.setProperty(u"SelectionNamespaces", kPrintFileImportXslSelection);
    const IXMLDOMNodePtr first = stylesheet.selectSingleNode(u"xsl:template");
    PrintFileImportRequire(static_cast<bool>(first));
    std::unique_ptr<CQVXMLNode> flowTemplate = NewElement(ElementKind::FoFlow);
    SetElementAttribute(flowTemplate.get(), CStringW(u"flow-name"), CStringW(u"xsl-region-body"));
    std::unique_ptr<CQVXMLNode> apply = NewElement(ElementKind::XslApplyTemplates);
    const IXMLDOMNamedNodeMapPtr attributes = first.attributes();
    for (LONG i = 0; attributes && i < attributes.length(); ++i) {
        const IXMLDOMNodePtr attribute = attributes.item(i);
        SetElementAttribute(apply.get(), CStringW(attribute.nodeName()), CStringW(attribute.nodeValue()));
    }
    PrintFileImportRequire(flowTemplate->AppendChild(apply.get()) >= 0);
    apply.release();
    return flowTemplate;
}

// A transform result that is no fo:root is wrapped into the bare FO
// skeleton; the template then applies only the first question text.
std::unique_ptr<CQVXMLNode> WrapFragment(CEditPrint& root, const IXMLDOMDocumentPtr& document,
                                         IXMLDOMDocumentPtr& wrapper)
{
    const std::u16string_view skeleton = LoadXmlResource(kResourceFoSkeleton);
    PrintFileImportRequire(!skeleton.empty());
    wrapper = IXMLDOMDocumentPtr::Create();
    if (!wrapper.loadXML(SkipByteOrderMark(skeleton))) {
        ShowXmlErrorMessage("XSL Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s",
                            wrapper.parseError());
        throw ImportFailure{};
    }
    wrapper.setProperty(u"SelectionLanguage", u"XPath");
    wrapper.setProperty(u"SelectionNamespaces", kPrintFileImportFoSelection);
    const IXMLDOMNodePtr flow = wrapper.selectSingleNode(u"//fo:flow");
    PrintFileImportRequire(static_cast<bool>(flow));
    flow.appendChild(document.documentElement());

    CQVXMLNode* questionTemplate = root.GetQuestionTemplate();
    PrintFileImportRequire(questionTemplate != nullptr);
    questionTemplate->DeleteAllChildren();
    std::unique_ptr<CQVXMLNode> apply = NewElement(ElementKind::XslApplyTemplates);
    SetElementAttribute(apply.get(), CStringW(u"select"), CStringW(u"/print/dmon[1]/mon/dai"));
    PrintFileImportRequire(questionTemplate->AppendChild(apply.get()) >= 0);
    apply.release();
    return std::unique_ptr<CQVXMLNode>(CreateNodeFromElement(wrapper.documentElement()));
}

BOOL IsVerticalFo(const IXMLDOMDocumentPtr& fo)
{
    fo.setProperty(u"SelectionLanguage", u"XPath");
    fo.setProperty(u"SelectionNamespaces", kPrintFileImportFoSelection);
    const IXMLDOMNodePtr master = fo.selectSingleNode(u"/descendant::fo:simple-page-master[1]");
    if (!master)
        return FALSE;
    const std::optional<std::u16string> mode = master.getAttribute(u"writing-mode");
    return mode && *mode == u"tb-rl";
}

// The file stores a vertical page upright: turn it back.
void TurnVerticalPage(CEditPrint& root)
{
    const RECT stored = root.GetMargins();
    root.SetMargins(stored.bottom, stored.left, stored.top, stored.right);
    const SIZE size = root.GetPageSize();
    root.SetPageSize(size.cy, size.cx);
}

// Gives the first paragraph of a question its points label (hidden when
// the file has none).
void EnsurePointsLabel(CEditSentence& paragraph)
{
    const BOOL hadLabel = paragraph.FindDescendantByKind(kKindEditHaiten) != nullptr;
    const BOOL hasLineEnd = paragraph.FirstLineEnd() != nullptr;
    const BOOL labelled = paragraph.EnsurePointsLabel();
    PrintFileImportRequire(labelled || !hasLineEnd);
    // A label put in doubled the array the paragraph was built with to the
    // size of its children.
    if (labelled && !hadLabel)
        paragraph.ReleaseSpareChildRoom();
}

// The main questions 1..CountMainQuestions and their sub-questions
// 1..CountSubQuestions, each with its first paragraph: found in one walk of
// the root rather than one walk per question.
void EnsurePointsLabels(CEditPrint& root)
{
    constexpr LONG kTotalOnly = 4;
    std::map<std::pair<LONG, LONG>, CEditSentence*> firstParagraph;
    std::map<LONG, int> subCounts;
    std::set<LONG> mainsWithText;
    int mainCount = 0;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CQVXMLNode* child = root.GetChildAt(i);
        auto* paragraph = child->m_nKind == kKindEditSentence ? dynamic_cast<CEditSentence*>(child) : nullptr;
        if (!paragraph)
            continue;
        firstParagraph.emplace(std::make_pair(paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo), paragraph);
        if (paragraph->m_nPartKind != CEditSentence::kPartQuestion)
            continue;
        if (paragraph->m_nSubQuestionNo == 0) {
            ++mainCount;
            mainsWithText.insert(paragraph->m_nMainQuestionNo);
        } else {
            ++subCounts[paragraph->m_nMainQuestionNo];
        }
    }
    auto first = [&](LONG mainNo, LONG subNo) -> CEditSentence* {
        const auto found = firstParagraph.find({mainNo, subNo});
        return found == firstParagraph.end() ? nullptr : found->second;
    };
    for (LONG mainNo = 1; mainNo <= mainCount; ++mainNo) {
        if (CEditSentence* paragraph = first(mainNo, 0))
            EnsurePointsLabel(*paragraph);
        const int subCount = mainsWithText.count(mainNo) ? subCounts[mainNo] : 0;
        for (LONG subNo = 1; subNo <= subCount; ++subNo) {
            CEditSentence* paragraph = first(mainNo, subNo);
            if (!paragraph)
                continue;
            const CHaiProperties& points = paragraph->PointsRecord();
            if (points.m_nHaiType != kTotalOnly && points.m_nHaiVisibility != 0) {
                CHaiProperties hidden = points;
                hidden.m_nHaiVisibility = 0;
                paragraph->SetPointsRecord(hidden);
            }
            EnsurePointsLabel(*paragraph);
        }
    }
}

// The element tree of the transform's result, with its writing direction.
// The result's document is emptied once read: its memory goes to the edit
// tree built next.
std::unique_ptr<CQVXMLNode> ReadFoTree(CEditPrint& root, const IXMLDOMDocumentPtr& document, BOOL& vertical)
{
    IXMLDOMDocumentPtr wrapper;
    std::unique_ptr<CQVXMLNode> foTree;
    {
        const IXMLDOMNodePtr result = document.documentElement();
        PrintFileImportRequire(static_cast<bool>(result));
        if (result.nodeName() == u"fo:root")
            foTree.reset(CreateNodeFromElement(result));
        else
            foTree = WrapFragment(root, document, wrapper);
    }
    PrintFileImportRequire(foTree != nullptr);
    vertical = IsVerticalFo(wrapper ? wrapper : document);
    document.clear();
    return foTree;
}

IXMLDOMParseError ParseErrorOf(const ComError& error)
{
    IXMLDOMParseError record;
    record.errorCode = error.Error();
    record.reason = error.ErrorMessage();
    return record;
}

// The stylesheet leaves the document it transforms.
bool TakeOutStylesheet(const IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& stylesheet)
{
    const IXMLDOMNodePtr print = document.documentElement();
    return print && stylesheet && print.removeChild(stylesheet);
}

// Transforms the data by the stylesheet taken out of it and reloads the
// document from the result, showing the transform and parse errors.
bool TransformWithoutStylesheet(const IXMLDOMDocumentPtr& document, IXMLDOMNodePtr stylesheet)
{
    // The fast transform writes UTF-8; libxslt's result comes as UTF-16.
    std::optional<std::string> indexed;
    std::u16string result;
    try {
        // The stylesheets the writer and the search library write go the
        // fast way; every other one through libxslt.
        indexed = IndexedTransform(document, stylesheet);
        if (!indexed)
            result = document.transformNode(stylesheet);
    } catch (const ComError& error) {
        // The transform's own error, not a parse record no load has set.
        AfxMessageBox("XSLTでのエラー", MB_OK);
        ShowXmlErrorMessage("XSLT Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s",
                            ParseErrorOf(error));
        return false;
    }
    // The data and the stylesheet are read: their tree goes before the
    // result is parsed, whose tree then takes its memory over.
    stylesheet.Release();
    document.clear();
    if (!(indexed ? document.loadXMLUtf8(*indexed) : document.loadXML(result))) {
        ShowXmlErrorMessage("FO Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s",
                            document.parseError());
        return false;
    }
    return true;
}

// The element tree of the fast transform's result, built as the result is
// made: its text is neither written nor parsed again. Null when the fast
// transform does not take the file or its result is no plain fo:root tree;
// the document is then as it was.
std::unique_ptr<CQVXMLNode> ReadFoTreeDirectly(const IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& stylesheet,
                                               BOOL& vertical)
{
    FoElementTreeSink sink;
    if (!IndexedTransformTo(document, stylesheet, sink) || !sink.Taken())
        return nullptr;
    vertical = sink.FirstMasterWritingMode() == std::optional<std::string>("tb-rl") ? TRUE : FALSE;
    return sink.TakeTree();
}

} // namespace

LONG ArrangementModeOf(const IXMLDOMNodePtr& print)
{
    const IXMLDOMNamedNodeMapPtr attributes = print.attributes();
    if (!attributes)
        return 0;
    for (LONG i = 0; i < attributes.length(); ++i) {
        const IXMLDOMNodePtr attribute = attributes.item(i);
        if (attribute.nodeType() != NODE_ATTRIBUTE || attribute.nodeName() != u"field-sequence")
            continue;
        const std::u16string value = attribute.nodeValue();
        if (value.size() == 1 && value[0] >= u'1' && value[0] <= u'4')
            return value[0] - u'0';
        return 0;
    }
    return 0;
}

IXMLDOMNodePtr SelectPrintStylesheet(const IXMLDOMDocumentPtr& document)
{
    document.setProperty(u"SelectionLanguage", u"XPath");
    document.setProperty(u"SelectionNamespaces", kPrintFileImportXslSelection);
    return document.selectSingleNode(u"/descendant::xsl:stylesheet[1]");
}

BOOL TransformPrintDocument(const IXMLDOMDocumentPtr& document, IXMLDOMNodePtr stylesheet)
{
    return TakeOutStylesheet(document, stylesheet) && TransformWithoutStylesheet(document, std::move(stylesheet));
}

int ImportPrintDocument(CEditPrint* root, const IXMLDOMDocumentPtr& document)
{
    if (!root || !document)
        return 0;
    try {
        const LONG arrangementMode = ArrangementModeOf(document.documentElement());
        ReadHeader(*root, document);
        IXMLDOMNodePtr stylesheet = SelectPrintStylesheet(document);
        PrintFileImportRequire(static_cast<bool>(stylesheet));
        root->SetQuestionTemplate(ReadQuestionTemplate(document, stylesheet).release());
        if (!TakeOutStylesheet(document, stylesheet))
            return 0;
        BOOL vertical = FALSE;
        std::unique_ptr<CQVXMLNode> foTree = ReadFoTreeDirectly(document, stylesheet, vertical);
        if (foTree) {
            // The data's tree goes before the edit tree takes its memory.
            stylesheet.Release();
            document.clear();
        } else {
            if (!TransformWithoutStylesheet(document, std::move(stylesheet)))
                return 0;
            foTree = ReadFoTree(*root, document, vertical);
        }

        // The writing direction is known before any node is built: node
        // constructors pick their default fonts by it.
        SetVerticalWriting(vertical);
        root->GetNameBox().DeleteAllChildren();
        root->GetNameBox().BuildDefault();

        PrintFileImportRequire(foTree->m_nKind == ElementKind::FoRoot);
        CPrintFileNodeBuilder(*root).BuildBlockNodes(foTree.get(), root);
        foTree.reset();

        if (vertical)
            TurnVerticalPage(*root);
        root->m_nArrangementMode = arrangementMode;
        PrintFileImportRequire(root->ReadQuestionTemplate() && root->ApplyQuestionIds());
        // The entries now live on as the paragraphs' numbers and part kinds,
        // and a save writes them anew from those before it reads them
        // (CEditPrint::WriteQuestionTemplate): only the flow element itself
        // is kept, not one element per paragraph for as long as the file is
        // open.
        root->GetQuestionTemplate()->DeleteAllChildren();
        EnsurePointsLabels(*root);
        return 1;
    } catch (...) {
        return 0;
    }
}

int LoadPrintFile(CEditPrint* root, const char* path)
{
    try {
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        if (!document.load(std::string_view(path))) {
            ShowXmlErrorMessage("XML Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s",
                                document.parseError());
            return 0;
        }
        root->SetFilePath(CString(path));
        return ImportPrintDocument(root, document);
    } catch (...) {
        return 0;
    }
}

size_t PrintFileOpenHeapBytes(const char* path)
{
    // Measured on a 5 MiB worksheet of 100 pages: the heap peaked at about
    // 38 MiB while its stages ran.
    constexpr size_t kHeapPerFileByte = 8;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(std::filesystem::path(path ? path : ""), error);
    return error ? 0 : static_cast<size_t>(bytes) * kHeapPerFileByte;
}

int LoadPrintText(CEditPrint* root, std::u16string_view text, const CString& documentPath)
{
    try {
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        if (!document.loadXML(SkipByteOrderMark(text))) {
            ShowXmlErrorMessage("XML Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s",
                                document.parseError());
            return 0;
        }
        root->SetFilePath(documentPath);
        return ImportPrintDocument(root, document);
    } catch (...) {
        return 0;
    }
}
