// The list of fonts installed on the system, made once at start-up so that
// font choices can be completed without asking the system again: a face
// looked up here gives the character set, precisions, quality, pitch and
// family the system reports for it. The font-name boxes list its entries.
// A face's metrics (and its record's height and width) are worked out the
// first time the entry is read whole, on the thread that draws.
//
// The entries are program-wide, sorted by their code page 932 face names
// (_mbscmp), so the vertical "@" faces come first; each face occurs once.
#pragma once

#include "platform/Gdi.h"
#include "platform/Object.h"

class CDC;

class CInstalledFontList : public CObject {
    DECLARE_DYNAMIC(CInstalledFontList)
public:
    CInstalledFontList() = default;
    ~CInstalledFontList() override;

    // Enumerates the Shift-JIS fonts and then the ANSI fonts of dc; a face
    // already listed is skipped, so a face of both sets keeps its
    // Shift-JIS record. Then sorts the list. A null dc leaves it as it is.
    void Fill(CDC* dc);
    // Empties the list.
    static void RemoveAll();
};

// 1 and the entry when the face (code page 932, compared byte for byte by
// character) is listed; 0 otherwise, leaving font unchanged.
BOOL FindInstalledFont(const char* face, LOGFONTA* font);
int GetInstalledFontCount();
// The entry at index, returning index; -1 for an index outside the list.
int GetInstalledFont(int index, LOGFONTA* font);
int GetInstalledFontMetrics(int index, NEWTEXTMETRICA* metrics);
// What the font-name lists show of the entry at index, known without the
// face's metrics: its face name (null outside the list) and its metric
// flags (ntmFlags; 0 outside the list).
const char* GetInstalledFontFace(int index);
DWORD GetInstalledFontFlags(int index);
// Completes font from the listed face: character set, output and clip
// precision, quality, pitch and family, and the face name; the size,
// escapement, weight and style stay. A face that is not listed changes
// nothing (FALSE).
BOOL FillLogFontFromFace(LOGFONTA* font, const char* face);
