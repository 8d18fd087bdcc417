// The counter record that the export-model builder and the print-file
// writer pass through their recursive calls: running numbers of the
// elements of each kind written under one data element.
#pragma once

#include "platform/WinTypes.h"

class CFoBuildContext {
public:
    CFoBuildContext() { Clear(); }
    void Clear();

    LONG nSp;      // sp runs
    LONG nImg;     // img pictures
    LONG nMath;    // math formulas
    LONG nObject;  // object OLE objects
    LONG nDno;     // main-question numbers
    LONG nNo;      // sub-question numbers
    LONG nKan;     // kanbun containers (types A and B together)
    LONG nRuby;    // ruby containers
    LONG nCyukai;  // notes
    LONG nKasen;   // numbered underlines
    LONG nGai;     // text-box paragraphs
    LONG nKaipage; // page-break containers
};
