// Random-draw and re-search benchmark on a bank of 50,000 questions (10
// books of 5,000, 24 formats): the automatic question lists of a whole book
// with 5 formats of 10 questions (Prepare once, then each pattern), and the
// re-search information of a 200-question print written and read back (its
// 200 question rows read from the bank). Reports medians.
#include "BankBenchSupport.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "samples/bank/BankBuilder.h"
#include "search/MdbController.h"
#include "search/PathManager.h"
#include "search/RandomSelection.h"
#include "search/SQLStatementProcessor.h"
#include "search/ResearchInfo.h"
#include "search/SearchInfo.h"
#include "search/WizardStorageSet.h"
#include "search/WordDuplicationChecker.h"
#include "search/printgen/UnicodeFileGenerator.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

void Line(const char* what, double ms, double target)
{
    std::printf("  %-52s %8.3f ms  (target %.0f ms)%s\n", what, ms, target, ms <= target ? "" : "  OVER");
}

typedef CWizardStorageSet Pages;

} // namespace

int main()
{
    char pattern[] = "/tmp/ruko-draw-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    std::string root = pattern;
    if (!BuildBenchBank(root + "/bank"))
        return 1;
    std::filesystem::create_directories(root + "/config/Korvane Belstraden");
    std::ofstream(root + "/config/Korvane Belstraden/Ruko.conf")
        << "[Path]\nInstPath=" << root << "\nEditPath=" << root << "\nMdbPath=" << root << "/bank\n";
    setenv("XDG_CONFIG_DIRS", (root + "/config").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/none").c_str(), 1);
    setenv("TMPDIR", root.c_str(), 1);
    try {
        CPathManager::GetInstance()->Init();
    } catch (const PathManagerException& e) {
        std::fprintf(stderr, "%s\n", AnsiToUtf8(e.GetText().str()).c_str());
        return 1;
    }
    CMdbController* db = CMdbController::GetInstance();
    if (!db->Open())
        return 1;

    Pages pages;
    pages.RegisterWith(*CSQLStatementProcessor::GetInstance());
    pages.book.SetBook(15);
    for (int format : {12, 13, 52, 53, 112}) {
        WDS_DATA_SELECTSHOMONAUTO record;
        record.code = format;
        record.count = 10;
        record.selected = 1;
        pages.subQuestionsAuto.AddSelected(record);
    }
    std::printf("automatic question lists, book 15, 5 formats of 10 questions\n");
    CAutoQListGenerator* generator = CAutoQListGenerator::GetInstance();
    int prepared = 0;
    Line("Prepare", MedianMilliseconds(11, [&] { prepared = generator->Prepare(); }), 15);
    int drawn = 0;
    Line("NextPattern", MedianMilliseconds(101, [&] { drawn = generator->NextPattern(); }), 1);
    if (prepared != 1 || drawn != 1)
        std::printf("  (the draws failed: Prepare %d, NextPattern %d)\n", prepared, drawn);

    // A 200-question print: the first 200 sub-questions of book 15, and the
    // caller's list of the same questions.
    Pages print;
    print.book.SetBook(15);
    std::vector<MONDAI_ID_NODE2> nodes;
    _RecordsetPtr rs;
    db->OpenRecordset(rs, "SELECT * FROM Q_M30_QUESTION WHERE M30SKEY=15 ORDER BY M30MKEY, M30MSEQ LIMIT 200", 0, 0, 1);
    for (; !rs->IsEOF(); rs->MoveNext()) {
        WDS_DATA_SELECTQUESTION q;
        for (int level = 0; level < 6; ++level)
            q.level[level] = db->GetKeyLevel(rs, level, 30);
        q.key = rs->GetCollect("M30MKEY").ToLong();
        q.sequence = rs->GetCollect("M30MSEQ").ToLong();
        print.subQuestionsManual.AddSelected(q);
        MONDAI_ID_NODE2 node{};
        std::copy(q.level, q.level + 6, node.code);
        node.key = q.key;
        node.sequence = q.sequence;
        nodes.push_back(node);
    }
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i].next = &nodes[i + 1];
    std::string file = root + "/research.txt";
    SEARCH_PROC_INPUT20 input{"bench", file.c_str(), "", nodes.data()};
    std::printf("re-search information of a %zu-question print\n", nodes.size());
    double ms = MedianMilliseconds(21, [&] {
        SEARCH_PROC_OUTPUT output{nullptr, nullptr};
        SearchInfoWrapper info;
        info.Init(&input, &output, 3);
        CResearchProcessor processor(info, db, "2.100000", {});
        CFile out;
        out.OpenUtf8(file, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        CUnicodeFileGenerator().WriteBOM(out);
        processor.WriteTo(print.All(), out);
        out.Close();
        Pages restored;
        processor.RestoreFrom(restored.All(), file.c_str());
        for (auto* node = static_cast<MONDAI_ID_NODE2*>(output.resultList); node;) {
            auto* next = node->next;
            std::free(node);
            node = next;
        }
    });
    Line("write and read (200 question rows)", ms, 10);

    CAutoQListGenerator::Release();
    CWordDuplicationChecker::Release();
    CSQLStatementProcessor::Release();
    CMdbController::Release();
    CPathManager::Release();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
