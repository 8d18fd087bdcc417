// Resources: the program's menus, accelerator tables, tool bars and
// strings are C++ tables that the program registers once at start-up; the
// window layer finds them by id, as it would find resources of the
// program's module. Texts are code page 932.
#pragma once

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CDC;

// One menu item: flags (MF_POPUP, MF_SEPARATOR, MF_GRAYED ...), command
// id, text and, for a popup, its items.
struct MenuTemplateItem {
    UINT flags = 0;
    UINT id = 0;
    const char* text = "";
    std::vector<MenuTemplateItem> items;
};
using MenuTemplate = std::vector<MenuTemplateItem>;
inline MenuTemplateItem MenuItem(UINT id, const char* text) { return {0, id, text, {}}; }
inline MenuTemplateItem MenuSeparator() { return {0x0800, 0, "", {}}; }
inline MenuTemplateItem MenuPopup(const char* text, std::vector<MenuTemplateItem> items)
{
    return {0x0010, 0, text, std::move(items)};
}

// Accelerator flags.
constexpr unsigned char FVIRTKEY = 0x01;
constexpr unsigned char FSHIFT = 0x04;
constexpr unsigned char FCONTROL = 0x08;
constexpr unsigned char FALT = 0x10;
struct ACCEL {
    unsigned char fVirt = 0;
    WORD key = 0;  // virtual key
    WORD cmd = 0;
};

// A tool bar: its buttons' command ids in order (0 a separator), the size
// of one image and a drawing of each image (images are counted over the
// buttons that are not separators).
struct ToolBarTemplate {
    std::vector<UINT> buttons;
    int imageWidth = 16;
    int imageHeight = 15;
    std::function<void(CDC* dc, UINT id, int imageIndex, int width, int height)> drawImage;

    // The command whose picture is image number image of the bitmap (the
    // buttons counted without separators), as a bitmap's images go by
    // their place whatever command a button has now; fallback when the
    // bitmap has fewer images.
    UINT ImageCommand(int image, UINT fallback) const
    {
        int index = 0;
        for (UINT id : buttons) {
            if (id == 0)
                continue;
            if (index++ == image)
                return id;
        }
        return fallback;
    }
};

// A picture (icon or bitmap) drawn by the program.
struct PictureTemplate {
    int width = 16;
    int height = 16;
    std::function<void(CDC* dc, int width, int height)> draw;
};

namespace vako::ui {

// Resource modules. Every binary that brings resources of its own (the
// program, the search library) registers them under its own module, as
// each module of the framework holds its own resources: a module is made
// with NewResourceModule, and a CResourceScope makes it the active one for
// as long as the scope lives (an entry point of a library keeps one open
// for the whole call). Registration goes into the active module; a lookup
// finds the active module's resource first and then the program's
// (module 0), so a library's string 101 and the program's string 101 stay
// apart.
using ResourceModule = int;
constexpr ResourceModule kProgramResources = 0;
ResourceModule NewResourceModule();
ResourceModule ActiveResourceModule();
class CResourceScope {
public:
    explicit CResourceScope(ResourceModule module);
    ~CResourceScope();
    CResourceScope(const CResourceScope&) = delete;
    CResourceScope& operator=(const CResourceScope&) = delete;

private:
    ResourceModule m_previous;
};

void RegisterMenuResource(UINT id, MenuTemplate menu);
const MenuTemplate* FindMenuResource(UINT id);
void RegisterAcceleratorResource(UINT id, std::vector<ACCEL> table);
const std::vector<ACCEL>* FindAcceleratorResource(UINT id);
void RegisterToolBarResource(UINT id, ToolBarTemplate bar);
const ToolBarTemplate* FindToolBarResource(UINT id);
void RegisterPictureResource(UINT id, PictureTemplate picture);
const PictureTemplate* FindPictureResource(UINT id);
void RegisterStringResource(UINT id, const char* text);
// Raw data resources (type "TEXT"): the bytes as the module would hold
// them. Null when no resource has the id.
void RegisterTextResource(UINT id, std::vector<BYTE> bytes);
const std::vector<BYTE>* FindTextResource(UINT id);
// Empty when the id has no string.
CString LoadResourceString(UINT id);
// The part of a command's string before or after its line break: the
// status-bar prompt and the tooltip.
CString ResourceStringPart(UINT id, int part);

// The entry of id in a table keyed by module and id: the active
// module's, else the program's; null when neither has one.
template <class Table>
const typename Table::mapped_type* FindInModules(const Table& table, UINT id)
{
    auto it = table.find({ActiveResourceModule(), id});
    if (it == table.end())
        it = table.find({kProgramResources, id});
    return it == table.end() ? nullptr : &it->second;
}

} // namespace vako::ui

// Formats a framework message with %1 (and %2) from its arguments.
CString AfxFormatString1(UINT id, LPCSTR argument);
