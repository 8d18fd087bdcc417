// Question-bank benchmark: builds a bank of 50,000 questions (10 books of
// 5,000, 24 formats), then one book of 20,000 questions, and times every
// statement the wizard sends, opened through the database layer with all
// its rows and columns read. Reports the median of repeated runs for one
// book and a few lessons, for a whole book and for a page range, with the
// query plan of each statement on the 20,000-question book. With
// --no-indexes the schema's own indexes are dropped after the build (the
// primary keys stay): a bank as a publisher might ship it.
#include "BankBenchSupport.h"
#include "samples/bank/BankBuilder.h"
#include "search/MdbController.h"
#include "search/QuestionStatements.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <stdlib.h>

namespace {

// The body row of format 52's main question (sequence 0) or of one of its
// sub-questions, in the key (40) or the data (50) database.
CString BodyStatement(int table, int sequence)
{
    CString sql;
    sql.Format("SELECT * FROM M%d WHERE M%dMKEY=%d AND M%dMSEQ=%d", table, table, MainQuestionKey(52), table, sequence);
    return sql;
}

class BenchController : public CMdbControllerBase {
public:
    explicit BenchController(std::string folder) : m_folder(std::move(folder)) {}
    // Each bank of the run connects afresh, as the next export call does.
    ~BenchController() override { s_opened = false; }
    CString GetKeyDbPath() override { return (m_folder + "/RukoKEY.mdb").c_str(); }
    CString GetDiscKeyDbPath() override { return ""; }
    CString GetDataDbPath() override { return (m_folder + "/RukoDAT.mdb").c_str(); }
    CString GetDiscDataDbPath() override { return (m_folder + "/disc/DATA/RukoDAT.mdb").c_str(); }
    CString GetWorkDbPath() override { return ""; }

private:
    std::string m_folder;
};

struct Choices {
    CWDSSelectBook book;
    CWDSSelectJoken conditions;
    CWDSSelectDaimon types;
    CSQLStatementProcessorBase sql;
    // Contents ranges: the first lessons of the book, each section and
    // paragraph ticked. A page range: pages from..to of the book.
    Choices(int bookKey, int lessons, int pageFrom = 0, int pageTo = 0)
    {
        sql.RegisterStorage(&book);
        sql.RegisterStorage(&conditions);
        sql.RegisterStorage(&types);
        book.SetBook(bookKey);
        if (pageFrom) {
            conditions.SetRangeMode(1);
            conditions.SetPageFrom(pageFrom);
            conditions.SetLineFrom(1);
            conditions.SetPageTo(pageTo);
            conditions.SetLineTo(99);
        }
        for (int lesson = 1; lesson <= lessons; ++lesson) {
            for (int section = 1; section <= 3; ++section) {
                for (int paragraph = 0; paragraph <= 2; ++paragraph) {
                    WDS_DATA_SELECTINDEX_BASE entry;
                    entry.level[0] = bookKey;
                    entry.level[1] = lesson;
                    entry.level[2] = section;
                    entry.level[3] = paragraph;
                    conditions.AddSelected(entry);
                }
            }
        }
        for (int type : kFormatGroups) {
            WDS_DATA_SELECTDAIMON record;
            record.code = type;
            types.AddSelected(record);
        }
    }
};

// Opens the statement and reads every column of every row; the row count.
long RunAndRead(BenchController& db, const CString& sql, int database, int location)
{
    _RecordsetPtr rs;
    if (!db.OpenRecordset(rs, sql, database, location, 1))
        return -1;
    int columns = rs->GetFieldCount();
    std::vector<std::string> names;
    for (int i = 0; i < columns; ++i)
        names.push_back(rs->GetFieldName(i));
    for (; !rs->IsEOF(); rs->MoveNext()) {
        for (const std::string& name : names)
            rs->GetCollect(name);
    }
    return rs->GetRecordCount();
}

struct Measure {
    const char* name;
    std::function<CString()> sql;
    int database = 0;
    int location = 0;
    double target = 1.0;
};

// How SQLite runs a statement of the key database: its plan's steps, one
// line (which index each table is searched by, or a full scan).
std::string QueryPlan(const std::string& keyDatabase, const CString& sql)
{
    sqlite3* db = nullptr;
    std::string plan;
    if (sqlite3_open_v2(keyDatabase.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_create_function(db, "FIRST", 1, SQLITE_UTF8, nullptr, nullptr,
            [](sqlite3_context*, int, sqlite3_value**) {}, [](sqlite3_context*) {});
        sqlite3_stmt* stmt = nullptr;
        std::string explain = "EXPLAIN QUERY PLAN " + std::string(sql.str());
        if (sqlite3_prepare_v2(db, explain.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                plan += plan.empty() ? "" : "; ";
                plan += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
            }
        } else {
            plan = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return plan;
}

void Report(BenchController& db, const char* title, const std::vector<Measure>& measures, const std::string& plansOf)
{
    std::printf("%s\n", title);
    std::printf("  %-34s %8s %10s %8s\n", "statement", "rows", "median ms", "target");
    for (const Measure& m : measures) {
        CString sql = m.sql();
        long rows = RunAndRead(db, sql, m.database, m.location);  // warm-up
        double median = MedianMilliseconds(31, [&] { RunAndRead(db, sql, m.database, m.location); });
        std::printf("  %-34s %8ld %10.3f %8.1f%s\n", m.name, rows, median, m.target, median <= m.target ? "" : "  OVER");
        if (!plansOf.empty() && m.database == 0)
            std::printf("      plan: %s\n", QueryPlan(plansOf, sql).c_str());
    }
}

long long FileBytes(const std::string& path)
{
    std::error_code ignored;
    auto size = std::filesystem::file_size(path, ignored);
    return ignored ? -1 : static_cast<long long>(size);
}

struct Bank {
    const char* name;
    BankOptions options;
    int book;          // the book timed
    int lessons;       // of that book
    bool plans;        // print the query plans
    // The counts and the word list for a few lessons: 1 ms on the books of
    // 5,000; the book of 20,000 has 5 ms for them whatever the range.
    double fewLessonsCounts;
};

// Builds the bank, then times the statements for a few lessons, the whole
// book and a page range of the book.
bool RunBank(const Bank& bank, bool withoutIndexes)
{
    char pattern[] = "/tmp/ruko-bank-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    std::string folder = pattern;
    double start = NowMilliseconds();
    std::string error;
    if (!BuildSampleBank(folder, bank.options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    const std::string keyDatabase = folder + "/RukoKEY.mdb";
    if (withoutIndexes && !DropSchemaIndexes(keyDatabase, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::printf("%s: %d book(s) of %d questions, %d lessons each, built in %.0f ms; key database %.1f MiB%s\n",
        bank.name, bank.options.books, bank.options.questionsPerBook, bank.options.lessons,
        NowMilliseconds() - start, FileBytes(keyDatabase) / 1048576.0,
        withoutIndexes ? ", without the schema's indexes" : "");

    BenchController db(folder);
    if (!db.Open()) {
        std::fprintf(stderr, "cannot open the bank in %s\n", folder.c_str());
        return false;
    }
    using namespace QuestionStatements;
    const int format = 52;
    const int lastPage = 4 + bank.lessons * 12;
    for (int pass = 0; pass < 3; ++pass) {
        bool wholeBook = pass >= 1;
        Choices choices(bank.book, pass == 0 ? 3 : bank.lessons, pass == 2 ? 1 : 0, pass == 2 ? lastPage : 0);
        double book = wholeBook ? 5.0 : bank.fewLessonsCounts;
        std::vector<Measure> measures = {
            {"1 textbooks", [&] { return Textbooks(db); }},
            {"2 contents", [&] { return Contents(db, choices.sql); }},
            {"3 formats by type", [&] { return FormatsByType(choices.sql); }, 0, 0, book},
            {"4 formats", [&] { return Formats(choices.sql); }, 0, 0, book},
            {"5 formats, automatic choice", [&] { return FormatsForAutomaticChoice(choices.sql); }, 0, 0, book},
            {"6 main-question headers", [&] { return MainQuestionHeaders(format); }},
            {"7 questions of a format", [&] { return FormatQuestions(choices.sql, format); }},
            {"8 header rows of a format", [&] { return FormatHeaderRows(format); }},
            {"9 words", [&] { return Words(choices.sql); }, 0, 0, book},
            {"10 one question row", [&] { return QuestionRow(db, format, 100); }},
            {"11 data disc", [&] { return DataDisc(db, kSampleDiscNumber); }},
            {"12 body in the key database", [&] { return BodyStatement(40, 0); }},
            {"12 body, installed data", [&] { return BodyStatement(50, 4); }, 1, 0},
            {"12 body, data disc", [&] { return CString("SELECT * FROM M50 LIMIT 1"); }, 1, 1},
        };
        char title[160];
        if (pass == 0)
            std::snprintf(title, sizeof title, "one book, three lessons (book %d)", bank.book);
        else if (pass == 1)
            std::snprintf(title, sizeof title, "whole book (book %d, all %d lessons)", bank.book, bank.lessons);
        else
            std::snprintf(title, sizeof title, "whole book by pages (book %d, pages 1 to %d)", bank.book, lastPage);
        Report(db, title, measures, bank.plans && pass > 0 ? keyDatabase : std::string());
    }
    db.Close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool withoutIndexes = argc > 1 && std::string(argv[1]) == "--no-indexes";
    BankOptions fiveThousand;
    fiveThousand.books = 10;
    fiveThousand.questionsPerBook = 5000;
    fiveThousand.lessons = 10;
    BankOptions twentyThousand;
    twentyThousand.books = 1;
    twentyThousand.questionsPerBook = 20000;
    twentyThousand.lessons = 10;
    const Bank banks[] = {
        {"bank of 50,000 questions", fiveThousand, 15, 10, false, 1.0},
        {"bank of one book of 20,000 questions", twentyThousand, 11, 10, true, 5.0},
    };
    for (const Bank& bank : banks) {
        if (!RunBank(bank, withoutIndexes))
            return 1;
    }
    return 0;
}
