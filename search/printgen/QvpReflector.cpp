#include "search/printgen/QvpReflector.h"

#include "platform/CodePage.h"
#include "platform/xml/ComError.h"

#include <cstdio>
#include <filesystem>

namespace {

const char16_t kXslNamespace[] = u"http://www.w3.org/1999/XSL/Transform";
constexpr size_t kMaxDigits = 31;

std::string FolderOf(const char* printPath)
{
    std::filesystem::path folder = std::filesystem::path(AnsiToUtf8(printPath ? printPath : "")).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// The first element of `name` whose `attribute` equals `value`, compared
// as text: values from the bank and the user's print never become part of
// an XPath expression.
IXMLDOMNodePtr FindByAttribute(const IXMLDOMDocumentPtr& document, std::u16string_view name,
    std::u16string_view attribute, std::u16string_view value)
{
    for (const IXMLDOMNodePtr& node : document.selectNodes(u"//" + std::u16string(name))) {
        std::optional<std::u16string> text = node.getAttribute(attribute);
        if (text && *text == value)
            return node;
    }
    return IXMLDOMNodePtr();
}

// Deep copies of the first `limit` nodes (all for -1), in order, into the
// print element before its first dmon.
bool InsertBeforeFirstQuestion(const IXMLDOMDocumentPtr& document, const IXMLDOMNodeListPtr& nodes, int limit)
{
    try {
        IXMLDOMNodePtr print = document.selectSingleNode(u"//print");
        if (!print)
            return false;
        IXMLDOMNodePtr before = document.selectSingleNode(u"//dmon");
        IXMLDOMNodePtr parent = before ? before.parentNode() : print;
        for (const IXMLDOMNodePtr& node : nodes) {
            if (limit-- == 0)
                break;
            parent.insertBefore(document.importNode(node, true), before);
        }
    } catch (const ComError&) {
        return false;
    }
    return true;
}

} // namespace

bool QvpMondaiIdTagAnalizer::Parse(std::u16string_view text)
{
    m_records.clear();
    if (text.empty())
        return false;
    std::vector<int> numbers;
    std::string token;
    auto endToken = [&] {
        if (!token.empty() && token.size() <= kMaxDigits) {
            long long value = 0;
            for (char c : token)
                value = std::min<long long>(value * 10 + (c - '0'), 0x7FFFFFFF);
            numbers.push_back(static_cast<int>(value));
        }
        token.clear();
    };
    for (char16_t c : text) {
        if (c >= u'0' && c <= u'9')
            token.push_back(static_cast<char>(c));
        else
            endToken();
    }
    endToken();
    for (size_t r = 0; r + 9 <= numbers.size(); r += 9) {
        QvpQuestionRecord record;
        for (int i = 0; i < 6; ++i)
            record.codes[i] = numbers[r + i];
        record.key = numbers[r + 6];
        record.seq = numbers[r + 7];
        record.flag = numbers[r + 8] == 1 ? 1 : 0;
        m_records.push_back(record);
    }
    return true;
}

void QvpMondaiIdTagAnalizer::CopyRecords(QvpQuestionRecord* destination) const
{
    std::copy(m_records.begin(), m_records.end(), destination);
}

bool QvpForeignFileEraser::IsBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

bool QvpForeignFileEraser::CollectGenerated(const char* printPath, const IXMLDOMDocumentPtr& document)
{
    m_generatedFiles.clear();
    m_keptFiles.clear();
    return CollectReferencedFiles(printPath, document, m_generatedFiles);
}

bool QvpForeignFileEraser::EraseForeign(const char* printPath, const IXMLDOMDocumentPtr& document)
{
    if (!CollectReferencedFiles(printPath, document, m_keptFiles))
        return false;
    std::string folder = FolderOf(printPath);
    for (const std::string& name : m_generatedFiles) {
        if (m_keptFiles.count(name) || !IsBareName(name) || !m_copied.count(name))
            continue;
        std::string path = folder + "/" + name;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::printf("Erase file : %s\n", path.c_str());
    }
    return true;
}

bool QvpForeignFileEraser::CollectReferencedFiles(const char*, const IXMLDOMDocumentPtr& document,
    std::set<std::string>& files)
{
    const std::pair<const char16_t*, const char16_t*> pairs[2] = {{u"object", u"data"}, {u"img", u"src"}};
    for (const auto& [element, attribute] : pairs) {
        std::vector<std::string> values;
        if (!CollectAttributeValues(document, element, attribute, values))
            return false;
        files.insert(values.begin(), values.end());
    }
    return true;
}

bool QvpForeignFileEraser::CollectAttributeValues(const IXMLDOMDocumentPtr& document, std::u16string_view element,
    std::u16string_view attribute, std::vector<std::string>& values)
{
    if (!document)
        throw ComError(E_POINTER, u"");
    try {
        for (const IXMLDOMNodePtr& node : document.selectNodes(u"//" + std::u16string(element))) {
            std::string value = GetAttributeNarrow(node, attribute);
            if (!value.empty())
                values.push_back(value);
        }
    } catch (const ComError&) {
        return false;
    }
    return true;
}

std::string QvpForeignFileEraser::GetAttributeNarrow(const IXMLDOMNodePtr& node, std::u16string_view attribute)
{
    std::optional<std::u16string> value = node.getAttribute(attribute);
    if (!value)
        return std::string();
    std::string narrow = Utf16ToUtf8(*value);
    return narrow.size() > 260 ? std::string() : narrow;
}

bool QvpReflector::Prepare(const char* previousPath, const char* newPath)
{
    if (!LoadFile(m_previousDoc, previousPath) || !LoadFile(m_newDoc, newPath))
        return false;
    if (!m_eraser.CollectGenerated(newPath, m_newDoc))
        return false;
    if (!SelectQuestionElements(m_previousDoc, m_previousQuestions) ||
        !SelectQuestionElements(m_newDoc, m_newQuestions) ||
        !SelectMainTemplates(m_previousDoc, m_previousTemplates) || !SelectMainTemplates(m_newDoc, m_newTemplates))
        return false;
    if (!ReadQuestionIds(m_previousDoc, m_previousIds) || !ReadQuestionIds(m_newDoc, m_newIds) ||
        !ReadQuestionOrder(m_previousDoc, m_previousOrder) || !ReadQuestionOrder(m_newDoc, m_newOrder))
        return false;
    m_previousIndex.Build(m_previousDoc);
    m_newIndex.Build(m_newDoc);
    m_prepared = true;
    return true;
}

bool QvpReflector::Finish(const char* newPath)
{
    bool done = false;
    if (newPath) {
        done = SaveFile(m_newDoc, newPath);
        done = done && m_eraser.EraseForeign(newPath, m_newDoc);
    }
    m_previousIndex.Clear();
    m_newIndex.Clear();
    m_previousQuestions.clear();
    m_newQuestions.clear();
    m_previousTemplates.clear();
    m_newTemplates.clear();
    ReleaseDocument(m_previousDoc);
    ReleaseDocument(m_newDoc);
    m_prepared = false;
    return done;
}

bool QvpReflector::SelectQuestionElements(const IXMLDOMDocumentPtr& document, std::vector<IXMLDOMNodePtr>& list)
{
    list.clear();
    try {
        for (const IXMLDOMNodePtr& node : document.selectNodes(u"//print/dmon/mon|//print/dmon/smon"))
            list.push_back(node);
    } catch (const ComError&) {
        return false;
    }
    return true;
}

bool QvpReflector::SelectMainTemplates(const IXMLDOMDocumentPtr& document, std::vector<IXMLDOMNodePtr>& list)
{
    list.clear();
    try {
        for (const IXMLDOMNodePtr& node :
            document.selectNodes(u"//print/xsl:stylesheet/xsl:template[starts-with(@match,'/print/dmon')]"))
            list.push_back(node);
    } catch (const ComError&) {
        return false;
    }
    return true;
}

bool QvpReflector::ReadQuestionIds(const IXMLDOMDocumentPtr& document, std::vector<QvpQuestionRecord>& records)
{
    IXMLDOMNodePtr ids = document.selectSingleNode(u"//MondaiID2");
    if (!ids)
        return false;
    QvpMondaiIdTagAnalizer analyser;
    if (!analyser.Parse(ids.text()))
        return false;
    records = analyser.Records();
    return true;
}

bool QvpReflector::ReadQuestionOrder(const IXMLDOMDocumentPtr& document, std::vector<std::pair<int, int>>& order)
{
    IXMLDOMNodeListPtr templates;
    try {
        templates = document.selectNodes(
            u"//print/xsl:stylesheet/xsl:template[starts-with(@match,'/print/dmon') and contains(@match,'/dai')]");
    } catch (const ComError&) {
        return false;
    }
    order.clear();
    for (const IXMLDOMNodePtr& node : templates) {
        std::string match = Utf16ToUtf8(node.getAttribute(u"match").value_or(u""));
        int mainNo = 0, subNo = 0, used = 0;
        char part[16] = {};
        if (std::sscanf(match.c_str(), "/print/dmon[%d]/%n", &mainNo, &used) < 1 || used == 0)
            return false;
        std::string rest = match.substr(static_cast<size_t>(used));
        if (rest.rfind("mon", 0) == 0) {
            if (std::sscanf(rest.c_str(), "mon/%15s", part) < 1)
                return false;
        } else if (rest.rfind("smon", 0) == 0) {
            if (std::sscanf(rest.c_str(), "smon[%d]/%15s", &subNo, part) < 2)
                return false;
        } else {
            return false;
        }
        std::string name(part);
        if (name != "dai" && name != "ran" && name != "kai" && name != "setsu")
            return false;
        order.emplace_back(mainNo, subNo);
    }
    return true;
}

bool QvpReflector::CarryAll()
{
    return CarryChangedQuestions() && CarryNameField() && CarryGaiSections();
}

bool QvpReflector::CarryChangedQuestions()
{
    for (size_t i = 0; i < m_previousIds.size(); ++i) {
        const QvpQuestionRecord& record = m_previousIds[i];
        if (!record.flag)
            continue;
        if (!ReplaceQuestionElement(record, i) || !CarryQuestionTemplates(record, i))
            return false;
    }
    return true;
}

bool QvpReflector::ReplaceQuestionElement(const QvpQuestionRecord& record, size_t index)
{
    if (index >= m_previousQuestions.size())
        return false;
    try {
        for (size_t j = 0; j < m_newIds.size(); ++j) {
            if (m_newIds[j].key != record.key || m_newIds[j].seq != record.seq)
                continue;
            if (j >= m_newQuestions.size())
                return false;
            // A copy per place: the same question twice in the new print
            // keeps both places.
            IXMLDOMNodePtr copy = m_newDoc.importNode(m_previousQuestions[index], true);
            m_newQuestions[j].parentNode().replaceChild(copy, m_newQuestions[j]);
            m_newQuestions[j] = copy;
        }
    } catch (const ComError&) {
        return false;
    }
    return true;
}

bool QvpReflector::CarryQuestionTemplates(const QvpQuestionRecord& record, size_t index)
{
    int j = FindNewIndex(record);
    if (j < 0)
        return true;
    if (index >= m_previousOrder.size() || static_cast<size_t>(j) >= m_newOrder.size())
        return false;
    auto [pm, ps] = m_previousOrder[index];
    auto [nm, ns] = m_newOrder[static_cast<size_t>(j)];
    for (const char16_t* part : {u"dai", u"ran", u"kai", u"setsu"}) {
        IXMLDOMNodePtr previous = m_previousIndex.Find(PartTemplatePath(pm, ps, part));
        IXMLDOMNodePtr current = m_newIndex.Find(PartTemplatePath(nm, ns, part));
        if (!previous || !current || !ReplaceTemplateContent(previous, current))
            return false;
    }
    return true;
}

int QvpReflector::FindNewIndex(const QvpQuestionRecord& record)
{
    for (size_t j = 0; j < m_newIds.size(); ++j)
        if (m_newIds[j].key == record.key && m_newIds[j].seq == record.seq)
            return static_cast<int>(j);
    return -1;
}

bool QvpReflector::ReplaceTemplateContent(const IXMLDOMNodePtr& previous, const IXMLDOMNodePtr& current)
{
    try {
        while (IXMLDOMNodePtr child = current.firstChild())
            current.removeChild(child);
        for (IXMLDOMNodePtr child = previous.firstChild(); child; child = child.nextSibling())
            current.appendChild(m_newDoc.importNode(child, true));
    } catch (const ComError&) {
        return false;
    }
    return true;
}

bool QvpReflector::CarryNameField()
{
    IXMLDOMNodePtr name;
    try {
        name = m_previousDoc.selectSingleNode(u"//kim");
    } catch (const ComError&) {
        return false;
    }
    if (!name)
        return true;
    return CopyNameFieldData() && CopyNameFieldTemplate() && AddNameFieldCall() && UseNameFieldPageMaster();
}

bool QvpReflector::CopyNameFieldData()
{
    return InsertBeforeFirstQuestion(m_newDoc, m_previousDoc.selectNodes(u"//kim"), 1);
}

bool QvpReflector::CopyNameFieldTemplate()
{
    IXMLDOMNodePtr previous = m_previousIndex.Find(u"/print/kim");
    IXMLDOMNodePtr root = m_newIndex.Find(u"/");
    if (!previous || !root)
        return false;
    try {
        root.parentNode().insertBefore(m_newDoc.importNode(previous, true), root.nextSibling());
    } catch (const ComError&) {
        return false;
    }
    return true;
}

bool QvpReflector::AddNameFieldCall()
{
    try {
        IXMLDOMNodePtr region = m_newDoc.selectSingleNode(u"//fo:static-content[@flow-name='kimei-region']");
        if (!region)
            return false;
        IXMLDOMNodePtr call = m_newDoc.createNode(NODE_ELEMENT, u"xsl:apply-templates", kXslNamespace);
        SetAttribute(m_newDoc, call, u"select", u"/print/kim");
        region.appendChild(call);
    } catch (const ComError&) {
        return false;
    }
    return true;
}

bool QvpReflector::UseNameFieldPageMaster()
{
    IXMLDOMNodePtr reference = m_newDoc.selectSingleNode(u"//fo:single-page-master-reference");
    if (!reference)
        return false;
    SetAttribute(m_newDoc, reference, u"master-reference", u"KimeiBodyPage");
    return true;
}

bool QvpReflector::CarryGaiSections()
{
    IXMLDOMNodePtr gai;
    try {
        gai = m_previousDoc.selectSingleNode(u"//gai");
    } catch (const ComError&) {
        return false;
    }
    if (!gai)
        return true;
    return CopyGaiData() && CopyGaiTemplates() && CopyGaiCalls();
}

bool QvpReflector::CopyGaiData()
{
    return InsertBeforeFirstQuestion(m_newDoc, m_previousDoc.selectNodes(u"//gai"), -1);
}

bool QvpReflector::CopyGaiTemplates()
{
    return CopyGaiNodes(u"xsl:template", u"match");
}

bool QvpReflector::CopyGaiCalls()
{
    return CopyGaiNodes(u"xsl:apply-templates", u"select");
}

bool QvpReflector::CopyGaiNodes(std::u16string_view element, std::u16string_view attribute)
{
    IXMLDOMNodeListPtr nodes;
    try {
        nodes = m_previousDoc.selectNodes(u"//" + std::u16string(element) + u"[starts-with(@" +
                                          std::u16string(attribute) + u",'/print/gai')]");
    } catch (const ComError&) {
        return false;
    }
    for (const IXMLDOMNodePtr& node : nodes) {
        IXMLDOMNodePtr next = node.nextSibling();
        if (!next)
            continue;
        std::u16string value = next.getAttribute(attribute).value_or(u"");
        IXMLDOMNodePtr found = FindByAttribute(m_newDoc, element, attribute, value);
        if (!found)
            return true;
        try {
            found.parentNode().insertBefore(m_newDoc.importNode(node, true), found);
        } catch (const ComError&) {
            return false;
        }
    }
    return true;
}

int QvpReflector::Reflect(const char* previousPath, const char* newPath)
{
    if (!previousPath || !*previousPath)
        return 1;
    if (!Prepare(previousPath, newPath)) {
        Finish(nullptr);
        return 0;
    }
    if (!CarryAll()) {
        Finish(nullptr);
        return 0;
    }
    return Finish(newPath) ? 1 : 0;
}
