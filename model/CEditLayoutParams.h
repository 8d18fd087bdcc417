// CEditLayoutParams: the record handed from parent to child through every
// Measure, Place and Draw of the edit tree. A fresh record is all zero.
// Lengths are hundredths of a millimetre.
#pragma once

#include "platform/GdiHandles.h"
#include "platform/WinTypes.h"

class CEditBox;
class CEditNode;
class ColumnRooms;

struct CEditLayoutParams {
    LONG m_nReserved0 = 0;
    LONG m_nAvailWidth = 0;      // width the children are broken into
    LONG m_nChildAvailWidth = 0; // copy handed to the children
    LONG m_nPassThrough = 0;     // handed through unchanged
    LONG m_nPage = 0;            // page number given to each placed node
    LONG m_nReserved5 = 0;
    LONG m_nReserved6 = 0;
    LONG m_nReserved7 = 0;
    LONG m_nPenX = 0;            // x where the node is placed
    LONG m_nLineTop = 0;         // y of the line top (line spacing included)
    LONG m_nLineAscent = 0;      // baseline = line top + line ascent
    LONG m_nLineCentre = 0;      // line top to the centre reference line
    LONG m_nReserved12 = 0;
    LONG m_nReserved13 = 0;
    LONG m_nLineSpacing = 0;     // added above and below every line when positive
    LONG m_nLetterSpacing = 0;   // added to every character's width when positive
    HFONT m_hReuseFont = nullptr; // already selected by the caller; text leaves use it
    LONG m_nBoxIndex = 0;        // which box of the container Place lays out
    CEditBox* m_pBoxFilter = nullptr; // when set, only children of this box are drawn
    LONG m_nReserved19 = 0;
    CEditNode* m_pLastDrawn = nullptr; // in: last node of the previous box; out: of this one
    LONG m_nReserved21 = 0;
    // The columns a paragraph may run on into; null: each leaves the body
    // height (the seventh integer).
    const ColumnRooms* m_pColumnRooms = nullptr;
    // Draw: when set, the stretch across the lines (document y) that is
    // shown; text leaves wholly outside it are not drawn.
    const RECT* m_pShownArea = nullptr;
};
