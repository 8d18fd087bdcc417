// The outside re-search library, loaded by its full path from the
// program's folder; the first entry point found of "SearchProc20",
// "SearchProc2" and "SearchProc" is kept.
#pragma once

#include <string>

class CResearchLibrary {
public:
    enum class Status { NotLoaded, NoEntryPoint, Loaded };
    // The library's entry points: two records in, int out (1 = success).
    using SearchProc = int (*)(void* input, void* output);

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
    void* m_module = nullptr;
    SearchProc m_proc20 = nullptr;
    SearchProc m_proc2 = nullptr;
    SearchProc m_proc = nullptr;
};
