// A search library for the re-search library's tests: each entry point
// appends its name and the first text of the input block to $RESEARCH_TEST_LOG,
// hands back a result path and returns 1.
#include "search/SearchProcBlocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
int Answer(const char* name, const char* text, void* output)
{
    if (const char* path = std::getenv("RESEARCH_TEST_LOG")) {
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s %s\n", name, text ? text : "null");
            std::fclose(file);
        }
    }
    if (output)
        static_cast<SEARCH_PROC_OUTPUT*>(output)->resultPath = strdup("/tmp/result.qvp");
    return 1;
}
} // namespace

extern "C" {
__attribute__((visibility("default"))) int SearchProcA20(const void* in, void* out)
{
    return Answer("A20", in ? static_cast<const SEARCH_PROC_INPUT20*>(in)->text1 : nullptr, out);
}
__attribute__((visibility("default"))) int SearchProcA2(const void* in, void* out)
{
    return Answer("A2", in ? static_cast<const SEARCH_PROC_INPUT2*>(in)->text1 : nullptr, out);
}
__attribute__((visibility("default"))) int SearchProcA(const void* in, void* out)
{
    return Answer("A", in ? static_cast<const SEARCH_PROC_INPUT*>(in)->text1 : nullptr, out);
}
}
