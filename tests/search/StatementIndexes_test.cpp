// The bank's indexes only make the wizard's statements fast: on a bank with
// the schema's indexes and on the same bank without them, every statement
// gives the same rows.
#include "SearchTestSupport.h"

#include "platform/CodePage.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Recordset.h"
#include "search/QuestionStatements.h"
#include "search/WizardStorageSet.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using namespace QuestionStatements;

_ConnectionPtr OpenKeyDatabase(const std::string& path)
{
    _ConnectionPtr conn;
    conn.CreateInstance();
    conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + QuoteConnectionValue(Utf8ToAnsi(path)) + ";", "", "",
        adOptionUnspecified);
    return conn;
}

// The rows as texts, sorted: a statement without an order may list its rows
// in the order of the index it reads.
std::vector<std::vector<std::u16string>> SortedRows(const _ConnectionPtr& conn, const CString& sql)
{
    QueryRows result = conn->Query(sql.str());
    std::vector<std::vector<std::u16string>> rows;
    for (const auto& row : result.rows) {
        std::vector<std::u16string> texts;
        for (const _variant_t& value : row)
            texts.push_back(value.IsEmptyOrNull() ? u"<null>" : value.ToText());
        rows.push_back(texts);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

struct RangeChoices : CWizardStorageSet {
    CSQLStatementProcessorBase sql;
    RangeChoices() { RegisterWith(sql); }
    void AddEntry(std::initializer_list<int> levels)
    {
        WDS_DATA_SELECTINDEX_BASE entry;
        int i = 0;
        for (int level : levels)
            entry.level[i++] = level;
        conditions.AddSelected(entry);
    }
};

TEST(StatementIndexes, EveryStatementGivesTheSameRowsWithAndWithoutTheIndexes)
{
    TempFolder folder;
    BankOptions options;
    options.books = 2;
    options.questionsPerBook = 3000;
    options.lessons = 4;
    options.withDisc = false;
    std::string error;
    ASSERT_TRUE(BuildSampleBank(folder.Path() + "/bank", options, error)) << error;
    const std::string indexed = folder.Path() + "/bank/RukoKEY.mdb";
    const std::string bare = folder.Path() + "/bare.mdb";
    std::filesystem::copy_file(indexed, bare);
    ASSERT_TRUE(DropSchemaIndexes(bare, error)) << error;
    _ConnectionPtr withIndexes = OpenKeyDatabase(indexed);
    _ConnectionPtr without = OpenKeyDatabase(bare);

    // Contents ranges (a lesson, a section, a paragraph), a page range, the
    // whole book by pages; levels and targets narrowed in some.
    std::vector<std::unique_ptr<RangeChoices>> cases;
    auto add = [&](int book) {
        cases.push_back(std::make_unique<RangeChoices>());
        cases.back()->book.SetBook(book);
        for (int code : {10, 50, 120}) {
            WDS_DATA_SELECTDAIMON record;
            record.code = code;
            cases.back()->formatsAuto.AddSelected(record);
        }
        return cases.back().get();
    };
    RangeChoices* contents = add(11);
    contents->AddEntry({11, 1});
    contents->AddEntry({11, 2, 3});
    contents->AddEntry({11, 3, 1, 2});
    RangeChoices* narrowed = add(12);
    narrowed->AddEntry({12, 2});
    narrowed->AddEntry({12, 4, 2, 1});
    narrowed->conditions.SetLevel(1, false);
    narrowed->conditions.SetTarget(0, false);
    RangeChoices* pages = add(12);
    pages->conditions.SetRangeMode(1);
    pages->conditions.SetPageFrom(9);
    pages->conditions.SetLineFrom(15);
    pages->conditions.SetPageTo(30);
    pages->conditions.SetLineTo(4);
    pages->conditions.SetTarget(2, false);
    RangeChoices* wholeBook = add(11);
    wholeBook->conditions.SetRangeMode(1);
    wholeBook->conditions.SetPageTo(65535);

    for (RangeChoices* choices : {contents, narrowed, pages, wholeBook}) {
        std::vector<CString> statements = {FormatsByType(choices->sql), Formats(choices->sql),
            FormatsForAutomaticChoice(choices->sql), Words(choices->sql)};
        for (int format : {11, 52, 121, 123})
            statements.push_back(FormatQuestions(choices->sql, format));
        for (const CString& sql : statements) {
            auto expected = SortedRows(without, sql);
            EXPECT_FALSE(expected.empty()) << sql.str();
            EXPECT_EQ(SortedRows(withIndexes, sql), expected) << sql.str();
        }
    }
    for (int format : {11, 52, 121}) {
        for (const CString& sql : {MainQuestionHeaders(format), FormatHeaderRows(format)})
            EXPECT_EQ(SortedRows(withIndexes, sql), SortedRows(without, sql)) << sql.str();
    }
}

} // namespace
