// Fuzz target of the re-search information reader: a caller's file goes
// through the tokenizer and the executors into fresh storages, which are
// then written out again.
#include "platform/File.h"
#include "search/ResearchInfo.h"
#include "search/SearchInfo.h"
#include "search/WizardStorageSet.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResearchGroups groups;
    CResearchParameterAnalizer::AnalyzeBytes(std::string(reinterpret_cast<const char*>(data), size), groups);
    CWizardStorageSet pages;
    SearchInfoWrapper info;
    info.Init(nullptr, nullptr, 3);
    CResearchParameterInterpreter interpreter(info, nullptr, "2.100000", {});
    interpreter.Dispatch(pages.All(), groups);
    CMemFile file;
    interpreter.Write(pages.All(), file);
    return 0;
}
