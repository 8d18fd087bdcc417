#include "SearchTestSupport.h"

#include "platform/CodePage.h"
#include "search/ResearchInfo.h"
#include "search/SQLStatementProcessor.h"
#include "search/SearchInfo.h"
#include "search/WizardStorageSet.h"
#include "search/printgen/UnicodeFileGenerator.h"

#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UTF-16 LE bytes with a byte-order mark of an ASCII text.
std::string Utf16File(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

TEST(UnicodeFileGenerator, WritesAndAppends)
{
    TempFolder folder;
    std::string path = folder.Path() + "/out.txt";
    CFile file;
    ASSERT_TRUE(file.OpenUtf8(path, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    CUnicodeFileGenerator writer;
    writer.WriteBOM(file);
    writer.WriteWide(file, u"");
    writer.WriteCString(file, "abc");
    writer.WriteNewLine(file);
    writer.WriteText(file, "日");
    file.Close();
    EXPECT_EQ(ReadAll(path), std::string("\xFF\xFE" "a\0b\0c\0\r\0\n\0\xE5\x65", 14));

    struct Case {
        size_t size;
        size_t appended;
    } cases[] = {{2, 0}, {514, 512}, {1026, 1024}, {700, 698}};
    for (const Case& c : cases) {
        std::string source = folder.Path() + "/source";
        WriteText(source, std::string(c.size, 'x'));
        std::string target = folder.Path() + "/target";
        WriteText(target, "head");
        CFile in, out;
        ASSERT_TRUE(in.OpenUtf8(source, CFile::modeRead | CFile::typeBinary));
        ASSERT_TRUE(out.OpenUtf8(target, CFile::modeReadWrite | CFile::typeBinary));
        out.Seek(0, CFile::end);
        writer.AppendFileBody(in, out);
        writer.AppendFileBody(in, out);  // two bodies one after the other
        out.Close();
        EXPECT_EQ(ReadAll(target), "head" + std::string(2 * c.appended, 'x')) << c.size;
    }
}

TEST(ResearchReader, Grammar)
{
    ResearchGroups groups;
    CResearchParameterAnalizer::AnalyzeBytes(
        Utf16File("<SearchProgID>Ruko</SearchProgID>\r\n<SearchInfo>\r\n[V]2.100000\r\n[0]0012\r\n"
                  "[1]0001000200000000,00030000,\r\n[2]1, 5,,2\r\n[9]x[4]1,0\r\n</SearchInfo>\r\n<MondaiID>\r\nab\rc"),
        groups);
    std::vector<std::vector<std::string>> expected = {{"[V]", "2.100000"}, {"[0]", "0012"},
        {"[1]", "0001000200000000", "00030000"}, {"[2]", "1", "5", "2"}, {"[9]", "x"},
        {"[4]", "1", "0", "</SearchInfo>", "<MondaiID>", "ab"}};
    ASSERT_EQ(groups.size(), expected.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        std::vector<std::string> got;
        for (const CString& token : groups[g])
            got.push_back(token.str());
        EXPECT_EQ(got, expected[g]) << g;
    }
    // "\r" ate the "c" after it.
    // Nothing but the mark: no groups; an odd trailing byte is dropped.
    CResearchParameterAnalizer::AnalyzeBytes("\xFF\xFE", groups);
    EXPECT_TRUE(groups.empty());
    CResearchParameterAnalizer::AnalyzeBytes(std::string("\xFF\xFE[\0" "0\0]\0" "1", 7), groups);
    ASSERT_EQ(groups.size(), 1u);
}

// The seven storages of the wizard's pages.
struct Pages : CWizardStorageSet {
    void AddEntry(std::initializer_list<int> levels)
    {
        WDS_DATA_SELECTINDEX_BASE entry;
        int i = 0;
        for (int level : levels)
            entry.level[i++] = level;
        entry.selected = 1;
        conditions.AddSelected(entry);
    }
    void AddFormat(int code)
    {
        WDS_DATA_SELECTDAIMON record;
        record.code = code;
        formatsManual.AddSelected(record);
    }
    void AddQuestion(std::initializer_list<int> levels, int key, int sequence)
    {
        WDS_DATA_SELECTQUESTION q;
        int i = 0;
        for (int level : levels)
            q.level[i++] = level;
        q.key = key;
        q.sequence = sequence;
        subQuestionsManual.AddSelected(q);
    }
};

// The block a fresh interpreter writes after reading a caller's file (the
// reading half of a re-search and the writing half of the next print).
std::string RewrittenBlock(const std::string& callersFile)
{
    ResearchGroups groups;
    CResearchParameterAnalizer::AnalyzeBytes(Utf16File(callersFile), groups);
    Pages pages;
    SearchInfoWrapper info;
    info.Init(nullptr, nullptr, 3);
    CResearchParameterInterpreter interpreter(info, nullptr, "2.100000", {});
    interpreter.Dispatch(pages.All(), groups);
    CMemFile file;
    interpreter.Write(pages.All(), file);
    std::u16string text;
    for (size_t i = 0; i + 1 < file.Data().size(); i += 2)
        text += static_cast<char16_t>(file.Data()[i] | (file.Data()[i + 1] << 8));
    return Utf16ToUtf8(text);
}

TEST(ResearchRoundTrip, LevelsStayFourHexadecimalDigits)
{
    // A sign is not a digit: the level is 0 and writes as four digits, so
    // the next re-search reads the same levels.
    struct Case {
        const char* file;
        const char* bookLine;
        const char* rangeLine;
    } cases[] = {
        {"[0]0001 [1]-002", "[0]0001\r\n", "[1]0000000000000000,\r\n"},
        {"[0]-001 [1]0001-002", "[0]0000\r\n", "[1]0001000000000000,\r\n"},
        {"[0]00a1 [1]0001+0020003", "[0]00a1\r\n", "[1]0001000000030000,\r\n"},
        {"[0]ffff [1]FFFF 0x01", "[0]ffff\r\n", "[1]ffff000000000000,0000000000000000,\r\n"},
    };
    for (const Case& c : cases) {
        const std::string block = RewrittenBlock(c.file);
        EXPECT_NE(block.find(c.bookLine), std::string::npos) << c.file << "\n" << block;
        EXPECT_NE(block.find(c.rangeLine), std::string::npos) << c.file << "\n" << block;
        // Written once more, the block is the same.
        EXPECT_EQ(RewrittenBlock(block.substr(block.find("[V]"))), block) << c.file;
    }
}

class ResearchFiles : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        ASSERT_EQ(InitFails(*CPathManager::GetInstance()), -1);
        ASSERT_EQ(CMdbController::GetInstance()->Open(), 1);
        m_callerFolder = m_root + "/caller";
        std::filesystem::create_directories(m_callerFolder);
    }
    std::string WriteBlock(Pages& pages, SearchInfoWrapper& info)
    {
        std::string path = m_root + "/block.txt";
        CFile file;
        EXPECT_TRUE(file.OpenUtf8(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        CUnicodeFileGenerator().WriteBOM(file);
        Processor(info).WriteTo(pages.All(), file);
        file.Close();
        return path;
    }
    CResearchProcessor Processor(SearchInfoWrapper& info)
    {
        return CResearchProcessor(info, CMdbController::GetInstance(), "2.100000", {m_callerFolder.c_str()});
    }
    std::string Text(const std::string& path)
    {
        std::string bytes = ReadAll(path);
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        return Utf16ToUtf8(text);
    }
    std::string m_callerFolder;
};

TEST_F(ResearchFiles, WritesTheBlockExactly)
{
    Pages pages;
    pages.book.SetBook(18);
    pages.AddEntry({18, 1, 2});
    pages.AddFormat(0x101);
    pages.AddFormat(0x102);
    pages.AddQuestion({18, 1, 2}, 11, 0);
    pages.AddQuestion({18, 1, 2}, 11, 3);
    SearchInfoWrapper fresh;
    fresh.Init(nullptr, nullptr, 3);
    EXPECT_EQ(Text(WriteBlock(pages, fresh)),
        "<SearchProgID>Ruko</SearchProgID>\r\n<SearchInfo>\r\n[V]2.100000\r\n[0]0012\r\n[1]0001000200000000,\r\n"
        "[2]0,1,1,1,1,7,3\r\n[3]0101,0102,\r\n[4]1,0\r\n</SearchInfo>\r\n"
        "<MondaiID>\r\n0000001100000,0\r\n0000001100003,0\r\n</MondaiID>\r\n"
        "<MondaiID2>\r\n18,1,2,0,0,0,11,0,0\r\n18,1,2,0,0,0,11,3,0\r\n</MondaiID2>\r\n");
}

TEST_F(ResearchFiles, RoundTripRestoresTheConditions)
{
    Pages written;
    written.book.SetBook(12);
    written.AddEntry({12, 1});
    written.AddEntry({12, 3, 2});
    written.AddEntry({12, 2, 3, 1});
    written.conditions.SetLevel(0, false);
    written.conditions.SetTarget(2, false);
    written.conditions.SetPageFrom(12);
    written.conditions.SetLineFrom(5);
    written.conditions.SetPageTo(20);
    written.output.SetKeepSearchScreen(0);
    written.output.SetOutputKind(2);
    SearchInfoWrapper fresh;
    fresh.Init(nullptr, nullptr, 3);
    std::string block = WriteBlock(written, fresh);

    Pages read;
    SearchInfoWrapper info;
    info.Init(nullptr, nullptr, 3);
    Processor(info).RestoreFrom(read.All(), block.c_str());
    EXPECT_EQ(read.book.GetBook(), 12);
    CSQLStatementProcessorBase before, after;
    written.RegisterWith(before);
    read.RegisterWith(after);
    EXPECT_EQ(after.GetConditions(), before.GetConditions());
    EXPECT_EQ(after.GetConditions(), " AND M30INDEX IN(1,302,20301) AND M30LEVEL IN(0,40) AND M30TAISHO IN(1,2)");
    read.conditions.SetRangeMode(1);
    written.conditions.SetRangeMode(1);
    EXPECT_EQ(after.GetConditions(), before.GetConditions());
    EXPECT_EQ(read.output.GetKeepSearchScreen(), 0);
    EXPECT_EQ(read.output.GetOutputKind(), 2);
    EXPECT_EQ(access(block.c_str(), F_OK), 0);  // not in the caller's folder: left
}

TEST_F(ResearchFiles, ReSearchRebuildsSelectionsFromTheCallersList)
{
    std::string path = m_callerFolder + "/info.txt";
    WriteText(path, Utf16File("[0]000c\r\n[2]1,3\r\n"));
    // The bank keys its main questions apart from their formats: the
    // header row of MainQuestionKey(12) says format 12; key 52 is no main
    // question of the bank and stands for its format itself.
    const int main12 = MainQuestionKey(12);
    MONDAI_ID_NODE2 n4{{}, 99980001, 1, 0, nullptr};
    MONDAI_ID_NODE2 n3{{12, 1, 2, 0, 0, 0}, main12, 1, 0, &n4};
    MONDAI_ID_NODE2 n2{{}, 52, 0, 0, &n3};
    MONDAI_ID_NODE2 n1{{}, main12, 0, 0, &n2};
    CString text2(path.c_str());
    SEARCH_PROC_INPUT2 input{"editor", text2, &n1};
    SEARCH_PROC_OUTPUT output{nullptr, nullptr};
    SearchInfoWrapper info;
    info.Init(&input, &output, 2);

    Pages pages;
    Processor(info).RestoreFrom(pages.All(), text2);
    EXPECT_EQ(pages.book.GetBook(), 12);
    EXPECT_EQ(pages.conditions.GetRangeMode(), 1);
    EXPECT_EQ(pages.conditions.GetPageFrom(), 3u);
    EXPECT_EQ(pages.conditions.GetPageTo(), 1u);  // missing values keep the defaults
    ASSERT_EQ(pages.formatsManual.GetSelected().size(), 2u);
    EXPECT_EQ(static_cast<WDS_DATA_SELECTDAIMON*>(pages.formatsManual.GetSelected().front())->code, 12);
    EXPECT_EQ(static_cast<WDS_DATA_SELECTDAIMON*>(pages.formatsManual.GetSelected().back())->code, 52);
    ASSERT_EQ(pages.subQuestionsManual.GetSelected().size(), 2u);
    auto* bank = static_cast<WDS_DATA_SELECTQUESTION*>(pages.subQuestionsManual.GetSelected().front());
    EXPECT_EQ(bank->format, 12);
    EXPECT_EQ(bank->level[0], 0);
    auto* unregistered = static_cast<WDS_DATA_SELECTQUESTION*>(pages.subQuestionsManual.GetSelected().back());
    EXPECT_EQ(unregistered->level[0], 999);
    EXPECT_EQ(unregistered->format, 99980001);
    EXPECT_EQ(unregistered->flag, 1);
    EXPECT_NE(access(path.c_str(), F_OK), 0);  // the caller's file is gone

    // Writing the new print fills the caller's result list.
    std::string block = WriteBlock(pages, info);
    auto* node = static_cast<MONDAI_ID_NODE2*>(output.resultList);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->key, main12);
    ASSERT_NE(node->next, nullptr);
    EXPECT_EQ(node->next->code[0], 999);
    std::free(node->next);
    std::free(node);
    EXPECT_NE(Text(block).find("<MondaiID>\r\n0000501200001,0\r\n9998000100001,0\r\n</MondaiID>"), std::string::npos);
}

TEST_F(ResearchFiles, MainQuestionsOfOneFormatChooseItOnce)
{
    std::string path = m_callerFolder + "/info.txt";
    WriteText(path, Utf16File("[0]000b\r\n"));
    // Two main questions of format 31: one keyed apart, one keyed by its
    // format (no header row of that key); then format 121's.
    MONDAI_ID_NODE2 n3{{}, MainQuestionKey(121), 0, 0, nullptr};
    MONDAI_ID_NODE2 n2{{}, 31, 0, 0, &n3};
    MONDAI_ID_NODE2 n1{{}, MainQuestionKey(31), 0, 0, &n2};
    CString text2(path.c_str());
    SEARCH_PROC_INPUT2 input{"editor", text2, &n1};
    SEARCH_PROC_OUTPUT output{nullptr, nullptr};
    SearchInfoWrapper info;
    info.Init(&input, &output, 2);
    Pages pages;
    Processor(info).RestoreFrom(pages.All(), text2);
    std::vector<int> codes;
    for (auto* record : pages.formatsManual.GetSelected())
        codes.push_back(static_cast<WDS_DATA_SELECTDAIMON*>(record)->code);
    EXPECT_EQ(codes, (std::vector<int>{31, 121}));
}

TEST_F(ResearchFiles, OnlyThePlainFileInTheCallersFolderIsDeleted)
{
    SearchInfoWrapper info;
    info.Init(nullptr, nullptr, 3);
    Pages pages;
    // Nothing usable, still deleted.
    std::string empty = m_callerFolder + "/empty.txt";
    WriteText(empty, "");
    Processor(info).RestoreFrom(pages.All(), empty.c_str());
    EXPECT_NE(access(empty.c_str(), F_OK), 0);

    std::string elsewhere = m_root + "/keep.txt";
    WriteText(elsewhere, Utf16File("[0]0001"));
    std::string link = m_callerFolder + "/link.txt";
    ASSERT_EQ(symlink(elsewhere.c_str(), link.c_str()), 0);
    Processor(info).RestoreFrom(pages.All(), link.c_str());
    EXPECT_EQ(pages.book.GetBook(), 1);
    EXPECT_EQ(access(elsewhere.c_str(), F_OK), 0);
    struct stat st;
    EXPECT_EQ(lstat(link.c_str(), &st), 0);

    std::string missing = m_callerFolder + "/missing.txt";
    try {
        Processor(info).RestoreFrom(pages.All(), missing.c_str());
        ADD_FAILURE() << "no exception";
    } catch (const RPIException& e) {
        EXPECT_EQ(e.GetCode(), RPIException::kReadFailed);
        e.ShowMessage();
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text, "再検索情報の読込みに失敗しました。");
    }
    EXPECT_EQ(RPIException(2).GetText(), "再検索情報の出力に失敗しました。");
    EXPECT_EQ(RPIException(7).GetText(), "再検索情報エラーが発生しました。");
}

} // namespace
