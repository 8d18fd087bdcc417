// The input method manager calls the document model and the view use to
// open and close the input method and to place its composition window. The
// calls go to a replaceable back end: the default one has no input context
// (so every call that needs one fails); the editor installs one over its
// toolkit.
#pragma once

#include "platform/Gdi.h"
#include "platform/WinTypes.h"

struct HWND__;
typedef HWND__* HWND;
struct HIMC__;
typedef HIMC__* HIMC;
struct HKL__;
typedef HKL__* HKL;

// Composition window styles.
constexpr DWORD CFS_DEFAULT = 0x0000;
constexpr DWORD CFS_RECT = 0x0001;
constexpr DWORD CFS_POINT = 0x0002;

// Property indexes of ImmGetProperty.
constexpr DWORD IGP_PROPERTY = 0x0004;
constexpr DWORD IGP_CONVERSION = 0x0008;
constexpr DWORD IGP_SENTENCE = 0x000C;
constexpr DWORD IGP_UI = 0x0010;
constexpr DWORD IGP_SETCOMPSTR = 0x0014;
constexpr DWORD IGP_SELECT = 0x0018;

// Bits of the IGP_PROPERTY flags and of the IGP_UI capabilities.
constexpr DWORD IME_PROP_UNICODE = 0x00080000;
constexpr DWORD UI_CAP_2700 = 0x0001;
constexpr DWORD UI_CAP_ROT90 = 0x0002;
constexpr DWORD UI_CAP_ROTANY = 0x0004;

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};

// What an input method back end provides. Contexts it hands out are given
// back with ReleaseContext.
class CInputMethodBackend {
public:
    virtual ~CInputMethodBackend() = default;
    // The window's input context; null when it has none.
    virtual HIMC GetContext(HWND window) = 0;
    virtual BOOL ReleaseContext(HWND window, HIMC context) = 0;
    virtual BOOL GetOpenStatus(HIMC context) = 0;
    virtual BOOL SetOpenStatus(HIMC context, BOOL open) = 0;
    virtual BOOL SetCompositionWindow(HIMC context, const COMPOSITIONFORM& form) = 0;
    virtual BOOL SetCompositionFont(HIMC context, const LOGFONTA& font) = 0;
    // The keyboard layout of a thread (0: the calling thread); null when
    // there is none.
    virtual HKL GetKeyboardLayout(DWORD threadId) = 0;
    virtual DWORD GetProperty(HKL layout, DWORD index) = 0;
};

// Installs a back end, which stays owned by the caller and must outlive its
// use; null puts back the default one, which has no input context.
void SetInputMethodBackend(CInputMethodBackend* backend);
CInputMethodBackend& GetInputMethodBackend();

HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmGetOpenStatus(HIMC context);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form);
BOOL ImmSetCompositionFontA(HIMC context, const LOGFONTA* font);
DWORD ImmGetProperty(HKL layout, DWORD index);
HKL GetKeyboardLayout(DWORD threadId);
