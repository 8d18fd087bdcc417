// The question structure operations of the document root: arranging the
// part paragraphs for the separate answer sheet, inserting, deleting and
// exchanging main questions and sub-questions, renumbering, counting and
// finding parts. They work on the root's direct children only, and only a
// child of the exact paragraph kind (0x20001002) is a question paragraph:
// gai paragraphs, page breaks and other blocks never count as parts.
//
// Removed nodes are never freed while an undo step may still refer to them:
// with an undo record the removal is recorded and the history keeps the
// node; without one the node goes through DiscardNode, which hands it to
// the history's deferred-deletion list when the root has a history.
#include "model/CEditPrint.h"

#include "model/CEditCaret.h"
#include "model/CEditKaiPage.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using Paragraphs = std::vector<CEditSentence*>;
using PartKinds = std::vector<LONG>;

constexpr LONG kQuestion = CEditSentence::kPartQuestion;
constexpr LONG kAnswerField = CEditSentence::kPartAnswerField;
constexpr LONG kAnswer = CEditSentence::kPartAnswer;
constexpr LONG kExplanation = CEditSentence::kPartExplanation;

CEditSentence* AsQuestionParagraph(CQVXMLNode* node)
{
    if (!node || node->m_nKind != kKindEditSentence)
        return nullptr;
    return dynamic_cast<CEditSentence*>(node);
}

bool IsPageBreak(const CQVXMLNode* node)
{
    return node && node->m_nKind == kKindEditKaiPage;
}

bool QuestionIsShown(const CQVXMLNode* node)
{
    const auto* edit = dynamic_cast<const CEditNode*>(node);
    return !edit || !edit->m_bHidden;
}

bool IsPartKind(LONG kind)
{
    return kind >= kQuestion && kind <= kExplanation;
}

bool Contains(const PartKinds& kinds, LONG kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The arrangement mode as the operations read it: anything but the three
// patterns is the plain order of mode 0.
LONG EffectiveMode(LONG mode)
{
    return mode >= CEditPrint::kArrangePattern1 && mode <= CEditPrint::kArrangePattern3 ? mode : 0;
}

// The part kinds that stand together in one run of the document in a mode:
// one run per group or shared section. Exchanging questions exchanges them
// run by run.
std::vector<PartKinds> SectionsOf(LONG mode)
{
    switch (EffectiveMode(mode)) {
    case CEditPrint::kArrangePattern1: return {{kQuestion}, {kAnswerField}, {kAnswer}, {kExplanation}};
    case CEditPrint::kArrangePattern2: return {{kQuestion}, {kAnswerField}, {kAnswer, kExplanation}};
    case CEditPrint::kArrangePattern3: return {{kQuestion}, {kAnswerField, kAnswer, kExplanation}};
    default: return {{kQuestion, kAnswerField, kAnswer, kExplanation}};
    }
}

Paragraphs QuestionParagraphsOf(const CEditPrint& root)
{
    Paragraphs paragraphs;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        if (CEditSentence* paragraph = AsQuestionParagraph(root.GetChildAt(i)))
            paragraphs.push_back(paragraph);
    }
    return paragraphs;
}

// The section of the mode's sections that holds a part kind.
size_t SectionOf(const std::vector<PartKinds>& sections, LONG partKind)
{
    size_t section = 0;
    while (section + 1 < sections.size() && !Contains(sections[section], partKind))
        ++section;
    return section;
}

bool IsSameQuestion(const CEditSentence& a, const CEditSentence& b)
{
    return a.m_nMainQuestionNo == b.m_nMainQuestionNo && a.m_nSubQuestionNo == b.m_nSubQuestionNo;
}

// How the question paragraphs among nodes stand against the sections of an
// arrangement: question by question when a part stands after one of a
// later section; by section when the sections are seen apart (a page break
// between one section and the next, or the texts of two questions in a
// row); unknown when nothing tells (one question alone).
enum class PartOrder { Unknown, QuestionByQuestion, BySection };

template <typename Nodes>
PartOrder OrderOfParts(const Nodes& nodes, const std::vector<PartKinds>& sections)
{
    PartOrder order = PartOrder::Unknown;
    size_t reached = 0;
    const CEditSentence* previous = nullptr;
    bool breakBetween = false;
    for (CQVXMLNode* node : nodes) {
        if (IsPageBreak(node)) {
            breakBetween = true;
            continue;
        }
        const CEditSentence* paragraph = AsQuestionParagraph(node);
        if (!paragraph || !IsPartKind(paragraph->m_nPartKind))
            continue;
        const size_t section = SectionOf(sections, paragraph->m_nPartKind);
        if (section < reached)
            return PartOrder::QuestionByQuestion;
        const bool brokenApart = section > reached && breakBetween;
        const bool textsInARow = section == 0 && previous && !IsSameQuestion(*previous, *paragraph);
        if (previous && (brokenApart || textsInARow))
            order = PartOrder::BySection;
        reached = section;
        previous = paragraph;
        breakBetween = false;
    }
    return order;
}

std::vector<CQVXMLNode*> ChildrenOf(const CEditPrint& root)
{
    std::vector<CQVXMLNode*> children;
    for (int i = 0; i < root.GetChildCount(); ++i)
        children.push_back(root.GetChildAt(i));
    return children;
}

// The mode questions are pasted, inserted and exchanged in: the
// arrangement's when the paragraphs stand in its sections, else the plain
// order. A file's header may name an arrangement its layout does not have
// (its parts standing question by question): what is put in goes where the
// layout holds it. The worksheet tells first; when it holds too little to
// tell (one question left after a cut), the questions put in tell as they
// stood; with nothing to tell, the order untold stands (a paste keeps each
// question's parts together, a new question follows the header).
LONG ModeAsLaidOut(const CEditPrint& root, const std::vector<CEditNode*>& putIn, PartOrder untold)
{
    const LONG mode = EffectiveMode(root.m_nArrangementMode);
    if (mode == 0)
        return 0;
    const std::vector<PartKinds> sections = SectionsOf(mode);
    PartOrder order = OrderOfParts(ChildrenOf(root), sections);
    if (order == PartOrder::Unknown)
        order = OrderOfParts(putIn, sections);
    if (order == PartOrder::Unknown)
        order = untold;
    return order == PartOrder::BySection ? mode : 0;
}

// The question text that each answer field, answer and explanation
// belongs to.
using PartOwners = std::map<const CEditSentence*, const CEditSentence*>;

// Reads the owners from the numbers the paragraphs carry: a part belongs to
// a question text of its own main and sub numbers. Two question texts can
// carry the same numbers (a question put back by undo beside the one that
// took its number); then, in the plain order, the part belongs to the
// nearest of them before it, and in the separate answer sheet's orders to
// the one that stands at the same place among them as the part among the
// parts of its kind with those numbers. A part whose numbers no question
// text carries has no owner.
//
// When the paragraphs undo just put back are known (putBack), a part put
// back looks for its text among the texts put back with it, and a part
// that stayed among those that stayed, before all of them: under the
// separate answer sheet's orders the question put back can stand before
// the one that took its number while their parts stand the other way
// round, and the places alone would give the stayed parts to it.
PartOwners OwnersOfParts(const Paragraphs& paragraphs, LONG mode, const std::set<const CEditNode*>& putBack = {})
{
    using Numbers = std::pair<LONG, LONG>;
    // Numbers with whether the paragraph was put back; the whole set when
    // the group is left out.
    using Key = std::pair<int, Numbers>;
    constexpr int kAll = 2;
    auto numbersOf = [](const CEditSentence& p) { return Numbers(p.m_nMainQuestionNo, p.m_nSubQuestionNo); };
    auto groupOf = [&putBack](const CEditSentence* p) { return putBack.count(p) ? 1 : 0; };
    std::map<Key, Paragraphs> texts;
    for (CEditSentence* paragraph : paragraphs) {
        if (paragraph->m_nPartKind != kQuestion)
            continue;
        texts[{kAll, numbersOf(*paragraph)}].push_back(paragraph);
        if (!putBack.empty())
            texts[{groupOf(paragraph), numbersOf(*paragraph)}].push_back(paragraph);
    }
    PartOwners owners;
    std::map<Key, const CEditSentence*> lastText;
    std::map<std::pair<Key, LONG>, size_t> partsSeen;
    for (CEditSentence* paragraph : paragraphs) {
        const Numbers numbers = numbersOf(*paragraph);
        const LONG kind = paragraph->m_nPartKind;
        const Key own{putBack.empty() ? kAll : groupOf(paragraph), numbers};
        if (kind == kQuestion) {
            lastText[{kAll, numbers}] = paragraph;
            lastText[own] = paragraph;
            continue;
        }
        if (!IsPartKind(kind))
            continue;
        const CEditSentence* owner = nullptr;
        std::vector<Key> keys{own};
        if (own.first != kAll)
            keys.push_back({kAll, numbers});
        for (const Key& key : keys) {
            const size_t place = partsSeen[{key, kind}]++;
            if (owner)
                continue;
            if (const auto before = lastText.find(key); mode == 0 && before != lastText.end())
                owner = before->second;
            if (const auto same = texts.find(key); !owner && same != texts.end() && place < same->second.size())
                owner = same->second[place];
        }
        if (owner)
            owners[paragraph] = owner;
    }
    return owners;
}

// Keeps the counters of a part kind in step with a part numbered after its
// question text, so that a part without one numbers on from it.
void NoteNumbered(const CEditSentence& paragraph, LONG& mainCounter, std::vector<LONG>& subCounters)
{
    const LONG mainNo = paragraph.m_nMainQuestionNo;
    if (paragraph.m_nSubQuestionNo == 0) {
        mainCounter = mainNo;
        return;
    }
    if (mainNo >= 0 && static_cast<size_t>(mainNo) < subCounters.size())
        subCounters[static_cast<size_t>(mainNo)] =
            std::max(subCounters[static_cast<size_t>(mainNo)], paragraph.m_nSubQuestionNo);
}

template <typename Predicate>
CEditSentence* FirstParagraph(const CEditPrint& root, Predicate matches)
{
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CEditSentence* paragraph = AsQuestionParagraph(root.GetChildAt(i));
        if (paragraph && matches(*paragraph))
            return paragraph;
    }
    return nullptr;
}

// Index of the last question paragraph that matches; -1 when none.
template <typename Predicate>
int LastParagraphIndex(const CEditPrint& root, Predicate matches)
{
    for (int i = root.GetChildCount() - 1; i >= 0; --i) {
        CEditSentence* paragraph = AsQuestionParagraph(root.GetChildAt(i));
        if (paragraph && matches(*paragraph))
            return i;
    }
    return -1;
}

bool PartMatches(const CEditSentence& paragraph, LONG partKind)
{
    return partKind == 0 || paragraph.m_nPartKind == partKind;
}

// Records the structural changes of one operation into an undo step.
class StructureRecorder {
public:
    // The caret's node becomes the second node of every item: where the
    // caret goes after a replay.
    StructureRecorder(CEditPrint& root, CEditCaret* caret, CEditUndoRecord* undo)
        : m_root(root), m_undo(undo), m_caretNode(caret ? caret->GetNode() : nullptr)
    {
    }

    void Inserted(CEditSentence* paragraph)
    {
        if (m_undo)
            m_undo->AddNodeMove(UndoId::InsertAtIndex, paragraph, m_caretNode, m_root.IndexOfChild(paragraph),
                                &m_root, 0, nullptr);
    }

    // paragraph has just been detached from index.
    void Removed(CEditNode* paragraph, int index)
    {
        if (!m_undo) {
            m_root.DiscardNode(paragraph);
            return;
        }
        m_undo->AddNodeMove(UndoId::RemoveAtIndex, paragraph, m_caretNode, index, &m_root, 0, nullptr);
        // The history keeps it from now on, even should the step never be
        // pushed.
        if (CEditUndoHistory* history = m_root.GetUndoHistory())
            history->DeferNodeDeletion(paragraph);
    }

private:
    CEditPrint& m_root;
    CEditUndoRecord* m_undo;
    CEditNode* m_caretNode;
};

// ---------------------------------------------------------------- new questions

std::unique_ptr<CEditSentence> NewPart(LONG partKind, LONG mainNo, LONG subNo)
{
    auto paragraph = std::make_unique<CEditSentence>();
    paragraph->m_nPartKind = partKind;
    paragraph->m_nMainQuestionNo = mainNo;
    paragraph->m_nSubQuestionNo = subNo;
    paragraph->InitContent();
    // As the question reads back from the file, whatever its points.
    if (partKind == kQuestion)
        paragraph->EnsurePointsLabel();
    return paragraph;
}

// Inserts the four parts of a new question, kinds 1 to 4 in turn, each at
// the index indexOf(kind, index of the part inserted just before, or -1)
// answers.
template <typename IndexOf>
void InsertQuestionParts(CEditPrint& root, LONG mainNo, LONG subNo, CEditCaret* caret, CEditUndoRecord* undo,
                         IndexOf indexOf)
{
    StructureRecorder recorder(root, caret, undo);
    int previous = -1;
    for (LONG kind : {kQuestion, kAnswerField, kAnswer, kExplanation}) {
        std::unique_ptr<CEditSentence> part = NewPart(kind, mainNo, subNo);
        // A new question follows the worksheet's spacing, as the paragraphs
        // read from its file do.
        part->m_nLineSpacing = root.m_nLineSpacing;
        part->ChangeFormat()->m_nLetterSpacing = root.Format().m_nLetterSpacing;
        root.InsertChildAt(indexOf(kind, previous), part.get());
        if (part->GetParent() != &root)
            return;
        CEditSentence* inserted = part.release();
        previous = root.IndexOfChild(inserted);
        recorder.Inserted(inserted);
    }
}

// Where a new part of main question mainNo goes among the paragraphs of
// kinds (a group or shared section of the arrangement): just after the last
// of them that is mainNo's. A main question that is only a question text
// has none there: its part goes where its main number places it among the
// other main questions' (after an earlier one's, else before a later
// one's), and where the kinds have no paragraph at all, right after the
// new question's part inserted before it (previous), so that a worksheet
// of question texts alone gets its new answer parts after the question
// texts, in the order of the sheets, not between them. Index 1 when
// nothing tells.
int PlaceAmongKinds(const CEditPrint& root, const PartKinds& kinds, LONG mainNo, int previous)
{
    auto ofKinds = [&kinds](const CEditSentence& p) { return Contains(kinds, p.m_nPartKind); };
    const int ownLast =
        LastParagraphIndex(root, [&](const CEditSentence& p) { return ofKinds(p) && p.m_nMainQuestionNo == mainNo; });
    if (ownLast >= 0)
        return ownLast + 1;
    const int earlierLast =
        LastParagraphIndex(root, [&](const CEditSentence& p) { return ofKinds(p) && p.m_nMainQuestionNo < mainNo; });
    if (earlierLast >= 0)
        return earlierLast + 1;
    if (const CEditSentence* later = FirstParagraph(root, ofKinds))
        return root.IndexOfChild(later);
    return previous >= 0 ? previous + 1 : 1;
}

// ---------------------------------------------------------------- arranging

// The page breaks the last arrangement (of mode) made: the break standing
// directly before the first paragraph of each group or section that the
// mode starts on a new page. A break made in this session by the user has
// part kind 0 and is never taken for one; the arrangement's own breaks, like
// every break read from a file, carry the template's page-break kind 6.
// Every other page break is the user's own.
std::set<const CQVXMLNode*> ArrangementBreaksOf(const std::vector<CQVXMLNode*>& children, LONG mode)
{
    auto madeByArrangement = [](const CQVXMLNode* node) {
        const auto* pageBreak = dynamic_cast<const CEditSentence*>(node);
        return IsPageBreak(node) && pageBreak && pageBreak->m_nPartKind != CEditSentence::kPartNone;
    };
    std::set<const CQVXMLNode*> breaks;
    if (EffectiveMode(mode) == 0)
        return breaks;
    for (const PartKinds& section : SectionsOf(mode)) {
        if (Contains(section, kQuestion))
            continue; // the question texts begin the document
        for (size_t i = 0; i < children.size(); ++i) {
            CEditSentence* paragraph = AsQuestionParagraph(children[i]);
            if (!paragraph || !Contains(section, paragraph->m_nPartKind))
                continue;
            if (i > 0 && madeByArrangement(children[i - 1]))
                breaks.insert(children[i - 1]);
            break;
        }
    }
    return breaks;
}

std::set<const CQVXMLNode*> ArrangementBreaksOf(const CEditPrint& root, LONG mode)
{
    return ArrangementBreaksOf(ChildrenOf(root), mode);
}

// The root's children sorted for a new arrangement.
struct PartLists {
    std::vector<CQVXMLNode*> first;  // question texts and every other block
    Paragraphs groups[3];            // answer fields, answers, explanations
    std::vector<CQVXMLNode*> oldBreaks;                       // made by the last arrangement
    std::map<const CQVXMLNode*, std::vector<CQVXMLNode*>> breaksBefore; // the user's breaks
    std::vector<CQVXMLNode*> trailingBreaks;                  // the user's, at the very end

    Paragraphs& GroupOf(LONG partKind) { return groups[partKind - kAnswerField]; }
    // A block other than a page break: an answer field, answer or
    // explanation into its group, anything else among the first.
    void Add(CQVXMLNode* block)
    {
        CEditSentence* paragraph = AsQuestionParagraph(block);
        if (paragraph && paragraph->m_nPartKind >= kAnswerField && paragraph->m_nPartKind <= kExplanation)
            GroupOf(paragraph->m_nPartKind).push_back(paragraph);
        else
            first.push_back(block);
    }
};

// children: the root's, in order (those put back out of their place left
// out).
PartLists SplitChildren(const std::vector<CQVXMLNode*>& children, LONG oldMode)
{
    PartLists lists;
    const std::set<const CQVXMLNode*> oldBreaks = ArrangementBreaksOf(children, oldMode);
    std::vector<CQVXMLNode*> pendingBreaks;
    for (CQVXMLNode* child : children) {
        if (IsPageBreak(child)) {
            if (oldBreaks.count(child))
                lists.oldBreaks.push_back(child);
            else
                pendingBreaks.push_back(child);
            continue;
        }
        // A user's page break keeps standing before the node it stood before.
        if (!pendingBreaks.empty()) {
            lists.breaksBefore[child] = std::move(pendingBreaks);
            pendingBreaks.clear();
        }
        lists.Add(child);
    }
    lists.trailingBreaks = std::move(pendingBreaks);
    return lists;
}

// Main numbers of the questions that have a visible sub-level paragraph in
// a group.
std::set<LONG> MainsWithVisibleSubParts(const Paragraphs& group)
{
    std::set<LONG> mains;
    for (const CEditSentence* paragraph : group) {
        if (paragraph->m_nSubQuestionNo != 0 && !paragraph->m_bHidden)
            mains.insert(paragraph->m_nMainQuestionNo);
    }
    return mains;
}

// Empty parts are hidden (value 2), the others shown. In the patterns the
// main-level part of a question is shown again as the heading of its
// visible sub-level parts, in the first group of a shared section that has
// any. Only the parts touches accepts change; the headings follow the
// visible parts of every group.
template <typename Touches>
void ShowPartsAsArranged(PartLists& lists, LONG mode, Touches touches)
{
    for (Paragraphs& group : lists.groups) {
        for (CEditSentence* paragraph : group) {
            if (touches(*paragraph))
                paragraph->m_bHidden = paragraph->HasContent() ? 0 : 2;
        }
    }
    if (mode == 0)
        return;
    const std::set<LONG> subFields = MainsWithVisibleSubParts(lists.GroupOf(kAnswerField));
    const std::set<LONG> subAnswers = MainsWithVisibleSubParts(lists.GroupOf(kAnswer));
    const std::set<LONG> subExplanations = MainsWithVisibleSubParts(lists.GroupOf(kExplanation));
    auto headingShown = [&](LONG kind, LONG mainNo) {
        switch (kind) {
        case kAnswerField: return subFields.count(mainNo) > 0;
        case kAnswer:
            if (mode == CEditPrint::kArrangePattern3 && subFields.count(mainNo))
                return false;
            return subAnswers.count(mainNo) > 0;
        default:
            if (mode == CEditPrint::kArrangePattern3 && (subFields.count(mainNo) || subAnswers.count(mainNo)))
                return false;
            if (mode == CEditPrint::kArrangePattern2 && subAnswers.count(mainNo))
                return false;
            return subExplanations.count(mainNo) > 0;
        }
    };
    for (LONG kind : {kAnswerField, kAnswer, kExplanation}) {
        for (CEditSentence* paragraph : lists.GroupOf(kind)) {
            if (touches(*paragraph) && paragraph->m_bHidden && paragraph->m_nSubQuestionNo == 0 &&
                headingShown(kind, paragraph->m_nMainQuestionNo))
                paragraph->m_bHidden = 0;
        }
    }
}

void HideEmptyParts(PartLists& lists, LONG mode)
{
    ShowPartsAsArranged(lists, mode, [](const CEditSentence&) { return true; });
}

// Builds the new order of the children, making the page breaks that start
// the groups. A group break is made only when something visible stands
// since the last page break and the group has a visible paragraph; a
// user's own visible page break at that place serves instead.
class OrderBuilder {
public:
    explicit OrderBuilder(PartLists& lists) : m_lists(lists) {}

    // Puts node, preceded by the user's page breaks that stood before it.
    void Put(CQVXMLNode* node)
    {
        auto breaks = m_lists.breaksBefore.find(node);
        if (breaks != m_lists.breaksBefore.end()) {
            for (CQVXMLNode* pageBreak : breaks->second)
                PutOne(pageBreak);
        }
        PutOne(node);
    }

    void PutAll(const std::vector<CQVXMLNode*>& nodes)
    {
        for (CQVXMLNode* node : nodes)
            Put(node);
    }
    void PutAll(const Paragraphs& paragraphs)
    {
        for (CEditSentence* paragraph : paragraphs)
            Put(paragraph);
    }

    // One of each list in turn until all are used up.
    void PutAlternating(const std::vector<const Paragraphs*>& lists)
    {
        size_t longest = 0;
        for (const Paragraphs* list : lists)
            longest = std::max(longest, list->size());
        for (size_t i = 0; i < longest; ++i) {
            for (const Paragraphs* list : lists) {
                if (i < list->size())
                    Put((*list)[i]);
            }
        }
    }

    // A page break before what follows, when the rule asks for one.
    void BreakBeforeSection(std::initializer_list<const Paragraphs*> section)
    {
        bool visible = false;
        for (const Paragraphs* group : section)
            visible = visible || std::any_of(group->begin(), group->end(), QuestionIsShown);
        if (m_visibleSinceBreak && visible)
            m_breakWanted = true;
    }

    std::vector<CQVXMLNode*>& Order() { return m_order; }
    std::vector<std::unique_ptr<CEditKaiPage>>& MadeBreaks() { return m_madeBreaks; }

private:
    void PutOne(CQVXMLNode* node)
    {
        if (IsPageBreak(node)) {
            if (QuestionIsShown(node)) {
                m_breakWanted = false;
                m_visibleSinceBreak = false;
            }
        } else {
            if (m_breakWanted)
                MakeBreak();
            if (QuestionIsShown(node))
                m_visibleSinceBreak = true;
        }
        m_order.push_back(node);
    }

    void MakeBreak()
    {
        auto pageBreak = std::make_unique<CEditKaiPage>();
        pageBreak->InitContent();
        pageBreak->m_nPartKind = CEditSentence::kPartPageBreak;
        m_order.push_back(pageBreak.get());
        m_madeBreaks.push_back(std::move(pageBreak));
        m_breakWanted = false;
        m_visibleSinceBreak = false;
    }

    PartLists& m_lists;
    std::vector<CQVXMLNode*> m_order;
    std::vector<std::unique_ptr<CEditKaiPage>> m_madeBreaks;
    bool m_visibleSinceBreak = false;
    bool m_breakWanted = false;
};

// Mode 0: every question text directly followed by its own answer field,
// answer and explanation; blocks that are no question text take none. A
// question without some of its parts (a main question that is only a
// question text) takes no other question's.
void OrderPlain(OrderBuilder& order, PartLists& lists, const PartOwners& owners)
{
    std::map<const CEditSentence*, Paragraphs> partsOf;
    Paragraphs strays[3];
    for (int g = 0; g < 3; ++g) {
        for (CEditSentence* part : lists.groups[g]) {
            if (const auto owner = owners.find(part); owner != owners.end())
                partsOf[owner->second].push_back(part);
            else
                strays[g].push_back(part);
        }
    }
    for (CQVXMLNode* node : lists.first) {
        order.Put(node);
        const CEditSentence* paragraph = AsQuestionParagraph(node);
        if (!paragraph || paragraph->m_nPartKind != kQuestion)
            continue;
        if (const auto parts = partsOf.find(paragraph); parts != partsOf.end()) {
            for (CEditSentence* part : parts->second)
                order.Put(part);
        }
    }
    // Parts without a question text of their own follow at the end.
    size_t next[3] = {};
    while (next[0] < strays[0].size() || next[1] < strays[1].size() || next[2] < strays[2].size()) {
        for (int g = 0; g < 3; ++g) {
            if (next[g] < strays[g].size())
                order.Put(strays[g][next[g]++]);
        }
    }
}

void OrderForMode(OrderBuilder& order, PartLists& lists, LONG mode, const PartOwners& owners)
{
    const Paragraphs& fields = lists.GroupOf(kAnswerField);
    const Paragraphs& answers = lists.GroupOf(kAnswer);
    const Paragraphs& explanations = lists.GroupOf(kExplanation);
    if (mode == 0) {
        OrderPlain(order, lists, owners);
    } else {
        order.PutAll(lists.first);
        if (mode == CEditPrint::kArrangePattern1) {
            for (const Paragraphs* group : {&fields, &answers, &explanations}) {
                order.BreakBeforeSection({group});
                order.PutAll(*group);
            }
        } else if (mode == CEditPrint::kArrangePattern2) {
            order.BreakBeforeSection({&fields});
            order.PutAll(fields);
            order.BreakBeforeSection({&answers, &explanations});
            order.PutAlternating({&answers, &explanations});
        } else {
            order.BreakBeforeSection({&fields, &answers, &explanations});
            order.PutAlternating({&fields, &answers, &explanations});
        }
    }
    for (CQVXMLNode* pageBreak : lists.trailingBreaks)
        order.Put(pageBreak);
}

// The root's children become the order built; the last arrangement's
// page breaks go (the order holds its own).
void PutInOrder(CEditPrint& root, OrderBuilder& order, const PartLists& lists)
{
    // Everything is allocated: now the children change.
    root.RemoveAllChildren();
    for (CQVXMLNode* node : order.Order())
        root.AppendChild(node);
    for (auto& pageBreak : order.MadeBreaks()) {
        if (pageBreak->GetParent() == &root)
            pageBreak.release();
    }
    for (CQVXMLNode* pageBreak : lists.oldBreaks)
        root.DiscardNode(dynamic_cast<CEditNode*>(pageBreak));
}

} // namespace

// ---------------------------------------------------------------- CEditPrint

void CEditPrint::ArrangeParts(LONG mode, BOOL hideEmptyParts)
{
    // Only the four modes have an order; any other would drop every child.
    if (mode < kArrangeNone || mode > kArrangePattern3)
        return;
    // The paragraphs' hidden flags are written below.
    NoteQuestionsChanged();
    try {
        // Who belongs to whom is read in the order the children stand in now.
        const PartOwners owners = OwnersOfParts(QuestionParagraphsOf(*this), EffectiveMode(m_nArrangementMode));
        PartLists lists = SplitChildren(ChildrenOf(*this), m_nArrangementMode);
        if (mode == 0) {
            for (int i = 0; i < GetChildCount(); ++i) {
                if (CEditNode* child = GetEditChild(i))
                    child->m_bHidden = 0;
            }
        }
        if (hideEmptyParts)
            HideEmptyParts(lists, mode);
        // Questions put back later show as these parts do now.
        if (hideEmptyParts)
            m_answerDisplay.SetAll(CAnswerDisplaySetting::Rule::Arranged);
        else if (mode == 0)
            m_answerDisplay.SetAll(CAnswerDisplaySetting::Rule::Shown);
        OrderBuilder order(lists);
        OrderForMode(order, lists, mode, owners);
        PutInOrder(*this, order, lists);
        m_nArrangementMode = mode;
        SetDirtyAll(TRUE);
    } catch (...) {
        // A failure before the children changed leaves them as they were.
    }
}

BOOL CEditPrint::ShowAsArranged(const std::vector<CEditSentence*>& parts)
{
    const std::set<const CEditSentence*> touched(parts.begin(), parts.end());
    std::map<const CEditSentence*, LONG> before;
    for (const CEditSentence* part : parts)
        before[part] = part->m_bHidden;
    PartLists lists = SplitChildren(ChildrenOf(*this), m_nArrangementMode);
    ShowPartsAsArranged(lists, EffectiveMode(m_nArrangementMode),
                        [&touched](const CEditSentence& part) { return touched.count(&part) > 0; });
    BOOL changed = FALSE;
    for (CEditSentence* part : parts) {
        if (before[part] != part->m_bHidden) {
            part->MarkLayoutChanged();
            changed = TRUE;
        }
    }
    return changed;
}

void CEditPrint::InsertMainQuestion(CEditCaret* caret, CEditUndoRecord* undo)
{
    const LONG mode = ModeAsLaidOut(*this, {}, PartOrder::BySection);
    try {
        InsertQuestionParts(*this, 0, 0, caret, undo, [&](LONG kind, int previous) {
            const bool afterOwnKind = mode == kArrangePattern1 || kind == kQuestion ||
                                      (mode == kArrangePattern2 && kind == kAnswerField);
            if (mode == 0 || !afterOwnKind)
                return GetChildCount();
            // Numbered 0 until renumbered: after every main question.
            return PlaceAmongKinds(*this, {kind}, std::numeric_limits<LONG>::max(), previous);
        });
    } catch (...) {
        // The parts inserted so far stay.
    }
    RenumberQuestions();
}

void CEditPrint::InsertSubQuestion(LONG mainNo, CEditCaret* caret, CEditUndoRecord* undo)
{
    const LONG mode = ModeAsLaidOut(*this, {}, PartOrder::BySection);
    const LONG subNo = CountSubQuestions(mainNo) + 1;
    auto ofMain = [mainNo](const CEditSentence& p) { return p.m_nMainQuestionNo == mainNo; };
    const int lastOfMain = LastParagraphIndex(*this, ofMain);
    const int firstIndex = lastOfMain >= 0 ? lastOfMain + 1 : 1;
    const std::set<const CEditNode*> overSubQuestions = PartsOverSubQuestions();
    try {
        InsertQuestionParts(*this, mainNo, subNo, caret, undo, [&](LONG kind, int previous) {
            const bool afterOwnKind = mode == kArrangePattern1 || kind == kQuestion ||
                                      (mode == kArrangePattern2 && kind == kAnswerField);
            if (mode == 0)
                return firstIndex + static_cast<int>(kind - kQuestion);
            if (afterOwnKind)
                return PlaceAmongKinds(*this, {kind}, mainNo, previous);
            // The parts of the shared section (mode 2: answer, explanation;
            // mode 3: answer field, answer, explanation) follow the main
            // question's last paragraph there, one after the other.
            const LONG sectionStart = mode == kArrangePattern2 ? kAnswer : kAnswerField;
            if (kind == sectionStart)
                return PlaceAmongKinds(*this, SectionsOf(mode).back(), mainNo, previous);
            return previous + 1;
        });
    } catch (...) {
        // The parts inserted so far stay.
    }
    RenumberSubQuestions(mainNo);
    ShowPartsOfNewLevels(overSubQuestions, undo);
}

namespace {

// A page break closes the page before it: when every question paragraph
// of a page goes, the break closing it goes with them (a question moved
// takes its page break along), or an empty page would stay behind. The
// breaks that part the arrangement's regions stay; a removal then takes
// the break that opened the emptied pages instead, while a copy takes
// none. A break left last closes no page: nothing prints after it.
void TakeEmptiedPageBreaks(const CEditPrint& root, std::set<CEditNode*>& removed, bool removing)
{
    const std::set<const CQVXMLNode*> regionBreaks = ArrangementBreaksOf(root, root.m_nArrangementMode);
    auto takes = [&](CEditNode* pageBreak) { return pageBreak && !regionBreaks.count(pageBreak); };
    CEditNode* opening = nullptr;
    bool going = false, staying = false;
    // TRUE when the page closed by closing (null: the worksheet's end) goes.
    auto closePage = [&](CEditNode* closing) {
        if (!going || staying)
            return false;
        if (takes(closing))
            removed.insert(closing);
        else if (removing && closing && takes(opening))
            removed.insert(opening);
        return true;
    };
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CEditNode* child = root.GetEditChild(i);
        if (IsPageBreak(child)) {
            if (!closePage(child) || !removed.count(child))
                opening = child;
            going = staying = false;
            continue;
        }
        const CEditSentence* paragraph = AsQuestionParagraph(child);
        if (paragraph && IsPartKind(paragraph->m_nPartKind))
            (removed.count(child) ? going : staying) = true;
    }
    closePage(nullptr);
}

// Detaches the children in removed from the last to the first, so that
// undo, replaying the newest item first, puts each back at its former
// index. The number detached.
int RemoveChildren(CEditPrint& root, const std::set<CEditNode*>& removed, CEditCaret* caret, CEditUndoRecord* undo)
{
    int count = 0;
    try {
        std::vector<int> indexes;
        for (int i = 0; i < root.GetChildCount(); ++i) {
            if (removed.count(root.GetEditChild(i)))
                indexes.push_back(i);
        }
        StructureRecorder recorder(root, caret, undo);
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
            CEditNode* child = root.GetEditChild(*it);
            child->Detach();
            ++count;
            recorder.Removed(child, *it);
        }
    } catch (...) {
        // What was removed stays removed.
    }
    return count;
}

// Where typing goes once the children in removed are gone: the start of
// the shown text from index on, else (the worksheet's last rows removed)
// the end of the shown text before index; a child that stays when there
// is no shown text at all.
CEditNode* CaretStopAfterRemoval(CEditPrint& root, int index, const std::set<CEditNode*>& removed)
{
    const int count = root.GetChildCount();
    if (CEditNode* stop = CEditCaret::TypingStartFrom(root.GetEditChild(index), &removed))
        return stop;
    if (CEditNode* before = index > 0 ? root.GetEditChild(std::min(index, count) - 1) : nullptr)
        if (CEditNode* stop = CEditCaret::TypingEndUpTo(before, &removed))
            return stop;
    for (int i = 0; i < count; ++i) {
        if (CEditNode* child = root.GetEditChild(i); child && !removed.count(child))
            return child;
    }
    return nullptr;
}

// The index just past the first run of children in removed: where the
// rows a cut of the same question selects end.
int EndOfFirstRemovedRun(const CEditPrint& root, const std::set<CEditNode*>& removed)
{
    int index = 0;
    while (index < root.GetChildCount() && !removed.count(root.GetEditChild(index)))
        ++index;
    while (index < root.GetChildCount() && removed.count(root.GetEditChild(index)))
        ++index;
    return index;
}

// A question deleted takes the page breaks a cut of it takes.
template <typename Predicate>
int DeleteParagraphsWhere(CEditPrint& root, CEditCaret* caret, CEditUndoRecord* undo, Predicate matches)
{
    const std::set<const CEditNode*> overSubQuestions = root.PartsOverSubQuestions();
    std::set<CEditNode*> removed;
    try {
        for (CEditSentence* paragraph : QuestionParagraphsOf(root)) {
            if (matches(*paragraph))
                removed.insert(paragraph);
        }
        TakeEmptiedPageBreaks(root, removed, true);
    } catch (...) {
        return 0;
    }
    // The caret the step records stands where a cut of the same rows
    // leaves it: a redo puts it there, never into the question that went.
    if (CEditNode* stop = caret && !removed.empty()
                              ? CaretStopAfterRemoval(root, EndOfFirstRemovedRun(root, removed), removed)
                              : nullptr) {
        caret->m_pNode = stop;
        caret->ForgetColumn();
    }
    const int count = RemoveChildren(root, removed, caret, undo);
    root.ShowPartsOfNewLevels(overSubQuestions, undo);
    return count;
}

} // namespace

int CEditPrint::DeleteMainQuestion(LONG mainNo, CEditCaret* caret, CEditUndoRecord* undo)
{
    return DeleteParagraphsWhere(*this, caret, undo,
                                 [mainNo](const CEditSentence& p) { return p.m_nMainQuestionNo == mainNo; });
}

int CEditPrint::DeleteSubQuestion(LONG mainNo, LONG subNo, CEditCaret* caret, CEditUndoRecord* undo)
{
    return DeleteParagraphsWhere(*this, caret, undo, [mainNo, subNo](const CEditSentence& p) {
        return p.m_nMainQuestionNo == mainNo && p.m_nSubQuestionNo == subNo;
    });
}

namespace {

using QuestionKey = std::pair<LONG, LONG>; // main number, sub number

// The children a selection of the root's children stands for: the selected
// ones, every paragraph of a question one of them belongs to, the
// sub-questions left before any main question's own parts, and the page
// breaks of the pages they empty (as a removal or a copy takes them). The
// page breaks that part the arrangement's regions are the arrangement's,
// never the teacher's: a selection over one leaves it where it stands,
// and a paste never puts it in among the questions.
std::set<CEditNode*> ChildrenOfSelection(CEditPrint& root, int first, int last, bool removing)
{
    const std::set<const CQVXMLNode*> regionBreaks = ArrangementBreaksOf(root, root.m_nArrangementMode);
    std::set<CEditNode*> removed;
    std::set<QuestionKey> cut;
    for (int i = first; i <= last; ++i) {
        CEditNode* child = root.GetEditChild(i);
        if (!child || regionBreaks.count(child))
            continue;
        removed.insert(child);
        if (const CEditSentence* paragraph = AsQuestionParagraph(child); paragraph && IsPartKind(paragraph->m_nPartKind))
            cut.insert({paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo});
    }
    const Paragraphs paragraphs = QuestionParagraphsOf(root);
    for (CEditSentence* paragraph : paragraphs) {
        if (cut.count({paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo}))
            removed.insert(paragraph);
    }
    // A sub-question belongs to the main question whose own parts stand
    // before it; with none left before it, it goes as well.
    bool mainSeen = false;
    std::set<QuestionKey> orphans;
    for (CEditSentence* paragraph : paragraphs) {
        if (removed.count(paragraph) || !IsPartKind(paragraph->m_nPartKind))
            continue;
        if (paragraph->m_nSubQuestionNo == 0)
            mainSeen = true;
        else if (!mainSeen)
            orphans.insert({paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo});
    }
    for (CEditSentence* paragraph : paragraphs) {
        if (orphans.count({paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo}))
            removed.insert(paragraph);
    }
    TakeEmptiedPageBreaks(root, removed, removing);
    return removed;
}

// The children a selection of the root's children removes: those it stands
// for, or none when no main question would stay.
std::set<CEditNode*> ChildrenToRemove(CEditPrint& root, int first, int last)
{
    std::set<CEditNode*> removed = ChildrenOfSelection(root, first, last, true);
    bool mainStays = false;
    for (CEditSentence* paragraph : QuestionParagraphsOf(root)) {
        if (!removed.count(paragraph) && paragraph->m_nPartKind == kQuestion && paragraph->m_nSubQuestionNo == 0)
            mainStays = true;
    }
    if (!mainStays && root.CountMainQuestions() > 0)
        removed.clear();
    return removed;
}

} // namespace

BOOL CEditPrint::DeleteSelectedChildren(int first, int last, CEditCaret* caret, CEditUndoRecord* undo)
{
    const std::set<CEditNode*> removed = first <= last ? ChildrenToRemove(*this, first, last) : std::set<CEditNode*>{};
    // Typing goes on inside a paragraph, never between the root's children,
    // also when nothing could be removed.
    if (CEditNode* stop = CaretStopAfterRemoval(*this, last + 1, removed); stop && caret) {
        caret->m_pNode = stop;
        caret->ForgetColumn();
    }
    if (removed.empty())
        return FALSE;
    const std::set<const CEditNode*> overSubQuestions = PartsOverSubQuestions();
    RemoveChildren(*this, removed, caret, undo);
    RenumberQuestions();
    ShowPartsOfNewLevels(overSubQuestions, undo);
    return TRUE;
}

std::vector<CEditNode*> CEditPrint::SelectedQuestionChildren(int first, int last)
{
    std::vector<CEditNode*> children;
    if (first > last)
        return children;
    try {
        const std::set<CEditNode*> chosen = ChildrenOfSelection(*this, first, last, false);
        for (int i = 0; i < GetChildCount(); ++i) {
            if (CEditNode* child = GetEditChild(i); child && chosen.count(child))
                children.push_back(child);
        }
    } catch (...) {
        children.clear();
    }
    return children;
}

namespace {

// Where pasted questions go: after the last question paragraph that
// precedes them (by its numbers, which follow the document's order), or,
// when anchored before, at the first one that does not.
struct PastePlace {
    std::function<bool(const CEditSentence&)> precedes;
    bool before = false;
};

// The main number of the last question paragraph before child at (at null:
// of all of them); 0 when there is none.
LONG MainNumberBefore(const CEditPrint& root, const CEditNode* at)
{
    LONG mainNo = 0;
    for (int i = 0; i < root.GetChildCount() && root.GetChildAt(i) != at; ++i) {
        if (const CEditSentence* paragraph = AsQuestionParagraph(root.GetChildAt(i));
            paragraph && IsPartKind(paragraph->m_nPartKind))
            mainNo = paragraph->m_nMainQuestionNo;
    }
    return mainNo;
}

PastePlace PlaceOfPaste(const CEditPrint& root, const CEditNode* at, bool atStart, bool mainLevel)
{
    using Paragraph = const CEditSentence&;
    const CEditSentence* paragraph = AsQuestionParagraph(const_cast<CEditNode*>(at));
    if (paragraph && IsPartKind(paragraph->m_nPartKind)) {
        const LONG mainNo = paragraph->m_nMainQuestionNo;
        const LONG subNo = paragraph->m_nSubQuestionNo;
        const bool atText = atStart && paragraph->m_nPartKind == kQuestion;
        if (mainLevel) {
            const bool before = atText && subNo == 0;
            return {[=](Paragraph p) { return before ? p.m_nMainQuestionNo < mainNo : p.m_nMainQuestionNo <= mainNo; },
                    before};
        }
        // In a main question's own parts: its first sub-questions.
        if (subNo == 0)
            return {[=](Paragraph p) {
                        return p.m_nMainQuestionNo < mainNo || (p.m_nMainQuestionNo == mainNo && p.m_nSubQuestionNo == 0);
                    },
                    false};
        return {[=](Paragraph p) {
                    return p.m_nMainQuestionNo < mainNo ||
                           (p.m_nMainQuestionNo == mainNo &&
                            (atText ? p.m_nSubQuestionNo < subNo : p.m_nSubQuestionNo <= subNo));
                },
                atText};
    }
    // Outside the questions: with the question before, after all of it.
    if (const LONG before = MainNumberBefore(root, at); before > 0)
        return {[=](Paragraph p) { return p.m_nMainQuestionNo <= before; }, false};
    if (mainLevel)
        return {[](Paragraph) { return false; }, true};
    // Before every question: the first main question's first sub-questions.
    const CEditSentence* firstQuestion = FirstParagraph(root, [](Paragraph p) { return IsPartKind(p.m_nPartKind); });
    const LONG first = firstQuestion ? firstQuestion->m_nMainQuestionNo : 0;
    return {[=](Paragraph p) {
                return p.m_nMainQuestionNo < first || (p.m_nMainQuestionNo == first && p.m_nSubQuestionNo == 0);
            },
            false};
}

// The child the pasted blocks of a section go before (null: the end).
CQVXMLNode* PasteAnchor(const CEditPrint& root, const PartKinds& section, const PastePlace& place)
{
    int lastPreceding = -1, firstFollowing = -1, lastBlock = -1;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CQVXMLNode* child = root.GetChildAt(i);
        if (dynamic_cast<const CEditSentence*>(child))
            lastBlock = i;
        const CEditSentence* paragraph = AsQuestionParagraph(child);
        if (!paragraph || !Contains(section, paragraph->m_nPartKind))
            continue;
        if (place.precedes(*paragraph))
            lastPreceding = i;
        else if (firstFollowing < 0)
            firstFollowing = i;
    }
    int index = lastBlock + 1;
    if (place.before && firstFollowing >= 0)
        index = firstFollowing;
    else if (lastPreceding >= 0)
        index = lastPreceding + 1;
    else if (firstFollowing >= 0)
        index = firstFollowing;
    return index < root.GetChildCount() ? root.GetChildAt(index) : nullptr;
}

// The pasted questions take numbers no question of the root has, one set
// per question, so that each part finds its own question text while they
// are numbered in their new places.
void NumberApart(const std::vector<CEditSentence*>& pasted, const CEditPrint& root, bool mainLevel)
{
    LONG base = 1;
    for (const CEditSentence* paragraph : QuestionParagraphsOf(root))
        base = std::max(base, paragraph->m_nMainQuestionNo + 1);
    std::map<LONG, LONG> mains;
    std::map<std::pair<LONG, LONG>, std::pair<LONG, LONG>> questions;
    for (CEditSentence* paragraph : pasted) {
        const std::pair<LONG, LONG> numbers(paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo);
        auto found = questions.find(numbers);
        if (found == questions.end()) {
            std::pair<LONG, LONG> apart(base, LONG(questions.size()) + 1);
            if (mainLevel) {
                const auto main = mains.emplace(numbers.first, base + LONG(mains.size())).first;
                apart = {main->second, numbers.second};
            }
            found = questions.emplace(numbers, apart).first;
        }
        paragraph->m_nMainQuestionNo = found->second.first;
        paragraph->m_nSubQuestionNo = found->second.second;
    }
}

// The pasted blocks of one section in the order the arrangement in force
// gives them, as ArrangeParts orders the worksheet's children: where the
// section holds question texts with their parts (the plain order), each
// text is followed by its own parts; where it holds several kinds of part
// (a section the patterns share), one of each kind in turn. Text boxes and
// page breaks keep their places among the question texts. The questions
// may have been cut under another arrangement, whose order they still
// hold.
void OrderAsArranged(std::vector<std::unique_ptr<CEditSentence>>& blocks, const PartKinds& section)
{
    PartLists lists;
    Paragraphs paragraphs;
    for (const std::unique_ptr<CEditSentence>& block : blocks) {
        lists.Add(block.get());
        if (CEditSentence* paragraph = AsQuestionParagraph(block.get()))
            paragraphs.push_back(paragraph);
    }
    OrderBuilder order(lists);
    if (Contains(section, kQuestion) && section.size() > 1) {
        OrderPlain(order, lists, OwnersOfParts(paragraphs, 0));
    } else {
        order.PutAll(lists.first);
        std::vector<const Paragraphs*> groups;
        for (LONG kind : section) {
            if (kind != kQuestion)
                groups.push_back(&lists.GroupOf(kind));
        }
        order.PutAlternating(groups);
    }
    std::vector<std::unique_ptr<CEditSentence>> ordered;
    for (const CQVXMLNode* node : order.Order()) {
        const auto block = std::find_if(blocks.begin(), blocks.end(),
                                        [node](const std::unique_ptr<CEditSentence>& b) { return b.get() == node; });
        if (block != blocks.end() && *block)
            ordered.push_back(std::move(*block));
    }
    // Nothing is left behind, should the order have missed a block.
    for (std::unique_ptr<CEditSentence>& block : blocks) {
        if (block)
            ordered.push_back(std::move(block));
    }
    blocks = std::move(ordered);
}

// Questions pasted with the page break that closed their last page, where
// a page ends anyway after them (at a page break or the worksheet's end),
// start their own page instead: the break goes before them, unless one
// stands there already. Two breaks in a row would leave a page empty.
template <typename Block>
void OpenWithClosingBreak(const CEditPrint& root, const CQVXMLNode* anchor, std::vector<Block>& blocks)
{
    if (blocks.size() < 2 || !IsPageBreak(&*blocks.back()) || (anchor && !IsPageBreak(anchor)))
        return;
    const int at = anchor ? root.IndexOfChild(anchor) : root.GetChildCount();
    if (at <= 0 || IsPageBreak(root.GetChildAt(at - 1)))
        return;
    std::rotate(blocks.begin(), blocks.end() - 1, blocks.end());
}

// ---------------------------------------------------------------- exchanging

// The paragraphs of one question in one section of the mode, with the page
// breaks that go with them, in document order.
using Run = std::vector<CEditSentence*>;

// Moves runs to the places of one another and records every move as a
// removal and an insertion, so that undo and redo replay it exactly.
class ParagraphMover {
public:
    explicit ParagraphMover(CEditPrint& root) : m_root(root), m_step(std::make_unique<CEditUndoRecord>()) {}

    // Moves run before anchor (a child of the root), or to the end, as a
    // paste puts questions in: a run closing with a page break that lands
    // where a page ends anyway opens with it instead.
    void MoveRunBefore(Run run, CQVXMLNode* anchor)
    {
        const std::set<const CQVXMLNode*> moving(run.begin(), run.end());
        while (anchor && moving.count(anchor))
            anchor = anchor->GetNextSibling();
        Run detached;
        for (CEditSentence* paragraph : run) {
            const int from = m_root.IndexOfChild(paragraph);
            if (from < 0)
                continue;
            paragraph->Detach();
            m_step->AddNodeMove(UndoId::RemoveAtIndex, paragraph, nullptr, from, &m_root, 0, nullptr);
            detached.push_back(paragraph);
        }
        OpenWithClosingBreak(m_root, anchor, detached);
        for (CEditSentence* paragraph : detached) {
            const int to = anchor ? m_root.IndexOfChild(anchor) : m_root.GetChildCount();
            m_root.InsertChildAt(to < 0 ? m_root.GetChildCount() : to, paragraph);
            // A paragraph that could not go back in stays with the step's
            // removal, which hands it to the history.
            if (paragraph->GetParent() == &m_root)
                m_step->AddNodeMove(UndoId::InsertAtIndex, paragraph, nullptr, m_root.IndexOfChild(paragraph),
                                    &m_root, 0, nullptr);
        }
    }

    // Exchanges the runs a and b (each in document order, a before b):
    // b goes where a's first paragraph stood, a where b's run ended.
    void ExchangeRuns(const Run& a, const Run& b)
    {
        if (a.empty() || b.empty())
            return;
        std::set<const CQVXMLNode*> moving(a.begin(), a.end());
        moving.insert(b.begin(), b.end());
        CQVXMLNode* afterB = nullptr;
        for (int i = m_root.IndexOfChild(b.back()) + 1; i < m_root.GetChildCount(); ++i) {
            if (!moving.count(m_root.GetChildAt(i))) {
                afterB = m_root.GetChildAt(i);
                break;
            }
        }
        ExchangeRunsAt(a, b, a.front(), afterB);
    }

    // Moves b before bBefore, then a before aBefore (null: to the end).
    void ExchangeRunsAt(const Run& a, const Run& b, CQVXMLNode* bBefore, CQVXMLNode* aBefore)
    {
        if (a.empty() || b.empty())
            return;
        MoveRunBefore(b, bBefore);
        MoveRunBefore(a, aBefore);
    }

    // The moves become one step of the root's history, when it has one:
    // the history's index operations stay valid across the exchange.
    void PushToHistory()
    {
        CEditUndoHistory* history = m_root.GetUndoHistory();
        if (history && m_step->GetCount() > 0)
            history->PushUndoRecord(m_step.release());
    }

private:
    CEditPrint& m_root;
    std::unique_ptr<CEditUndoRecord> m_step;
};

template <typename Predicate>
Paragraphs ParagraphsWhere(const CEditPrint& root, Predicate matches)
{
    Paragraphs found;
    for (CEditSentence* paragraph : QuestionParagraphsOf(root)) {
        if (matches(*paragraph))
            found.push_back(paragraph);
    }
    return found;
}

// The runs of the question that inQuestion selects, one per section: its
// paragraphs of the section's part kinds (in the plain order, every one)
// and the page breaks closing the pages it alone fills, each with the
// section of the part it follows. A question exchanged takes those breaks
// along, as a cut and a paste move it: the pages it leaves close no empty
// page, and those it comes to stand as they stood.
template <typename InQuestion>
std::vector<Run> RunsOf(const CEditPrint& root, const std::vector<PartKinds>& sections, InQuestion inQuestion)
{
    std::set<CEditNode*> chosen;
    for (CEditSentence* paragraph : ParagraphsWhere(root, inQuestion)) {
        if (sections.size() == 1 || IsPartKind(paragraph->m_nPartKind))
            chosen.insert(paragraph);
    }
    TakeEmptiedPageBreaks(root, chosen, false);
    std::vector<Run> runs(sections.size());
    size_t section = 0;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CQVXMLNode* child = root.GetChildAt(i);
        const CEditSentence* paragraph = AsQuestionParagraph(child);
        if (paragraph && IsPartKind(paragraph->m_nPartKind))
            section = SectionOf(sections, paragraph->m_nPartKind);
        if (chosen.count(static_cast<CEditNode*>(child)))
            runs[section].push_back(static_cast<CEditSentence*>(child));
    }
    return runs;
}

// Exchanges the questions that inA and inB select (a before b) in the
// mode the worksheet is laid out in: section by section in the separate
// answer sheet's regions; in the plain order at the places anchors gives
// (computed on the runs of a and b): b's run before the first, a's before
// the second.
template <typename InA, typename InB, typename Anchors>
void ExchangeQuestions(CEditPrint& root, InA inA, InB inB, Anchors anchors)
{
    ParagraphMover mover(root);
    try {
        const std::vector<PartKinds> sections = SectionsOf(ModeAsLaidOut(root, {}, PartOrder::BySection));
        const std::vector<Run> a = RunsOf(root, sections, inA);
        const std::vector<Run> b = RunsOf(root, sections, inB);
        if (sections.size() > 1) {
            for (size_t s = 0; s < sections.size(); ++s)
                mover.ExchangeRuns(a[s], b[s]);
        } else if (!a[0].empty() && !b[0].empty()) {
            auto [bBefore, aBefore] = anchors(a[0], b[0]);
            // The page breaks closing the page of the question before
            // stay closing it.
            while (IsPageBreak(bBefore))
                bBefore = bBefore->GetNextSibling();
            mover.ExchangeRunsAt(a[0], b[0], bBefore, aBefore);
        }
    } catch (...) {
        // What was moved stays, and is recorded.
    }
    mover.PushToHistory();
}

// The node just after the last paragraph that matches (null: the end), or
// whereNone when no paragraph matches.
template <typename Predicate>
CQVXMLNode* AfterLastParagraph(const CEditPrint& root, Predicate matches, CQVXMLNode* whereNone)
{
    const int last = LastParagraphIndex(root, matches);
    return last >= 0 ? root.GetChildAt(last + 1) : whereNone;
}

} // namespace

CEditSentence* CEditPrint::InsertWholeQuestions(std::vector<CEditNode*> blocks, const CEditNode* at, BOOL atStart,
                                                CEditCaret* caret, CEditUndoRecord* undo)
{
    const std::vector<PartKinds> sections = SectionsOf(ModeAsLaidOut(*this, blocks, PartOrder::QuestionByQuestion));
    // Per section, the blocks that go there, in their order. Text boxes
    // and page breaks go with the question texts; a paragraph outside the
    // question structure, or anything else, has no place among them.
    std::vector<std::vector<std::unique_ptr<CEditSentence>>> bySection(sections.size());
    std::vector<CEditSentence*> pasted;
    bool mainLevel = false;
    for (CEditNode* node : blocks) {
        std::unique_ptr<CEditNode> owned(node);
        auto* block = dynamic_cast<CEditSentence*>(node);
        const bool question = block && block->m_nKind == kKindEditSentence;
        if (!block || (question && !IsPartKind(block->m_nPartKind)) ||
            (!question && block->m_nKind != kKindEditGai && block->m_nKind != kKindEditKaiPage))
            continue;
        size_t section = 0;
        if (question) {
            pasted.push_back(block);
            mainLevel = mainLevel || block->m_nSubQuestionNo == 0;
            section = SectionOf(sections, block->m_nPartKind);
        }
        owned.release();
        bySection[section].emplace_back(block);
    }
    if (pasted.empty())
        return nullptr;
    const PastePlace place = PlaceOfPaste(*this, at, atStart != FALSE, mainLevel);
    // Sub-questions that open a paste of main questions join the main
    // question before the place. Before the first main question none holds
    // them, and the file holds no sub-question outside a main question:
    // such a paste is refused whole, the worksheet left as it was.
    if (mainLevel && pasted.front()->m_nSubQuestionNo != 0 &&
        !FirstParagraph(*this, [&](const CEditSentence& p) { return IsPartKind(p.m_nPartKind) && place.precedes(p); }))
        return nullptr;
    std::vector<CQVXMLNode*> anchors;
    for (const PartKinds& section : sections)
        anchors.push_back(PasteAnchor(*this, section, place));
    NumberApart(pasted, *this, mainLevel);
    for (size_t s = 0; s < sections.size(); ++s)
        OrderAsArranged(bySection[s], sections[s]);

    CEditSentence* lastText = nullptr;
    try {
        StructureRecorder recorder(*this, caret, undo);
        for (size_t s = 0; s < sections.size(); ++s) {
            OpenWithClosingBreak(*this, anchors[s], bySection[s]);
            for (std::unique_ptr<CEditSentence>& block : bySection[s]) {
                const int index = anchors[s] ? IndexOfChild(anchors[s]) : GetChildCount();
                InsertChildAt(index < 0 ? GetChildCount() : index, block.get());
                if (block->GetParent() != this)
                    continue;
                CEditSentence* inserted = block.release();
                recorder.Inserted(inserted);
                if (s == 0)
                    lastText = inserted;
            }
        }
    } catch (...) {
        // What was inserted stays, and is numbered below.
    }
    RenumberQuestions();
    return lastText;
}

void CEditPrint::SwapMainQuestions(LONG a, LONG b)
{
    if (a == b)
        return;
    if (a > b)
        std::swap(a, b);
    auto ofMain = [](LONG mainNo) { return [mainNo](const CEditSentence& p) { return p.m_nMainQuestionNo == mainNo; }; };
    // In the plain order b goes just after main question a - 1 (to the
    // start for a = 1), a before main question b + 1 (to the end when
    // there is none).
    ExchangeQuestions(*this, ofMain(a), ofMain(b), [&](const Run& inA, const Run&) {
        CQVXMLNode* bBefore = a == 1 ? GetChildAt(0) : AfterLastParagraph(*this, ofMain(a - 1), inA.front());
        const Paragraphs next = ParagraphsWhere(*this, ofMain(b + 1));
        return std::pair<CQVXMLNode*, CQVXMLNode*>(bBefore, next.empty() ? nullptr : next.front());
    });
    RenumberQuestions();
}

void CEditPrint::SwapSubQuestions(LONG mainNo, LONG a, LONG b)
{
    if (a == b)
        return;
    if (a > b)
        std::swap(a, b);
    auto ofSub = [mainNo](LONG subNo) {
        return [mainNo, subNo](const CEditSentence& p) {
            return p.m_nMainQuestionNo == mainNo && p.m_nSubQuestionNo == subNo;
        };
    };
    // In the plain order b goes just after sub-question a - 1 (for a = 1,
    // after the main question's own parts), a before what follows b.
    ExchangeQuestions(*this, ofSub(a), ofSub(b), [&](const Run& inA, const Run& inB) {
        CQVXMLNode* bBefore = AfterLastParagraph(*this, ofSub(a - 1), inA.front());
        return std::pair<CQVXMLNode*, CQVXMLNode*>(bBefore, inB.back()->GetNextSibling());
    });
    RenumberSubQuestions(mainNo);
}

void CEditPrint::RenumberQuestions() { RenumberQuestions(std::vector<CEditNode*>{}); }

void CEditPrint::RenumberQuestions(const std::vector<CEditNode*>& putBack)
{
    // Answer parts find their question texts anew in the next layout.
    NoteQuestionsChanged();
    try {
        const Paragraphs paragraphs = QuestionParagraphsOf(*this);
        const int mainCount = CountMainQuestions();
        if (mainCount == 0)
            return;
        // Who belongs to whom is read from the numbers before any changes.
        const std::set<const CQVXMLNode*> blocks(putBack.begin(), putBack.end());
        std::set<const CEditNode*> putBackSet;
        if (!blocks.empty()) {
            for (CEditSentence* paragraph : paragraphs) {
                for (const CQVXMLNode* node = paragraph; node && node != this; node = node->GetParent()) {
                    if (blocks.count(node)) {
                        putBackSet.insert(paragraph);
                        break;
                    }
                }
            }
        }
        const PartOwners owners = OwnersOfParts(paragraphs, EffectiveMode(m_nArrangementMode), putBackSet);
        // Per part kind: the running main counter, and the sub counters of
        // each main number up to the question count + 4. A sub-level part
        // whose main number lies beyond that table keeps its numbers.
        LONG mainCounters[kExplanation + 1] = {};
        std::vector<LONG> subCounters[kExplanation + 1];
        for (auto& table : subCounters)
            table.assign(static_cast<size_t>(mainCount) + 4, 0);
        auto number = [&](CEditSentence* paragraph) {
            const LONG kind = paragraph->m_nPartKind;
            // A part goes with its question text: a question whose main
            // question has no answer rows, or whose answer rows stand
            // apart, keeps its own.
            if (const auto owner = owners.find(paragraph); owner != owners.end()) {
                paragraph->m_nMainQuestionNo = owner->second->m_nMainQuestionNo;
                paragraph->m_nSubQuestionNo = owner->second->m_nSubQuestionNo;
                NoteNumbered(*paragraph, mainCounters[kind], subCounters[kind]);
                return;
            }
            if (paragraph->m_nSubQuestionNo == 0) {
                paragraph->m_nMainQuestionNo = ++mainCounters[kind];
                return;
            }
            const LONG mainNo = mainCounters[kind];
            if (static_cast<size_t>(mainNo) >= subCounters[kind].size())
                return;
            paragraph->m_nMainQuestionNo = mainNo;
            paragraph->m_nSubQuestionNo = ++subCounters[kind][static_cast<size_t>(mainNo)];
        };
        // The question texts first: the parts take their new numbers.
        for (CEditSentence* paragraph : paragraphs) {
            if (paragraph->m_nPartKind == kQuestion)
                number(paragraph);
        }
        for (CEditSentence* paragraph : paragraphs) {
            if (paragraph->m_nPartKind != kQuestion && IsPartKind(paragraph->m_nPartKind))
                number(paragraph);
        }
    } catch (...) {
        // The numbers given so far stay.
    }
}

void CEditPrint::RenumberSubQuestions(LONG mainNo)
{
    // Answer parts find their question texts anew in the next layout.
    NoteQuestionsChanged();
    try {
        const Paragraphs ofMain =
            ParagraphsWhere(*this, [mainNo](const CEditSentence& p) { return p.m_nMainQuestionNo == mainNo; });
        Paragraphs subTexts;
        for (CEditSentence* paragraph : ofMain) {
            if (paragraph->m_nPartKind == kQuestion && paragraph->m_nSubQuestionNo != 0)
                subTexts.push_back(paragraph);
        }
        // The related parts are taken by the old numbers before any changes.
        std::vector<Paragraphs> relatedParts(subTexts.size());
        for (size_t i = 0; i < subTexts.size(); ++i) {
            for (CEditSentence* paragraph : ofMain) {
                if (paragraph->m_nSubQuestionNo == subTexts[i]->m_nSubQuestionNo)
                    relatedParts[i].push_back(paragraph);
            }
        }
        LONG subNo = 1;
        for (const Paragraphs& related : relatedParts) {
            for (CEditSentence* paragraph : related)
                paragraph->m_nSubQuestionNo = subNo;
            ++subNo;
        }
    } catch (...) {
        // The numbers given so far stay.
    }
}

int CEditPrint::CountMainQuestions() const
{
    int count = 0;
    for (const CEditSentence* paragraph : QuestionParagraphsOf(*this)) {
        if (paragraph->m_nPartKind == kQuestion && paragraph->m_nSubQuestionNo == 0)
            ++count;
    }
    return count;
}

int CEditPrint::CountSubQuestions(LONG mainNo) const
{
    if (!FindMainPart(mainNo, kQuestion))
        return 0;
    int count = 0;
    for (const CEditSentence* paragraph : QuestionParagraphsOf(*this)) {
        if (paragraph->m_nPartKind == kQuestion && paragraph->m_nMainQuestionNo == mainNo &&
            paragraph->m_nSubQuestionNo != 0)
            ++count;
    }
    return count;
}

std::vector<int> CEditPrint::CountSubQuestionsOfEach(int mainCount) const
{
    std::vector<int> counts(static_cast<size_t>(std::max(mainCount, 0)) + 1, 0);
    std::vector<bool> hasText(counts.size(), false);
    for (int i = 0; i < GetChildCount(); ++i) {
        const CEditSentence* paragraph = AsQuestionParagraph(GetChildAt(i));
        if (!paragraph || paragraph->m_nPartKind != kQuestion)
            continue;
        const LONG mainNo = paragraph->m_nMainQuestionNo;
        if (mainNo < 1 || mainNo > mainCount)
            continue;
        if (paragraph->m_nSubQuestionNo == 0)
            hasText[static_cast<size_t>(mainNo)] = true;
        else
            ++counts[static_cast<size_t>(mainNo)];
    }
    for (size_t mainNo = 1; mainNo < counts.size(); ++mainNo) {
        if (!hasText[mainNo])
            counts[mainNo] = 0;
    }
    return counts;
}

CEditSentence* CEditPrint::FindMainPart(LONG mainNo, LONG partKind) const
{
    return FindSubPart(mainNo, 0, partKind);
}

CEditSentence* CEditPrint::FindSubPart(LONG mainNo, LONG subNo, LONG partKind) const
{
    return FirstParagraph(*this, [=](const CEditSentence& p) {
        return p.m_nMainQuestionNo == mainNo && p.m_nSubQuestionNo == subNo && PartMatches(p, partKind);
    });
}

int CEditPrint::FindQuestionParagraphs(const CEditSentence* paragraph, std::vector<CEditSentence*>& list) const
{
    list.clear();
    if (!paragraph)
        return 0;
    list = ParagraphsWhere(*this, [paragraph](const CEditSentence& p) {
        return p.m_nMainQuestionNo == paragraph->m_nMainQuestionNo &&
               p.m_nSubQuestionNo == paragraph->m_nSubQuestionNo;
    });
    return static_cast<int>(list.size());
}
