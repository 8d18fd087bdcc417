#include "QuestionSheets.h"

#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/EditKinds.h"

#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace question_sheets {

namespace {

struct Row {
    int index; // among the root's children
    LONG mainNo, subNo, part;
    bool hidden;
};

std::vector<Row> QuestionRows(const CEditPrint& root)
{
    std::vector<Row> rows;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const auto* paragraph = dynamic_cast<const CEditSentence*>(root.GetEditChild(i));
        if (!paragraph || paragraph->m_nKind != kKindEditSentence || paragraph->m_nPartKind < CEditSentence::kPartQuestion ||
            paragraph->m_nPartKind > CEditSentence::kPartExplanation)
            continue;
        rows.push_back({i, paragraph->m_nMainQuestionNo, paragraph->m_nSubQuestionNo, paragraph->m_nPartKind,
                        paragraph->m_bHidden != 0});
    }
    return rows;
}

std::string Name(const Row& row)
{
    static const char* const kParts[] = {"", "question text", "answer field", "answer", "explanation"};
    std::ostringstream out;
    out << "the " << kParts[row.part] << " of " << row.mainNo;
    if (row.subNo != 0)
        out << "." << row.subNo;
    out << " (child " << row.index << ")";
    return out.str();
}

// The sheet a part goes on under the pattern: 0 the question sheet.
int SheetOf(LONG part, LONG mode)
{
    if (part == CEditSentence::kPartQuestion)
        return 0;
    if (mode == CEditPrint::kArrangePattern1)
        return int(part) - 1;
    if (mode == CEditPrint::kArrangePattern2)
        return part == CEditSentence::kPartAnswerField ? 1 : 2;
    return 1;
}

// The first part that stands apart from its own question text.
std::string PlainProblem(const std::vector<Row>& rows)
{
    const Row* text = nullptr;
    for (const Row& row : rows) {
        if (row.part == CEditSentence::kPartQuestion) {
            text = &row;
            continue;
        }
        if (!text || text->mainNo != row.mainNo || text->subNo != row.subNo)
            return Name(row) + " stands after " + (text ? Name(*text) : std::string("no question text"));
    }
    return {};
}

// The first part off its sheet, or out of its questions' order there: on
// each sheet the main questions follow one another, and the sub-questions
// of one main question too (its own parts may head them).
std::string SheetsProblem(const std::vector<Row>& rows, LONG mode)
{
    int sheet = 0;
    const Row* before = nullptr;
    for (const Row& row : rows) {
        const int on = SheetOf(row.part, mode);
        if (on < sheet)
            return Name(row) + " stands on sheet " + std::to_string(sheet + 1) + " of the arrangement, not on its own (" +
                   std::to_string(on + 1) + ")";
        if (on > sheet)
            before = nullptr;
        sheet = on;
        if (before && (row.mainNo < before->mainNo ||
                       (row.mainNo == before->mainNo && row.subNo != 0 && row.subNo < before->subNo)))
            return Name(row) + " stands after " + Name(*before) + " on sheet " + std::to_string(sheet + 1);
        if (!before || row.subNo != 0 || row.mainNo != before->mainNo)
            before = &row;
    }
    return {};
}

} // namespace

Order OrderHeld(const CEditPrint& root)
{
    const std::vector<Row> rows = QuestionRows(root);
    if (root.m_nArrangementMode != CEditPrint::kArrangeNone && SheetsProblem(rows, root.m_nArrangementMode).empty())
        return Order::Sheets;
    return PlainProblem(rows).empty() ? Order::Plain : Order::Unknown;
}

Order OrderKept(const CEditPrint& root, Order order)
{
    if (order == Order::Unknown || root.m_nArrangementMode == CEditPrint::kArrangeNone)
        return order;
    const std::vector<Row> rows = QuestionRows(root);
    std::set<LONG> kinds;
    for (const Row& row : rows)
        kinds.insert(row.part);
    if (kinds.size() < 4)
        return Order::Unknown;
    if (PlainProblem(rows).empty() && SheetsProblem(rows, root.m_nArrangementMode).empty())
        return Order::Either;
    return order == Order::Either ? OrderHeld(root) : order;
}

Order OrderArranged(const CEditPrint& root)
{
    return root.m_nArrangementMode == CEditPrint::kArrangeNone ? Order::Plain : Order::Sheets;
}

std::string PlaceProblems(const CEditPrint& root, Order order)
{
    const std::vector<Row> rows = QuestionRows(root);
    // The question texts: main questions numbered from 1 in turn, each
    // one's sub-questions from 1 in turn after it.
    std::map<std::pair<LONG, LONG>, const Row*> texts;
    LONG mainNo = 0, subNo = 0;
    for (const Row& row : rows) {
        if (row.part != CEditSentence::kPartQuestion)
            continue;
        texts[{row.mainNo, row.subNo}] = &row;
        if (row.subNo == 0) {
            if (row.mainNo != mainNo + 1)
                return Name(row) + " follows main question " + std::to_string(mainNo);
            mainNo = row.mainNo;
            subNo = 0;
        } else {
            if (row.mainNo != mainNo)
                return Name(row) + " stands under main question " + std::to_string(mainNo);
            if (row.subNo != subNo + 1)
                return Name(row) + " follows sub-question " + std::to_string(subNo);
            subNo = row.subNo;
        }
    }
    for (const Row& row : rows) {
        if (row.part != CEditSentence::kPartQuestion && !texts.count({row.mainNo, row.subNo}))
            return Name(row) + " belongs to no question text";
    }
    if (order == Order::Plain)
        return PlainProblem(rows);
    if (order == Order::Sheets)
        return SheetsProblem(rows, root.m_nArrangementMode);
    if (order == Order::Either) {
        const std::string plain = PlainProblem(rows);
        const std::string sheets = SheetsProblem(rows, root.m_nArrangementMode);
        if (!plain.empty() && !sheets.empty())
            return plain + ", and " + sheets;
    }
    return {};
}

} // namespace question_sheets
