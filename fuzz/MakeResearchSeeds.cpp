// Writes the seed corpus of the re-search information reader with its
// writer: blocks of several books, contents ranges, conditions, formats,
// outputs and question lists.
//
//   ruko-fuzz-seeds CORPUS-FOLDER
//
// The seeds go into CORPUS-FOLDER/ResearchInfoFuzz/seed-*.
#include "platform/File.h"
#include "search/ResearchInfo.h"
#include "search/SearchInfo.h"
#include "search/WizardStorageSet.h"
#include "search/printgen/UnicodeFileGenerator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void FillPages(CWizardStorageSet& pages, int seed)
{
    pages.book.SetBook(10 + seed);
    for (int e = 0; e <= seed % 4; ++e) {
        WDS_DATA_SELECTINDEX_BASE entry;
        entry.level[0] = 10 + seed;
        for (int level = 1; level <= 1 + (seed + e) % 5; ++level)
            entry.level[level] = level + e;
        entry.selected = 1;
        pages.conditions.AddSelected(entry);
    }
    pages.conditions.SetRangeMode(seed % 2);
    pages.conditions.SetPageFrom(seed * 7);
    pages.conditions.SetLineTo(seed * 13);
    pages.conditions.SetLevel(seed % 2, false);
    for (int f = 0; f < seed % 3; ++f) {
        WDS_DATA_SELECTDAIMON format;
        format.code = 11 + 10 * f;
        pages.formatsManual.AddSelected(format);
    }
    for (int q = 0; q < seed; ++q) {
        WDS_DATA_SELECTQUESTION question;
        question.level[0] = 10 + seed;
        question.key = 11 + q;
        question.sequence = q;
        pages.subQuestionsManual.AddSelected(question);
    }
    pages.output.SetOutputKind(seed % 4);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/ResearchInfoFuzz";
    std::filesystem::create_directories(folder);
    for (int seed = 0; seed < 8; ++seed) {
        CWizardStorageSet pages;
        FillPages(pages, seed);
        SearchInfoWrapper info;
        info.Init(nullptr, nullptr, 3);
        CFile file;
        if (!file.OpenUtf8(folder + "/seed-" + std::to_string(seed), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
            return 1;
        CUnicodeFileGenerator().WriteBOM(file);
        CResearchParameterInterpreter(info, nullptr, "2.100000", {}).Write(pages.All(), file);
        file.Close();
    }
    return 0;
}
