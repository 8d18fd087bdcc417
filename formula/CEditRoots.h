// The radical constructs: CEditSqrt, the square root over its one argument,
// and CEditRoot, the n-th root whose first argument is the index, written
// small at the upper left. The radical is a five-point polyline: a short
// rising tick, the long stroke down, the stroke up to the top of the sign
// and the bar over the radicand, 18 above the radicand line.
//
// Archive form of both: the CEditContainer form.
#pragma once

#include "formula/CEditMathContainer.h"

class CEditRadical : public CEditMathContainer {
public:
    static constexpr int kRadicalPoints = 5;
    POINT m_radical[kRadicalPoints]{};

protected:
    explicit CEditRadical(DWORD kind) : CEditMathContainer(kind) {}
    // The five points of a sign starting at x0 whose bar lies at yTop over
    // a radicand line of the given (enlarged) height and width.
    void SetRadical(LONG x0, LONG yTop, const CEditLine& radicand);
    void DrawShape(CDC* dc, CEditMapper* mapper) override;
    // Height, ascent and centre: the enlarged radicand line's and the bar.
    void SizeOverRadicand(const CEditLine& radicand);
    // The radicand line enlarged by the clearance under the bar.
    static void AddBarClearance(CEditLine& radicand);
};

class CEditSqrt : public CEditRadical {
    DECLARE_SERIAL(CEditSqrt)
public:
    CEditSqrt();
    ~CEditSqrt() override;

    int ArgumentCount() const override { return 1; }

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    BOOL HidesInHiddenNote() const override { return TRUE; }
};

class CEditRoot : public CEditRadical {
    DECLARE_SERIAL(CEditRoot)
public:
    CEditRoot();
    ~CEditRoot() override;

    int ArgumentCount() const override { return 2; }
    BOOL IsScriptArgument(int index) const override { return index == 0; }

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;

private:
    // How far the index reaches left of the sign (0 when it does not).
    LONG IndexExcess() const;
};
