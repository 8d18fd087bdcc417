// The editor's pictures: the tool bars with their buttons, and the icons and
// bitmaps that are not tool-bar images. Each picture is a short mark drawn
// in a colour of its group, so that every command is told apart at a glance.
#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/ui/Resources.h"

#include <cstring>
#include <map>
#include <string>

namespace vako::editor {

namespace {

struct Mark {
    const char16_t* text;
    COLORREF color;
};

constexpr COLORREF kFile = RGB(0x20, 0x50, 0xA0);
constexpr COLORREF kEdit = RGB(0x30, 0x30, 0x30);
constexpr COLORREF kFormat = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kAlign = RGB(0x40, 0x40, 0x90);
constexpr COLORREF kQuestion = RGB(0xA0, 0x30, 0x30);
constexpr COLORREF kMath = RGB(0x20, 0x70, 0x30);

const std::map<UINT, Mark>& Marks()
{
    static const std::map<UINT, Mark> marks = {
        {ID_FILE_NEW, {u"新", kFile}},        {ID_FILE_OPEN, {u"開", kFile}},
        {ID_FILE_SAVE, {u"保", kFile}},       {ID_FILE_PRINT, {u"印", kFile}},
        {ID_FILE_PRINT_PREVIEW, {u"プ", kFile}}, {ID_EDIT_CUT, {u"切", kEdit}},
        {ID_EDIT_COPY, {u"写", kEdit}},       {ID_EDIT_PASTE, {u"貼", kEdit}},
        {ID_EDIT_UNDO, {u"↶", kEdit}},        {ID_EDIT_REDO, {u"↷", kEdit}},
        {ID_CHAR_PALETTE, {u"字", kEdit}},    {ID_GAIJI_PALETTE, {u"外", kEdit}},
        {ID_ZOOM_COMBO, {u"%", kEdit}},       {ID_HELP_INDEX, {u"?", kFile}},
        {ID_FONT_NAME, {u"F", kFormat}},      {ID_FONT_SIZE, {u"S", kFormat}},
        {ID_BOLD, {u"B", kFormat}},           {ID_ITALIC, {u"I", kFormat}},
        {ID_UNDERLINE, {u"U", kFormat}},      {ID_LINE_THROUGH, {u"ab", kFormat}},
        {ID_EXPANDED, {u"平", kFormat}},      {ID_CONDENSED, {u"長", kFormat}},
        {ID_SUPERSCRIPT, {u"x²", kFormat}},   {ID_SUBSCRIPT, {u"x₂", kFormat}},
        {ID_FRAME_LINE, {u"□", kFormat}},     {ID_SHADING, {u"▒", kFormat}},
        {ID_TEXT_COLOR, {u"A", RGB(0xD0, 0x00, 0x00)}}, {ID_BACK_COLOR, {u"A", RGB(0xE0, 0xA0, 0x00)}},
        {ID_ALIGN_LEFT, {u"≡", kAlign}},     {ID_ALIGN_TOP, {u"⊤", kAlign}},
        {ID_ALIGN_CENTER, {u"中", kAlign}},   {ID_ALIGN_RIGHT, {u"右", kAlign}},
        {ID_ALIGN_BOTTOM, {u"⊥", kAlign}},   {ID_ALIGN_JUSTIFY, {u"両", kAlign}},
        {ID_ALIGN_BULLETED, {u"・", kAlign}}, {ID_ALIGN_DISTRIBUTE, {u"均", kAlign}},
        {ID_ADD_FURIGANA, {u"ル", kFormat}},  {ID_KUNTEN_FRAME, {u"訓", kFormat}},
        {ID_MATH_MODE, {u"∑", kMath}},        {32839, {u"()", kMath}},
        {ID_MATH_EQUATION, {u"=", kMath}},    {ID_MATH_FRACTION, {u"½", kMath}},
        {32838, {u"√", kMath}},               {32840, {u"÷", kMath}},
        {32841, {u"xⁿ", kMath}},              {ID_MATH_PERMUTATION, {u"P", kMath}},
        {32842, {u"ā", kMath}},               {32843, {u"Σ", kMath}},
        {32844, {u"∫", kMath}},               {32845, {u"lim", kMath}},
        {32846, {u"sin", kMath}},             {32847, {u"[]", kMath}},
        {ID_MATH_ARROW, {u"→", kMath}},       {ID_RESEARCH, {u"検", kQuestion}},
        {ID_INSERT_MAIN_QUESTION, {u"大", kQuestion}}, {ID_INSERT_SUB_QUESTION, {u"小", kQuestion}},
        {ID_MOVE_QUESTION_BEFORE, {u"↑", kQuestion}}, {ID_MOVE_QUESTION_AFTER, {u"↓", kQuestion}},
        {ID_INSERT_MAIN_NUMBER, {u"1", kQuestion}},   {ID_INSERT_SUB_NUMBER, {u"(1)", kQuestion}},
        {ID_INSERT_UNDERLINE_SERIAL, {u"_1", kQuestion}}, {ID_TOGGLE_ANSWER, {u"答", kQuestion}},
        {ID_WRAP_ANSWER, {u"（）", kQuestion}},  {ID_INSERT_TABLE, {u"表", kQuestion}},
        {ID_INSERT_FIGURE, {u"図", kQuestion}},   {ID_SAVE_TAROU, {u"一", kFile}},
        {ID_OTHER_FORMATS, {u"他", kFile}},
    };
    return marks;
}

// Draws a mark centred in a width × height picture.
void DrawMark(CDC* dc, const Mark& mark, int width, int height)
{
    std::u16string text = mark.text;
    LOGFONTA face{};
    face.lfHeight = -(height - (text.size() > 1 ? 5 : 3));
    face.lfWeight = 700;
    face.lfCharSet = 128;
    std::string name = "ＭＳ Ｐゴシック";
    std::strncpy(face.lfFaceName, name.c_str(), sizeof(face.lfFaceName) - 1);
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(mark.color);
    SIZE extent{};
    dc->GetTextExtentPoint32W(text.c_str(), int(text.size()), &extent);
    dc->TextOutW((width - extent.cx) / 2, (height - extent.cy) / 2, text.c_str(), int(text.size()));
    dc->SelectObject(old);
}

void DrawCommand(CDC* dc, UINT id, int, int width, int height)
{
    auto it = Marks().find(id);
    if (it != Marks().end())
        DrawMark(dc, it->second, width, height);
}

ToolBarTemplate Bar(std::vector<UINT> buttons)
{
    return {std::move(buttons), 16, 15, DrawCommand};
}

// A hover-button picture: the mark of the command on a face whose look
// shows the button's state.
PictureTemplate HoverPicture(UINT command, int width, COLORREF face, COLORREF ink)
{
    return {width, 22, [command, face, ink](CDC* dc, int w, int h) {
        RECT area{0, 0, w, h};
        dc->FillSolidRect(&area, face);
        auto it = Marks().find(command);
        Mark mark = it != Marks().end() ? it->second : Mark{u"?", ink};
        mark.color = ink;
        DrawMark(dc, mark, w, h);
    }};
}

// The text cursor of vertical writing: the I-beam lying on its side, a
// stroke across with a short bar at each end, in black on a white rim so
// that it shows on the pages and on the desk alike.
void DrawVerticalTextCursor(CDC* dc, int width, int height)
{
    const int x = width / 2;
    const int y = height / 2;
    auto fill = [dc](int left, int top, int w, int h, COLORREF color) {
        const RECT area{left, top, left + w, top + h};
        dc->FillSolidRect(&area, color);
    };
    auto beam = [&fill, x, y](int rim, COLORREF color) {
        fill(x - 8 - rim, y - rim, 17 + 2 * rim, 1 + 2 * rim, color);
        fill(x - 8 - rim, y - 4 - rim, 1 + 2 * rim, 9 + 2 * rim, color);
        fill(x + 8 - rim, y - 4 - rim, 1 + 2 * rim, 9 + 2 * rim, color);
    };
    beam(1, RGB(0xFF, 0xFF, 0xFF));
    beam(0, RGB(0, 0, 0));
}

} // namespace

void RegisterPictures()
{
    using vako::ui::RegisterToolBarResource;
    std::vector<UINT> standard = {ID_FILE_NEW,   ID_FILE_OPEN, ID_FILE_SAVE,  0, ID_OTHER_FORMATS, 0,
                                  ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, 0, ID_EDIT_CUT, ID_EDIT_COPY,
                                  ID_EDIT_PASTE, 0, ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_CHAR_PALETTE,
                                  ID_ZOOM_COMBO, ID_HELP_INDEX};
    RegisterToolBarResource(IDR_MAINFRAME, Bar(standard));
    RegisterToolBarResource(IDB_STANDARD_HORIZONTAL, Bar(standard));
    std::vector<UINT> vertical = standard;
    for (UINT& id : vertical) {
        if (id == ID_CHAR_PALETTE)
            id = ID_GAIJI_PALETTE;
    }
    RegisterToolBarResource(IDB_STANDARD_VERTICAL, Bar(vertical));
    std::vector<UINT> format = {ID_FONT_NAME, ID_FONT_SIZE, 0, ID_BOLD, ID_ITALIC, ID_UNDERLINE, ID_LINE_THROUGH, 0,
                                ID_EXPANDED, ID_CONDENSED, ID_SUPERSCRIPT, ID_SUBSCRIPT, 0, ID_FRAME_LINE,
                                ID_SHADING, ID_TEXT_COLOR, ID_BACK_COLOR, 0, ID_ALIGN_LEFT, ID_ALIGN_CENTER,
                                ID_ALIGN_RIGHT, ID_ALIGN_JUSTIFY, ID_ALIGN_BULLETED, ID_ALIGN_DISTRIBUTE, 0,
                                ID_ADD_FURIGANA, ID_KUNTEN_FRAME};
    RegisterToolBarResource(IDR_FORMATBAR, Bar(format));
    RegisterToolBarResource(IDB_FORMAT_HORIZONTAL, Bar(format));
    std::vector<UINT> formatVertical = format;
    for (UINT& id : formatVertical) {
        if (id == ID_ALIGN_LEFT)
            id = ID_ALIGN_TOP;
        else if (id == ID_ALIGN_RIGHT)
            id = ID_ALIGN_BOTTOM;
    }
    RegisterToolBarResource(IDB_FORMAT_VERTICAL, Bar(formatVertical));
    RegisterToolBarResource(IDR_MATHBAR, Bar({ID_MATH_MODE, 32839, ID_MATH_EQUATION, ID_MATH_FRACTION, 32838, 32840,
                                              32841, ID_MATH_PERMUTATION, 32842, 32843, 32844, 32845, 32846, 32847,
                                              ID_MATH_ARROW}));
    RegisterToolBarResource(IDR_QUESTIONBAR,
                            Bar({ID_RESEARCH, 0, ID_INSERT_MAIN_QUESTION, ID_INSERT_SUB_QUESTION, 0,
                                 ID_MOVE_QUESTION_BEFORE, ID_MOVE_QUESTION_AFTER, 0, ID_INSERT_MAIN_NUMBER,
                                 ID_INSERT_SUB_NUMBER, ID_INSERT_UNDERLINE_SERIAL, 0, ID_TOGGLE_ANSWER,
                                 ID_WRAP_ANSWER, 0, ID_INSERT_TABLE, ID_INSERT_FIGURE}));

    using vako::ui::RegisterPictureResource;
    RegisterPictureResource(IDC_VERTICAL_TEXT, {32, 32, DrawVerticalTextCursor});
    // Icons of commands without a button of their own.
    for (UINT id : {ID_MATH_MODE, ID_ALIGN_TOP, ID_ALIGN_BOTTOM, ID_GAIJI_PALETTE, ID_SAVE_TAROU}) {
        RegisterPictureResource(id, {16, 15, [id](CDC* dc, int w, int h) { DrawCommand(dc, id, 0, w, h); }});
    }
    // Alignment icons the menus take when the writing direction changes:
    // 382, 381 and 383 are the horizontal left, centre and right, 384, 385
    // and 386 the vertical top, centre and bottom, 387 and 388 the bullets.
    struct Alias {
        UINT icon;
        UINT command;
    };
    for (Alias alias : {Alias{382, ID_ALIGN_LEFT}, Alias{381, ID_ALIGN_CENTER}, Alias{383, ID_ALIGN_RIGHT},
                        Alias{384, ID_ALIGN_TOP}, Alias{385, ID_ALIGN_CENTER}, Alias{386, ID_ALIGN_BOTTOM},
                        Alias{387, ID_ALIGN_BULLETED}, Alias{388, ID_ALIGN_BULLETED}, Alias{434, ID_CHAR_PALETTE}}) {
        UINT command = alias.command;
        RegisterPictureResource(alias.icon,
                                {16, 15, [command](CDC* dc, int w, int h) { DrawCommand(dc, command, 0, w, h); }});
    }
    RegisterPictureResource(IDI_CHECKMARK, {16, 15, [](CDC* dc, int w, int h) {
        DrawMark(dc, Mark{u"✓", RGB(0, 0, 0)}, w, h);
    }});
    RegisterPictureResource(IDI_FONT_OTHER, {16, 16, [](CDC* dc, int w, int h) {
        DrawMark(dc, Mark{u"T", RGB(0x40, 0x40, 0x40)}, w, h);
    }});
    RegisterPictureResource(IDI_FONT_OPENTYPE, {16, 16, [](CDC* dc, int w, int h) {
        DrawMark(dc, Mark{u"O", RGB(0x20, 0x50, 0xA0)}, w, h);
    }});
    const COLORREF face = RGB(0xF0, 0xF0, 0xF0);
    RegisterPictureResource(IDB_SEARCH_NORMAL, HoverPicture(ID_RESEARCH, 38, face, kQuestion));
    RegisterPictureResource(IDB_SEARCH_PRESSED, HoverPicture(ID_RESEARCH, 38, RGB(0xC0, 0xC0, 0xC0), kQuestion));
    RegisterPictureResource(IDB_SEARCH_HOVER, HoverPicture(ID_RESEARCH, 38, RGB(0xFF, 0xF0, 0xC0), kQuestion));
    RegisterPictureResource(IDB_SEARCH_DISABLED, HoverPicture(ID_RESEARCH, 38, face, RGB(0xA0, 0xA0, 0xA0)));
    RegisterPictureResource(IDB_OTHER_NORMAL, HoverPicture(ID_OTHER_FORMATS, 100, face, kFile));
    RegisterPictureResource(IDB_OTHER_PRESSED, HoverPicture(ID_OTHER_FORMATS, 100, RGB(0xC0, 0xC0, 0xC0), kFile));
    RegisterPictureResource(IDB_OTHER_HOVER, HoverPicture(ID_OTHER_FORMATS, 100, RGB(0xFF, 0xF0, 0xC0), kFile));
    RegisterPictureResource(IDB_OTHER_DISABLED, HoverPicture(ID_OTHER_FORMATS, 100, face, RGB(0xA0, 0xA0, 0xA0)));
}

} // namespace vako::editor
