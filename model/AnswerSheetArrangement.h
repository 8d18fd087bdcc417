// The arrangement mode of the separate answer sheet (0 none, 1 to 3 the
// patterns), as the paragraphs standing under the document root read it
// while they lay out: without a separate sheet, question numbers show only
// on question texts. The document root implements it; a parent that does
// not counts as mode 0.
#pragma once

#include "platform/WinTypes.h"

class CAnswerSheetArrangement {
public:
    virtual LONG GetArrangementMode() const = 0;

protected:
    ~CAnswerSheetArrangement() = default;
};
