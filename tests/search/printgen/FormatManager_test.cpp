#include "PrintFixture.h"
#include "PrintGenTestSupport.h"

#include "search/SearchInfo.h"
#include "search/WizardDataStorage.h"

#include <tuple>
#include "search/printgen/QvpFormatReader.h"
#include "search/printgen/QvpFormatter.h"

namespace {

namespace fs = std::filesystem;

// An adapter with the rows and keys a test gives.
class FixedAdapter : public WdsToFormatAdapter {
public:
    FixedAdapter(std::vector<PartViewRow> rows, int mains, std::vector<QuestionKey> keys = {})
        : m_rows(std::move(rows)), m_mains(mains), m_keys(std::move(keys)) {}
    int CountMainQuestions() override { return m_mains; }
    int CountRows() override { return static_cast<int>(m_rows.size()); }
    void FillRows(PartViewRow* rows) override { std::copy(m_rows.begin(), m_rows.end(), rows); }
    void FillQuestionKeys(QuestionKey* keys) override { std::copy(m_keys.begin(), m_keys.end(), keys); }

private:
    std::vector<PartViewRow> m_rows;
    int m_mains;
    std::vector<QuestionKey> m_keys;
};

class FormatManager : public ::testing::Test {
protected:
    void TearDown() override { QvpFormatManager::Release(); }
    QvpFormatManager& manager = *QvpFormatManager::GetInstance();
    TempFolder m_folder;
};

TEST_F(FormatManager, SplitWidths)
{
    struct Case {
        int columns, orientation, split, question, answer;
    } cases[] = {
        {0, 0, 50, 95, 95},
        {1, 0, 0, 20, 72},
        {0, 0, 100, 170, 20},
        {0, 1, 0, 20, 257},
        {0, 0, -1, -1, -1},
    };
    for (const Case& c : cases) {
        PageFormat format;
        format.columns = c.columns;
        format.orientation = c.orientation;
        manager.ApplyEdit(format);
        int q = 0, a = 0;
        manager.SplitWidth(c.split, q, a);
        EXPECT_EQ(q, c.question) << c.split;
        EXPECT_EQ(a, c.answer) << c.split;
    }
}

TEST_F(FormatManager, PartLayoutsFollowRowsAndSplits)
{
    manager.Init(0, nullptr, nullptr);
    // Main 1 with a sub-question, main 2 alone, main 3 without a split.
    manager.SetAdapter(new FixedAdapter({{1, 0, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 0}, {2, 0, 1, 0, 0, 0}, {3, 0, 1, 1, 1, 1}}, 3));
    manager.RefreshFromWizard();
    manager.MainLayouts()[0].split = 50;
    manager.MainLayouts()[1].split = 0;
    std::vector<PartLayout> out(16);
    manager.BuildPartLayouts(out);
    auto widths = [&](int row) {
        return std::vector<int>{out[4 * row].width, out[4 * row + 1].width, out[4 * row + 2].width, out[4 * row + 3].width};
    };
    EXPECT_EQ(widths(0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(widths(1), (std::vector<int>{95, 95, 95, -1}));
    EXPECT_EQ(widths(2), (std::vector<int>{20, 170, 170, -1}));
    EXPECT_EQ(widths(3), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(out[1].visible, 0);
    EXPECT_EQ(out[5].visible, 1);
    EXPECT_EQ(out[7].visible, 0);
    EXPECT_EQ(out[15].visible, 1);
}

TEST_F(FormatManager, InitActsOncePerCallUntilRelease)
{
    std::string previous = m_folder.Path() + "/previous.xml";
    PrintExtras extras;
    extras.pageSize = "page-height=\"257mm\" page-width=\"364mm\"";
    extras.fieldSequence = "2";
    WritePrint(previous, MakePrint({{1, 0, 101, 0}}, extras));
    manager.Init(1, new FixedAdapter({}, 0), previous.c_str());
    EXPECT_TRUE(manager.HasPreviousPrint());
    EXPECT_EQ(manager.GetPageFormat().paperSize, 1);
    EXPECT_EQ(manager.GetPageFormat().orientation, 1);
    EXPECT_EQ(manager.GetPageFormat().fieldSequence, 2);
    EXPECT_EQ(manager.PreviousLayouts().size(), 4u);
    // A second Init in the same call changes nothing.
    manager.Init(0, new FixedAdapter({}, 0), nullptr);
    EXPECT_TRUE(manager.HasPreviousPrint());
    QvpFormatManager::Release();
    QvpFormatManager& next = *QvpFormatManager::GetInstance();
    next.Init(0, nullptr, nullptr);
    EXPECT_FALSE(next.HasPreviousPrint());
    EXPECT_EQ(next.GetPageFormat().fieldSequence, -1);
}

TEST_F(FormatManager, WriteFormatReportsFailures)
{
    EXPECT_EQ(manager.WriteFormatToFile(nullptr), 0);
    EXPECT_EQ(manager.WriteFormatToFile(""), 0);
    std::string broken = m_folder.Path() + "/broken.xml";
    WritePrint(broken, "<print>");
    EXPECT_EQ(manager.WriteFormatToFile(broken.c_str()), 0);
    EXPECT_EQ(ReadAnsiText(broken), "<print>");
    // A print without a flow: the grouping step fails and the file stays.
    std::string noFlow = m_folder.Path() + "/noflow.xml";
    std::string text = MakePrint({{1, 0, 101, 0}});
    text.replace(text.find("<fo:flow flow-name=\"xsl-region-body\">"), 37, "<fo:other>");
    text.replace(text.find("</fo:flow>"), 10, "</fo:other>");
    WritePrint(noFlow, text);
    PageFormat format;
    format.fieldSequence = 1;
    manager.ApplyEdit(format);
    EXPECT_EQ(manager.WriteFormatToFile(noFlow.c_str()), 0);
    EXPECT_EQ(ReadAnsiText(noFlow), text);
}

TEST_F(FormatManager, PreviousWidthsFollowTheQuestionKeys)
{
    std::string previous = m_folder.Path() + "/previous.xml";
    WritePrint(previous, MakePrint({{1, 0, 101, 0}, {1, 1, 101, 3}}));
    QvpFormatter formatter;
    ASSERT_EQ(formatter.Open(previous.c_str()), 1);
    PartLayout widths[2] = {{1, 1, 0, 60, 1}, {1, 1, 2, 33, 1}};
    formatter.ApplyPartLayouts(widths, 2);
    ASSERT_EQ(formatter.Save(previous.c_str()), 1);

    // The caller's ids of the previous print: 101-0, then 101-3.
    class Ids : public SearchInfoWrapper {
    public:
        int GetIdCount() const override { return 2; }
        int GetIdKey(int) const override { return 101; }
        int GetIdSequence(int index) const override { return index * 3; }
    } ids;
    manager.SetSearchInfo(&ids);
    manager.Init(1, new FixedAdapter({{1, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {2, 0, 1, 1, 1, 1}}, 2,
                        {{101, 3}, {101, 0}, {555, 1}}),
        previous.c_str());
    EXPECT_EQ(manager.FindPreviousWidth({101, 3}, 0), 60);
    EXPECT_EQ(manager.FindPreviousWidth({101, 3}, 2), 33);
    EXPECT_EQ(manager.FindPreviousWidth({555, 1}, 0), -1);
    manager.RefreshFromWizard();
    std::vector<PartLayout> out(12);
    manager.BuildPartLayouts(out);
    EXPECT_EQ(out[0].width, 60);  // the row of 101-3 takes its earlier width
    EXPECT_EQ(out[4].width, 0);   // 101-0 had none
    EXPECT_EQ(out[8].width, -1);
}

// A re-search takes over what the worksheet showed of each question it
// held, and each part's width, whether the previous print lists its parts
// question by question or part by part (arranged for a separate answer
// sheet): the rows of the questions found by their keys show what they
// showed there; a new question keeps the wizard's own row.
TEST_F(FormatManager, PreviousVisibilitiesAndWidthsFollowTheQuestionsInAnyArrangement)
{
    for (const char* sequence : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(std::string("field-sequence ") + sequence);
        QvpFormatManager::Release();
        QvpFormatManager& manager = *QvpFormatManager::GetInstance();
        const std::string previous = m_folder.Path() + "/previous.xml";
        WritePrint(previous, MakePrint({{1, 0, 101, 0}, {1, 1, 101, 3}, {2, 0, 202, 0}}));
        QvpFormatter formatter;
        ASSERT_EQ(formatter.Open(previous.c_str()), 1);
        PageFormat format;
        format.fieldSequence = std::stoi(sequence);
        formatter.SetPageFormat(format);
        // 101-0's own parts hidden, 101-3's explanation hidden and its answer
        // 33 mm wide, 202-0's answer hidden and its explanation shown.
        PartLayout layouts[] = {{1, 0, 1, -1, 0}, {1, 0, 2, -1, 0}, {1, 0, 3, -1, 0}, {1, 1, 2, 33, 1},
                                {1, 1, 3, -1, 0}, {2, 0, 2, -1, 0}, {2, 0, 3, -1, 1}};
        formatter.ApplyPartLayouts(layouts, int(std::size(layouts)));
        ASSERT_EQ(formatter.Save(previous.c_str()), 1);

        class Ids : public SearchInfoWrapper {
        public:
            int GetIdCount() const override { return 3; }
            int GetIdKey(int index) const override { return index < 2 ? 101 : 202; }
            int GetIdSequence(int index) const override { return index == 1 ? 3 : 0; }
        } ids;
        manager.SetSearchInfo(&ids);
        // The new selection: 202-0 first, then a new question 303-0, then
        // 101-0 with 101-3; the wizard's rows show everything.
        manager.Init(1,
                     new FixedAdapter({{1, 0, 1, 1, 1, 1}, {2, 0, 1, 1, 1, 1}, {3, 0, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1}}, 3,
                                      {{202, 0}, {303, 0}, {101, 0}, {101, 3}}),
                     previous.c_str());
        manager.RefreshFromWizard();
        std::string shown;
        for (const PartViewRow& row : manager.ViewRows())
            shown += std::to_string(row.showQuestion) + std::to_string(row.showAnswerField) +
                     std::to_string(row.showAnswer) + std::to_string(row.showExplanation) + " ";
        EXPECT_EQ(shown, "1101 1111 1000 1110 ");
        EXPECT_EQ(manager.FindPreviousWidth({101, 3}, 2), 33);
        EXPECT_EQ(manager.FindPreviousWidth({202, 0}, 2), 0);
        EXPECT_EQ(manager.FindPreviousWidth({303, 0}, 2), -1);
        std::vector<PartLayout> out(16);
        manager.BuildPartLayouts(out);
        EXPECT_EQ(out[14].width, 33); // 101-3's answer
        EXPECT_EQ(out[3].visible, 1);  // 202-0's explanation
        EXPECT_EQ(out[11].visible, 0); // 101-0's own explanation
    }
}

} // namespace

namespace {

TEST(FormatAdapters, RowsFromTheSubQuestionStorages)
{
    CWDSSelectShomonAuto automatic;
    for (int count : {2, 0, 1}) {
        WDS_DATA_SELECTSHOMONAUTO entry;
        entry.code = 10 + count;
        entry.count = count;
        automatic.AddSelected(entry);
    }
    WdsToFormatAdapterRukoA simple(&automatic);
    EXPECT_EQ(simple.CountMainQuestions(), 2);
    ASSERT_EQ(simple.CountRows(), 6);
    std::vector<PartViewRow> rows(6);
    simple.FillRows(rows.data());
    auto shape = [](const std::vector<PartViewRow>& rows) {
        std::string out;
        for (const PartViewRow& row : rows)
            out += std::to_string(row.mainNo) + "/" + std::to_string(row.subNo) + ":" +
                   std::to_string(row.showAnswerField) + " ";
        return out;
    };
    EXPECT_EQ(shape(rows), "1/0:0 1/1:1 1/2:1 2/0:0 3/0:0 3/1:1 ");

    CWDSSelectShomonManual manual;
    CWDSSelectDaimon mains;
    for (int code : {11, 12}) {
        WDS_DATA_SELECTDAIMON main;
        main.code = code;
        mains.AddSelected(main);
    }
    for (auto [format, key, seq] : {std::tuple{11, 11, 0}, {11, 11, 4}, {12, 12, 0}, {12, 12, 7}}) {
        WDS_DATA_SELECTQUESTION question;
        question.format = format;
        question.key = key;
        question.sequence = seq;
        manual.AddSelected(question);
    }
    WdsToFormatAdapterRukoM detailed(&manual, &mains);
    EXPECT_EQ(detailed.CountMainQuestions(), 2);
    ASSERT_EQ(detailed.CountRows(), 4);
    std::vector<PartViewRow> manualRows(4);
    detailed.FillRows(manualRows.data());
    EXPECT_EQ(shape(manualRows), "1/0:0 1/1:1 2/0:0 2/1:1 ");
    std::vector<QuestionKey> keys(4);
    detailed.FillQuestionKeys(keys.data());
    EXPECT_EQ(keys[3].key, 12);
    EXPECT_EQ(keys[3].seq, 7);
}

} // namespace
