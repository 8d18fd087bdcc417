#include "platform/SystemLibrary.h"

#include <dlfcn.h>

namespace vako {

CSystemLibrary::CSystemLibrary(const char* fileName)
{
    const std::string name = fileName ? fileName : "";
    // A bare file name only: a path would let the caller's text choose
    // which file is loaded.
    if (name.empty() || name.find('/') != std::string::npos) {
        m_error = "not a library file name: " + name;
        return;
    }
    m_handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_handle) {
        const char* why = dlerror();
        m_error = why ? why : "cannot load " + name;
    }
}

void* CSystemLibrary::Symbol(const char* name)
{
    if (!m_handle)
        return nullptr;
    void* address = dlsym(m_handle, name);
    if (!address)
        m_error = std::string("missing function ") + name;
    return address;
}

} // namespace vako
