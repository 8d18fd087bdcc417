#include "model/CEditPrint.h"

#include "elements/CFoNode.h"
#include "model/CMondaiInfo.h"
#include "elements/CXslNode.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"
#include "tests/model/QuestionTestSupport.h"

#include <gtest/gtest.h>

#include <string>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace print_identity_tests {

using question_test::Shape;
using question_test::Worksheet;

namespace {

constexpr LONG kQ = CEditSentence::kPartQuestion;
constexpr LONG kF = CEditSentence::kPartAnswerField;
constexpr LONG kA = CEditSentence::kPartAnswer;
constexpr LONG kE = CEditSentence::kPartExplanation;

// Gives the four paragraphs of a question a bank identity.
void Register(CEditPrint& root, LONG mainNo, LONG subNo, LONG questionId, LONG subId)
{
    CMondaiInfo info;
    const LONG codes[6] = {10, 2, 3, 4, 5, 6};
    info.SetCodes(codes);
    info.SetIds(questionId, subId, 0);
    for (LONG kind = kQ; kind <= kE; ++kind)
        root.FindSubPart(mainNo, subNo, kind)->m_identity.CopyFrom(info);
}

// "question id/sub id" of each part of a question, or "x" when the parts
// disagree.
std::string IdsOf(const CEditPrint& root, LONG mainNo, LONG subNo)
{
    std::string ids;
    for (LONG kind = kQ; kind <= kE; ++kind) {
        const CMondaiInfo info = root.FindSubPart(mainNo, subNo, kind)->m_identity;
        const std::string these = std::to_string(info.m_nQuestionId) + "/" + std::to_string(info.m_nSubId);
        if (ids.empty())
            ids = these;
        else if (ids != these)
            return "x";
    }
    return ids;
}

std::string ListedIds(const CEditPrint& root)
{
    std::string listed;
    for (const auto& info : root.GetQuestionIds()) {
        listed += (listed.empty() ? "" : " ") + std::to_string(info->m_nQuestionId) + "/" +
                  std::to_string(info->m_nSubId) + (info->m_nChanged ? "*" : "");
    }
    return listed;
}

void WithTemplate(Worksheet& sheet)
{
    if (!sheet.root.GetQuestionTemplate())
        sheet.root.SetQuestionTemplate(CreateNode(ElementKind::XslTemplate));
}

// Appends a template entry of the kind (with the select path when it is an
// apply-templates element).
void WithEntry(Worksheet& sheet, DWORD kind, const char16_t* select)
{
    WithTemplate(sheet);
    CQVXMLNode* node = CreateNode(kind);
    if (auto* apply = dynamic_cast<CXslApplyTemplates*>(node))
        apply->m_strSelect = select;
    sheet.root.GetQuestionTemplate()->AppendChild(node);
}

std::u16string SelectOf(const CQVXMLNode* entry)
{
    const auto* apply = dynamic_cast<const CXslApplyTemplates*>(entry);
    return apply ? std::u16string(apply->m_strSelect.View()) : u"(not apply-templates)";
}

} // namespace

// ---------------------------------------------------------------- identities

TEST(QuestionIds, EditorQuestionsAreNumberedAndEveryQuestionTextListed)
{
    Worksheet sheet;
    sheet.Question(1, 0, 'a');
    sheet.Question(2, 0, 'b');
    sheet.Question(2, 1, 'c');
    sheet.root.ArrangeParts(1, TRUE); // parts far from their texts
    ASSERT_TRUE(sheet.root.UpdateQuestionIds());
    EXPECT_EQ(IdsOf(sheet.root, 1, 0), "99980001/0");
    EXPECT_EQ(IdsOf(sheet.root, 2, 0), "99980002/0");
    EXPECT_EQ(IdsOf(sheet.root, 2, 1), "99980002/20001");
    EXPECT_EQ(ListedIds(sheet.root), "99980001/0 99980002/0 99980002/20001");

    // Updating again rebuilds the list instead of adding to it.
    ASSERT_TRUE(sheet.root.UpdateQuestionIds());
    EXPECT_EQ(ListedIds(sheet.root), "99980001/0 99980002/0 99980002/20001");
}

TEST(QuestionIds, BankQuestionsKeepTheirIdsAndEditorOnesCountOnlyAmongThemselves)
{
    Worksheet sheet;
    sheet.Question(1, 0, 'a');
    sheet.Question(1, 1, 'b');
    sheet.Question(1, 2, 'c');
    sheet.Question(1, 3, 'd');
    sheet.Question(2, 0, 'e');
    Register(sheet.root, 1, 0, 555, 0);
    Register(sheet.root, 1, 2, 555, 3);
    ASSERT_TRUE(sheet.root.UpdateQuestionIds());
    EXPECT_EQ(IdsOf(sheet.root, 1, 0), "555/0");
    EXPECT_EQ(IdsOf(sheet.root, 1, 1), "555/20001");
    EXPECT_EQ(IdsOf(sheet.root, 1, 2), "555/3");
    EXPECT_EQ(IdsOf(sheet.root, 1, 3), "555/20002");
    EXPECT_EQ(IdsOf(sheet.root, 2, 0), "99980001/0");
    EXPECT_FALSE(sheet.root.FindMainPart(1, kQ)->m_identity.IsUnregistered());
}

TEST(QuestionIds, AModifiedPartMarksItsWholeQuestionChanged)
{
    Worksheet sheet;
    sheet.Question(1, 0, 'a');
    sheet.Question(1, 1, 'b');
    sheet.Question(2, 0, 'c');
    sheet.root.FindSubPart(1, 1, kA)->m_bModified = 1;
    ASSERT_TRUE(sheet.root.UpdateQuestionIds());
    EXPECT_EQ(ListedIds(sheet.root), "99980001/0 99980001/20001* 99980002/0");
    for (LONG kind = kQ; kind <= kE; ++kind) {
        EXPECT_EQ(sheet.root.FindSubPart(1, 1, kind)->m_identity.m_nChanged, 1);
        EXPECT_EQ(sheet.root.FindMainPart(1, kind)->m_identity.m_nChanged, 0);
    }
}

// The flag a save set from the marks goes again once no part is marked
// (an undo back to the text as read), on the list and in the parts'
// records; a flag read with the records stays, marked or not.
TEST(QuestionIds, AFlagSetFromTheMarksGoesWithThem)
{
    Worksheet sheet;
    sheet.Question(1, 0, 'a');
    sheet.Question(2, 0, 'b');
    Register(sheet.root, 2, 0, 700, 0);
    for (LONG kind = kQ; kind <= kE; ++kind)
        sheet.root.FindMainPart(2, kind)->m_identity.m_nChanged = 1; // as read
    auto partsFlagged = [&](LONG mainNo) {
        std::string flags;
        for (LONG kind = kQ; kind <= kE; ++kind)
            flags += std::to_string(sheet.root.FindMainPart(mainNo, kind)->m_identity.m_nChanged);
        return flags;
    };

    for (LONG mainNo : {1L, 2L})
        sheet.root.FindMainPart(mainNo, kA)->m_bModified = TRUE;
    ASSERT_TRUE(sheet.root.UpdateQuestionIds());
    EXPECT_EQ(ListedIds(sheet.root), "99980001/0* 700/0*");
    EXPECT_EQ(partsFlagged(1), "1111");

    for (LONG mainNo : {1L, 2L})
        sheet.root.FindMainPart(mainNo, kA)->m_bModified = FALSE;
    ASSERT_TRUE(sheet.root.UpdateQuestionIds());
    EXPECT_EQ(ListedIds(sheet.root), "99980001/0 700/0*");
    EXPECT_EQ(partsFlagged(1), "0000");
    EXPECT_EQ(partsFlagged(2), "1111");

    sheet.root.FindMainPart(1, kE)->m_bModified = TRUE;
    ASSERT_TRUE(sheet.root.UpdateQuestionIds());
    EXPECT_EQ(ListedIds(sheet.root), "99980001/0* 700/0*");
}

TEST(QuestionIds, ListedRecordsGoBackToTheQuestionsInOrder)
{
    Worksheet sheet;
    sheet.Question(1, 0, 'a');
    sheet.Question(1, 1, 'b');
    sheet.Question(2, 0, 'c');
    sheet.root.ArrangeParts(3, TRUE);
    EXPECT_TRUE(sheet.root.ApplyQuestionIds()); // nothing listed: nothing to do
    EXPECT_EQ(IdsOf(sheet.root, 1, 0), "-1/-1");

    for (LONG id : {700L, 800L}) {
        auto* info = new CMondaiInfo;
        info->SetIds(id, id / 100, 0);
        sheet.root.AddQuestionId(info);
    }
    ASSERT_TRUE(sheet.root.ApplyQuestionIds());
    EXPECT_EQ(IdsOf(sheet.root, 1, 0), "700/7");
    EXPECT_EQ(IdsOf(sheet.root, 1, 1), "800/8");
    EXPECT_EQ(IdsOf(sheet.root, 2, 0), "-1/-1"); // the list ran out

    CMondaiInfo wanted;
    wanted.SetIds(800, 8, 0);
    EXPECT_EQ(sheet.root.FindPartByQuestionId(wanted, kE), sheet.root.FindSubPart(1, 1, kE));
    wanted.SetIds(800, 9, 0);
    EXPECT_EQ(sheet.root.FindPartByQuestionId(wanted, kE), nullptr);
}

TEST(QuestionIds, AnEmptyDocumentFails)
{
    CEditPrint root;
    root.AddQuestionId(new CMondaiInfo);
    EXPECT_FALSE(root.UpdateQuestionIds());
    EXPECT_FALSE(root.ApplyQuestionIds());
}

// ---------------------------------------------------------------- template

TEST(QuestionTemplate, WrittenPathsNameEachPartAndReadBackRestoresNumbers)
{
    Worksheet sheet;
    sheet.Gai();
    sheet.Question(1, 0, 'a');
    sheet.Question(1, 1, 'b');
    sheet.Gai();
    sheet.Question(2, 0, 'c');
    sheet.root.ArrangeParts(1, TRUE);
    const std::string arranged = "G Q1a Q1.1b G Q2c / F1a F1.1b F2c / A1a A1.1b A2c / E1a E1.1b E2c";
    ASSERT_EQ(Shape(sheet.root), arranged);
    sheet.root.SetQuestionTemplate(CreateNode(ElementKind::XslTemplate));
    sheet.root.GetQuestionTemplate()->AppendChild(CreateNode(ElementKind::XslValueOf)); // replaced

    ASSERT_TRUE(sheet.root.WriteQuestionTemplate());
    const CQVXMLNode* entries = sheet.root.GetQuestionTemplate();
    ASSERT_EQ(entries->GetChildCount(), sheet.root.GetChildCount());
    struct Expected {
        int index;
        const char16_t* select;
    };
    const Expected expected[] = {
        {0, u"/print/gai[1]"},           {1, u"/print/dmon[1]/mon/dai"},
        {2, u"/print/dmon[1]/smon[1]/dai"}, {3, u"/print/gai[2]"},
        {6, u"/print/dmon[1]/mon/ran"},  {7, u"/print/dmon[1]/smon[1]/ran"},
        {11, u"/print/dmon[1]/smon[1]/kai"}, {16, u"/print/dmon[2]/mon/setsu"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(SelectOf(entries->GetChildAt(e.index)), e.select) << e.index;
    const auto* pageBreak = dynamic_cast<const CFoBlockContainer*>(entries->GetChildAt(5));
    ASSERT_NE(pageBreak, nullptr);
    EXPECT_EQ(pageBreak->m_nBreakAfter, 2);
    const auto* subAnswer = dynamic_cast<const CXslApplyTemplates*>(entries->GetChildAt(11));
    EXPECT_EQ(subAnswer->m_nParagraphKind, kKindEditSentence);
    EXPECT_EQ(subAnswer->m_nMainQuestionNo, 1);
    EXPECT_EQ(subAnswer->m_nSubQuestionNo, 1);
    EXPECT_EQ(subAnswer->m_nPartKind, kA);
    const auto* gai = dynamic_cast<const CXslApplyTemplates*>(entries->GetChildAt(3));
    EXPECT_EQ(gai->m_nParagraphKind, kKindEditGai);
    EXPECT_EQ(gai->m_nPartKind, CEditSentence::kPartGai);

    // Forget every number and part kind; the template brings them back.
    for (int i = 0; i < sheet.root.GetChildCount(); ++i) {
        auto* paragraph = dynamic_cast<CEditSentence*>(sheet.root.GetChildAt(i));
        paragraph->m_nMainQuestionNo = paragraph->m_nSubQuestionNo = paragraph->m_nPartKind = 0;
    }
    ASSERT_TRUE(sheet.root.ReadQuestionTemplate());
    EXPECT_EQ(Shape(sheet.root), arranged);
    EXPECT_EQ(dynamic_cast<CEditSentence*>(sheet.root.GetChildAt(0))->m_nPartKind, CEditSentence::kPartGai);
    EXPECT_EQ(dynamic_cast<CEditSentence*>(sheet.root.GetChildAt(5))->m_nPartKind,
              CEditSentence::kPartPageBreak);
}

TEST(QuestionTemplate, ChildrenBeyondAShortTemplateKeepTheirValues)
{
    Worksheet sheet;
    sheet.Question(1, 0, 'a');
    WithEntry(sheet, ElementKind::XslApplyTemplates, u"{/print/dmon[3]/smon[2]/setsu}");
    ASSERT_TRUE(sheet.root.ReadQuestionTemplate());
    EXPECT_EQ(Shape(sheet.root), "E3.2a F1a A1a E1a");
}

TEST(QuestionTemplate, FailuresAreReported)
{
    struct Case {
        const char* what;
        void (*build)(Worksheet&);
        BOOL (CEditPrint::*operation)();
    };
    const Case cases[] = {
        {"write without a template", [](Worksheet& s) { s.Question(1, 0, 'a'); }, &CEditPrint::WriteQuestionTemplate},
        {"read without a template", [](Worksheet& s) { s.Question(1, 0, 'a'); }, &CEditPrint::ReadQuestionTemplate},
        {"write an empty document", [](Worksheet& s) { WithTemplate(s); }, &CEditPrint::WriteQuestionTemplate},
        {"read an empty template",
         [](Worksheet& s) {
             s.Question(1, 0, 'a');
             WithTemplate(s);
         },
         &CEditPrint::ReadQuestionTemplate},
        {"write a paragraph without part kind",
         [](Worksheet& s) {
             WithTemplate(s);
             s.Part(0, 1, 0);
         },
         &CEditPrint::WriteQuestionTemplate},
        {"write a child that is no paragraph",
         [](Worksheet& s) {
             WithTemplate(s);
             s.root.AppendChild(new CEditNode(kKindEditChar));
         },
         &CEditPrint::WriteQuestionTemplate},
        {"read an entry of another kind",
         [](Worksheet& s) {
             s.Question(1, 0, 'a');
             WithEntry(s, ElementKind::XslValueOf, u"");
         },
         &CEditPrint::ReadQuestionTemplate},
        {"read a question path of three steps",
         [](Worksheet& s) {
             s.Question(1, 0, 'a');
             WithEntry(s, ElementKind::XslApplyTemplates, u"/print/dmon[1]/dai");
         },
         &CEditPrint::ReadQuestionTemplate},
        {"read a gai path without gai",
         [](Worksheet& s) {
             s.Gai();
             WithEntry(s, ElementKind::XslApplyTemplates, u"/print/dmon[1]");
         },
         &CEditPrint::ReadQuestionTemplate},
    };
    for (const Case& c : cases) {
        Worksheet sheet;
        c.build(sheet);
        EXPECT_FALSE((sheet.root.*c.operation)()) << c.what;
    }
}

} // namespace print_identity_tests
