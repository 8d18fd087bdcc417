// The type-size box: an editable combo of the seventeen sizes in points,
// showing a length rounded to half points and reading the size box's text
// (1 to 900 points with an optional ".5").
#pragma once

#include "platform/ui/CComboBox.h"

class CFontSizeCombo : public CComboBox {
public:
    // After the control was made or taken over: its font (the GUI font at
    // 10 points), a four-character limit and the size list, nothing chosen.
    void Initialise();
    // Chooses the item that shows units exactly; otherwise no item and the
    // text typed in. The item index, or -1 (also without a window).
    int SetSize(int units);
    // The chosen item's size, or the typed text's; 0 (units untouched)
    // when it cannot be read or the control has no window.
    int GetSize(int& units) const;
};
