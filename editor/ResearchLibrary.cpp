#include "editor/ResearchLibrary.h"

CResearchLibrary::~CResearchLibrary() { Free(); }

CResearchLibrary::Status CResearchLibrary::Load(const std::string& path)
{
    Free();
    // A full path: the library is never looked for along the system's
    // search path or the working folder.
    if (!m_module.Load(path))
        return Status::NotLoaded;
    m_proc20 = reinterpret_cast<SearchProc>(m_module.Symbol("SearchProc20"));
    if (!m_proc20)
        m_proc2 = reinterpret_cast<SearchProc>(m_module.Symbol("SearchProc2"));
    if (!m_proc20 && !m_proc2)
        m_proc = reinterpret_cast<SearchProc>(m_module.Symbol("SearchProc"));
    return m_proc20 || m_proc2 || m_proc ? Status::Loaded : Status::NoEntryPoint;
}

void CResearchLibrary::Free()
{
    m_module.Free();
    m_proc20 = m_proc2 = m_proc = nullptr;
}
