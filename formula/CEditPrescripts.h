// Scripts before a base, or before and after it: CEditPresub,
// CEditPresuper, CEditPresubPresup, CEditMulti (all four corners),
// CEditPresubSub, and CEditOPresubSub, the combination and permutation
// notation whose base is an embedded letter "C" or "P". All stand on the
// enclosing baseline; prescripts end where the base starts, upper scripts
// start at the construct's top, lower scripts have their bottom on the
// base's bottom. A construct's box covers every line it places.
//
// Archive forms: the CEditContainer form; CEditOPresubSub writes its
// letter (the CEditMathChar form) first.
#pragma once

#include "formula/CEditMathChar.h"
#include "formula/CEditMathContainer.h"

class CEditPrescripts : public CEditMathContainer {
public:
    // Line indexes of the pre-superscript Q, pre-subscript R, base B,
    // superscript P and subscript S; -1 where the class has none.
    struct Roles {
        int q, r, b, p, s;
    };
    BOOL IsScriptArgument(int index) const override { return index != RolesOf().b; }

protected:
    explicit CEditPrescripts(DWORD kind) : CEditMathContainer(kind) {}
    virtual Roles RolesOf() const = 0;
    // The raise of the base under the upper scripts.
    virtual LONG Raise() const { return 0; }
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    LONG ShapeTop(const CEditLayoutParams& params) const override { return BaselineTop(params); }
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;

    LONG Width(int index) const { return index >= 0 ? ArgumentLine(index)->m_nWidth : 0; }
    LONG Height(int index) const { return index >= 0 ? ArgumentLine(index)->m_nHeight : 0; }
    LONG Centre(int index) const { return index >= 0 ? ArgumentLine(index)->m_nCentre : 0; }

private:
    // The prescript column, and the base's top below the construct's top.
    LONG PrescriptWidth() const;
    LONG BaseOffset() const;
};

class CEditPresub : public CEditPrescripts {
    DECLARE_SERIAL(CEditPresub)
public:
    CEditPresub();
    ~CEditPresub() override;
    int ArgumentCount() const override { return 2; }

protected:
    Roles RolesOf() const override { return {-1, 0, 1, -1, -1}; }
};

class CEditPresuper : public CEditPrescripts {
    DECLARE_SERIAL(CEditPresuper)
public:
    CEditPresuper();
    ~CEditPresuper() override;
    int ArgumentCount() const override { return 2; }

protected:
    Roles RolesOf() const override { return {0, -1, 1, -1, -1}; }
    LONG Raise() const override { return Height(0) / 10; }
};

class CEditPresubPresup : public CEditPrescripts {
    DECLARE_SERIAL(CEditPresubPresup)
public:
    CEditPresubPresup();
    ~CEditPresubPresup() override;
    int ArgumentCount() const override { return 3; }

protected:
    Roles RolesOf() const override { return {0, 1, 2, -1, -1}; }
    LONG Raise() const override { return Height(0) / 10; }
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
};

class CEditMulti : public CEditPrescripts {
    DECLARE_SERIAL(CEditMulti)
public:
    CEditMulti();
    ~CEditMulti() override;
    int ArgumentCount() const override { return 5; }

protected:
    Roles RolesOf() const override { return {0, 1, 2, 3, 4}; }
    LONG Raise() const override;
};

class CEditPresubSub : public CEditPrescripts {
    DECLARE_SERIAL(CEditPresubSub)
public:
    CEditPresubSub();
    ~CEditPresubSub() override;
    int ArgumentCount() const override { return 3; }

protected:
    Roles RolesOf() const override { return {-1, 0, 1, -1, 2}; }
};

class CEditOPresubSub : public CEditMathContainer {
    DECLARE_SERIAL(CEditOPresubSub)
public:
    CEditOPresubSub();
    ~CEditOPresubSub() override;
    int ArgumentCount() const override { return 2; }
    BOOL IsScriptArgument(int) const override { return TRUE; }

    // The letter at the construct's height, the scripts at 60/105 of it.
    void SetFontSizeAll(CEditUndoRecord* undo) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    CEditMathChar m_letter;

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    LONG ShapeTop(const CEditLayoutParams& params) const override { return BaselineTop(params); }
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;

private:
    // The letter's top below the construct's top.
    LONG LetterOffset() const;
};
