#include "platform/SharedLibrary.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace vako {

bool CSharedLibrary::Load(const std::string& path, Unload unload)
{
    Free();
    if (path.empty() || path[0] != '/') {
        m_error = "not an absolute path: " + path;
        return false;
    }
    // The loader opens the file without O_NONBLOCK: a FIFO in the library's
    // place would hold the program in that open for ever, and a device would
    // be read as if it were a library. So the file is opened here first,
    // without waiting, and checked on that descriptor. The loader then opens
    // the path again (loading /proc/self/fd/N instead would name the library
    // by a descriptor number in every backtrace and symbolizer): between the
    // two opens only someone who may replace files in the library's folder
    // could swap something else in, and such a person could as well put any
    // library there.
    const int checked = OpenRegularFile(path);
    if (checked < 0) {
        m_error = errno == EINVAL ? path + ": not a regular file" : path + ": " + std::strerror(errno);
        return false;
    }
    const bool opened = Open(path, unload == Unload::KeepMapped ? RTLD_NODELETE : 0);
    ::close(checked);
    return opened;
}

bool CSharedLibrary::LoadSystem(const std::string& fileName)
{
    Free();
    // A bare file name only: a path would let the caller's text choose
    // which file is loaded.
    if (fileName.empty() || fileName.find('/') != std::string::npos) {
        m_error = "not a library file name: " + fileName;
        return false;
    }
    return Open(fileName, RTLD_NODELETE);
}

bool CSharedLibrary::Open(const std::string& file, int flags)
{
    // RTLD_LOCAL: the library's own layers stay apart from the caller's.
    m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | flags);
    if (!m_handle) {
        const char* why = dlerror();
        m_error = why ? why : "cannot load " + file;
        return false;
    }
    m_error.clear();
    return true;
}

void* CSharedLibrary::Symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

void CSharedLibrary::Free()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

} // namespace vako
