#include "printfile/FormulaPicture.h"

#include "model/CFontDefaults.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"
#include "printfile/FoTextRules.h"

#include <string>

BOOL RenderFormulaBitmap(const IXMLDOMNodePtr& math, CBitmap& bitmap)
{
    std::u16string text;
    AppendMathLinearText(math, text);
    if (text.empty())
        text.assign(1, u' ');
    HDC screen = GetDC(nullptr);
    if (!screen)
        return FALSE;
    CDC dc;
    const BOOL made = dc.CreateCompatibleDC(screen);
    LOGFONTA logFont = GetDefaultTextFont(FALSE);
    // The default size is a character height in hundredths of a
    // millimetre; the picture is drawn at 96 dpi.
    const LONG units = GetDefaultTextSize();
    logFont.lfHeight = -MulDiv(units < 0 ? -units : units, 96, 2540);
    logFont.lfEscapement = logFont.lfOrientation = 0;
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* previousFont = made ? dc.SelectObject(&font) : nullptr;
    SIZE size {};
    if (made)
        dc.GetTextExtentPoint32W(reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &size);
    const int width = size.cx + 4;
    const int height = size.cy + 4;
    const BOOL created = made && size.cy > 0 && bitmap.CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    if (!created)
        return FALSE;
    CBitmap* previousBitmap = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, width, height, WHITENESS);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOutW(2, 2, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()));
    dc.SelectObject(previousFont);
    dc.SelectObject(previousBitmap);
    return TRUE;
}
