// CEditCR: the text line end. It closes a line and carries the line's
// spacing and alignment, which rule the line it ends. Its own text is
// normally empty; on screen it can show a line-end mark.
//
// Archive form: 16 + the line group (CBlockLineRelatedProperties), then
// the CEditChar form.
#pragma once

#include "model/CEditChar.h"

class CEditCR : public CEditChar, public CBlockLineRelatedProperties {
    DECLARE_SERIAL(CEditCR)
public:
    // The mark drawn for an empty line end.
    static constexpr WCHAR kLineEndMark = 0x2193;
    static constexpr COLORREF kLineEndMarkColor = 0x808080;

    CEditCR();
    ~CEditCR() override;

    // Takes the line group of an fo:block element; null gives the defaults,
    // other elements change nothing.
    void LoadLineProperties(const CQVXMLNode* element);
    // Gives the line group to an fo:block element.
    void StoreLineProperties(CQVXMLNode* element) const;
    // Marks the line end changed (MarkLayoutChanged).
    void SetTextAlign(LONG align, CEditUndoRecord* undo);

    // A line end with text draws like a character; an empty one draws the
    // grey mark, on screen only and only while the display is switched on.
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;
};
