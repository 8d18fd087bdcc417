#include "model/CharClasses.h"

#include <string_view>

namespace {

// Relation and operator signs written in the formula-symbol font.
constexpr std::u16string_view kFormulaSymbols = u"±×÷∝∞∽≒≠≡≦≧⊥・＋－＜＝＞";
static_assert(kFormulaSymbols.size() == 18);

char16_t FullWidthOperator(char16_t c)
{
    switch (c) {
    case u'+':
        return u'＋';
    case u'-':
        return u'－';
    case u'<':
        return u'＜';
    case u'=':
        return u'＝';
    case u'>':
        return u'＞';
    default:
        return c;
    }
}

// A window's input context for the length of one call.
class CImeContextLease {
public:
    explicit CImeContextLease(HWND window) : m_window(window), m_context(ImmGetContext(window)) {}
    ~CImeContextLease()
    {
        if (m_context)
            ImmReleaseContext(m_window, m_context);
    }
    CImeContextLease(const CImeContextLease&) = delete;
    CImeContextLease& operator=(const CImeContextLease&) = delete;

    HIMC Get() const { return m_context; }

private:
    HWND m_window;
    HIMC m_context;
};

} // namespace

void ToFullWidthOperator(CStringW& text)
{
    if (text.IsEmpty())
        return;
    text = FullWidthOperator(text.GetAt(0));
}

int IsMathOperatorChar(const CStringW& text)
{
    if (text.IsEmpty())
        return 0;
    return kFormulaSymbols.find(text.GetAt(0)) != std::u16string_view::npos ? 1 : 0;
}

int IsHalfWidthCode(WCHAR c)
{
    return c <= 0x00FF || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 0;
}

int IsImeOpen(HWND window)
{
    const CImeContextLease context(window);
    if (!context.Get())
        return 0;
    return ImmGetOpenStatus(context.Get()) ? 1 : 0;
}

int SetImeOpen(HWND window, BOOL open)
{
    const CImeContextLease context(window);
    if (!context.Get())
        return 0;
    const bool wanted = open != FALSE;
    const bool isOpen = ImmGetOpenStatus(context.Get()) != FALSE;
    if (isOpen == wanted)
        return 1;
    return ImmSetOpenStatus(context.Get(), wanted ? TRUE : FALSE) ? 1 : 0;
}

int SetImeCompositionPos(HWND window, POINT position)
{
    const CImeContextLease context(window);
    if (!context.Get())
        return 0;
    COMPOSITIONFORM form {};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = position;
    return ImmSetCompositionWindow(context.Get(), &form) ? 1 : 0;
}

int SetImeCompositionFont(HWND window, const LOGFONTA* font)
{
    const CImeContextLease context(window);
    if (!context.Get())
        return 0;
    return ImmSetCompositionFontA(context.Get(), font) ? 1 : 0;
}

DWORD GetImeProperty(HWND window, DWORD index)
{
    const CImeContextLease context(window);
    if (!context.Get())
        return 0;
    const HKL layout = GetKeyboardLayout(0);
    if (!layout)
        return 0;
    return ImmGetProperty(layout, index);
}
