// The input method over the toolkit. Every window of the layer has an input
// context: it keeps the open flag (the toolkit can neither open nor close an
// input method, so the flag is only remembered), the composition window's
// place and font, the composition under way with its attributes and cursor,
// and the last result.
//
// What the toolkit's input method sends reaches the window as the system's
// messages: committed text as WM_IME_COMPOSITION with GCS_RESULTSTR (read
// with ImmGetCompositionStringW), the composition as WM_IME_COMPOSITION with
// GCS_COMPSTR. The default processing of a composition draws it in the
// composition window, a small window over the client area at the point
// placed with ImmSetCompositionWindow (CFS_POINT), in the font set with
// ImmSetCompositionFontA, turned when its escapement is 2700; the default
// processing of a result types its text as WM_CHAR. A window may draw the
// composition itself instead (ImmGetCompositionStringW). The toolkit's
// question for the cursor rectangle (where the candidate list goes) is
// answered with that point: under the line, or right of the column when
// turned; a window that lays the composition out itself says with
// ImmSetCandidateWindow (CFS_EXCLUDE) which area the list must leave
// clear. The input method is told only when the answer moves. ImmNotifyIME
// ends a composition as the toolkit's own text fields do. A composition the
// input method takes back without committing it resets the toolkit's input
// method, which would otherwise keep the text and commit it at the next
// focus change.
//
// Typed text of a key press reaches the window as WM_CHAR in code page 932,
// one byte per message; a character that code page cannot hold comes as a
// one-character result string instead.
#pragma once

#include "platform/Imm.h"

// The back end over the toolkit: reports the Unicode property and the
// 270-degree user interface.
CInputMethodBackend& ToolkitInputMethod();
// Makes it the program's back end.
void InstallToolkitInputMethod();

namespace vako::ui {
// Whether the composition window of a window is shown now, and where
// (client pixels); for tests and screen pictures.
BOOL GetCompositionWindowRect(HWND window, RECT* rect);
}
