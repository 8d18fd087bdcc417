// Fuzz target of the re-search information reader: a caller's file goes
// through the tokenizer and the executors into fresh storages, which are
// then written out again. What is written reads back to the same storages:
// the block written from them once more is the same, byte for byte (a
// value the reader let through that the writer cannot give back in its own
// form would make the next re-search read other choices).
#include "platform/File.h"
#include "search/ResearchInfo.h"
#include "search/SearchInfo.h"
#include "search/WizardStorageSet.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The block written after reading the bytes of a caller's file.
std::string Rewrite(const std::string& callersFile)
{
    ResearchGroups groups;
    CResearchParameterAnalizer::AnalyzeBytes(callersFile, groups);
    CWizardStorageSet pages;
    SearchInfoWrapper info;
    info.Init(nullptr, nullptr, 3);
    CResearchParameterInterpreter interpreter(info, nullptr, "2.100000", {});
    interpreter.Dispatch(pages.All(), groups);
    CMemFile file;
    interpreter.Write(pages.All(), file);
    return std::string(file.Data().begin(), file.Data().end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string written = Rewrite(std::string(reinterpret_cast<const char*>(data), size));
    // The writer leaves the byte-order mark to its caller.
    if (Rewrite("\xFF\xFE" + written) != written)
        std::abort();
    return 0;
}
