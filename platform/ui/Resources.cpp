#include "platform/ui/Resources.h"

#include <map>

namespace vako::ui {

namespace {

ResourceModule g_activeModule = kProgramResources;
ResourceModule g_lastModule = kProgramResources;

using ResourceKey = std::pair<ResourceModule, UINT>;

template <class T>
std::map<ResourceKey, T>& Table()
{
    static std::map<ResourceKey, T> table;
    return table;
}

template <class T>
const T* Find(UINT id)
{
    return FindInModules(Table<T>(), id);
}

std::map<ResourceKey, std::string>& Strings()
{
    static std::map<ResourceKey, std::string> strings;
    return strings;
}

} // namespace

ResourceModule NewResourceModule() { return ++g_lastModule; }
ResourceModule ActiveResourceModule() { return g_activeModule; }

CResourceScope::CResourceScope(ResourceModule module) : m_previous(g_activeModule) { g_activeModule = module; }
CResourceScope::~CResourceScope() { g_activeModule = m_previous; }

void RegisterMenuResource(UINT id, MenuTemplate menu) { Table<MenuTemplate>()[{g_activeModule, id}] = std::move(menu); }
const MenuTemplate* FindMenuResource(UINT id) { return Find<MenuTemplate>(id); }
void RegisterAcceleratorResource(UINT id, std::vector<ACCEL> table) { Table<std::vector<ACCEL>>()[{g_activeModule, id}] = std::move(table); }
const std::vector<ACCEL>* FindAcceleratorResource(UINT id) { return Find<std::vector<ACCEL>>(id); }
void RegisterToolBarResource(UINT id, ToolBarTemplate bar) { Table<ToolBarTemplate>()[{g_activeModule, id}] = std::move(bar); }
const ToolBarTemplate* FindToolBarResource(UINT id) { return Find<ToolBarTemplate>(id); }
void RegisterPictureResource(UINT id, PictureTemplate picture) { Table<PictureTemplate>()[{g_activeModule, id}] = std::move(picture); }
const PictureTemplate* FindPictureResource(UINT id) { return Find<PictureTemplate>(id); }
void RegisterTextResource(UINT id, std::vector<BYTE> bytes) { Table<std::vector<BYTE>>()[{g_activeModule, id}] = std::move(bytes); }
const std::vector<BYTE>* FindTextResource(UINT id) { return Find<std::vector<BYTE>>(id); }
void RegisterStringResource(UINT id, const char* text) { Strings()[{g_activeModule, id}] = text ? text : ""; }

CString LoadResourceString(UINT id)
{
    const std::string* text = FindInModules(Strings(), id);
    return text ? CString(*text) : CString();
}

CString ResourceStringPart(UINT id, int part)
{
    std::string text = LoadResourceString(id).str();
    size_t lineBreak = text.find('\n');
    if (part == 0)
        return CString(text.substr(0, lineBreak));
    return lineBreak == std::string::npos ? CString() : CString(text.substr(lineBreak + 1));
}

} // namespace vako::ui

CString AfxFormatString1(UINT id, LPCSTR argument)
{
    std::string text = vako::ui::LoadResourceString(id).str();
    size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, argument ? argument : "");
    return CString(text);
}
