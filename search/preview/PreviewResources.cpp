// The preview dialog's template and the preview's pictures: the dialog
// icon and the no-preview pictures in their two shapes.
#include "search/preview/PreviewResourceIds.h"

#include "platform/CDC.h"
#include "platform/GdiObject.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinUser.h"

#include <cstring>

namespace {

// Fills width x height pixels at (x, y).
void FillBox(CDC* dc, int x, int y, int width, int height, COLORREF color)
{
    const RECT rect{x, y, x + width, y + height};
    dc->FillSolidRect(&rect, color);
}

void Label(CDC* dc, const char* text, RECT rect, bool vertical)
{
    LOGFONTA face{};
    face.lfHeight = -13;
    face.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(face.lfFaceName, vertical ? "@MS UI Gothic" : "MS UI Gothic");
    if (vertical)
        face.lfEscapement = face.lfOrientation = 2700;
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(96, 96, 96));
    if (vertical)
        dc->TextOutA(int(rect.right + rect.left) / 2 + 7, int(rect.top) + 12, text, int(std::strlen(text)));
    else
        dc->DrawText(CString(text), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(old);
}

// A pale box saying that there is nothing to preview.
void PlaceholderPicture(CDC* dc, int width, int height)
{
    FillBox(dc, 0, 0, width, height, RGB(240, 240, 240));
    CPen edge(PS_DOT, 1, RGB(160, 160, 160));
    CPen* oldPen = dc->SelectObject(&edge);
    CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    dc->Rectangle(2, 2, width - 2, height - 2);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    Label(dc, "プレビューできません", RECT{0, 0, width, height}, height > width);
}

// A sheet with lines of text and a magnifier ring.
void PreviewIcon(CDC* dc, int width, int height)
{
    FillBox(dc, 0, 0, width, height, RGB(255, 255, 255));
    FillBox(dc, 4, 2, width - 8, 1, RGB(80, 80, 80));
    FillBox(dc, 4, height - 3, width - 8, 1, RGB(80, 80, 80));
    FillBox(dc, 4, 2, 1, height - 4, RGB(80, 80, 80));
    FillBox(dc, width - 5, 2, 1, height - 4, RGB(80, 80, 80));
    for (int y = 7; y < height - 8; y += 4)
        FillBox(dc, 8, y, width - 16, 1, RGB(32, 56, 112));
    CPen ring(PS_SOLID, 3, RGB(176, 96, 24));
    CPen* oldPen = dc->SelectObject(&ring);
    CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    dc->Ellipse(width / 2 - 2, height / 2 - 2, width - 4, height - 4);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

} // namespace

void RegisterPreviewResources()
{
    using vako::ui::RegisterPictureResource;
    RegisterPictureResource(IDI_PREVIEW, {32, 32, PreviewIcon});
    RegisterPictureResource(IDB_PREVIEW_PLACEHOLDER, {300, 50, PlaceholderPicture});
    RegisterPictureResource(IDB_PREVIEW_PLACEHOLDER_TALL, {50, 300, PlaceholderPicture});

    DialogTemplate dialog;
    dialog.id = IDD_PREVIEW;
    dialog.title = "内容表示";
    dialog.style = DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    dialog.cx = 320;
    dialog.cy = 240;
    dialog.controls = {
        LText("小問内容", IDC_STATIC, 7, 7, 80, 10),
        LText("見出し", IDC_STATIC, 7, 22, 40, 10),
        EditText(IDC_PREVIEW_CONTENT, 50, 20, 240, 14, ES_AUTOHSCROLL | ES_READONLY),
        LText("内容", IDC_STATIC, 7, 40, 40, 10),
        FrameControl(IDC_PREVIEW_FRAME, 50, 40, 240, 160),
        DefPushButton("閉じる", IDOK, 240, 210, 50, 14),
    };
    vako::ui::RegisterDialogResource(std::move(dialog));
}
