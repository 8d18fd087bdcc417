#include "platform/ModuleResources.h"

#include <map>
#include <string>
#include <utility>

struct ModuleResource {
    const void* data = nullptr;
    std::size_t size = 0;
};

namespace {

std::string ModuleResourcesLower(const char* text)
{
    std::string out = text ? text : "";
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Resources by (type, name), lower-cased. Entries are never erased while
// the program runs, only emptied, so handles stay valid.
std::map<std::pair<std::string, std::string>, ModuleResource>& Table()
{
    static std::map<std::pair<std::string, std::string>, ModuleResource> table;
    return table;
}

} // namespace

HRSRC FindResourceA(HMODULE, LPCSTR name, LPCSTR type)
{
    auto it = Table().find({ModuleResourcesLower(type), ModuleResourcesLower(name)});
    if (it == Table().end() || (it->second.data == nullptr && it->second.size == 0))
        return nullptr;
    return &it->second;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource ? static_cast<DWORD>(resource->size) : 0;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    if (!resource || !resource->data)
        return nullptr;
    return reinterpret_cast<HGLOBAL>(const_cast<void*>(resource->data));
}

LPVOID LockResource(HGLOBAL loaded)
{
    return reinterpret_cast<LPVOID>(loaded);
}

namespace vako::resources {

void RegisterDataResource(const char* type, const char* name, const void* data, std::size_t size)
{
    Table()[{ModuleResourcesLower(type), ModuleResourcesLower(name)}] = ModuleResource{data, size};
}

void UnregisterDataResource(const char* type, const char* name)
{
    auto it = Table().find({ModuleResourcesLower(type), ModuleResourcesLower(name)});
    if (it != Table().end())
        it->second = ModuleResource{};
}

} // namespace vako::resources
