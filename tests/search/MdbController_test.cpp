#include "SearchTestSupport.h"

#include "platform/CodePage.h"
#include "search/QuestionStatements.h"

namespace {

// What the teacher reads first; the engine's words follow.
const std::string kDbErrorLead = "問題データベースの処理中にエラーが発生しました。\n"
                                 "データベースのファイルが壊れているか、問題データベースではない可能性があります。\n\n";

// The controller of the installation, opened on the sample bank.
class BankConnection : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        if (!extraSettings.empty())
            WriteMachineSettings(m_settings + extraSettings);
        ASSERT_EQ(InitFails(*CPathManager::GetInstance()), -1);
        db = CMdbController::GetInstance();
        ASSERT_EQ(db->Open(), 1);
    }
    std::string extraSettings;
    CMdbController* db = nullptr;
};

TEST_F(BankConnection, SmallRules)
{
    EXPECT_EQ(db->MakeSelect(10, ""), "SELECT * FROM M10");
    EXPECT_EQ(db->MakeSelect(20, "WHERE M20SKEY=3"), "SELECT * FROM M20 WHERE M20SKEY=3");
    EXPECT_EQ(db->MakeSelect(5, ""), "SELECT * FROM M05");
    EXPECT_EQ(db->DatabaseOfTable(50), 1);
    EXPECT_EQ(db->DatabaseOfTable(40), 0);
    EXPECT_EQ(db->DatabaseOfTable(7), 7);
    EXPECT_EQ(db->LockTypeOf(0), -1);
    EXPECT_EQ(db->LockTypeOf(5), -1);
    EXPECT_EQ(db->LockTypeOf(1), 1);
    _RecordsetPtr none;  // never touched
    EXPECT_EQ(db->GetKeyLevel(none, 6, 30), -1);
    EXPECT_EQ(db->GetKeyLevel(none, 0, 25), -1);
}

TEST_F(BankConnection, ConnectionStringsCarryThePasswordAndAQuotedSource)
{
    CString key = db->GetKeyConnectionString(0);
    EXPECT_EQ(key, CString(("Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=37061958;Data Source=" +
                            SampleBank() + "/RukoKEY.mdb;").c_str()));
    EXPECT_EQ(db->MakeDataSource("/a;b/K.mdb"), "Data Source=\"/a;b/K.mdb\";");
    EXPECT_EQ(db->MakeDataSource("/x\"y"), "Data Source=\"/x\"\"y\";");
}

class PasswordSetting : public BankConnection {
protected:
    void SetUp() override
    {
        extraSettings = "MdbPassword=se;cret\n";
        BankConnection::SetUp();
    }
};

TEST_F(PasswordSetting, PasswordComesFromTheSettingQuoted)
{
    EXPECT_EQ(db->GetPassword(), "se;cret");
    EXPECT_NE(db->GetKeyConnectionString(0).Find("Jet OLEDB:Database Password=\"se;cret\";Data Source="), -1);
    _RecordsetPtr rs;
    EXPECT_EQ(db->OpenTable(rs, "", 10, 0, 1), 1);
}

TEST_F(BankConnection, SecondOpenInOneCallDoesNotConnectAndReleaseStartsAgain)
{
    EXPECT_EQ(db->Open(), 1);
    CMdbController::Release();
    // The next export call in the same load connects again: a controller
    // that skipped connecting would have no connection to open tables on.
    CMdbController* again = CMdbController::GetInstance();
    EXPECT_EQ(again->Open(), 1);
    _RecordsetPtr rs;
    EXPECT_EQ(again->OpenTable(rs, "", 10, 0, 1), 1);
    EXPECT_EQ(rs->GetRecordCount(), 3);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(BankConnection, ConnectFailureIsShownAndThrown)
{
    CMdbController::Release();
    class Missing : public CMdbController {
    public:
        CString GetKeyDbPath() override { return "/nonexistent/RukoKEY.mdb"; }
    } missing;
    EXPECT_THROW(missing.Open(), ComError);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text.rfind(kDbErrorLead, 0), 0u);
    EXPECT_NE(m_boxes.Shown()[0].text.find("\n\nDB Run-time error '-2147467259 (80004005)'\n\n"), std::string::npos);
    EXPECT_NE(m_boxes.Shown()[0].text.find("/nonexistent/RukoKEY.mdb"), std::string::npos);
    EXPECT_EQ(m_boxes.Shown()[0].text.find("37061958"), std::string::npos);
}

// The engine's words name the bank's file as the file system does, also
// where code page 932 lacks a character of its folder (é, 😀).
TEST_F(BankConnection, AFailedConnectionNamesTheBankByItsRealName)
{
    CMdbController::Release();
    class Missing : public CMdbController {
    public:
        CString GetKeyDbPath() override { return Utf8ToAnsiPath(path).c_str(); }
        std::string path = "/nonexistent/rcaf\xC3\xA9/\xF0\x9F\x98\x80/RukoKEY.mdb";
    } missing;
    EXPECT_THROW(missing.Open(), ComError);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_NE(AnsiToUtf8(m_boxes.Shown()[0].text).find("'" + missing.path + "'"), std::string::npos)
        << AnsiToUtf8(m_boxes.Shown()[0].text);
}

TEST_F(BankConnection, RejectedStatementsAreShownAndReturnZero)
{
    struct Case {
        const char* sql;
        const char* start;
    } cases[] = {
        {"SELECT * FROM M99", "DB Run-time error '-2147217900 (80040e14)'\n\nno such table: M99\n\n"},
        {"SELECT * FROM M10; DELETE FROM M10", "DB Run-time error '-2147217900 (80040e14)'"},
        {"DELETE FROM M10", "DB Run-time error '-2147217900 (80040e14)'"},
    };
    for (const Case& c : cases) {
        m_boxes.Clear();
        _RecordsetPtr rs;
        EXPECT_EQ(db->OpenRecordset(rs, c.sql, 0, 0, 1), 0) << c.sql;
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text.rfind(kDbErrorLead + std::string(c.start), 0), 0u)
            << m_boxes.Shown()[0].text;
        EXPECT_EQ(db->Execute(c.sql, 0, 0), 0);
    }
    _RecordsetPtr rs;
    ASSERT_EQ(db->OpenTable(rs, "", 10, 0, 1), 1);
    EXPECT_EQ(rs->GetRecordCount(), 3);
}

TEST_F(BankConnection, PartFieldsAndKeyLevels)
{
    _RecordsetPtr rs;
    ASSERT_EQ(db->OpenTable(rs, CString(("WHERE M40MKEY=" + std::to_string(MainQuestionKey(11)) + " AND M40MSEQ=0").c_str()), 40, 0, 1), 1);
    ASSERT_EQ(rs->GetRecordCount(), 1);
    EXPECT_EQ(db->GetPartData(rs, 0, 40).ToAnsi().rfind("<dno/><sp>", 0), 0u);
    EXPECT_EQ(db->GetPartData(rs, 2, 40).ToAnsi(), "");
    EXPECT_EQ(db->GetPartTemplate(rs, 3, 40).ToAnsi().rfind("<fo:block-container>", 0), 0u);
    EXPECT_THROW(db->GetPartData(rs, 7, 40), ComError);  // column "M40M" does not exist

    _RecordsetPtr empty;
    ASSERT_EQ(db->OpenTable(empty, "WHERE M40MKEY=-5", 40, 0, 1), 1);
    EXPECT_EQ(db->GetPartData(empty, 9, 77).vt(), VT_BSTR);  // no column read at all
    EXPECT_EQ(db->GetPartData(empty, 9, 77).ToText(), u"");

    _RecordsetPtr contents;
    ASSERT_EQ(db->OpenTable(contents, "WHERE M20SKEY=12 AND M20MK1=2 AND M20MK2=3 AND M20MK3=1", 20, 0, 1), 1);
    ASSERT_EQ(contents->GetRecordCount(), 1);
    EXPECT_EQ(db->GetKeyLevel(contents, 0, 20), 12);
    EXPECT_EQ(db->GetKeyLevel(contents, 2, 20), 3);
    EXPECT_EQ(db->GetKeyLevel(contents, 5, 20), 0);
}

TEST_F(BankConnection, DataRecordsetsReopenTheDataConnectionAndStayReadable)
{
    _RecordsetPtr installed, disc;
    ASSERT_EQ(db->OpenRecordset(installed, "SELECT * FROM M50 ORDER BY M50MKEY, M50MSEQ", 1, 0, 1), 1);
    ASSERT_GT(installed->GetRecordCount(), 0);
    CString first = installed->GetCollect("M50MDAI").ToAnsi().c_str();

    ASSERT_EQ(CPathManager::GetInstance()->FindDataDisc(kSampleDiscNumber, "t"), 0);  // no disc folder yet
    WriteMachineSettings(m_settings + "DiscPath=" + SampleBank() + "/disc\n");
    CPathManager::Release();
    ASSERT_EQ(InitFails(*CPathManager::GetInstance()), -1);
    ASSERT_EQ(CPathManager::GetInstance()->FindDataDisc(kSampleDiscNumber, "t"), 1);
    ASSERT_EQ(db->OpenRecordset(disc, "SELECT * FROM M50", 1, 1, 1), 1);
    EXPECT_GT(disc->GetRecordCount(), 0);

    // The first recordset's connection was closed and reopened elsewhere;
    // its rows are still there.
    installed->MoveFirst();
    EXPECT_EQ(CString(installed->GetCollect("M50MDAI").ToAnsi().c_str()), first);
}

TEST_F(BankConnection, CompactionWithoutAWorkFileEndsInTheErrorBox)
{
    EXPECT_EQ(db->CompactAll(), 0);
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
}

} // namespace
