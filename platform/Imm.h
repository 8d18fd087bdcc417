// The input method manager calls the document model and the view use to
// open and close the input method and to place its composition window. The
// calls go to a replaceable back end: the default one has no input context
// (so every call that needs one fails); the editor installs one over its
// toolkit.
#pragma once

#include "platform/Gdi.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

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
// Candidate window style: near the point, clear of the area.
constexpr DWORD CFS_EXCLUDE = 0x0080;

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

// Messages of the input method.
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_IME_NOTIFY = 0x0282;
// WM_IME_NOTIFY codes.
constexpr WPARAM IMN_SETOPENSTATUS = 0x0008;

// ImmNotifyIME: the action on the composition, and how it ends.
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD CPS_COMPLETE = 0x0001;
constexpr DWORD CPS_CANCEL = 0x0004;

// What a composition message carries, and the strings ImmGetCompositionString
// reads.
constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_COMPATTR = 0x0010;
constexpr DWORD GCS_CURSORPOS = 0x0080;
constexpr DWORD GCS_RESULTSTR = 0x0800;

// Attributes of the composition's characters.
constexpr BYTE ATTR_INPUT = 0x00;
constexpr BYTE ATTR_TARGET_CONVERTED = 0x01;
constexpr BYTE ATTR_CONVERTED = 0x02;
constexpr BYTE ATTR_TARGET_NOTCONVERTED = 0x03;

// Error answers of ImmGetCompositionString.
constexpr LONG IMM_ERROR_NODATA = -1;
constexpr LONG IMM_ERROR_GENERAL = -2;

// The strings of a context: the composition under way (one attribute per
// UTF-16 unit, the cursor as a unit index) and the last result.
struct CompositionStrings {
    std::u16string composition;
    std::vector<BYTE> attributes;
    LONG cursor = 0;
    std::u16string result;
};

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};

// Where the candidate list opens: with CFS_EXCLUDE, near the point and
// over none of the area (client pixels); CFS_DEFAULT where the input
// method puts it by the composition window.
struct CANDIDATEFORM {
    DWORD dwIndex;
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
    virtual BOOL SetCandidateWindow(HIMC context, const CANDIDATEFORM& form) { return FALSE; }
    // The keyboard layout of a thread (0: the calling thread); null when
    // there is none.
    virtual HKL GetKeyboardLayout(DWORD threadId) = 0;
    virtual DWORD GetProperty(HKL layout, DWORD index) = 0;
    // The context's strings; FALSE when it keeps none.
    virtual BOOL GetCompositionStrings(HIMC context, CompositionStrings& strings) { return FALSE; }
    // Ends the composition under way: CPS_COMPLETE makes what it shows the
    // result, CPS_CANCEL drops it. FALSE when there is none to end.
    virtual BOOL EndComposition(HIMC context, DWORD how) { return FALSE; }
};

// Installs a back end, which stays owned by the caller and must outlive its
// use; null puts back the default one, which has no input context.
void SetInputMethodBackend(CInputMethodBackend* backend);
CInputMethodBackend& GetInputMethodBackend();
// Whether a back end other than the default one is installed.
BOOL HasInputMethodBackend();

HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmGetOpenStatus(HIMC context);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form);
BOOL ImmSetCompositionFontA(HIMC context, const LOGFONTA* font);
BOOL ImmSetCandidateWindow(HIMC context, const CANDIDATEFORM* form);
DWORD ImmGetProperty(HKL layout, DWORD index);
// Only NI_COMPOSITIONSTR with CPS_COMPLETE or CPS_CANCEL: ends the
// context's composition.
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
// The composition (GCS_COMPSTR), its attributes (GCS_COMPATTR, one byte per
// unit), its cursor (GCS_CURSORPOS, answered as the value) or the result
// (GCS_RESULTSTR) of a context. The strings are UTF-16 for the W form and
// code page 932 for the A form, without a terminating zero; the answer is
// their length in bytes, the length needed when bufferBytes is 0, or
// IMM_ERROR_GENERAL for a buffer too small or an unknown index.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes);
// The composition under way in a window's context (its string, one
// attribute a unit and its cursor), as both editing windows read it on
// each change; FALSE when the window has no context.
BOOL ReadCompositionStrings(HWND window, CompositionStrings& read);
LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD bufferBytes);
HKL GetKeyboardLayout(DWORD threadId);
