// The underline kind list of the underline numbering dialog: each item a
// sample of its line kind (1 single, 2 double, 3 thick, 4 dashed, 5 dotted,
// 6 dash-dot, 7 dash-dot-dot, 8 wave) drawn on white, the chosen one
// framed in black.
#pragma once

#include "platform/ui/CComboBox.h"

class CLineStyleSample : public CComboBox {
public:
    static constexpr int kItemHeight = 16;

    // Fills the list with the eight kinds (item data 1..8).
    void FillKinds();
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    // The item's kind is its data; nothing but white without an item.
    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    // Draws kind's sample in rect.
    static void DrawSample(CDC* dc, const RECT& rect, int kind, BOOL selected);
};
