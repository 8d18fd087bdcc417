#include "formula/CEditScripts.h"

#include "formula/CEditFenced.h"
#include "model/CEditLayoutParams.h"

#include <algorithm>

IMPLEMENT_SERIAL(CEditSub, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditSuper, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditSubsup, CEditMathContainer, 1)

// ================================================================ shared rules

LONG CEditScript::SuperscriptRaise(const CEditLine& base, const CEditLine& super)
{
    if (base.m_nAscent >= super.m_nHeight)
        return super.m_nHeight / 10;
    return super.m_nCentre - super.m_nHeight / 10;
}

LONG CEditScript::SubscriptDrop(const CEditLine& base, const CEditLine& sub)
{
    return base.m_nAscent < sub.m_nHeight ? sub.m_nHeight - sub.m_nAscent : 0;
}

LONG CEditScript::SubscriptOffset(const CEditLine& base, const CEditLine& sub)
{
    return base.m_nHeight - (base.m_nAscent < sub.m_nHeight ? sub.m_nAscent : sub.m_nHeight);
}

void CEditScript::WidenBaseByOverhang()
{
    if (RightOverhang() > 0)
        ArgumentLine(0)->m_nWidth += RightOverhang();
}

// ================================================================ CEditSub

CEditSub::CEditSub() : CEditScript(kKindEditSub) {}

CEditSub::~CEditSub() = default;

LONG CEditSub::Lift() const
{
    return std::max<LONG>(0, -SubscriptOffset(*ArgumentLine(0), *ArgumentLine(1)));
}

void CEditSub::MeasureShape(CDC*, CEditMapper*)
{
    const CEditLine& base = *ArgumentLine(0);
    const CEditLine& sub = *ArgumentLine(1);
    // A subscript taller than the whole base reaches above it.
    const LONG lift = Lift();
    m_nWidth = base.m_nWidth + sub.m_nWidth;
    m_nHeight = base.m_nHeight + SubscriptDrop(base, sub) + lift;
    m_nAscent = base.m_nAscent + lift;
    m_nCentre = base.m_nCentre + lift;
}

void CEditSub::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const CEditLine& base = *ArgumentLine(0);
    const CEditLine& sub = *ArgumentLine(1);
    const LONG x = BoxRect().left;
    const LONG baseTop = BoxRect().top + Lift();
    PlaceArgumentLine(0, x, baseTop, params, vertical);
    PlaceArgumentLine(1, x + base.m_nWidth, baseTop + SubscriptOffset(base, sub), params, vertical);
}

// ================================================================ CEditSuper

CEditSuper::CEditSuper() : CEditScript(kKindEditSuper) {}

CEditSuper::~CEditSuper() = default;

void CEditSuper::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!MeasureFormula(dc, mapper, params))
        return;
    TakeOverhangsWithItalicHook();
    m_bShaped = LinesMatchArguments();
    if (!m_bShaped)
        return;
    WidenBaseByOverhang();
    MeasureShape(dc, mapper);
}

void CEditSuper::MeasureShape(CDC*, CEditMapper*)
{
    const CEditLine& base = *ArgumentLine(0);
    const CEditLine& super = *ArgumentLine(1);
    const LONG r = SuperscriptRaise(base, super);
    m_nWidth = base.m_nWidth + super.m_nWidth;
    // A superscript taller than the raised base reaches below it.
    m_nHeight = std::max(base.m_nHeight + r, super.m_nHeight);
    m_nAscent = base.m_nAscent + r;
    m_nCentre = base.m_nCentre + r;
}

void CEditSuper::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const CEditLine& base = *ArgumentLine(0);
    const LONG x = BoxRect().left;
    const LONG top = BoxRect().top;
    PlaceArgumentLine(0, x, top + SuperscriptRaise(base, *ArgumentLine(1)), params, vertical);
    PlaceArgumentLine(1, x + base.m_nWidth, top, params, vertical);
}

// ================================================================ CEditSubsup

CEditSubsup::CEditSubsup() : CEditScript(kKindEditSubsup) {}

CEditSubsup::~CEditSubsup() = default;

void CEditSubsup::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!MeasureFormula(dc, mapper, params))
        return;
    // A fence at the start of the base is measured at its own height
    // first: the stretch of an earlier measure may no longer be wanted.
    auto* fence = GetChildCount() > 0 && EditChildAt(0) && EditChildAt(0)->m_nKind == kKindEditFenced
                      ? static_cast<CEditFenced*>(EditChildAt(0))
                      : nullptr;
    if (fence && fence->m_nAppliedExtra > 0) {
        fence->m_bDirty = 1;
        MeasureFormula(dc, mapper, params);
    }
    TakeOverhangsWithItalicHook();
    m_bShaped = LinesMatchArguments();
    if (!m_bShaped)
        return;
    WidenBaseByOverhang();
    if (fence) {
        const LONG v = ArgumentLine(2)->m_nHeight + ArgumentLine(1)->m_nHeight - ArgumentLine(0)->m_nHeight;
        if (v > 0) {
            // The scripts then start at the fence's plain advance.
            fence->SetExtraHeight(v);
            MeasureFormula(dc, mapper, params);
            m_bShaped = LinesMatchArguments();
            if (!m_bShaped)
                return;
        }
    }
    MeasureShape(dc, mapper);
}

LONG CEditSubsup::BaseOffset() const
{
    const CEditLine& base = *ArgumentLine(0);
    const LONG r = SuperscriptRaise(base, *ArgumentLine(1));
    // A subscript taller than the raised base reaches above the top.
    return std::max(r, -SubscriptOffset(base, *ArgumentLine(2)));
}

void CEditSubsup::MeasureShape(CDC*, CEditMapper*)
{
    const CEditLine& base = *ArgumentLine(0);
    const CEditLine& super = *ArgumentLine(1);
    const CEditLine& sub = *ArgumentLine(2);
    const LONG offset = BaseOffset();
    m_nWidth = base.m_nWidth + std::max(super.m_nWidth, sub.m_nWidth);
    m_nHeight = std::max(base.m_nHeight + offset + SubscriptDrop(base, sub), super.m_nHeight);
    m_nAscent = base.m_nAscent + offset;
    m_nCentre = base.m_nCentre + offset;
}

void CEditSubsup::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const CEditLine& base = *ArgumentLine(0);
    const CEditLine& sub = *ArgumentLine(2);
    const LONG x = BoxRect().left;
    const LONG top = BoxRect().top;
    // Both subscript cases count from the base's own top.
    const LONG baseTop = top + BaseOffset();
    PlaceArgumentLine(0, x, baseTop, params, vertical);
    PlaceArgumentLine(1, x + base.m_nWidth, top, params, vertical);
    PlaceArgumentLine(2, x + base.m_nWidth, baseTop + SubscriptOffset(base, sub), params, vertical);
}
