// CEditHaiten: the points label (配点) at the end of a question, such as
// （各2点：計10点）. A character leaf whose text is not typed but built at
// every Measure from its points record (CHaiProperties): the form (type 1
// to 4), the point values and the fence that chooses round or square
// brackets. Numbers are ASCII digits in horizontal writing and full-width
// digits in vertical writing.
//
// On screen the label is drawn magenta, on paper black. That colour is a
// matter of drawing only: the node's own text colour, which the archive
// form and the export carry, is never changed by drawing.
//
// Archive form: the CEditChar form. The points record is not part of it; a
// label that travels through the archive (as on the clipboard) comes back
// with the default record. The record travels through the print file.
#pragma once

#include "model/CEditChar.h"
#include "elements/PropertyGroups.h"

class CDC;

class CEditHaiten : public CEditChar, public CHaiProperties {
    DECLARE_SERIAL(CEditHaiten)
public:
    static constexpr COLORREF kScreenColor = 0xFF00FF; // magenta
    static constexpr COLORREF kPrintColor = 0x000000;  // black
    // 10.5 pt.
    static constexpr LONG kLabelHeight = -371;

    // Kind 0x100f, the default points record, then Reset.
    CEditHaiten();
    ~CEditHaiten() override;

    // The character reset (default font of the writing direction), the
    // points record at its defaults, 10.5 pt in "ＭＳ Ｐゴシック" ("@ＭＳ Ｐゴシック"
    // in vertical writing, by the program-wide flag); dirty.
    void Reset();
    // Shown (and a caret stop) when the record's visibility is set, else
    // hidden out of the caret's way, as a label read from a file is.
    void ShowByVisibility();

    // The label text of a points record: brackets (square when the fence is
    // "［", round otherwise) around the body of the record's type. number is
    // the question number of the enclosing paragraph (0 for a main question,
    // -1 outside any paragraph); only type 4 reads it.
    static CStringW FormatLabel(const CHaiProperties& record, LONG number, BOOL vertical);
    // The label of this node's record in its paragraph.
    CStringW MakeLabelText(BOOL vertical) const;

    // Builds the label (writing direction of the mapper), stores it as the
    // text and measures it as a character in its own font; a hidden label
    // is 1 wide.
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // Nothing while hidden; otherwise the text in the label colour of the
    // device, always in a font of its own.
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;

    // Magenta on screen, black on a printing device context; red inside a
    // note, as every character there.
    COLORREF LabelColorOn(const CDC& dc) const;

protected:
    bool IsGeneratedLabel() const override { return true; }
};
