#include "platform/ui/Resources.h"

#include <map>

namespace vako::ui {

namespace {

template <class T>
std::map<UINT, T>& Table()
{
    static std::map<UINT, T> table;
    return table;
}

template <class T>
const T* Find(UINT id)
{
    auto& table = Table<T>();
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

std::map<UINT, std::string>& Strings()
{
    static std::map<UINT, std::string> strings;
    return strings;
}

} // namespace

void RegisterMenuResource(UINT id, MenuTemplate menu) { Table<MenuTemplate>()[id] = std::move(menu); }
const MenuTemplate* FindMenuResource(UINT id) { return Find<MenuTemplate>(id); }
void RegisterAcceleratorResource(UINT id, std::vector<ACCEL> table) { Table<std::vector<ACCEL>>()[id] = std::move(table); }
const std::vector<ACCEL>* FindAcceleratorResource(UINT id) { return Find<std::vector<ACCEL>>(id); }
void RegisterToolBarResource(UINT id, ToolBarTemplate bar) { Table<ToolBarTemplate>()[id] = std::move(bar); }
const ToolBarTemplate* FindToolBarResource(UINT id) { return Find<ToolBarTemplate>(id); }
void RegisterPictureResource(UINT id, PictureTemplate picture) { Table<PictureTemplate>()[id] = std::move(picture); }
const PictureTemplate* FindPictureResource(UINT id) { return Find<PictureTemplate>(id); }
void RegisterTextResource(UINT id, std::vector<BYTE> bytes) { Table<std::vector<BYTE>>()[id] = std::move(bytes); }
const std::vector<BYTE>* FindTextResource(UINT id) { return Find<std::vector<BYTE>>(id); }
void RegisterStringResource(UINT id, const char* text) { Strings()[id] = text ? text : ""; }

CString LoadResourceString(UINT id)
{
    auto it = Strings().find(id);
    return it == Strings().end() ? CString() : CString(it->second);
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
