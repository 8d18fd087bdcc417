// CEditKimeiran: the name-entry box (記名欄) at the head of a worksheet, where
// pupils write the year, class, number and name and the teacher the score.
// A paragraph of its own kind: its layout, drawing, editing and caret
// movement are the paragraph's, and so is its archive form (the container
// form). The document root keeps one as the master copy and copies it for
// every page that shows a name box.
//
// Its default content is a one-row table of three cells followed by two
// line ends; the cells hold the word test, the year, class, number and name
// fields, and the score out of one hundred, spaced with full-width blanks
// that are narrower in vertical writing.
#pragma once

#include "model/CEditSentence.h"

class CEditKimeiran : public CEditSentence {
    DECLARE_SERIAL(CEditKimeiran)
public:
    // A paragraph of kind 0x2000100d without content.
    CEditKimeiran();
    ~CEditKimeiran() override;

    // Appends the default table and the two line ends. The blanks follow
    // the program-wide writing direction at the time of the call; every
    // character gets the default text font of that direction. A failure to
    // create a node ends the building silently; what was appended stays.
    void BuildDefault();
};
