#include "platform/Imm.h"

namespace {

// No input method: no window has an input context, no thread a keyboard
// layout.
class CNoInputMethod : public CInputMethodBackend {
public:
    HIMC GetContext(HWND) override { return nullptr; }
    BOOL ReleaseContext(HWND, HIMC) override { return FALSE; }
    BOOL GetOpenStatus(HIMC) override { return FALSE; }
    BOOL SetOpenStatus(HIMC, BOOL) override { return FALSE; }
    BOOL SetCompositionWindow(HIMC, const COMPOSITIONFORM&) override { return FALSE; }
    BOOL SetCompositionFont(HIMC, const LOGFONTA&) override { return FALSE; }
    HKL GetKeyboardLayout(DWORD) override { return nullptr; }
    DWORD GetProperty(HKL, DWORD) override { return 0; }
};

CNoInputMethod g_noInputMethod;
CInputMethodBackend* g_backend = &g_noInputMethod;

} // namespace

void SetInputMethodBackend(CInputMethodBackend* backend)
{
    g_backend = backend ? backend : &g_noInputMethod;
}

CInputMethodBackend& GetInputMethodBackend()
{
    return *g_backend;
}

HIMC ImmGetContext(HWND window)
{
    return g_backend->GetContext(window);
}

BOOL ImmReleaseContext(HWND window, HIMC context)
{
    return context ? g_backend->ReleaseContext(window, context) : FALSE;
}

BOOL ImmGetOpenStatus(HIMC context)
{
    return context ? g_backend->GetOpenStatus(context) : FALSE;
}

BOOL ImmSetOpenStatus(HIMC context, BOOL open)
{
    return context ? g_backend->SetOpenStatus(context, open) : FALSE;
}

BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form)
{
    return context && form ? g_backend->SetCompositionWindow(context, *form) : FALSE;
}

BOOL ImmSetCompositionFontA(HIMC context, const LOGFONTA* font)
{
    return context && font ? g_backend->SetCompositionFont(context, *font) : FALSE;
}

DWORD ImmGetProperty(HKL layout, DWORD index)
{
    return layout ? g_backend->GetProperty(layout, index) : 0;
}

HKL GetKeyboardLayout(DWORD threadId)
{
    return g_backend->GetKeyboardLayout(threadId);
}
