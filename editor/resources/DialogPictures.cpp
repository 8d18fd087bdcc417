// The pictures of the editor's dialogs: the splash, pages with and without
// the name box, the column layouts and the separate answer sheet patterns,
// horizontal and vertical. Each is a small drawing of paper and text lines.
#include "editor/resources/DialogIds.h"
#include "editor/resources/EditorResources.h"

#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/ui/Resources.h"

#include <cstring>
#include <string>

namespace {

constexpr COLORREF kPaper = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kEdge = RGB(0x40, 0x40, 0x40);
constexpr COLORREF kText = RGB(0x90, 0x90, 0x90);
constexpr COLORREF kAnswer = RGB(0xC0, 0x30, 0x30);
constexpr COLORREF kDesk = RGB(0xE0, 0xE0, 0xE0);

void Fill(CDC* dc, int left, int top, int right, int bottom, COLORREF color)
{
    RECT area{left, top, right, bottom};
    dc->FillSolidRect(&area, color);
}

// A sheet of paper inside the picture with a border.
RECT Sheet(CDC* dc, int width, int height, int inset)
{
    Fill(dc, 0, 0, width, height, kDesk);
    RECT sheet{inset, inset, width - inset, height - inset};
    Fill(dc, sheet.left, sheet.top, sheet.right, sheet.bottom, kEdge);
    Fill(dc, sheet.left + 1, sheet.top + 1, sheet.right - 1, sheet.bottom - 1, kPaper);
    return sheet;
}

// Text lines across (horizontal writing) or down (vertical) an area.
void Lines(CDC* dc, RECT area, bool vertical, COLORREF color)
{
    if (!vertical) {
        for (int y = area.top + 3; y + 1 < area.bottom; y += 4)
            Fill(dc, area.left + 2, y, area.right - 2, y + 1, color);
    } else {
        for (int x = area.right - 4; x - 1 > area.left; x -= 4)
            Fill(dc, x, area.top + 2, x + 1, area.bottom - 2, color);
    }
}

void Columns(CDC* dc, int width, int height, int count, bool vertical)
{
    RECT sheet = Sheet(dc, width, height, 2);
    RECT body{sheet.left + 3, sheet.top + 3, sheet.right - 3, sheet.bottom - 3};
    if (count == 1) {
        Lines(dc, body, vertical, kText);
        return;
    }
    if (!vertical) {
        int middle = (body.left + body.right) / 2;
        Lines(dc, RECT{body.left, body.top, middle - 1, body.bottom}, false, kText);
        Lines(dc, RECT{middle + 1, body.top, body.right, body.bottom}, false, kText);
    } else {
        int middle = (body.top + body.bottom) / 2;
        Lines(dc, RECT{body.left, body.top, body.right, middle - 1}, true, kText);
        Lines(dc, RECT{body.left, middle + 1, body.right, body.bottom}, true, kText);
    }
}

// A worksheet and, for a pattern, its separate answer sheet beside it:
// 1 answers on their own sheet, 2 answers and explanations, 3 answers,
// explanations and the questions again.
void AnswerPattern(CDC* dc, int width, int height, int pattern, bool vertical)
{
    Fill(dc, 0, 0, width, height, kDesk);
    const int sheets = pattern == 0 ? 1 : 2;
    const int sheetWidth = (width - 6 * (sheets + 1)) / sheets;
    for (int i = 0; i < sheets; ++i) {
        RECT sheet{6 + i * (sheetWidth + 6), 6, 6 + i * (sheetWidth + 6) + sheetWidth, height - 6};
        Fill(dc, sheet.left, sheet.top, sheet.right, sheet.bottom, kEdge);
        Fill(dc, sheet.left + 1, sheet.top + 1, sheet.right - 1, sheet.bottom - 1, kPaper);
        RECT body{sheet.left + 3, sheet.top + 3, sheet.right - 3, sheet.bottom - 3};
        if (i == 0) {
            Lines(dc, body, vertical, kText);
            continue;
        }
        Lines(dc, body, vertical, kAnswer);
        if (pattern >= 2)
            Fill(dc, body.left, (body.top + body.bottom) / 2, body.right, (body.top + body.bottom) / 2 + 1, kEdge);
        if (pattern == 3)
            Fill(dc, body.left, body.top + 2, body.left + 4, body.top + 6, kEdge);
    }
}

void NameBoxPage(CDC* dc, int width, int height, bool withBox)
{
    RECT sheet = Sheet(dc, width, height, 4);
    RECT body{sheet.left + 6, sheet.top + 6, sheet.right - 6, sheet.bottom - 6};
    if (withBox) {
        RECT box{body.right - 46, body.top, body.right, body.top + 14};
        Fill(dc, box.left, box.top, box.right, box.bottom, kEdge);
        Fill(dc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1, kPaper);
        Fill(dc, box.left + 14, box.top + 1, box.left + 15, box.bottom - 1, kEdge);
        body.top += 18;
    }
    Lines(dc, body, false, kText);
}

void Splash(CDC* dc, int width, int height)
{
    Fill(dc, 0, 0, width, height, RGB(0x20, 0x40, 0x80));
    LOGFONTA face{};
    face.lfHeight = -22;
    face.lfWeight = 700;
    face.lfCharSet = 128;
    std::strncpy(face.lfFaceName, "ＭＳ Ｐゴシック", sizeof(face.lfFaceName) - 1);
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0xFF, 0xFF, 0xFF));
    const std::string title = "Vako";
    dc->TextOutA(20, 30, title.c_str(), int(title.size()));
    face.lfHeight = -13;
    face.lfWeight = 400;
    CFont small;
    small.CreateFontIndirect(&face);
    dc->SelectObject(&small);
    const std::string line = "問題作成エディタ";
    dc->TextOutA(20, 70, line.c_str(), int(line.size()));
    dc->SelectObject(old);
}

} // namespace

namespace vako::editor {

void RegisterDialogPictures()
{
    using vako::ui::RegisterPictureResource;
    RegisterPictureResource(IDB_SPLASH, {320, 140, Splash});
    RegisterPictureResource(IDB_NAME_BOX_ON, {99, 113, [](CDC* dc, int w, int h) { NameBoxPage(dc, w, h, true); }});
    RegisterPictureResource(IDB_NAME_BOX_OFF, {99, 113, [](CDC* dc, int w, int h) { NameBoxPage(dc, w, h, false); }});
    struct ColumnPicture {
        UINT id;
        int count;
        bool vertical;
    };
    for (ColumnPicture p : {ColumnPicture{IDB_ONE_COLUMN, 1, false}, ColumnPicture{IDB_TWO_COLUMNS, 2, false},
                            ColumnPicture{IDB_ONE_COLUMN_VERTICAL, 1, true},
                            ColumnPicture{IDB_TWO_COLUMNS_VERTICAL, 2, true}}) {
        RegisterPictureResource(p.id, {44, 44, [p](CDC* dc, int w, int h) { Columns(dc, w, h, p.count, p.vertical); }});
    }
    struct PatternPicture {
        UINT id;
        int pattern;
        bool vertical;
    };
    for (PatternPicture p :
         {PatternPicture{IDB_PATTERN_NONE, 0, false}, PatternPicture{IDB_PATTERN1, 1, false},
          PatternPicture{IDB_PATTERN2, 2, false}, PatternPicture{IDB_PATTERN3, 3, false},
          PatternPicture{IDB_PATTERN_NONE_VERTICAL, 0, true}, PatternPicture{IDB_PATTERN1_VERTICAL, 1, true},
          PatternPicture{IDB_PATTERN2_VERTICAL, 2, true}, PatternPicture{IDB_PATTERN3_VERTICAL, 3, true}}) {
        RegisterPictureResource(p.id,
                                {168, 126, [p](CDC* dc, int w, int h) { AnswerPattern(dc, w, h, p.pattern, p.vertical); }});
    }
}

} // namespace vako::editor
