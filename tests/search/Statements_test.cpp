#include "SearchTestSupport.h"

#include "search/QuestionStatements.h"
#include "search/WizardStorageSet.h"

#include <initializer_list>

namespace {

using namespace QuestionStatements;

// The storages of the wizard's pages, registered as the main dialog does.
struct Choices : CWizardStorageSet {
    CWDSSelectShomonManual preview;
    CSQLStatementProcessorBase sql;

    Choices()
    {
        RegisterWith(sql);
        sql.RegisterStorage(&preview);
    }
    void AddEntry(std::initializer_list<int> levels)
    {
        WDS_DATA_SELECTINDEX_BASE entry;
        int i = 0;
        for (int level : levels)
            entry.level[i++] = level;
        conditions.AddSelected(entry);
    }
    static void AddCode(CWDSSelectDaimon& storage, int code)
    {
        WDS_DATA_SELECTDAIMON record;
        record.code = code;
        storage.AddSelected(record);
    }
};

// The Part's example: textbook 12, two contents entries, basic level only.
struct ExampleChoices : Choices {
    ExampleChoices()
    {
        book.SetBook(12);
        AddEntry({12, 3, 2});
        AddEntry({12, 4});
        conditions.SetLevel(1, false);
        AddCode(formatsAuto, 10);
        AddCode(formatsAuto, 50);
    }
};

constexpr const char* kWhere = "WHERE M30SKEY=12 AND M30INDEX IN(302,4) AND M30LEVEL IN(0,20)";

TEST(StatementTexts, AreTheLibrarysOwn)
{
    ExampleChoices choices;
    class NoPaths : public CMdbControllerBase {
        CString GetKeyDbPath() override { return ""; }
        CString GetDiscKeyDbPath() override { return ""; }
        CString GetDataDbPath() override { return ""; }
        CString GetDiscDataDbPath() override { return ""; }
        CString GetWorkDbPath() override { return ""; }
    } db;
    const std::string where = kWhere;
    EXPECT_EQ(Textbooks(db), "SELECT * FROM M10");
    EXPECT_EQ(Contents(db, choices.sql), "SELECT * FROM M20 WHERE M20SKEY=12");
    EXPECT_EQ(FormatsByType(choices.sql).str(),
        "SELECT M25MSYU,FIRST(M25MSYUNM) AS M25MSYUNM,FIRST(M25DMTYPE) AS M25DMTYPE,Count(*) AS M30COUNT FROM "
        "Q_M25_DMTYPE INNER JOIN Q_M30_QUESTION ON Q_M25_DMTYPE.M25DMTYPE=Q_M30_QUESTION.M30DMTYPE " +
            where + " GROUP BY M25MSYU");
    const std::string head4 =
        "SELECT M25MSYU,FIRST(M25MSYUNM) AS M25MSYUNM,FIRST(M25DMTYPE) AS M25DMTYPE,FIRST(M25TEXT) AS M25TEXT,"
        "Count(*) AS M30COUNT FROM Q_M25_DAIMON INNER JOIN Q_M30_QUESTION ON "
        "Q_M25_DAIMON.M25MSYU=Q_M30_QUESTION.M30MSYU ";
    EXPECT_EQ(Formats(choices.sql).str(), head4 + where + " GROUP BY M25MSYU");
    EXPECT_EQ(FormatsForAutomaticChoice(choices.sql).str(),
        head4 + where + " AND M25TAISHO<>0 AND M25DMTYPE IN(10,50) GROUP BY M25MSYU");
    EXPECT_EQ(MainQuestionHeaders(101), "SELECT * FROM Q_M30_DAIMON WHERE M30MSEQ=0 AND M30MSYU=101");
    EXPECT_EQ(FormatQuestions(choices.sql, 101).str(), "SELECT * FROM Q_M30_QUESTION " + where + " AND M30MSYU=101");
    EXPECT_EQ(FormatHeaderRows(101), "SELECT * FROM M30 WHERE M30MSYU=101 AND M30MSEQ=0");
    EXPECT_EQ(Words(choices.sql).str(),
        "SELECT DISTINCT TRIM(M30TEXT) AS M30TEXT FROM Q_M30_QUESTION " + where + " AND M30MSEQ<>0");
    EXPECT_EQ(QuestionRow(db, 101, 3), "SELECT * FROM M30 WHERE M30MKEY=101 AND M30MSEQ=3");
    EXPECT_EQ(DataDisc(db, 12), "SELECT * FROM M05 WHERE M05PATH=12");
    SSG_SELECT_QUESTION_SQL body;
    WDS_DATA_SELECTQUESTION_BASE question;
    question.key = 101;
    question.sequence = 3;
    question.path = 4;
    CSSGSelectQuestionBase::Fill(body, question);
    EXPECT_EQ(QuestionBody(db, body), "SELECT * FROM M50 WHERE M50MKEY=101 AND M50MSEQ=3");
    question.path = 0;
    CSSGSelectQuestionBase::Fill(body, question);
    EXPECT_EQ(QuestionBody(db, body), "SELECT * FROM M40 WHERE M40MKEY=101 AND M40MSEQ=3");
}

class StatementsOnBank : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        WriteMachineSettings(m_settings + "DiscPath=" + SampleBank() + "/disc\n");
        ASSERT_EQ(InitFails(*CPathManager::GetInstance()), -1);
        db = CMdbController::GetInstance();
        ASSERT_EQ(db->Open(), 1);
    }
    // Opens a statement on the key database and reads the named columns
    // (and the key levels of a table, when given) of every row.
    long Run(const CString& sql, std::initializer_list<const char*> columns, int levelTable = 0, int database = 0,
        int location = 0)
    {
        _RecordsetPtr rs;
        EXPECT_EQ(db->OpenRecordset(rs, sql, database, location, 1), 1) << sql.str();
        if (!rs)
            return -1;
        for (; !rs->IsEOF(); rs->MoveNext()) {
            for (const char* column : columns)
                rs->GetCollect(column);
            for (int level = 0; levelTable && level < 6; ++level)
                EXPECT_GE(db->GetKeyLevel(rs, level, levelTable), 0);
        }
        EXPECT_TRUE(m_boxes.Shown().empty()) << (m_boxes.Shown().empty() ? "" : m_boxes.Shown()[0].text);
        return rs->GetRecordCount();
    }
    CMdbController* db = nullptr;
};

TEST_F(StatementsOnBank, EveryStatementRunsAndReadsItsColumns)
{
    ExampleChoices example;
    EXPECT_GE(Run(FormatsByType(example.sql), {"M25MSYU", "M25MSYUNM", "M30COUNT"}), 0);
    EXPECT_GE(Run(Words(example.sql), {"M30TEXT"}), 0);

    // Book 12 by page, every level: rows in every list.
    Choices all;
    all.book.SetBook(12);
    all.conditions.SetRangeMode(1);
    all.conditions.SetPageTo(99);
    Choices::AddCode(all.formatsAuto, 10);
    Choices::AddCode(all.formatsAuto, 120);
    EXPECT_EQ(Run(Textbooks(*db), {"M10SKEY", "M10SYSKNM"}), 3);
    EXPECT_EQ(Run(Contents(*db, all.sql), {"M20DATA"}, 20), 3 * (1 + 3 * (1 + 2)));
    EXPECT_EQ(Run(FormatsByType(all.sql), {"M25MSYU", "M25MSYUNM", "M30COUNT"}), 8);
    EXPECT_EQ(Run(Formats(all.sql), {"M25MSYU", "M25MSYUNM", "M30COUNT", "M25TEXT"}), 24);
    // Types 10 and 120: three formats and one (the others are not offered).
    EXPECT_EQ(Run(FormatsForAutomaticChoice(all.sql), {"M25MSYU", "M25MSYUNM", "M30COUNT", "M25TEXT"}), 4);
    EXPECT_EQ(Run(MainQuestionHeaders(11),
                  {"M30MKEY", "M30MSEQ", "M30PATH", "M30MSFLG", "M30TEXT", "M25MSYUNM"}, 30),
        1);
    EXPECT_EQ(Run(FormatQuestions(all.sql, 11), {"M30MKEY", "M30MSEQ", "M30PATH", "M30MSFLG", "M30TEXT", "M30MSYU"}, 30),
        3);
    EXPECT_EQ(Run(FormatHeaderRows(11), {"M30MKEY", "M30MSEQ", "M30PATH", "M30MSFLG"}, 30), 1);
    EXPECT_GT(Run(Words(all.sql), {"M30TEXT"}), 10);
    EXPECT_EQ(Run(QuestionRow(*db, MainQuestionKey(11), 1), {"M30MSYU", "M30PATH", "M30MSFLG"}), 1);
    EXPECT_EQ(Run(DataDisc(*db, 12), {"M05TITLE"}), 1);

    // Bodies of one question from each place: key database, installed data
    // database, data disc.
    _RecordsetPtr rows;
    ASSERT_EQ(db->OpenRecordset(rows, "SELECT * FROM Q_M30_QUESTION ORDER BY M30MKEY, M30MSEQ", 0, 0, 1), 1);
    ASSERT_EQ(CPathManager::GetInstance()->FindDataDisc(kSampleDiscNumber, "t"), 1);
    bool seen[3] = {false, false, false};
    for (; !rows->IsEOF(); rows->MoveNext()) {
        WDS_DATA_SELECTQUESTION_BASE question;
        question.key = rows->GetCollect("M30MKEY").ToLong();
        question.sequence = rows->GetCollect("M30MSEQ").ToLong();
        question.path = rows->GetCollect("M30PATH").ToLong();
        int place = question.IsPathZeroOrSpecial() ? 0 : question.IsPathTenOrMore() ? 2 : 1;
        if (seen[place])
            continue;
        seen[place] = true;
        SSG_SELECT_QUESTION_SQL body;
        CSSGSelectQuestionBase::Fill(body, question);
        int table = BodyTable(body);
        _RecordsetPtr rs;
        ASSERT_EQ(db->OpenRecordset(rs, QuestionBody(*db, body), db->DatabaseOfTable(table), place == 2 ? 1 : 0, 1), 1);
        ASSERT_EQ(rs->GetRecordCount(), 1) << QuestionBody(*db, body).str();
        EXPECT_EQ(db->GetPartData(rs, 1, table).ToAnsi(), "<no/><sp></sp>");
        EXPECT_FALSE(db->GetPartTemplate(rs, 0, table).ToAnsi().empty());
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(SqlClauses, TextRoutines)
{
    struct Case {
        const char* in;
        const char* withoutAnd;
        const char* withWhere;
    } cases[] = {
        {" and x", "x", "WHERE  and x"},
        {"AND x", "AND x", "WHERE AND x"},
        {"WHERE A=1", "WHERE A=1", "WHERE A=1"},
        {"where a=1", "where a=1", "where a=1"},
        {"A=1", "A=1", "WHERE A=1"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CString text = c.in;
        RemoveLeadingAnd(text);
        EXPECT_EQ(text, c.withoutAnd) << c.in;
        text = c.in;
        AddWherePrefix(text);
        EXPECT_EQ(text, c.withWhere) << c.in;
    }
}

TEST(SqlClauses, ConditionPieces)
{
    Choices choices;
    choices.book.SetBook(7);
    EXPECT_EQ(choices.sql.GetQuestionBookCondition(), " AND M30SKEY=7");
    EXPECT_EQ(choices.sql.GetConditions(), "");  // nothing chosen, all levels and targets

    choices.conditions.SetLevel(0, false);
    EXPECT_EQ(choices.sql.GetConditions(), " AND M30LEVEL IN(0,40)");
    choices.conditions.SetLevel(1, false);
    EXPECT_EQ(choices.sql.GetConditions(), "");
    choices.conditions.SetLevel(0, true);
    choices.conditions.SetLevel(1, true);
    choices.conditions.SetTarget(1, false);
    EXPECT_EQ(choices.sql.GetConditions(), " AND M30TAISHO IN(1,3)");

    choices.conditions.SetTarget(1, true);
    choices.conditions.SetRangeMode(1);
    choices.conditions.SetPageFrom(12);
    choices.conditions.SetLineFrom(5);
    choices.conditions.SetPageTo(20);
    choices.conditions.SetLineTo(1);
    EXPECT_EQ(choices.sql.GetConditions(), " AND M30PAGE BETWEEN 12.05 AND 20.01");

    choices.conditions.SetRangeMode(0);
    choices.AddEntry({7, 1, 12, 5});
    choices.AddEntry({7, 9});
    EXPECT_EQ(choices.sql.GetConditions(), " AND M30INDEX IN(11205,9)");
    Choices::AddCode(choices.formatsManual, 101);
    Choices::AddCode(choices.formatsManual, 1203);
    EXPECT_EQ(choices.sql.GetFormatCondition(), " AND M30MSYU IN(101,1203)");
}

TEST(SqlClauses, QuestionStatementRecordsFollowTheSelection)
{
    Choices choices;
    CWDSSelectShomonManualSub first, second;
    WDS_DATA_SELECTQUESTION main;
    main.key = 101;
    first.SetMainQuestion(main);
    WDS_DATA_SELECTQUESTION a, b;
    a.key = 101, a.sequence = 2, a.path = 12;
    b.key = 190001, b.sequence = 1, b.path = 3;  // fifth digit 9: key database
    first.MoveToOrdered(first.AddCandidate(a));
    first.Commit();
    main.key = 190001;
    second.SetMainQuestion(main);
    second.MoveToOrdered(second.AddCandidate(b));
    second.Commit();
    choices.subQuestionsManual.AddChild(&first);
    choices.subQuestionsManual.AddChild(&second);
    choices.subQuestionsManual.Collect();

    std::vector<SSG_SELECT_QUESTION_SQL*>& statements = choices.sql.BuildQuestionStatements(false);
    ASSERT_EQ(statements.size(), 4u);
    EXPECT_EQ(statements[0]->clause, "WHERE M40MKEY=101 AND M40MSEQ=0");
    EXPECT_EQ(statements[1]->clause, "WHERE M50MKEY=101 AND M50MSEQ=2");
    EXPECT_EQ(statements[1]->path, 12);
    EXPECT_EQ(statements[3]->clause, "WHERE M40MKEY=190001 AND M40MSEQ=1");
    EXPECT_TRUE(choices.sql.BuildQuestionStatements(true).empty());
}

} // namespace
