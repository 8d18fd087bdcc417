// The in-process Word automation server: an application object registered
// under the ProgID "Word.Application" whose documents answer the members
// the Word export calls, with Word's meaning, and are written as Office Open
// XML documents (.docx) on SaveAs.
//
// What the server cannot do without a page layout of its own: a page is the
// part of the body between two manual page breaks (GoTo a page), and the
// horizontal position of the selection (Information 5) is the start of its
// line, the left margin plus the paragraph's indent.
//
// Pictures come through Paste from CAutomationClipboard (a packed bitmap);
// embedded objects of the sibling editors (AddOLEObject with their fragment
// file) are drawn as pictures, as the editor prints them on a page of the
// document's writing direction: a formula by the formula renderer, kunten
// blocks by their own drawing.
#pragma once

#include "platform/OleDispatch.h"

namespace wordserver {

constexpr const char* kWordProgId = "Word.Application";

// A new application object (the caller owns its reference).
LPDISPATCH CreateWordApplication();
// Registers the server under kWordProgId.
void RegisterWordServer();

} // namespace wordserver
