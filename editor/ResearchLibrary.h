// The outside re-search library, loaded by its full path from the
// program's folder (a regular file only, as every library loaded by path);
// the first entry point found of "SearchProc20", "SearchProc2" and
// "SearchProc" is kept.
#pragma once

#include "model/CMondaiInfo.h"
#include "platform/SharedLibrary.h"

#include <string>

class CResearchLibrary {
public:
    enum class Status { NotLoaded, NoEntryPoint, Loaded };
    // The library's entry points: the input and the output record, int
    // out (1 = success); C calling convention.
    using SearchProc = int (*)(void* input, void* output);

    // The records, in the platform's natural layout. Texts are code page
    // 932; paths are the file system's bytes.
    struct SEARCH_PROC_INPUT {  // "SearchProc"
        const char* searchId;
        const char* searchInfoPath;
        MONDAI_ID_NODE* list;
    };
    struct SEARCH_PROC_INPUT2 {  // "SearchProc2"
        const char* searchId;
        const char* searchInfoPath;
        MONDAI_ID_NODE2* list;
    };
    struct SEARCH_PROC_INPUT20 {  // "SearchProc20"
        const char* searchId;
        const char* searchInfoPath;
        const char* worksheetCopyPath;
        MONDAI_ID_NODE2* list;
    };
    // Zeroed by the caller, filled by the library: the result path
    // (released with free) and the result nodes (each released with free).
    struct SEARCH_PROC_OUTPUT {
        char* resultPath;
        void* list;
    };

    CResearchLibrary() = default;
    ~CResearchLibrary();
    CResearchLibrary(const CResearchLibrary&) = delete;
    CResearchLibrary& operator=(const CResearchLibrary&) = delete;

    // Loads the library file at path (UTF-8).
    Status Load(const std::string& path);
    void Free();

    SearchProc GetSearchProc20() const { return m_proc20; }
    SearchProc GetSearchProc2() const { return m_proc2; }
    SearchProc GetSearchProc() const { return m_proc; }

    // The library's file name beside the program.
    static const char* FileName() { return "libResearch.so"; }

private:
    vako::CSharedLibrary m_module;
    SearchProc m_proc20 = nullptr;
    SearchProc m_proc2 = nullptr;
    SearchProc m_proc = nullptr;
};
