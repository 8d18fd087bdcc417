// One part's answer display changed by a replay of an undo step, to follow
// the display the worksheet was last set to (hidden values: 0 shown, 2
// hidden): the step keeps it, so that its next replay, the other way, can
// give the part back what it showed before.
#pragma once

#include "platform/WinTypes.h"

class CEditNode;

struct CPartDisplayChange {
    CEditNode* part = nullptr;
    LONG before = 0;
    LONG after = 0;
};
