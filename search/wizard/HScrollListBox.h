// List boxes of the manual pages: one whose horizontal scroll extent
// follows its widest row (CHScrollListBox), and one whose selected rows look
// different while the owner marks it as the active list of a pair
// (CDistinctFocusStateListBox).
#pragma once

#include "platform/ui/CListBox.h"

class CHScrollListBox : public CListBox {
public:
    // The row text's width in pixels in the list's font: the tabbed extent
    // + 2 with LBS_USETABSTOPS, else the plain extent + 3.
    int TextWidth(const CString& text);
    int AddString(LPCSTR text);
    int InsertString(int index, LPCSTR text);
    int DeleteString(int index);
    void ResetContent();
    void DrawItem(LPDRAWITEMSTRUCT draw) override;

protected:
    void Widen(const CString& text);
    void RecomputeExtent();
};

class CDistinctFocusStateListBox : public CHScrollListBox {
public:
    void SetActiveLook(BOOL active);
    BOOL GetActiveLook() const { return m_active; }
    // A row is the font's height and the pixel above and below the text.
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;

private:
    BYTE m_active = 0;
};
