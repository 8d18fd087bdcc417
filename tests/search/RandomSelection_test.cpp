#include "SearchTestSupport.h"

#include "search/QuestionStatements.h"
#include "search/RandomSelection.h"
#include "search/WizardStorageSet.h"
#include "search/WordDuplicationChecker.h"

#include <set>
#include <sqlite3.h>
#include <sstream>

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

TEST_F(RandomLists, FormatWithoutQuestionsFailsToPrepare)
{
    book.SetBook(99);
    Want(12, 1);
    EXPECT_EQ(CAutoQListGenerator::GetInstance()->Prepare(), 0);
}

} // namespace
