// CEditCyukai: a note (文中解答), an in-text answer standing inside a line
// of a question paragraph as one unit. The view shows or hides all notes
// at once (IsNoteDisplayOn); a hidden note keeps its space, so the line
// shows a blank where the answer goes. Its characters are drawn red.
//
// A note is laid out as a block of its own lines: as wide as its widest
// line, as tall as all of them, with its first line's ascent and centre,
// and it adds no line spacing of its own.
//
// Archive form: the CEditContainer form (the two strings are not kept).
#pragma once

#include "model/CEditContainer.h"
#include "platform/CStringW.h"

class CEditCaret;

class CEditCyukai : public CEditContainer {
    DECLARE_SERIAL(CEditCyukai)
public:
    CEditCyukai();
    ~CEditCyukai() override;

    // Appends a line end and takes the default text font of the writing
    // direction at the default text size. An allocation failure leaves the
    // note empty.
    void InitContent();

    CEditNode* HitTest(int x, int y, int& side) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // Centred on the enclosing line's centre line at the record's pen x.
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    // Nothing while notes are hidden.
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    CEditNode* CaretLeft(CEditCaret* caret, BOOL extend) override;

    CStringW m_strReserved1;
    CStringW m_strReserved2;
};

// Extents of a note from its lines: the widest line, the sum of the line
// heights, the first line's ascent and centre. Nothing without a line.
void SizeNoteByLines(CEditContainer& note);

// The common caret step to the left; when it finds nothing inside block,
// the caret leaves the block onto its nearest earlier visible sibling (that
// sibling's last child when it is a container). Null, the caret unmoved,
// when there is none.
CEditNode* CaretLeftOutOfBlock(CEditNode& block, CEditCaret* caret, BOOL extend);
