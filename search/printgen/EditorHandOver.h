// Hands a finished print to the editor program: the editor, named by an
// absolute path, starts with "-k1" and the print as arguments of their own
// (no command line is built from the names), opens the print as a new
// untitled worksheet and deletes it, with the side files its loading
// recorded, once it was read. The hand-over waits until the editor has
// taken the print (the print is gone) or has ended, whichever comes first,
// and no longer than a bound: so an editor that ends at once with an error
// is caught, and the next print of a run is handed over as soon as the
// editor before it has read its own. Meanwhile the pump keeps the windows
// alive. When the hand-over fails nobody else would delete the print: it
// goes, with the side files copied beside it.
#pragma once

#include "platform/AnsiString.h"

#include <functional>
#include <string>
#include <vector>

// What the wizard shows when the editor could not take the print.
extern const char kEditorStartFailedText[];
// The editor's switch for a print it deletes after reading.
extern const char kEditorPrintOption[];

// The editor program of the search library's settings (its folder and
// name); empty when the settings name no folder.
CString GetEditorProgramPath();

struct EditorHandOverOptions {
    // The longest wait for the editor to take the print or end: an editor
    // held up before reading (a message box at its start) is left running.
    int takeOverWaitMs = 1500;
    std::function<void()> pump;  // none: the window layer's event processing
};

// TRUE when the editor is running (or ended without an error) with the
// print; FALSE when the path is empty or not absolute, the program cannot
// be started or it ended at once with an error. sideFiles are bare names
// in the print's folder.
BOOL HandPrintToEditor(const CString& editorPath, const CString& printPath, const std::vector<std::string>& sideFiles,
                       const EditorHandOverOptions& options = {});
