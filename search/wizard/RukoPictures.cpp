// The search library's pictures, drawn by the library itself in the sizes
// its windows expect: the window icon, the splash, the bars' backgrounds
// and logo, the bar buttons in each look, the tick pictures of the
// table-of-contents lists and the buttons' hand cursor.
#include "search/wizard/RukoResources.h"

#include "platform/CDC.h"
#include "platform/GdiObject.h"
#include "platform/ui/Resources.h"
#include "search/wizard/RukoResourceIds.h"

#include <algorithm>
#include <cstring>

namespace ruko {

namespace {

constexpr COLORREF kOrange = RGB(222, 150, 66);
constexpr COLORREF kDeepOrange = RGB(176, 96, 24);
constexpr COLORREF kCream = RGB(255, 244, 222);
constexpr COLORREF kNavy = RGB(32, 56, 112);

void Text(CDC* dc, const char* text, RECT rect, int height, COLORREF color, UINT format, int weight = 700)
{
    LOGFONTA face{};
    face.lfHeight = -height;
    face.lfWeight = weight;
    face.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(face.lfFaceName, "MS UI Gothic");
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    dc->DrawText(CString(text), &rect, format);
    dc->SelectObject(old);
}

void Box(CDC* dc, RECT rect, COLORREF fill, COLORREF edge, int width = 1)
{
    CPen pen(PS_SOLID, width, edge);
    CBrush brush(fill);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(&rect);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

// Top to bottom from one colour to another.
void Gradient(CDC* dc, RECT rect, COLORREF top, COLORREF bottom)
{
    const int height = std::max(1L, long(rect.bottom - rect.top));
    for (int y = 0; y < height; ++y) {
        auto mix = [&](int a, int b) { return BYTE(a + (b - a) * y / height); };
        const RECT line{rect.left, rect.top + y, rect.right, rect.top + y + 1};
        dc->FillSolidRect(&line, RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                                     mix(GetBValue(top), GetBValue(bottom))));
    }
}

// The looks of a button picture.
enum class Look { Normal, Hover, Marked, Disabled };

void ButtonPicture(CDC* dc, int width, int height, const char* caption, Look look, int textHeight)
{
    const RECT all{0, 0, width, height};
    dc->FillSolidRect(&all, kOrange);
    COLORREF top = RGB(255, 255, 255), bottom = RGB(236, 220, 196), text = kNavy, edge = kDeepOrange;
    switch (look) {
    case Look::Hover: top = RGB(255, 250, 210); bottom = RGB(255, 214, 120); break;
    case Look::Marked: top = RGB(60, 96, 170); bottom = kNavy; text = RGB(255, 255, 255); edge = kNavy; break;
    case Look::Disabled: top = RGB(236, 232, 226); bottom = RGB(210, 204, 196); text = RGB(150, 144, 136); edge = RGB(170, 160, 150); break;
    case Look::Normal: break;
    }
    const RECT face{1, 1, width - 1, height - 1};
    Gradient(dc, face, top, bottom);
    const RECT edges[4] = {{0, 0, width, 1}, {0, height - 1, width, height}, {0, 0, 1, height}, {width - 1, 0, width, height}};
    for (const RECT& e : edges)
        dc->FillSolidRect(&e, edge);
    Text(dc, caption, RECT{2, 1, width - 2, height - 1}, textHeight, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The navigator's buttons: the step's number in a circle and its name.
void NaviPicture(CDC* dc, int width, int height, int step, const char* name, Look look)
{
    ButtonPicture(dc, width, height, "", look, 14);
    const COLORREF ring = look == Look::Marked ? RGB(255, 255, 255) : look == Look::Disabled ? RGB(170, 160, 150) : kOrange;
    CPen pen(PS_SOLID, 2, ring);
    CBrush brush(look == Look::Marked ? kNavy : RGB(255, 255, 255));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(8, height / 2 - 15, 38, height / 2 + 15);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    char number[2] = {char('1' + step), 0};
    Text(dc, number, RECT{8, height / 2 - 15, 38, height / 2 + 15}, 16, ring == kOrange ? kDeepOrange : ring,
         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const COLORREF text = look == Look::Marked ? RGB(255, 255, 255) : look == Look::Disabled ? RGB(150, 144, 136) : kNavy;
    Text(dc, name, RECT{44, 2, width - 4, height - 2}, 14, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void SplashPicture(CDC* dc, int width, int height)
{
    Gradient(dc, RECT{0, 0, width, height}, RGB(255, 236, 200), kOrange);
    const RECT band{0, height - 46, width, height};
    dc->FillSolidRect(&band, kNavy);
    Text(dc, "ソルヴァロ", RECT{0, 30, width, 80}, 34, kNavy,
         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Text(dc, "英語", RECT{0, 82, width, 112}, 22, kDeepOrange, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Text(dc, "Ruko question search", RECT{0, height - 46, width, height - 20}, 13, RGB(255, 255, 255),
         DT_CENTER | DT_VCENTER | DT_SINGLELINE, 400);
    Text(dc, "Korvane Belstraden", RECT{0, height - 24, width, height - 4}, 11, RGB(220, 226, 240),
         DT_CENTER | DT_VCENTER | DT_SINGLELINE, 400);
}

void IconPicture(CDC* dc, int width, int height)
{
    Box(dc, RECT{2, 2, width - 2, height - 2}, kOrange, kDeepOrange, 2);
    // A magnifier over a sheet: the question search.
    Box(dc, RECT{7, 5, 22, 24}, RGB(255, 255, 255), kNavy);
    CPen pen(PS_SOLID, 3, kNavy);
    CPen* old = dc->SelectObject(&pen);
    CBrush clear(RGB(255, 244, 222));
    CBrush* oldBrush = dc->SelectObject(&clear);
    dc->Ellipse(13, 11, 25, 23);
    dc->MoveTo(23, 21);
    dc->LineTo(29, 28);
    dc->SelectObject(old);
    dc->SelectObject(oldBrush);
}

void LogoPicture(CDC* dc, int width, int height)
{
    const RECT all{0, 0, width, height};
    dc->FillSolidRect(&all, kOrange);
    Text(dc, "Ruko", RECT{0, 0, width, height - 12}, 22, RGB(255, 255, 255), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Text(dc, "Korvane Belstraden", RECT{0, height - 13, width, height}, 10, kCream,
         DT_CENTER | DT_VCENTER | DT_SINGLELINE, 400);
}

// The tick pictures: 0 not ticked, 1 ticked, 2 partly ticked.
void CheckPicture(CDC* dc, int width, int height, int state)
{
    const RECT all{0, 0, width, height};
    dc->FillSolidRect(&all, RGB(255, 255, 255));
    Box(dc, RECT{0, 0, width, height}, RGB(255, 255, 255), RGB(96, 96, 96));
    if (state == 2) {
        const RECT inner{3, 3, width - 3, height - 3};
        dc->FillSolidRect(&inner, RGB(150, 150, 150));
    } else if (state == 1) {
        CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(3, height / 2);
        dc->LineTo(width / 2 - 1, height - 4);
        dc->LineTo(width - 3, 3);
        dc->SelectObject(old);
    }
}

void HandCursorPicture(CDC* dc, int width, int height)
{
    // A pointing hand: the finger up, the palm below it.
    const POINT outline[] = {{12, 2}, {16, 2}, {16, 12}, {26, 14}, {26, 24}, {22, 30}, {12, 30}, {6, 20},
                             {6, 16}, {9, 16}, {12, 20}};
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(255, 255, 255));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Polygon(outline, int(std::size(outline)));
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

} // namespace

// Navigator buttons: 140 x 56; bottom bar: Back and Next 110 x 34, Help and
// Close 70 x 26; backgrounds: the navigator 180 x 1200, the bottom bar
// 1600 x 80 (larger than any window, painted from the top-left corner).
void RegisterRukoPictures()
{
    using vako::ui::RegisterPictureResource;
    RegisterPictureResource(IDI_RUKO, {32, 32, IconPicture});
    RegisterPictureResource(IDB_SPLASH, {kSplashWidth, kSplashHeight, SplashPicture});
    RegisterPictureResource(IDB_NAVI_LOGO, {120, 36, LogoPicture});
    RegisterPictureResource(IDB_NAVI_BACKGROUND, {180, 1200, [](CDC* dc, int w, int h) {
        Gradient(dc, RECT{0, 0, w, 90}, RGB(240, 180, 100), kOrange);
        const RECT rest{0, 90, w, h};
        dc->FillSolidRect(&rest, kOrange);
        Text(dc, "ソルヴァロ", RECT{0, 18, w, 52}, 24, RGB(255, 255, 255),
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        Text(dc, "英語", RECT{0, 52, w, 78}, 16, kNavy, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }});
    RegisterPictureResource(IDB_BOTTOM_BACKGROUND, {1600, 80, [](CDC* dc, int w, int h) {
        Gradient(dc, RECT{0, 0, w, h}, kOrange, RGB(206, 132, 52));
        const RECT line{0, 0, w, 2};
        dc->FillSolidRect(&line, kDeepOrange);
    }});

    struct Named { UINT id; const char* caption; Look look; int width; int height; };
    const char* back = "<　戻る";
    const char* next = "次へ　>";
    const char* help = "ヘルプ";
    const char* close = "閉じる";
    const Named bottom[] = {
        {1001, back, Look::Normal, 110, 34},  {1002, back, Look::Hover, 110, 34},
        {1003, next, Look::Disabled, 110, 34}, {1004, next, Look::Normal, 110, 34}, {1005, next, Look::Hover, 110, 34},
        {1008, close, Look::Normal, 70, 26},  {1009, close, Look::Hover, 70, 26},
        {1010, help, Look::Normal, 70, 26},   {1011, help, Look::Hover, 70, 26},
    };
    for (const Named& n : bottom) {
        RegisterPictureResource(n.id, {n.width, n.height, [n](CDC* dc, int w, int h) {
            ButtonPicture(dc, w, h, n.caption, n.look, 14);
        }});
    }
    static const char* const steps[5] = {
        "書籍選択", "検査条件指定",
        "大問形式指定", "小問指定",
        "出力先選択"};
    const Look looks[4] = {Look::Disabled, Look::Normal, Look::Hover, Look::Marked};
    for (int step = 0; step < 5; ++step) {
        for (int look = 0; look < 4; ++look) {
            const Look shown = looks[look];
            RegisterPictureResource(IDB_NAVI_FIRST + 4 * step + look, {140, 56, [step, shown](CDC* dc, int w, int h) {
                NaviPicture(dc, w, h, step, steps[step], shown);
            }});
        }
    }
    RegisterPictureResource(IDB_CHECK_ON, {13, 13, [](CDC* dc, int w, int h) { CheckPicture(dc, w, h, 1); }});
    RegisterPictureResource(IDB_CHECK_PARTLY, {13, 13, [](CDC* dc, int w, int h) { CheckPicture(dc, w, h, 2); }});
    RegisterPictureResource(IDB_CHECK_OFF, {13, 13, [](CDC* dc, int w, int h) { CheckPicture(dc, w, h, 0); }});
    RegisterPictureResource(IDC_HAND_CURSOR, {32, 32, HandCursorPicture});
}

} // namespace ruko
