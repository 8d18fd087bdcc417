// The print-data benchmark: on the 50,000-question bank, prints of 50, 100
// and 500 questions are generated; then a re-search carries over a
// previous print (10 changed questions, a name field, two gai sections) and
// the format (pattern 1, a split for every main question) is written.
// Each step is timed (median of 5 runs).
#include "BankBenchSupport.h"

#include "platform/CodePage.h"
#include "search/MdbController.h"
#include "search/PathManager.h"
#include "search/printgen/PrintDataGenerator.h"
#include "search/printgen/QvpFormatManager.h"
#include "search/printgen/QvpReflector.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

// A generator over a fixed question list.
class ListGenerator : public CPrintDataGenerator {
public:
    std::vector<SSG_SELECT_QUESTION_SQL> entries;

protected:
    QuestionList& GetQuestionList() override
    {
        m_list.clear();
        for (SSG_SELECT_QUESTION_SQL& entry : entries)
            m_list.push_back(&entry);
        return m_list;
    }

private:
    QuestionList m_list;
};

// The first `count` questions of the installed bank, grouped under their
// main questions (ten sub-questions each).
std::vector<SSG_SELECT_QUESTION_SQL> ChooseQuestions(int count)
{
    std::vector<SSG_SELECT_QUESTION_SQL> entries;
    _RecordsetPtr rs;
    CMdbController::GetInstance()->OpenTable(rs, "WHERE M30MSEQ<>0 AND M30PATH<10 ORDER BY M30MKEY, M30MSEQ", 30, 0, 1);
    int lastKey = -1, inMain = 0;
    for (; !rs->IsEOF() && static_cast<int>(entries.size()) < count; rs->MoveNext()) {
        int key = rs->GetCollect("M30MKEY").ToLong(), seq = rs->GetCollect("M30MSEQ").ToLong();
        int path = rs->GetCollect("M30PATH").ToLong();
        auto add = [&](int k, int s, int p) {
            SSG_SELECT_QUESTION_SQL entry;
            entry.key = k;
            entry.sequence = s;
            entry.path = p;
            int table = entry.IsPathZeroOrSpecial() ? 40 : 50;
            entry.clause.Format("WHERE M%dMKEY=%d AND M%dMSEQ=%d", table, k, table, s);
            entries.push_back(entry);
        };
        if (key != lastKey || inMain == 10) {
            add(key, 0, 0);
            lastKey = key;
            inMain = 0;
        }
        add(key, seq, path);
        ++inMain;
    }
    return entries;
}

// The previous print of a re-search: the generated print with ten changed
// questions, a name field and two gai sections.
std::string MakePrevious(const std::string& print)
{
    std::ifstream in(print, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    std::string xml = Utf16ToUtf8(text);
    xml.replace(xml.find("UTF-16"), 6, "UTF-8");
    xml.replace(xml.find("<dmon>"), 0, "<kim><sp>name</sp></kim><gai><sp>one</sp></gai><gai><sp>two</sp></gai>");
    xml.replace(xml.find("</xsl:stylesheet>"), 0,
        "<xsl:template match=\"/print/kim\"><fo:block/></xsl:template>"
        "<xsl:template match=\"/print/gai[1]\"><fo:block/></xsl:template>"
        "<xsl:template match=\"/print/gai[2]\"><fo:block/></xsl:template>");
    size_t second = xml.find("<xsl:apply-templates select=\"/print/dmon[2]/mon/dai\"/>");
    xml.replace(second, 0, "<xsl:apply-templates select=\"/print/gai[1]\"/>");
    size_t third = xml.find("<xsl:apply-templates select=\"/print/dmon[3]/mon/dai\"/>");
    xml.replace(third, 0, "<xsl:apply-templates select=\"/print/gai[2]\"/>");
    return xml;
}

std::string IdsOf(const std::vector<SSG_SELECT_QUESTION_SQL>& entries, int changed)
{
    std::string ids = "<MondaiID2>\r\n";
    int i = 0;
    for (const SSG_SELECT_QUESTION_SQL& entry : entries)
        ids += "0,0,0,0,0,0," + std::to_string(entry.key) + "," + std::to_string(entry.sequence) + "," +
               (entry.sequence != 0 && i++ < changed ? "1" : "0") + "\r\n";
    return ids + "</MondaiID2>";
}

} // namespace

int main()
{
    char pattern[] = "/tmp/ruko-printgen-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    std::string root = pattern;
    std::string bank = root + "/bank";
    if (!BuildBenchBank(bank))
        return 1;
    setenv("XDG_CONFIG_DIRS", (root + "/etc").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/home").c_str(), 1);
    setenv("TMPDIR", (root + "/tmp").c_str(), 1);
    fs::create_directories(root + "/tmp");
    fs::create_directories(root + "/inst");
    fs::create_directories(root + "/etc/Korvane Belstraden");
    fs::copy_file(RUKO_LIBRARY, root + "/inst/libRuko.so");
    std::ofstream(root + "/etc/Korvane Belstraden/Ruko.conf")
        << "[Path]\nInstPath=" << root << "/inst/\nEditPath=" << root << "/editor\nMdbPath=" << bank << "\n";
    CPathManager::GetInstance()->Init();
    if (CMdbController::GetInstance()->Open() != 1)
        return 1;

    std::printf("questions  generate  carry-over  format   (ms, median of 5)\n");
    for (int count : {50, 100, 500}) {
        ListGenerator generator;
        generator.entries = ChooseQuestions(count);
        generator.SetSearchInfoWriter([&](CFile& file) {
            std::u16string ids = Utf8ToUtf16(IdsOf(generator.entries, 0));
            CUnicodeFileGenerator().WriteWide(file, ids);
        });
        CString print;
        QvpFormatManager::GetInstance()->Init(0, nullptr, nullptr);
        double generate = MedianMilliseconds(5, [&] { generator.Generate(print); });
        std::string printPath = AnsiToUtf8(print.str());

        std::string previous = MakePrevious(printPath);
        std::string ids = IdsOf(generator.entries, 10);
        previous.replace(previous.find("<MondaiID2>"), previous.find("</MondaiID2>") + 12 - previous.find("<MondaiID2>"), ids);
        std::string previousPath = root + "/previous.xml";
        std::ofstream(previousPath, std::ios::binary) << previous;
        std::string copy = root + "/new.xml";
        double carry = MedianMilliseconds(5, [&] {
            fs::copy_file(printPath, copy, fs::copy_options::overwrite_existing);
            QvpReflector reflector;
            if (!reflector.Reflect(previousPath.c_str(), copy.c_str()))
                std::fprintf(stderr, "the carry-over failed\n");
        });

        QvpFormatManager& manager = *QvpFormatManager::GetInstance();
        PageFormat format;
        format.fieldSequence = 1;
        manager.ApplyEdit(format);
        std::vector<PartViewRow>& rows = manager.ViewRows();
        rows.clear();
        int mainNo = 0, sub = 0;
        for (const SSG_SELECT_QUESTION_SQL& entry : generator.entries) {
            if (entry.sequence == 0) {
                ++mainNo;
                sub = 0;
            } else {
                ++sub;
            }
            rows.push_back({mainNo, sub, 1, sub ? 1 : 0, sub ? 1 : 0, 0});
        }
        manager.MainLayouts().clear();
        for (int m = 1; m <= mainNo; ++m)
            manager.MainLayouts().push_back({m, 40});
        double formatTime = MedianMilliseconds(5, [&] {
            fs::copy_file(printPath, copy, fs::copy_options::overwrite_existing);
            if (!manager.WriteFormatToFile(Utf8ToAnsi(copy).c_str()))
                std::fprintf(stderr, "the format step failed\n");
        });
        std::printf("%9d  %8.1f  %10.1f  %6.1f\n", count, generate, carry, formatTime);
        QvpFormatManager::Release();
    }
    CMdbController::Release();
    CPathManager::GetInstance()->DeleteTempFiles();
    CPathManager::Release();
    fs::remove_all(root);
    return 0;
}
