// A tree of entries with three-state ticks (0 not ticked, 1 ticked, 2 partly
// ticked), drawn as an owner-drawn list box whose rows wrap over several
// lines and carry coloured text. A hidden entry is a row of height 0 that
// the keys and the scroll bar pass over. Ticking an entry ticks everything
// below it; a parent shows ticked when all its children are, partly ticked
// when some are.
#pragma once

#include "platform/GdiObject.h"
#include "platform/ui/CListBox.h"
#include "search/wizard/OutputColorText.h"

#include <array>
#include <memory>
#include <vector>

struct CMultiLineListItem {
    CMultiLineListItem* parent = nullptr;
    int state = 0;
    int depth = 0;
    BYTE shown = 1;
    BYTE enabled = 1;
    DWORD user = 0;
    int index = 0;
    CString text;
    std::vector<std::unique_ptr<CMultiLineListItem>> children;
};

class CMultiLineList : public CListBox {
public:
    CMultiLineList();
    ~CMultiLineList() override;

    // Loads the three tick pictures; FALSE when one is missing or their
    // sizes differ.
    BOOL LoadCheckBitmaps(UINT tickedId, UINT notTickedId, UINT partlyId);
    // Appends an entry under parent (none: at the top) and its row at the
    // end of the list; null for a state other than 0, 1 and 2.
    CMultiLineListItem* AddItem(const CString& text, CMultiLineListItem* parent, int state, BOOL shown,
                                BOOL enabled, DWORD user);
    CMultiLineListItem* GetItem(int index);
    int GetItemState(int index);
    void RemoveAll();
    // Adds every entry's row again in tree order, the ancestors' states
    // recomputed and the top row kept.
    void Rebuild();
    // Toggles the current row and tells the owner (LBN_SELCHANGE).
    void ToggleCurrent();
    int GetItemCount() const { return m_count; }
    int GetShownCount() const { return m_shownCount; }
    const std::vector<std::unique_ptr<CMultiLineListItem>>& GetTopItems() const { return m_items; }

    // Recomputes the states of the entry's ancestors, parent first.
    static void UpdateAncestors(CMultiLineListItem* item);

    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

    static constexpr int kIndent = 18;

private:
    void SetTree(CMultiLineListItem* item, int state);
    // A copy of the list's font (its dialog's font) for measuring and
    // painting the rows.
    void MakeRowFont(CFont& font);
    void AddRows(CMultiLineListItem* item);
    CMultiLineListItem* Find(std::vector<std::unique_ptr<CMultiLineListItem>>& items, int index);

    COutputColorText m_painter;
    int m_shownCount = 0;
    int m_count = 0;
    int m_searchCounter = 0;
    std::vector<std::unique_ptr<CMultiLineListItem>> m_items;
    int m_checkWidth = 0;
    int m_checkHeight = 0;
    std::array<CBitmap, 3> m_checks;  // ticked, not ticked, partly ticked
    BOOL m_checksLoaded = FALSE;
};
