#include "model/ProgramFlags.h"

namespace {
BOOL g_verticalWriting = FALSE;
BOOL g_lineEndMarks = FALSE;
BOOL g_noteDisplay = TRUE;
BOOL g_hasSearchProgId = FALSE;
} // namespace

BOOL IsVerticalWriting()
{
    return g_verticalWriting;
}

void SetVerticalWriting(BOOL vertical)
{
    g_verticalWriting = vertical;
}

BOOL HasSearchProgId()
{
    return g_hasSearchProgId;
}

void SetHasSearchProgId(BOOL has)
{
    g_hasSearchProgId = has;
}

BOOL IsLineEndMarkDisplayOn()
{
    return g_lineEndMarks;
}

void SetLineEndMarkDisplay(BOOL on)
{
    g_lineEndMarks = on;
}

BOOL IsNoteDisplayOn()
{
    return g_noteDisplay;
}

void SetNoteDisplay(BOOL on)
{
    g_noteDisplay = on;
}
