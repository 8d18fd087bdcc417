// The under and over constructs: CEditUnder (a script below the base),
// CEditOver (a script above it) and CEditUnderover (both). Their lines are
// stacked and centred on each other without gaps; scripts are set at
// 60/105 of the construct's size. A script that holds one stretch
// character (StretchRule.h) takes the base's width and is drawn as a
// glyph; in CEditUnderover the base may be such an arrow, reaching 5 mm
// past the wider script. CEditOver and CEditUnderover stand on the
// enclosing baseline, CEditUnder on its centre line.
//
// Archive forms: CEditUnder, CEditOver: the stretched flag (int32);
// CEditUnderover: the over-script, base and under-script flags; then the
// CEditContainer form.
#pragma once

#include "formula/CEditMathContainer.h"
#include "formula/StretchRule.h"

// Constructs whose lines stand stacked and whose stretched characters are
// drawn as glyphs: they draw their children themselves, with no
// backgrounds or decorations, and the marker after each empty argument.
class CEditStacked : public CEditMathContainer {
public:
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;

protected:
    explicit CEditStacked(DWORD kind) : CEditMathContainer(kind) {}
    BOOL RewritesLoneCharacters() const override { return TRUE; }
    // The set to draw child in as a glyph, or FALSE to draw it as itself.
    virtual BOOL GlyphSetOf(const CEditNode& child, stretch_rule::StretchSet& set) const { return FALSE; }
    // Drawn before and after the children (embedded glyphs).
    virtual void DrawBeforeChildren(CDC* dc, CEditMapper* mapper) {}
    virtual void DrawAfterChildren(CDC* dc, CEditMapper* mapper) {}
    // Places line index centred in the construct's width at top.
    void PlaceCentredLine(int index, LONG top, const CEditLayoutParams& params, BOOL vertical);
    // The first node of argument line index: the first child for line 0,
    // else the node after the line end of the line before; null when none.
    CEditNode* LineStart(int index) const;
    // Child stands on display line `line` and is no line end.
    static BOOL IsContentOn(const CEditNode& child, LONG line);
};

class CEditUnder : public CEditStacked {
    DECLARE_SERIAL(CEditUnder)
public:
    CEditUnder();
    ~CEditUnder() override;
    int ArgumentCount() const override { return 2; }
    BOOL IsScriptArgument(int index) const override { return index == 1; }
    void Serialize(CArchive& ar) override;

    LONG m_bUnderStretched = 0;

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    BOOL GlyphSetOf(const CEditNode& child, stretch_rule::StretchSet& set) const override;
};

class CEditOver : public CEditStacked {
    DECLARE_SERIAL(CEditOver)
public:
    CEditOver();
    ~CEditOver() override;
    int ArgumentCount() const override { return 2; }
    BOOL IsScriptArgument(int index) const override { return index == 0; }
    void Serialize(CArchive& ar) override;

    LONG m_bOverStretched = 0;

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    LONG ShapeTop(const CEditLayoutParams& params) const override { return BaselineTop(params); }
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    BOOL GlyphSetOf(const CEditNode& child, stretch_rule::StretchSet& set) const override;
};

class CEditUnderover : public CEditStacked {
    DECLARE_SERIAL(CEditUnderover)
public:
    // How far a stretched base reaches past the wider script.
    static constexpr LONG kBaseStretchExtra = 500;

    CEditUnderover();
    ~CEditUnderover() override;
    int ArgumentCount() const override { return 3; }
    BOOL IsScriptArgument(int index) const override { return index != 1; }
    void Serialize(CArchive& ar) override;

    LONG m_bOverStretched = 0;
    LONG m_bBaseStretched = 0;
    LONG m_bUnderStretched = 0;

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    LONG ShapeTop(const CEditLayoutParams& params) const override { return BaselineTop(params); }
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    BOOL GlyphSetOf(const CEditNode& child, stretch_rule::StretchSet& set) const override;
};
