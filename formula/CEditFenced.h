// CEditFenced: a pair of fence glyphs (parentheses, brackets, braces, bars
// or any text) around one argument, stretched to its height. The glyphs are
// no children: two formula characters held by the construct, measured in
// "ＭＳ Ｐ明朝" at the content's height and drawn as strokes where a stroke
// routine exists, else as text of that font.
//
// Archive form: extra height (int32), the opening glyph's and the closing
// glyph's CEditMathChar forms, then the CEditContainer form.
#pragma once

#include "formula/CEditMathChar.h"
#include "formula/CEditMathContainer.h"

class CEditFenced : public CEditMathContainer {
    DECLARE_SERIAL(CEditFenced)
public:
    // Width of a "|" fence whatever the content's size: half of 10.5 pt.
    static constexpr LONG kBarWidth = 371 / 2;

    CEditFenced();
    ~CEditFenced() override;

    int ArgumentCount() const override { return 1; }
    void Serialize(CArchive& ar) override;

    // Height a script construct needs above and below the content; the
    // next measure adds it once and resets it. Marks the fence changed.
    void SetExtraHeight(LONG height);

    CEditMathChar m_openGlyph;
    CEditMathChar m_closeGlyph;
    LONG m_nExtraHeight = 0;
    // The extra height the last new lines were given (layout state, not
    // archived).
    LONG m_nAppliedExtra = 0;

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    void DrawShape(CDC* dc, CEditMapper* mapper) override;

private:
    static void MeasureGlyph(CEditMathChar& glyph, LONG height, CDC* dc, CEditMapper* mapper);
    static void DrawGlyph(CEditMathChar& glyph, int side, CDC* dc, CEditMapper* mapper);
};
