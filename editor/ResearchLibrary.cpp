#include "editor/ResearchLibrary.h"

#include <dlfcn.h>

CResearchLibrary::~CResearchLibrary() { Free(); }

CResearchLibrary::Status CResearchLibrary::Load(const std::string& path)
{
    Free();
    // A full path: the library is never looked for along the system's
    // search path or the working folder.
    if (path.empty() || path.front() != '/')
        return Status::NotLoaded;
    m_module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_module)
        return Status::NotLoaded;
    m_proc20 = reinterpret_cast<SearchProc>(dlsym(m_module, "SearchProc20"));
    if (!m_proc20)
        m_proc2 = reinterpret_cast<SearchProc>(dlsym(m_module, "SearchProc2"));
    if (!m_proc20 && !m_proc2)
        m_proc = reinterpret_cast<SearchProc>(dlsym(m_module, "SearchProc"));
    return m_proc20 || m_proc2 || m_proc ? Status::Loaded : Status::NoEntryPoint;
}

void CResearchLibrary::Free()
{
    if (m_module)
        dlclose(m_module);
    m_module = nullptr;
    m_proc20 = m_proc2 = m_proc = nullptr;
}
