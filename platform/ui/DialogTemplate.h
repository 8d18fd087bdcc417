// Dialog templates: a dialog's title, style, font, size and controls as
// C++ data, registered once by the program and found by id when a dialog is
// made, as the resources of the program's module would be. Positions and
// sizes are dialog units: a quarter of the dialog font's average character
// width across, an eighth of its height down. Texts are code page 932.
#pragma once

#include "platform/WinTypes.h"
#include "platform/ui/WinUser.h"

#include <string>
#include <vector>

// Dialog styles.
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD DS_CONTROL = 0x0400;  // a page or form inside another dialog
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_BORDER = 0x00800000;

// Control styles the templates use.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_BLACKFRAME = 0x0007;
constexpr DWORD SS_BITMAP = 0x000E;
constexpr DWORD SS_CENTERIMAGE = 0x0200;
constexpr DWORD SS_SUNKEN = 0x1000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_LEFT = 0x0100;
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;

// What kind of control a template line makes.
enum class DialogControlKind {
    Static,      // a text (SS_LEFT, SS_CENTER)
    PushButton,  // a button (BS_DEFPUSHBUTTON: the one Enter presses)
    Edit,        // a one-line edit box
    ComboBox,    // a combo box (CBS_DROPDOWNLIST: a drop-down list)
    CheckBox,    // a check box that toggles itself
    RadioButton, // a radio button; WS_GROUP starts a group of them
    GroupBox,    // a frame with a title around other controls
    UpDown,      // arrows that step the edit box before them
    Frame,       // a frame static (SS_BLACKFRAME) or a sunken area
    Picture,     // a static showing a bitmap (SS_BITMAP); text: none
    Progress,    // a progress bar ("msctls_progress32")
    ListView,    // a list-view control (LVS_ styles, platform/ui/CListCtrl.h)
    ListBox,     // a list box (LBS_ styles, platform/ui/CListBox.h)
    Tab,         // a tab control ("SysTabControl32", platform/ui/CTabCtrl.h)
};

struct DialogControlTemplate {
    DialogControlKind kind = DialogControlKind::Static;
    UINT id = 0;
    std::string text;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;  // a combo box: the height of its dropped list included
    UINT picture = 0;  // Picture: the bitmap's resource id
};

struct DialogTemplate {
    UINT id = 0;
    std::string title;
    DWORD style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    std::string fontFace = "MS UI Gothic";
    int fontPoints = 9;
    int cx = 0;
    int cy = 0;
    std::vector<DialogControlTemplate> controls;
};

// The controls as a resource script writes them.
inline DialogControlTemplate LText(const char* text, UINT id, int x, int y, int cx, int cy)
{
    return {DialogControlKind::Static, id, text, SS_LEFT, x, y, cx, cy};
}
inline DialogControlTemplate PushButton(const char* text, UINT id, int x, int y, int cx, int cy)
{
    return {DialogControlKind::PushButton, id, text, 0, x, y, cx, cy};
}
inline DialogControlTemplate DefPushButton(const char* text, UINT id, int x, int y, int cx, int cy)
{
    return {DialogControlKind::PushButton, id, text, BS_DEFPUSHBUTTON, x, y, cx, cy};
}
inline DialogControlTemplate EditText(UINT id, int x, int y, int cx, int cy, DWORD style = ES_AUTOHSCROLL)
{
    return {DialogControlKind::Edit, id, "", style, x, y, cx, cy};
}
inline DialogControlTemplate ComboBoxControl(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return {DialogControlKind::ComboBox, id, "", style, x, y, cx, cy};
}

inline DialogControlTemplate RText(const char* text, UINT id, int x, int y, int cx, int cy)
{
    return {DialogControlKind::Static, id, text, SS_RIGHT, x, y, cx, cy};
}
inline DialogControlTemplate CText(const char* text, UINT id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {DialogControlKind::Static, id, text, SS_CENTER | style, x, y, cx, cy};
}
inline DialogControlTemplate CheckBoxControl(const char* text, UINT id, int x, int y, int cx, int cy)
{
    return {DialogControlKind::CheckBox, id, text, WS_TABSTOP, x, y, cx, cy};
}
// group: the first radio button of its group.
inline DialogControlTemplate RadioControl(const char* text, UINT id, int x, int y, int cx, int cy, bool group = false)
{
    return {DialogControlKind::RadioButton, id, text, group ? WS_GROUP | WS_TABSTOP : 0, x, y, cx, cy};
}
inline DialogControlTemplate ProgressControl(UINT id, int x, int y, int cx, int cy)
{
    return {DialogControlKind::Progress, id, "", 0, x, y, cx, cy};
}
inline DialogControlTemplate ListViewControl(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return {DialogControlKind::ListView, id, "", style | WS_TABSTOP | WS_BORDER, x, y, cx, cy};
}
inline DialogControlTemplate ListBoxControl(UINT id, int x, int y, int cx, int cy, DWORD style)
{
    return {DialogControlKind::ListBox, id, "", style | WS_TABSTOP | WS_VSCROLL, x, y, cx, cy};
}
inline DialogControlTemplate TabControl(UINT id, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {DialogControlKind::Tab, id, "", style | WS_TABSTOP, x, y, cx, cy};
}
inline DialogControlTemplate GroupBoxControl(const char* text, UINT id, int x, int y, int cx, int cy)
{
    return {DialogControlKind::GroupBox, id, text, 0, x, y, cx, cy};
}
inline DialogControlTemplate UpDownControl(UINT id, int x, int y, int cx, int cy)
{
    return {DialogControlKind::UpDown, id, "", 0, x, y, cx, cy};
}
inline DialogControlTemplate FrameControl(UINT id, int x, int y, int cx, int cy, DWORD style = SS_BLACKFRAME)
{
    return {DialogControlKind::Frame, id, "", style, x, y, cx, cy};
}
inline DialogControlTemplate PictureControl(UINT id, UINT picture, int x, int y, int cx, int cy)
{
    return {DialogControlKind::Picture, id, "", SS_BITMAP, x, y, cx, cy, picture};
}

// A static text's id when nothing refers to it.
constexpr UINT IDC_STATIC = 0xFFFF;

namespace vako::ui {

void RegisterDialogResource(DialogTemplate dialog);
// Null when no template has the id.
const DialogTemplate* FindDialogResource(UINT id);

} // namespace vako::ui
