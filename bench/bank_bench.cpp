// Question-bank benchmark: builds a bank of 50,000 questions (10 books of
// 5,000, 24 formats) and times every statement the wizard sends, opened
// through the database layer with all its rows and columns read. Reports
// the median of repeated runs for one book and a few lessons, and for a
// whole book.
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

#include <stdlib.h>

namespace {

class BenchController : public CMdbControllerBase {
public:
    explicit BenchController(std::string folder) : m_folder(std::move(folder)) {}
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
    Choices(int bookKey, int lessons)
    {
        sql.RegisterStorage(&book);
        sql.RegisterStorage(&conditions);
        sql.RegisterStorage(&types);
        book.SetBook(bookKey);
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

void Report(BenchController& db, const char* title, const std::vector<Measure>& measures)
{
    std::printf("%s\n", title);
    std::printf("  %-34s %8s %10s %8s\n", "statement", "rows", "median ms", "target");
    for (const Measure& m : measures) {
        CString sql = m.sql();
        long rows = RunAndRead(db, sql, m.database, m.location);  // warm-up
        double median = MedianMilliseconds(31, [&] { RunAndRead(db, sql, m.database, m.location); });
        std::printf("  %-34s %8ld %10.3f %8.1f%s\n", m.name, rows, median, m.target, median <= m.target ? "" : "  OVER");
    }
}

} // namespace

int main()
{
    char pattern[] = "/tmp/ruko-bank-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    std::string folder = pattern;
    double start = NowMilliseconds();
    if (!BuildBenchBank(folder))
        return 1;
    std::printf("bank of 50000 questions built in %.0f ms\n", NowMilliseconds() - start);
    const int lessons = 10;

    BenchController db(folder);
    if (!db.Open())
        return 1;
    using namespace QuestionStatements;
    const int format = 52;
    for (int pass = 0; pass < 2; ++pass) {
        bool wholeBook = pass == 1;
        Choices choices(15, wholeBook ? lessons : 3);
        double book = wholeBook ? 5.0 : 1.0;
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
            {"12 body in the key database", [&] { return CString("SELECT * FROM M40 WHERE M40MKEY=52 AND M40MSEQ=0"); }},
            {"12 body, installed data", [&] { return CString("SELECT * FROM M50 WHERE M50MKEY=52 AND M50MSEQ=4"); }, 1, 0},
            {"12 body, data disc", [&] { return CString("SELECT * FROM M50 LIMIT 1"); }, 1, 1},
        };
        Report(db, wholeBook ? "whole book (book 15, all 10 lessons)" : "one book, three lessons (book 15)", measures);
    }
    db.Close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
