// Fuzz target of the re-search information reader: a caller's file goes
// through the tokenizer and the executors into fresh storages, which are
// then written out again. "--make-corpus DIR" writes the seed corpus with
// the writer.
#include "platform/File.h"
#include "search/ResearchInfo.h"
#include "search/SearchInfo.h"
#include "search/WizardStorageSet.h"
#include "search/printgen/UnicodeFileGenerator.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

typedef CWizardStorageSet Pages;

std::string Write(Pages& pages)
{
    SearchInfoWrapper info;
    info.Init(nullptr, nullptr, 3);
    CMemFile file;
    CUnicodeFileGenerator().WriteBOM(file);
    CResearchParameterInterpreter(info, nullptr, "2.100000", {}).Write(pages.All(), file);
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void MakeCorpus(const std::string& folder)
{
    for (int seed = 0; seed < 8; ++seed) {
        Pages pages;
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
        std::ofstream(folder + "/seed-" + std::to_string(seed), std::ios::binary) << Write(pages);
    }
}

} // namespace

bool VakoFuzzOptions(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--make-corpus") == 0) {
        MakeCorpus(argv[2]);
        return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResearchGroups groups;
    CResearchParameterAnalizer::AnalyzeBytes(std::string(reinterpret_cast<const char*>(data), size), groups);
    Pages pages;
    SearchInfoWrapper info;
    info.Init(nullptr, nullptr, 3);
    CResearchParameterInterpreter interpreter(info, nullptr, "2.100000", {});
    interpreter.Dispatch(pages.All(), groups);
    Write(pages);
    return 0;
}
