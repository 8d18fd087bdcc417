// The script constructs: CEditSub (a subscript right of the base),
// CEditSuper (a superscript) and CEditSubsup (both, stacked at the same
// position). Arguments: the base at full size, then the scripts at 60/105
// of it (CEditSubsup: superscript, then subscript).
//
// The superscript rises r = h(P) / 10 above the base's top, or c(P) -
// h(P) / 10 over a base with less ascent than the script's height. A
// subscript sits flush with the base's bottom, or hangs with its baseline
// on it when it is taller than the base's ascent. The superscript
// constructs start their scripts after the base's italic overhang. A
// CEditSubsup whose base starts with a fence stretches the fence to the
// height of both scripts. A construct's box covers every line it places.
//
// Archive form of all three: the CEditContainer form.
#pragma once

#include "formula/CEditMathContainer.h"

class CEditScript : public CEditMathContainer {
public:
    // The raise of a superscript line over a base line.
    static LONG SuperscriptRaise(const CEditLine& base, const CEditLine& super);
    // The room a subscript line adds below a base line (0 when it fits).
    static LONG SubscriptDrop(const CEditLine& base, const CEditLine& sub);
    // The subscript's top below the base's top.
    static LONG SubscriptOffset(const CEditLine& base, const CEditLine& sub);

    BOOL IsScriptArgument(int index) const override { return index > 0; }

protected:
    explicit CEditScript(DWORD kind) : CEditMathContainer(kind) {}
    // The base line widened by the construct's right overhang.
    void WidenBaseByOverhang();
};

class CEditSub : public CEditScript {
    DECLARE_SERIAL(CEditSub)
public:
    CEditSub();
    ~CEditSub() override;
    int ArgumentCount() const override { return 2; }

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;

private:
    // How far a subscript taller than the whole base reaches above it.
    LONG Lift() const;
};

class CEditSuper : public CEditScript {
    DECLARE_SERIAL(CEditSuper)
public:
    CEditSuper();
    ~CEditSuper() override;
    int ArgumentCount() const override { return 2; }
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
};

class CEditSubsup : public CEditScript {
    DECLARE_SERIAL(CEditSubsup)
public:
    CEditSubsup();
    ~CEditSubsup() override;
    int ArgumentCount() const override { return 3; }
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    LONG ShapeTop(const CEditLayoutParams& params) const override { return BaselineTop(params); }
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;

private:
    // The base's top below the construct's top: the raise, or more when the
    // subscript reaches above the raised base.
    LONG BaseOffset() const;
};
