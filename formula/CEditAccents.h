// Accents and operators held as embedded glyphs: CEditOver2 (an accent
// over the base), CEditUnder2 (under it), CEditUnderover2 (one over and
// one under) and CEditOUnderover (an operator arrow or brace with a line
// above it and one below, as a reaction arrow with its conditions). A
// glyph is a formula character held by value: no child, never hit, never
// entered by the caret, archived inside its construct. It takes the base's
// width (arrows and the overline a quarter of their height) and is drawn
// as strokes, never as text. A long operator arrow (U+21C4, U+F576 to
// U+F578) reaches 5 mm past the wider of its lines. Whoever changes a
// glyph marks the construct changed (MarkLayoutChanged).
//
// Archive forms: CEditOver2, CEditUnder2: the glyph; CEditUnderover2: the
// over glyph, the under glyph; CEditOUnderover: the operator, over-script
// and under-script stretched flags, then the operator glyph; each glyph in
// the CEditMathChar form; then the CEditContainer form.
#pragma once

#include "formula/CEditMathChar.h"
#include "formula/CEditUnderOver.h"

// A construct with accent glyphs around one base line.
class CEditAccented : public CEditStacked {
public:
    int ArgumentCount() const override { return 1; }
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // Children at the construct's height, then the glyphs at 60/105 of it.
    void SetFontSizeAll(CEditUndoRecord* undo) override;
    void Serialize(CArchive& ar) override;
    // Appends the base line end and gives the glyphs the script height.
    BOOL CreateDefaultLines();

protected:
    explicit CEditAccented(DWORD kind) : CEditStacked(kind) {}
    // The construct's glyphs, over glyph first.
    virtual int GlyphCount() const = 0;
    virtual CEditMathChar& Glyph(int index) = 0;
    // A glyph's extents over a base of baseWidth: the base's width (always,
    // or only with a character), arrows and the overline a quarter high.
    static void FitGlyph(CEditMathChar& glyph, LONG baseWidth, BOOL alwaysWiden);
    // Draws a glyph by the glyph table when it has a character.
    static void DrawGlyph(CDC* dc, CEditMapper* mapper, const CEditMathChar& glyph, stretch_rule::StretchSet set);
};

class CEditOver2 : public CEditAccented {
    DECLARE_SERIAL(CEditOver2)
public:
    CEditOver2();
    ~CEditOver2() override;
    CEditMathChar m_glyph;

protected:
    int GlyphCount() const override { return 1; }
    CEditMathChar& Glyph(int) override { return m_glyph; }
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    LONG ShapeTop(const CEditLayoutParams& params) const override { return BaselineTop(params); }
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    void DrawBeforeChildren(CDC* dc, CEditMapper* mapper) override;
};

class CEditUnder2 : public CEditAccented {
    DECLARE_SERIAL(CEditUnder2)
public:
    CEditUnder2();
    ~CEditUnder2() override;
    CEditMathChar m_glyph;

protected:
    int GlyphCount() const override { return 1; }
    CEditMathChar& Glyph(int) override { return m_glyph; }
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    void DrawAfterChildren(CDC* dc, CEditMapper* mapper) override;
};

class CEditUnderover2 : public CEditAccented {
    DECLARE_SERIAL(CEditUnderover2)
public:
    CEditUnderover2();
    ~CEditUnderover2() override;
    CEditMathChar m_overGlyph;
    CEditMathChar m_underGlyph;

protected:
    int GlyphCount() const override { return 2; }
    CEditMathChar& Glyph(int index) override { return index == 0 ? m_overGlyph : m_underGlyph; }
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    LONG ShapeTop(const CEditLayoutParams& params) const override { return BaselineTop(params); }
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    void DrawBeforeChildren(CDC* dc, CEditMapper* mapper) override;
};

class CEditOUnderover : public CEditStacked {
    DECLARE_SERIAL(CEditOUnderover)
public:
    CEditOUnderover();
    ~CEditOUnderover() override;
    int ArgumentCount() const override { return 2; }
    BOOL IsScriptArgument(int) const override { return TRUE; }
    // The operator at the construct's height, the two script line ends at
    // 60/105 of the operator's.
    BOOL CreateDefaultLines();
    void SetFontSizeAll(CEditUndoRecord* undo) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    CEditMathChar m_operator;
    LONG m_bOverStretched = 0;
    LONG m_bOperatorStretched = 0;
    LONG m_bUnderStretched = 0;

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    LONG ShapeTop(const CEditLayoutParams& params) const override { return BaselineTop(params); }
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    BOOL GlyphSetOf(const CEditNode& child, stretch_rule::StretchSet& set) const override;
    void DrawAfterChildren(CDC* dc, CEditMapper* mapper) override;
};
