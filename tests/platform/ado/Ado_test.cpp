#include "platform/CodePage.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/JetEngine.h"
#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

class AdoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-ado-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_file = m_folder + "/bank; one.db";  // a path with a semicolon
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                      "CREATE TABLE T (K INTEGER, NAME TEXT, R REAL);"
                      "INSERT INTO T VALUES (1, 'first', 1.5), (1, 'second', 2.5), (2, 'third', NULL);",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string ConnectionTo(const std::string& path) const
    {
        return "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=x;Data Source=" +
               QuoteConnectionValue(Utf8ToAnsi(path)) + ";";
    }
    _ConnectionPtr OpenConnection() const
    {
        _ConnectionPtr conn;
        conn.CreateInstance();
        conn->Open(ConnectionTo(m_file), "", "", adOptionUnspecified);
        return conn;
    }
    static HRESULT ErrorOf(const std::function<void()>& call, std::u16string* description = nullptr)
    {
        try {
            call();
        } catch (const ComError& e) {
            if (description)
                *description = e.Description();
            return e.Error();
        }
        return S_OK;
    }

    std::string m_folder;
    std::string m_file;
};

TEST(ConnectionStringTest, QuotedValuesNeverAddItems)
{
    struct Case {
        std::string value;
        std::string quoted;
    } cases[] = {
        {"/data/RukoKEY.mdb", "/data/RukoKEY.mdb"},
        {"/a;Data Source=/etc/passwd", "\"/a;Data Source=/etc/passwd\""},
        {"/it's \"here\"", "\"/it's \"\"here\"\"\""},
        {" lead", "\" lead\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteConnectionValue(c.value), c.quoted) << c.value;
        CConnectionString parsed;
        ASSERT_TRUE(parsed.Parse("Provider=P;Data Source=" + c.quoted + ";Mode=Read;")) << c.value;
        EXPECT_EQ(parsed.Get("data source"), c.value);
        EXPECT_EQ(parsed.Get("Mode"), "Read");
    }
}

TEST(ConnectionStringTest, MalformedStringsAreRefused)
{
    CConnectionString parsed;
    EXPECT_FALSE(parsed.Parse("Data Source=\"unclosed;"));
    EXPECT_FALSE(parsed.Parse("Data Source=\"a\"b;"));
    EXPECT_FALSE(parsed.Parse("=value;"));
    EXPECT_TRUE(parsed.Parse("A==B=1;;C='x''y'"));
    EXPECT_EQ(parsed.Get("A=B"), "1");
    EXPECT_EQ(parsed.Get("C"), "x'y");
}

TEST_F(AdoTest, RecordsetReadsRowsAndFieldsByNameWithoutCase)
{
    _RecordsetPtr rs;
    rs.CreateInstance();
    rs->Open("SELECT * FROM T ORDER BY NAME", OpenConnection(), adOpenStatic, adLockReadOnly, -1);
    ASSERT_EQ(rs->GetRecordCount(), 3);
    EXPECT_EQ(rs->GetCollect("name").ToAnsi(), "first");
    EXPECT_EQ(rs->GetCollect("K").vt(), VT_I4);
    EXPECT_DOUBLE_EQ(rs->GetCollect("R").ToDouble(), 1.5);
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_EQ(rs->GetCollect("R").vt(), VT_NULL);
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_EQ(ErrorOf([&] { rs->GetCollect("K"); }), ADO_E_NOCURRENTRECORD);
}

// Readers go through a row's fields in any order, by names in any case; of
// two columns with one name the first is read.
TEST_F(AdoTest, FieldsFoundByNameInAnyOrderTheFirstOfLikeNamedColumns)
{
    _RecordsetPtr rs;
    rs.CreateInstance();
    rs->Open("SELECT NAME, K, R, 'other' AS name, K*10 AS Kx FROM T ORDER BY NAME", OpenConnection(),
        adOpenStatic, adLockReadOnly, -1);
    struct Row {
        std::string name;
        long k;
        long kx;
    } rows[] = {{"first", 1, 10}, {"second", 1, 10}, {"third", 2, 20}};
    const std::vector<std::vector<std::string>> orders = {
        {"NAME", "K", "R", "name", "KX"}, {"kx", "name", "k"}, {"Name", "Name", "K", "Kx", "K"}, {"kx"}};
    for (const Row& row : rows) {
        for (const auto& order : orders) {
            for (const std::string& field : order) {
                _variant_t value = rs->GetCollect(field);
                if (field == "NAME" || field == "name" || field == "Name") {
                    EXPECT_EQ(value.ToAnsi(), row.name) << field;
                } else if (field == "K" || field == "k") {
                    EXPECT_EQ(value.ToLong(), row.k) << field;
                } else if (field == "KX" || field == "kx" || field == "Kx") {
                    EXPECT_EQ(value.ToLong(), row.kx) << field;
                }
            }
            EXPECT_EQ(ErrorOf([&] { rs->GetCollect("KXX"); }), ADO_E_ITEMNOTFOUND);
        }
        rs->MoveNext();
    }
    EXPECT_TRUE(rs->IsEOF());
}

TEST_F(AdoTest, FailuresCarryAdoCodes)
{
    std::u16string text;
    _ConnectionPtr missing;
    missing.CreateInstance();
    EXPECT_EQ(ErrorOf([&] { missing->Open(ConnectionTo(m_folder + "/none.mdb"), "", "", -1); }, &text),
        ADO_E_PROVIDER_FAILED);
    EXPECT_NE(Utf16ToUtf8(text).find(m_folder + "/none.mdb"), std::string::npos);
    EXPECT_EQ(Utf16ToUtf8(text).find("Password"), std::string::npos);

    _ConnectionPtr conn = OpenConnection();
    _RecordsetPtr rs;
    rs.CreateInstance();
    EXPECT_EQ(ErrorOf([&] { rs->Open("SELEC * FROM T", conn, 3, 1, -1); }, &text), DB_E_ERRORSINCOMMAND);
    EXPECT_NE(Utf16ToUtf8(text).find("syntax error"), std::string::npos);
    EXPECT_EQ(ErrorOf([&] { rs->Open("SELECT * FROM T; DELETE FROM T", conn, 3, 1, -1); }), DB_E_ERRORSINCOMMAND);
    EXPECT_EQ(ErrorOf([&] { rs->Open("DELETE FROM T", conn, 3, 1, -1); }), DB_E_ERRORSINCOMMAND);
    EXPECT_EQ(ErrorOf([&] { conn->Execute("UPDATE T SET K=0", adExecuteNoRecords); }), DB_E_ERRORSINCOMMAND);
    rs->Open("SELECT * FROM T", conn, 3, 1, -1);
    EXPECT_EQ(ErrorOf([&] { rs->GetCollect("MISSING"); }), ADO_E_ITEMNOTFOUND);

    // Nothing was changed or deleted.
    _RecordsetPtr count;
    count.CreateInstance();
    count->Open("SELECT COUNT(*) AS N FROM T WHERE K<>0", conn, 3, 1, -1);
    EXPECT_EQ(count->GetCollect("N").ToLong(), 3);
}

TEST_F(AdoTest, NonDatabaseFileIsRefused)
{
    std::string other = m_folder + "/text.mdb";
    FILE* f = fopen(other.c_str(), "w");
    fputs("not a database at all, just some text that is long enough to matter\n", f);
    fclose(f);
    _ConnectionPtr conn;
    conn.CreateInstance();
    EXPECT_EQ(ErrorOf([&] { conn->Open(ConnectionTo(other), "", "", -1); }), ADO_E_PROVIDER_FAILED);
    EXPECT_EQ(conn->GetState(), adStateClosed);
}

TEST_F(AdoTest, FirstAggregateAndRowsKeptAfterClose)
{
    _ConnectionPtr conn = OpenConnection();
    _RecordsetPtr rs;
    rs.CreateInstance();
    rs->Open("SELECT K, FIRST(NAME) AS NAME, Count(*) AS N FROM T GROUP BY K", conn, 3, 1, -1);
    conn->Close();
    ASSERT_EQ(rs->GetRecordCount(), 2);
    EXPECT_EQ(rs->GetCollect("NAME").ToAnsi(), "first");
    EXPECT_EQ(rs->GetCollect("N").ToLong(), 2);
}

TEST_F(AdoTest, StatementsDifferingInValuesGiveTheirOwnRows)
{
    _ConnectionPtr conn = OpenConnection();
    struct Case {
        const char* sql;
        size_t rows;
    } cases[] = {
        {"SELECT * FROM T WHERE K=1", 2},
        {"SELECT * FROM T WHERE K=2", 1},
        {"SELECT * FROM T WHERE K=-1", 0},
        {"SELECT * FROM T WHERE R BETWEEN 1.4 AND 1.6", 1},
        {"SELECT * FROM T WHERE R>2.25", 1},
        {"SELECT * FROM T WHERE K IN(1,2) AND NAME<>'x=1'", 3},
        {"SELECT * FROM T WHERE NAME='2'", 0},
        {"SELECT K FROM T ORDER BY 1 DESC", 3},
        {"SELECT * FROM T WHERE K=1", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(conn->Query(c.sql).rows.size(), c.rows) << c.sql;
    EXPECT_EQ(conn->Query("SELECT K FROM T ORDER BY 1 DESC").rows.front().front().ToLong(), 2);
}

// A statement runs as its text stands: number literals in the column list
// keep their column names, and field texts come back decoded.
TEST_F(AdoTest, StatementsRunAsWrittenWithTheirColumnNamesAndTexts)
{
    _ConnectionPtr conn = OpenConnection();
    const QueryRows numbers = conn->Query("SELECT K, 5, (7), 2.50, 'a,1' AS S FROM T WHERE K=2");
    EXPECT_EQ(numbers.columns, (std::vector<std::string>{"K", "5", "(7)", "2.50", "S"}));
    ASSERT_EQ(numbers.rows.size(), 1u);
    EXPECT_EQ(numbers.rows[0][1].ToLong(), 5);
    EXPECT_EQ(numbers.rows[0][2].ToLong(), 7);
    EXPECT_DOUBLE_EQ(numbers.rows[0][3].ToDouble(), 2.5);
    EXPECT_EQ(numbers.rows[0][4].ToAnsi(), "a,1");

    struct Case {
        const char* sql;
        std::u16string text;
    } cases[] = {
        {"SELECT CAST(x'E6BCA2' AS TEXT)", u"漢"},
        {"SELECT CAST(x'F09F9880' AS TEXT)", u"\U0001F600"},
        {"SELECT CAST(x'41FF42' AS TEXT)", u"A\uFFFDB"},
        {"SELECT CAST(x'41E6BC' AS TEXT)", u"A\uFFFD\uFFFD"},
        {"SELECT CAST(x'EDA080' AS TEXT)", u"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        const QueryRows rows = conn->Query(c.sql);
        ASSERT_EQ(rows.rows.size(), 1u) << c.sql;
        EXPECT_EQ(rows.rows[0][0].ToText(), c.text) << c.sql;
    }
}

TEST_F(AdoTest, CompactionCopiesIntoANewFileOnly)
{
    std::string copy = m_folder + "/copy.mdb";
    JetEngine().CompactDatabase(ConnectionTo(m_file), ConnectionTo(copy) + "Jet OLEDB:Engine Type=5;");
    _ConnectionPtr conn;
    conn.CreateInstance();
    conn->Open(ConnectionTo(copy), "", "", -1);
    EXPECT_EQ(conn->Query("SELECT * FROM T").rows.size(), 3u);
    EXPECT_EQ(ErrorOf([&] { JetEngine().CompactDatabase(ConnectionTo(m_file), ConnectionTo(copy)); }),
        ADO_E_PROVIDER_FAILED);
}

TEST(VariantTest, Conversions)
{
    EXPECT_EQ(_variant_t(u"12").ToLong(), 12);
    EXPECT_EQ(_variant_t(2.5).ToLong(), 2);
    EXPECT_EQ(_variant_t(0x12345).LowWord(), 0x2345);
    EXPECT_EQ(_variant_t(0x1FFFF).LowWord(), -1);
    EXPECT_EQ(_variant_t::Null().ToText(), u"");
    EXPECT_THROW(_variant_t(u"abc").ToLong(), ComError);
    EXPECT_THROW(_variant_t::Null().ToLong(), ComError);
    EXPECT_EQ(_variant_t::Missing().vt(), VT_ERROR);
}

} // namespace
