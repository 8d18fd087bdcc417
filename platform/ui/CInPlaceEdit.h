// An edit box that a list opens over one of its cells. It takes the list's
// font, and its object deletes itself once its window is gone: later, from
// the event loop, since the window usually goes while one of its own
// events (the loss of the focus) is being handled.
#pragma once

#include "platform/ui/CEdit.h"

class CInPlaceEdit : public CEdit {
public:
    // The width of the text the box holds, in pixels of its font.
    int GetTextWidth() const;

protected:
    void PostNcDestroy() override;
};
