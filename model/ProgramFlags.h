// Program-wide flags that the document model reads while it lays out and
// draws: the writing direction of the open document and two display
// switches of the view.
#pragma once

#include "platform/WinTypes.h"

// Nonzero while the open document is laid out in vertical writing. Only the
// document's print-file import sets it; the model reads it when it picks a
// default font of the writing direction.
BOOL IsVerticalWriting();
void SetVerticalWriting(BOOL vertical);

// Nonzero when the open document was made by a search program (its
// SearchProgID header has text); set by the print-file import, read by the
// re-search command.
BOOL HasSearchProgId();
void SetHasSearchProgId(BOOL has);

// Line-end marks ("改行文字"): off at start, toggled by the view.
BOOL IsLineEndMarkDisplayOn();
void SetLineEndMarkDisplay(BOOL on);

// Notes ("文中解答") shown: 1 at start, inverted by the view. Notes keep
// their space while hidden.
BOOL IsNoteDisplayOn();
void SetNoteDisplay(BOOL on);
