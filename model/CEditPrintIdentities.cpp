// The question identities and the question template of the document root.
//
// Identities: every paragraph carries a CMondaiInfo; the root numbers the
// questions made in the editor (99980001, 99980002, ..., their editor-made
// sub-questions 20001, 20002, ...), marks the questions whose paragraphs
// were modified as changed, and lists one record per question text for the
// print file's header and the re-search library.
//
// Template: the print file's stylesheet holds one element per root child:
// an xsl:apply-templates whose select path names the question, sub-question
// and part of a paragraph ("/print/dmon[2]/smon[1]/kai"), or of a gai
// paragraph ("/print/gai[1]"), and an fo:block-container with break-after
// page for a manual page break. The root writes it before a save and reads
// the numbers and part kinds back from it after a load.
#include "model/CEditPrint.h"

#include "model/CEditSentence.h"
#include "model/CMondaiInfo.h"
#include "elements/CXslNode.h"
#include "elements/ElementFactory.h"
#include "elements/ElementPath.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

constexpr LONG kPrintIdentitiesQuestion = CEditSentence::kPartQuestion;
constexpr LONG kBreakAfterPage = 2;

// Thrown inside the operations to end them with failure.
struct TemplateFailure {};

CEditSentence* PrintIdentitiesAsQuestionParagraph(CQVXMLNode* node)
{
    if (!node || node->m_nKind != kKindEditSentence)
        return nullptr;
    return dynamic_cast<CEditSentence*>(node);
}

std::vector<CEditSentence*> QuestionTextsOf(const CEditPrint& root)
{
    std::vector<CEditSentence*> texts;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CEditSentence* paragraph = PrintIdentitiesAsQuestionParagraph(root.GetChildAt(i));
        if (paragraph && paragraph->m_nPartKind == kPrintIdentitiesQuestion)
            texts.push_back(paragraph);
    }
    return texts;
}

// The first paragraph of every (main number, sub number, part kind), in
// document order, found in one walk of the root: the operations below look
// up the parts of every question, and a walk of the root per lookup would
// grow with the square of the paragraphs.
class PartIndex {
public:
    explicit PartIndex(const CEditPrint& root)
    {
        for (int i = 0; i < root.GetChildCount(); ++i) {
            if (CEditSentence* paragraph = PrintIdentitiesAsQuestionParagraph(root.GetChildAt(i)))
                m_first.emplace(Key{paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo, paragraph->m_nPartKind},
                                paragraph);
        }
    }

    // As CEditPrint::FindSubPart with a part kind other than 0.
    CEditSentence* Find(LONG mainNo, LONG subNo, LONG partKind) const
    {
        const auto found = m_first.find(Key{mainNo, subNo, partKind});
        return found == m_first.end() ? nullptr : found->second;
    }

private:
    using Key = std::tuple<LONG, LONG, LONG>;
    std::map<Key, CEditSentence*> m_first;
};

// A question text and the answer field, answer and explanation of its
// question (found by its main and sub numbers), those that exist.
std::vector<CEditSentence*> QuestionPartsOf(const PartIndex& index, CEditSentence& text)
{
    std::vector<CEditSentence*> parts{&text};
    for (LONG kind : {CEditSentence::kPartAnswerField, CEditSentence::kPartAnswer, CEditSentence::kPartExplanation}) {
        if (CEditSentence* part = index.Find(text.m_nMainQuestionNo, text.m_nSubQuestionNo, kind))
            parts.push_back(part);
    }
    return parts;
}

void GiveIds(const std::vector<CEditSentence*>& parts, LONG questionId, LONG subId)
{
    for (CEditSentence* part : parts) {
        part->m_identity.m_nQuestionId = questionId;
        part->m_identity.m_nSubId = subId;
    }
}

// Numbers the unregistered questions: main questions from 99980001 on, in
// order, counting only unregistered ones; each unregistered sub-question
// takes its main question's id and a sub id from 20001 on.
void NumberUnregisteredQuestions(const CEditPrint& root, const PartIndex& index)
{
    LONG nextQuestion = 1;
    const int mainCount = root.CountMainQuestions();
    const std::vector<int> subCounts = root.CountSubQuestionsOfEach(mainCount);
    for (LONG mainNo = 1; mainNo <= mainCount; ++mainNo) {
        CEditSentence* text = index.Find(mainNo, 0, kPrintIdentitiesQuestion);
        if (!text)
            break;
        if (text->m_identity.IsUnregistered()) {
            GiveIds(QuestionPartsOf(index, *text), CMondaiInfo::kEditorQuestionBase + nextQuestion, 0);
            ++nextQuestion;
        }
        const LONG mainId = text->m_identity.m_nQuestionId;
        LONG nextSub = 1;
        const int subCount = subCounts[static_cast<size_t>(mainNo)];
        for (LONG subNo = 1; subNo <= subCount; ++subNo) {
            CEditSentence* subText = index.Find(mainNo, subNo, kPrintIdentitiesQuestion);
            if (!subText)
                break;
            if (subText->m_identity.IsUnregistered()) {
                GiveIds(QuestionPartsOf(index, *subText), mainId, CMondaiInfo::kEditorSubBase + nextSub);
                ++nextSub;
            }
        }
    }
}

// A question is changed when any of its four paragraphs was modified; the
// flag then goes into the records of all four. A flag set so earlier (by a
// save) goes again when no paragraph is marked any more: undo gave the text
// back as it was read, and the record back the flag it was read with.
void MarkChanged(CMondaiInfo& listed, const std::vector<CEditSentence*>& parts)
{
    bool modified = false;
    for (const CEditSentence* part : parts)
        modified = modified || part->m_bModified;
    for (CEditSentence* part : parts) {
        if (part->m_bChangedByMarks && !modified) {
            part->m_identity.m_nChanged = 0;
            part->m_bChangedByMarks = FALSE;
        }
    }
    listed.m_nChanged = parts.front()->m_identity.m_nChanged;
    if (listed.m_nChanged != 0 || !modified)
        return;
    listed.m_nChanged = 1;
    for (CEditSentence* part : parts) {
        if (part->m_identity.m_nChanged == 0)
            part->m_bChangedByMarks = TRUE;
        part->m_identity.m_nChanged = 1;
    }
}

// ---------------------------------------------------------------- template

const char16_t* PartStepOf(LONG partKind)
{
    switch (partKind) {
    case CEditSentence::kPartQuestion: return u"dai";
    case CEditSentence::kPartAnswerField: return u"ran";
    case CEditSentence::kPartAnswer: return u"kai";
    case CEditSentence::kPartExplanation: return u"setsu";
    default: return nullptr;
    }
}

// The element of the print format for kind, made by the element factory.
template <typename Element>
std::unique_ptr<Element> NewElement(DWORD kind)
{
    std::unique_ptr<CQVXMLNode> node(CreateNode(kind));
    auto* element = dynamic_cast<Element*>(node.get());
    if (!element)
        throw TemplateFailure{};
    node.release();
    return std::unique_ptr<Element>(element);
}

std::unique_ptr<CQVXMLNode> QuestionEntry(const CEditSentence& paragraph)
{
    const char16_t* part = PartStepOf(paragraph.m_nPartKind);
    if (!part)
        throw TemplateFailure{};
    auto entry = NewElement<CXslApplyTemplates>(ElementKind::XslApplyTemplates);
    if (paragraph.m_nSubQuestionNo > 0)
        entry->m_strSelect.Format(u"/print/dmon[%d]/smon[%d]/%s", static_cast<int>(paragraph.m_nMainQuestionNo),
                                  static_cast<int>(paragraph.m_nSubQuestionNo), part);
    else
        entry->m_strSelect.Format(u"/print/dmon[%d]/mon/%s", static_cast<int>(paragraph.m_nMainQuestionNo), part);
    entry->m_nParagraphKind = paragraph.m_nKind;
    entry->m_nMainQuestionNo = paragraph.m_nMainQuestionNo;
    entry->m_nSubQuestionNo = paragraph.m_nSubQuestionNo;
    entry->m_nPartKind = paragraph.m_nPartKind;
    return entry;
}

std::unique_ptr<CQVXMLNode> GaiEntry(int gaiNumber)
{
    auto entry = NewElement<CXslApplyTemplates>(ElementKind::XslApplyTemplates);
    entry->m_strSelect.Format(u"/print/gai[%d]", gaiNumber);
    entry->m_nParagraphKind = kKindEditGai;
    entry->m_nPartKind = CEditSentence::kPartGai;
    return entry;
}

std::unique_ptr<CQVXMLNode> PageBreakEntry()
{
    auto entry = NewElement<CFoBlockContainer>(ElementKind::FoBlockContainer);
    entry->m_nBreakAfter = kBreakAfterPage;
    return entry;
}

// The select path of an apply-templates entry; empty for a node that is no
// XSLT element object.
CStringW SelectOf(const CQVXMLNode& entry)
{
    const auto* element = dynamic_cast<const CXslNode*>(&entry);
    return element ? element->m_strSelect : CStringW();
}

BOOL StepContains(const CStringW& step, const char16_t* text)
{
    return step.Find(text) >= 0;
}

// The part kind a path step names; 0 when it names none.
LONG PartKindOfStep(const CStringW& step)
{
    if (StepContains(step, u"dai"))
        return CEditSentence::kPartQuestion;
    if (StepContains(step, u"ran"))
        return CEditSentence::kPartAnswerField;
    if (StepContains(step, u"kai"))
        return CEditSentence::kPartAnswer;
    if (StepContains(step, u"setsu"))
        return CEditSentence::kPartExplanation;
    if (StepContains(step, u"gai"))
        return CEditSentence::kPartGai;
    return 0;
}

void ReadQuestionEntry(const std::vector<CStringW>& steps, CEditSentence& paragraph)
{
    if (steps.size() < 4)
        throw TemplateFailure{};
    paragraph.m_nMainQuestionNo = ParseBracketIndex(steps[1]);
    paragraph.m_nSubQuestionNo = StepContains(steps[2], u"smon") ? ParseBracketIndex(steps[2]) : 0;
    // A last step naming no part leaves the part kind as it was.
    if (const LONG kind = PartKindOfStep(steps[3]))
        paragraph.m_nPartKind = kind;
}

void ReadGaiEntry(const std::vector<CStringW>& steps, CEditSentence& paragraph)
{
    if (steps.size() < 2 || !StepContains(steps[1], u"gai"))
        throw TemplateFailure{};
    paragraph.m_nPartKind = CEditSentence::kPartGai;
}

void ReadTemplateEntry(const CQVXMLNode& entry, CQVXMLNode& child)
{
    auto* paragraph = dynamic_cast<CEditSentence*>(&child);
    if (entry.m_nKind == ElementKind::FoBlockContainer) {
        if (paragraph)
            paragraph->m_nPartKind = CEditSentence::kPartPageBreak;
        return;
    }
    if (entry.m_nKind != ElementKind::XslApplyTemplates)
        throw TemplateFailure{};
    CStringW select = SelectOf(entry);
    std::vector<CStringW> steps;
    SplitXPath(steps, select);
    if (child.m_nKind == kKindEditSentence && paragraph)
        ReadQuestionEntry(steps, *paragraph);
    else if (child.m_nKind == kKindEditGai && paragraph)
        ReadGaiEntry(steps, *paragraph);
}

} // namespace

BOOL CEditPrint::UpdateQuestionIds()
{
    if (GetChildCount() == 0)
        return FALSE;
    try {
        const PartIndex index(*this);
        NumberUnregisteredQuestions(*this, index);
        ClearQuestionIds();
        for (CEditSentence* text : QuestionTextsOf(*this)) {
            auto listed = std::make_unique<CMondaiInfo>(text->m_identity);
            MarkChanged(*listed, QuestionPartsOf(index, *text));
            AddQuestionId(listed.release());
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CEditPrint::ApplyQuestionIds()
{
    if (GetChildCount() == 0)
        return FALSE;
    try {
        const auto& listed = GetQuestionIds();
        const PartIndex index(*this);
        size_t next = 0;
        for (CEditSentence* text : QuestionTextsOf(*this)) {
            if (next >= listed.size())
                break;
            const CMondaiInfo& info = *listed[next++];
            for (CEditSentence* part : QuestionPartsOf(index, *text)) {
                part->m_identity.CopyFrom(info);
                part->m_bChangedByMarks = FALSE;
            }
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

CEditSentence* CEditPrint::FindPartByQuestionId(const CMondaiInfo& info, LONG partKind) const
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditSentence* paragraph = PrintIdentitiesAsQuestionParagraph(GetChildAt(i));
        if (paragraph && paragraph->m_nPartKind == partKind && paragraph->m_identity.HasSameIds(info))
            return paragraph;
    }
    return nullptr;
}

BOOL CEditPrint::WriteQuestionTemplate()
{
    CQVXMLNode* questionTemplate = GetQuestionTemplate();
    if (!questionTemplate || GetChildCount() == 0)
        return FALSE;
    try {
        questionTemplate->DeleteAllChildren();
        int gaiNumber = 1;
        for (int i = 0; i < GetChildCount(); ++i) {
            CQVXMLNode* child = GetChildAt(i);
            std::unique_ptr<CQVXMLNode> entry;
            if (const CEditSentence* paragraph = PrintIdentitiesAsQuestionParagraph(child))
                entry = QuestionEntry(*paragraph);
            else if (child->m_nKind == kKindEditGai)
                entry = GaiEntry(gaiNumber++);
            else if (child->m_nKind == kKindEditKaiPage)
                entry = PageBreakEntry();
            else
                return FALSE;
            if (questionTemplate->AppendChild(entry.get()) < 0)
                return FALSE;
            entry.release();
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CEditPrint::ReadQuestionTemplate()
{
    const CQVXMLNode* questionTemplate = GetQuestionTemplate();
    if (!questionTemplate || questionTemplate->GetChildCount() == 0 || GetChildCount() == 0)
        return FALSE;
    // The paragraphs' question numbers and part kinds are written below.
    NoteQuestionsChanged();
    try {
        const int count = std::min(questionTemplate->GetChildCount(), GetChildCount());
        for (int i = 0; i < count; ++i) {
            const CQVXMLNode* entry = questionTemplate->GetChildAt(i);
            CQVXMLNode* child = GetChildAt(i);
            if (!entry || !child)
                return FALSE;
            ReadTemplateEntry(*entry, *child);
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
