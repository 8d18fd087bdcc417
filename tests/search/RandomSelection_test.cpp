#include "SearchTestSupport.h"

#include "search/QuestionStatements.h"
#include "search/RandomSelection.h"
#include "search/WizardStorageSet.h"
#include "search/WordDuplicationChecker.h"

#include <ctime>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <sstream>

namespace {

// The second the library's clock shows; the real clock when unset.
std::optional<std::time_t> g_clockSecond;

} // namespace

// The C library's time() for the whole test program, so that a test can
// set the second the draws are seeded from.
extern "C" std::time_t time(std::time_t* result) noexcept
{
    std::time_t now = 0;
    if (g_clockSecond) {
        now = *g_clockSecond;
    } else {
        timespec real{};
        clock_gettime(CLOCK_REALTIME, &real);
        now = real.tv_sec;
    }
    if (result)
        *result = now;
    return now;
}

namespace {

TEST(RndPtrArray, SwapAndShuffle)
{
    int items[5] = {0, 1, 2, 3, 4};
    CRndPtrArray array;
    for (int& item : items)
        array.Add(&item);
    array.Swap(2, 2);
    array.Swap(0, 7);
    array.Swap(-1, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(array.GetAt(i), &items[i]);
    array.Swap(0, 4);
    EXPECT_EQ(array.GetAt(0), &items[4]);

    CRndPtrArray one;
    one.Add(&items[0]);
    one.Shuffle();
    EXPECT_EQ(one.GetAt(0), &items[0]);

    // A fixed seed gives the same order every time.
    auto order = [&](unsigned seed) {
        CRukoRandom::SetFixedSeed(seed);
        CRndPtrArray a;
        for (int& item : items)
            a.Add(&item);
        a.Shuffle();
        std::vector<int> values;
        for (int i = 0; i < a.GetSize(); ++i)
            values.push_back(*static_cast<int*>(a.GetAt(i)));
        return values;
    };
    EXPECT_EQ(order(7), order(7));
    std::vector<int> shuffled = order(7);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, (std::vector<int>{0, 1, 2, 3, 4}));
    CRukoRandom::ClearFixedSeed();
}

// The wizard's storages registered with the statement processor, the bank
// open, a fixed seed.
class RandomLists : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        ASSERT_EQ(InitFails(*CPathManager::GetInstance()), -1);
        ASSERT_EQ(CMdbController::GetInstance()->Open(), 1);
        pages.RegisterWith(*CSQLStatementProcessor::GetInstance());
        book.SetBook(12);
        CRukoRandom::SetFixedSeed(1234);
    }
    void TearDown() override
    {
        CRukoRandom::ClearFixedSeed();
        CAutoQListGenerator::Release();
        CWordDuplicationChecker::Release();
        CSQLStatementProcessor::Release();
        Installation::TearDown();
    }
    void Want(int format, int count)
    {
        WDS_DATA_SELECTSHOMONAUTO record;
        record.code = format;
        record.count = count;
        record.selected = 1;
        subAuto.AddSelected(record);
    }
    // The collected list as "key-sequence" items.
    std::string Collected()
    {
        std::ostringstream out;
        for (auto* record : subManual.GetSelected()) {
            auto* q = dynamic_cast<WDS_DATA_SELECTQUESTION*>(record);
            out << q->key << "-" << q->sequence << " ";
        }
        return out.str();
    }
    // The trimmed word of a question of the bank.
    CString WordOf(int key, int sequence)
    {
        _RecordsetPtr rs;
        CMdbController::GetInstance()->OpenRecordset(rs, QuestionStatements::QuestionRow(*CMdbController::GetInstance(), key, sequence), 0, 0, 1);
        CString word(rs->GetCollect("M30TEXT").ToAnsi());
        return word.Trim();
    }
    // No two questions of the collected print clash: replaying the print on
    // a fresh checker, every question is available when its turn comes.
    void ExpectNoClash()
    {
        std::map<std::string, WDCK_DATA> words;
        std::vector<std::pair<std::string, int>> uses;
        for (auto* record : subManual.GetSelected()) {
            auto* q = dynamic_cast<WDS_DATA_SELECTQUESTION*>(record);
            if (q->IsHeader())
                continue;
            std::string word = WordOf(q->key, q->sequence).str();
            words[word].Register(q->format);
            uses.emplace_back(word, q->format);
        }
        for (auto& [word, format] : uses) {
            EXPECT_EQ(words[word].IsAvailable(format), 1) << word << " in format " << format;
            words[word].Mark(format, true);
        }
    }

    CWizardStorageSet pages;
    CWDSSelectBook& book = pages.book;
    CWDSSelectShomonAuto& subAuto = pages.subQuestionsAuto;
    CWDSSelectDaimon& formatsManual = pages.formatsManual;
    CWDSSelectShomonManual& subManual = pages.subQuestionsManual;
};

TEST_F(RandomLists, SeededDrawsAreExactAndClashFree)
{
    Want(52, 2);
    Want(12, 2);
    CAutoQListGenerator* generator = CAutoQListGenerator::GetInstance();
    ASSERT_EQ(generator->Prepare(), 1);
    ASSERT_EQ(formatsManual.GetSelected().size(), 2u);
    EXPECT_EQ(static_cast<WDS_DATA_SELECTDAIMON*>(formatsManual.GetSelected().front())->code, 52);
    std::vector<std::string> prints;
    for (int pattern = 0; pattern < 3; ++pattern) {
        ASSERT_EQ(generator->NextPattern(), 1);
        prints.push_back(Collected());
        ExpectNoClash();
    }
    // Main questions are keyed apart from their formats (5000 + code).
    EXPECT_EQ(prints, (std::vector<std::string>{"5052-0 5052-6 5052-4 5012-0 5012-4 5012-5 ",
                          "5052-0 5052-5 5052-6 5012-0 5012-6 5012-4 ", "5052-0 5052-5 5052-4 5012-0 5012-4 5012-5 "}));
}

TEST_F(RandomLists, TooFewCandidatesFailAtOnce)
{
    Want(22, 5);
    CAutoQListGenerator* generator = CAutoQListGenerator::GetInstance();
    ASSERT_EQ(generator->Prepare(), 1);
    const CRndPtrArray& candidates = generator->GetSelector(0)->Candidates();
    ASSERT_LT(candidates.GetSize(), 5);
    std::vector<void*> before;
    for (int i = 0; i < candidates.GetSize(); ++i)
        before.push_back(candidates.GetAt(i));
    EXPECT_EQ(generator->NextPattern(), -1);
    for (int i = 0; i < candidates.GetSize(); ++i)
        EXPECT_EQ(candidates.GetAt(i), before[i]);  // not shuffled
}

TEST_F(RandomLists, EveryWordUsedFailsAfterTryingAllAndTheNextPrintStartsFree)
{
    Want(21, 1);
    CAutoQListGenerator* generator = CAutoQListGenerator::GetInstance();
    ASSERT_EQ(generator->Prepare(), 1);
    CQuestionRandomSelector* selector = generator->GetSelector(0);
    ASSERT_GT(selector->Candidates().GetSize(), 0);
    // Another format of the print (group 10) has used every candidate's word:
    // group 20 may share a word with no other group.
    CWordDuplicationChecker* checker = CWordDuplicationChecker::GetInstance();
    for (int i = 0; i < selector->Candidates().GetSize(); ++i) {
        auto* candidate = static_cast<WDS_DATA_SELECTQUESTION_QRS*>(selector->Candidates().GetAt(i));
        ASSERT_GE(candidate->wordIndex, 0);
        checker->RegisterWord(candidate->word, 11);
        checker->MarkWord(candidate->wordIndex, 11, true);
    }
    EXPECT_EQ(selector->Pick(), -1);
    EXPECT_TRUE(selector->Picks().GetSelected().empty());
    EXPECT_EQ(generator->NextPattern(), 1);
    EXPECT_EQ(subManual.GetSelected().size(), 2u);  // header and one question
}

TEST_F(RandomLists, HeaderRowsListedByTheViewAreNeverDrawn)
{
    // A bank whose question view lists every row, the headers included.
    std::string bank = m_root + "/headers";
    std::filesystem::copy(SampleBank(), bank, std::filesystem::copy_options::recursive);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((bank + "/RukoKEY.mdb").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP VIEW Q_M30_QUESTION; CREATE VIEW Q_M30_QUESTION AS SELECT * FROM M30;", nullptr,
                  nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    CMdbController::Release();
    CPathManager::Release();
    WriteMachineSettings("InstPath=" + m_root + "/inst\nEditPath=/e\nMdbPath=" + bank + "\n");
    ASSERT_EQ(InitFails(*CPathManager::GetInstance()), -1);
    ASSERT_EQ(CMdbController::GetInstance()->Open(), 1);

    book.SetBook(11);  // the book that holds the header rows
    Want(12, 1);
    CAutoQListGenerator* generator = CAutoQListGenerator::GetInstance();
    ASSERT_EQ(generator->Prepare(), 1);
    const CRndPtrArray& candidates = generator->GetSelector(0)->Candidates();
    ASSERT_GT(candidates.GetSize(), 0);
    for (int i = 0; i < candidates.GetSize(); ++i)
        EXPECT_NE(static_cast<WDS_DATA_SELECTQUESTION_QRS*>(candidates.GetAt(i))->sequence, 0);
    EXPECT_EQ(generator->GetSelector(0)->Header().sequence, 0);
}

// The product's sample bank as the main job draws from it: the first book
// (its three lessons), every format with the job's counts (22 questions),
// the draws seeded from the clock, whose second the test sets.
class CourseBankDraws : public RandomLists {
protected:
    const std::string& Bank() const override { return CourseBank(); }
    void SetUp() override
    {
        RandomLists::SetUp();
        CRukoRandom::ClearFixedSeed();
        book.SetBook(11);
        const std::pair<int, int> counts[] = {{kCourseMeaning, 4}, {kCourseSound, 3}, {kCourseWordOrder, 3},
            {kCourseBlanks, 4}, {kCourseToJapanese, 3}, {kCourseToEnglish, 3}, {kCourseReading, 2}};
        for (auto [format, count] : counts)
            Want(format, count);
    }
    void TearDown() override
    {
        g_clockSecond.reset();
        RandomLists::TearDown();
    }
    // One worksheet drawn at the given second: its questions as
    // "key-sequence" items, and the lessons they come from.
    std::string DrawAt(std::time_t second, std::set<int>* lessons = nullptr)
    {
        g_clockSecond = second;
        CAutoQListGenerator* generator = CAutoQListGenerator::GetInstance();
        EXPECT_EQ(generator->Prepare(), 1);
        EXPECT_EQ(generator->NextPattern(), 1);
        for (auto* record : subManual.GetSelected()) {
            auto* q = dynamic_cast<WDS_DATA_SELECTQUESTION*>(record);
            if (lessons && !q->IsHeader())
                lessons->insert(q->level[1]);
        }
        return Collected();
    }
};

// Each format's draw is its own: over a day of start seconds, a worksheet
// lacks a whole lesson about as rarely as independent draws with this
// shuffle make it (some 2 in 10000), not one time in five, as when every
// format took the same slots of the same lesson order.
TEST_F(CourseBankDraws, EveryLessonTakesPartOverADayOfStartSeconds)
{
    const std::time_t midnight = 1700006400;  // 2023-11-15 00:00 UTC
    constexpr int kDraws = 2880;              // every 30 seconds
    int lacking = 0;
    std::set<int> everyLesson;
    for (int draw = 0; draw < kDraws; ++draw) {
        std::set<int> lessons;
        DrawAt(midnight + 30 * draw, &lessons);
        if (lessons.size() < 3)
            ++lacking;
        everyLesson.insert(lessons.begin(), lessons.end());
    }
    ASSERT_EQ(everyLesson.size(), 3u);
    EXPECT_LT(lacking, kDraws / 200) << lacking << " of " << kDraws << " worksheets lack a lesson";
}

// Draws seeded from one second are the same draw only as the first of that
// second: a second draw in the same second goes on where the first left.
TEST_F(CourseBankDraws, TwoDrawsInOneSecondDiffer)
{
    const std::time_t second = 1700000000;
    DrawAt(second - 1);
    const std::string first = DrawAt(second);
    EXPECT_NE(DrawAt(second), first);
    DrawAt(second + 1);
    EXPECT_EQ(DrawAt(second), first);
}

TEST_F(RandomLists, FormatWithoutQuestionsFailsToPrepare)
{
    book.SetBook(99);
    Want(12, 1);
    EXPECT_EQ(CAutoQListGenerator::GetInstance()->Prepare(), 0);
}

} // namespace
