// A search library for the launcher's tests. Each call of SearchProcA20
// appends "call <in> <out>" to the file $RUKO_TEST_LOG ("null" for a null
// block) and returns $RUKO_TEST_RESULT; unloading appends "unloaded".
// Built with WITHOUT_ENTRY_POINT it exports no entry point. Loading it
// makes the file $RUKO_TEST_LOADED_MARKER, before any entry point is looked
// for.
#include <cstdio>
#include <cstdlib>

namespace {
void Log(const char* line)
{
    const char* path = std::getenv("RUKO_TEST_LOG");
    if (!path)
        return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }
}

__attribute__((destructor)) void Unloaded() { Log("unloaded"); }

__attribute__((constructor)) void Loaded()
{
    if (const char* marker = std::getenv("RUKO_TEST_LOADED_MARKER")) {
        if (std::FILE* file = std::fopen(marker, "w"))
            std::fclose(file);
    }
}
} // namespace

#ifndef WITHOUT_ENTRY_POINT
extern "C" __attribute__((visibility("default"))) int SearchProcA20(void* in, void* out)
{
    char line[64];
    std::snprintf(line, sizeof line, "call %s %s", in ? "block" : "null", out ? "block" : "null");
    Log(line);
    const char* result = std::getenv("RUKO_TEST_RESULT");
    return result ? std::atoi(result) : 0;
}
#else
extern "C" __attribute__((visibility("default"))) int SearchProcA(void*, void*) { return 0; }
#endif
