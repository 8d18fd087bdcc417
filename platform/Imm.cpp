#include "platform/Imm.h"

#include "platform/CodePage.h"

#include <cstring>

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

BOOL HasInputMethodBackend()
{
    return g_backend != &g_noInputMethod;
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

BOOL ImmSetCandidateWindow(HIMC context, const CANDIDATEFORM* form)
{
    return context && form ? g_backend->SetCandidateWindow(context, *form) : FALSE;
}

DWORD ImmGetProperty(HKL layout, DWORD index)
{
    return layout ? g_backend->GetProperty(layout, index) : 0;
}

BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD)
{
    if (!context || action != NI_COMPOSITIONSTR || (index != CPS_COMPLETE && index != CPS_CANCEL))
        return FALSE;
    return g_backend->EndComposition(context, index);
}

HKL GetKeyboardLayout(DWORD threadId)
{
    return g_backend->GetKeyboardLayout(threadId);
}

namespace {

LONG CopyOut(const void* data, size_t bytes, void* buffer, DWORD bufferBytes)
{
    if (bufferBytes == 0)
        return LONG(bytes);
    if (!buffer || bufferBytes < bytes)
        return IMM_ERROR_GENERAL;
    if (bytes)
        std::memcpy(buffer, data, bytes);
    return LONG(bytes);
}

LONG GetCompositionString(HIMC context, DWORD index, void* buffer, DWORD bufferBytes, bool wide)
{
    CompositionStrings strings;
    if (!context || !g_backend->GetCompositionStrings(context, strings))
        return IMM_ERROR_GENERAL;
    switch (index) {
    case GCS_CURSORPOS:
        return strings.cursor;
    case GCS_COMPATTR:
        return CopyOut(strings.attributes.data(), strings.attributes.size(), buffer, bufferBytes);
    case GCS_COMPSTR:
    case GCS_RESULTSTR: {
        const std::u16string& text = index == GCS_COMPSTR ? strings.composition : strings.result;
        if (wide)
            return CopyOut(text.data(), text.size() * sizeof(char16_t), buffer, bufferBytes);
        const std::string ansi = Utf16ToAnsi(text);
        return CopyOut(ansi.data(), ansi.size(), buffer, bufferBytes);
    }
    default:
        return IMM_ERROR_GENERAL;
    }
}

} // namespace

LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes)
{
    return GetCompositionString(context, index, buffer, bufferBytes, true);
}

LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD bufferBytes)
{
    return GetCompositionString(context, index, buffer, bufferBytes, false);
}

BOOL ReadCompositionStrings(HWND window, CompositionStrings& read)
{
    HIMC context = ImmGetContext(window);
    if (!context)
        return FALSE;
    read = {};
    if (const LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0); bytes > 0) {
        read.composition.resize(size_t(bytes) / 2);
        ImmGetCompositionStringW(context, GCS_COMPSTR, read.composition.data(), DWORD(bytes));
    }
    if (const LONG bytes = ImmGetCompositionStringW(context, GCS_COMPATTR, nullptr, 0); bytes > 0) {
        read.attributes.resize(size_t(bytes));
        ImmGetCompositionStringW(context, GCS_COMPATTR, read.attributes.data(), DWORD(bytes));
    }
    read.cursor = ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0);
    ImmReleaseContext(window, context);
    return TRUE;
}
