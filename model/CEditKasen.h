// CEditKasen: the numbered underline block. A container that holds the
// underlined text as its children and owns a label character with the
// block's number. In horizontal writing the label sits below the text, in
// vertical writing before it; the line runs between the label and the text.
//
// Content that wraps is laid out on every line: the first line carries the
// label band below it (before it in vertical writing) and its line from the
// block's left to its right edge; each further line follows with its own
// line along its text. The block stands on the surrounding line with its
// first line.
//
// Archive form: the container's (the number and the label are not written).
#pragma once

#include "model/CEditChar.h"
#include "model/CEditContainer.h"

class CEditKasen : public CEditContainer {
    DECLARE_SERIAL(CEditKasen)
public:
    // An empty label, number 1.
    CEditKasen();
    ~CEditKasen() override;

    CEditNode* HitTest(int x, int y, int& side) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;

    const CEditChar& GetLabel() const { return m_label; }
    // Top of the label as last placed.
    LONG GetLabelTop() const { return m_nLabelTop; }

    LONG m_nNumber = 1;

private:
    // Label faces of the two writing directions.
    static const char* LabelFace(BOOL vertical);
    void PrepareLabel(BOOL vertical);
    // y of line index's top relative to the block's top (content start).
    LONG LineOffset(const CEditBox& box, int index, BOOL vertical) const;
    void PlaceLabel(LONG x, LONG top);
    void PlaceLines(const CEditLayoutParams* params, BOOL vertical, LONG contentTop);
    void DrawRule(CDC* dc, CEditMapper* mapper, POINT from, POINT to) const;
    CEditNode* HitLineEdge(const CEditLine& line, int x, int& side);

    CEditChar m_label;
    LONG m_nLabelTop = 0;
};
