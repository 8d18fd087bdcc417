#include "formula/CEditPrescripts.h"

#include "model/CEditLayoutParams.h"
#include "platform/Archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CEditPresub, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditPresuper, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditPresubPresup, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditMulti, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditPresubSub, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditOPresubSub, CEditMathContainer, 1)

// ================================================================ shared shape

LONG CEditPrescripts::PrescriptWidth() const
{
    const Roles roles = RolesOf();
    return std::max(Width(roles.q), Width(roles.r));
}

LONG CEditPrescripts::BaseOffset() const
{
    // Lower scripts taller than the raised base reach above the top.
    const Roles roles = RolesOf();
    const LONG base = Height(roles.b);
    return std::max({Raise(), Height(roles.r) - base, Height(roles.s) - base});
}

void CEditPrescripts::MeasureShape(CDC*, CEditMapper*)
{
    const Roles roles = RolesOf();
    const CEditLine& base = *ArgumentLine(roles.b);
    const LONG offset = BaseOffset();
    m_nWidth = PrescriptWidth() + base.m_nWidth + std::max(Width(roles.p), Width(roles.s));
    m_nHeight = std::max({offset + base.m_nHeight, Height(roles.q), Height(roles.p)});
    m_nAscent = base.m_nAscent + offset;
    m_nCentre = base.m_nCentre + offset;
}

void CEditPrescripts::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const Roles roles = RolesOf();
    const LONG x = BoxRect().left;
    const LONG top = BoxRect().top;
    const LONG column = PrescriptWidth();
    const LONG baseTop = top + BaseOffset();
    const LONG baseBottom = baseTop + Height(roles.b);
    const LONG after = x + column + Width(roles.b);
    if (roles.q >= 0)
        PlaceArgumentLine(roles.q, x + column - Width(roles.q), top, params, vertical);
    if (roles.r >= 0)
        PlaceArgumentLine(roles.r, x + column - Width(roles.r), baseBottom - Height(roles.r), params, vertical);
    PlaceArgumentLine(roles.b, x + column, baseTop, params, vertical);
    if (roles.p >= 0)
        PlaceArgumentLine(roles.p, after, top, params, vertical);
    if (roles.s >= 0)
        PlaceArgumentLine(roles.s, after, baseBottom - Height(roles.s), params, vertical);
}

CEditPresub::CEditPresub() : CEditPrescripts(kKindEditPresub) {}
CEditPresub::~CEditPresub() = default;
CEditPresuper::CEditPresuper() : CEditPrescripts(kKindEditPresuper) {}
CEditPresuper::~CEditPresuper() = default;
CEditPresubPresup::CEditPresubPresup() : CEditPrescripts(kKindEditPresubPresup) {}
CEditPresubPresup::~CEditPresubPresup() = default;
CEditMulti::CEditMulti() : CEditPrescripts(kKindEditMulti) {}
CEditMulti::~CEditMulti() = default;
CEditPresubSub::CEditPresubSub() : CEditPrescripts(kKindEditPresubSub) {}
CEditPresubSub::~CEditPresubSub() = default;

void CEditPresubPresup::MeasureShape(CDC* dc, CEditMapper* mapper)
{
    // Only for an enclosing construct that reads it: no line is widened.
    SetOverhangs(0, RightOverhangOfArgument(2));
    CEditPrescripts::MeasureShape(dc, mapper);
}

LONG CEditMulti::Raise() const
{
    return std::max(Centre(0) / 10, Centre(3) / 10);
}

// ================================================================ CEditOPresubSub

CEditOPresubSub::CEditOPresubSub() : CEditMathContainer(kKindEditOPresubSub) {}

CEditOPresubSub::~CEditOPresubSub() = default;

void CEditOPresubSub::SetFontSizeAll(CEditUndoRecord* undo)
{
    m_letter.SetFontSize(SIZE{0, Format().m_logFont.lfHeight}, undo);
    CEditMathContainer::SetFontSizeAll(undo);
}

void CEditOPresubSub::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!MeasureFormula(dc, mapper, params))
        return;
    m_bShaped = LinesMatchArguments();
    if (!m_bShaped)
        return;
    m_letter.m_bDirty = 1;
    CEditLayoutParams record = params ? *params : CEditLayoutParams{};
    m_letter.Measure(dc, mapper, &record);
    MeasureShape(dc, mapper);
}

LONG CEditOPresubSub::LetterOffset() const
{
    const LONG letter = m_letter.m_nHeight;
    return std::max<LONG>({0, ArgumentLine(0)->m_nHeight - letter, ArgumentLine(1)->m_nHeight - letter});
}

void CEditOPresubSub::MeasureShape(CDC*, CEditMapper*)
{
    const LONG offset = LetterOffset();
    m_nWidth = ArgumentLine(0)->m_nWidth + m_letter.m_nWidth + ArgumentLine(1)->m_nWidth;
    m_nHeight = m_letter.m_nHeight + offset;
    m_nAscent = m_letter.m_nAscent + offset;
    m_nCentre = m_letter.m_nCentre + offset;
}

void CEditOPresubSub::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    const LONG x = BoxRect().left;
    const LONG letterTop = BoxRect().top + LetterOffset();
    const LONG letterBottom = letterTop + m_letter.m_nHeight;
    const LONG letterX = x + ArgumentLine(0)->m_nWidth;
    PlaceArgumentLine(0, x, letterBottom - ArgumentLine(0)->m_nHeight, params, vertical);
    PlaceEmbeddedCharacter(m_letter, letterX, letterTop, vertical);
    PlaceArgumentLine(1, letterX + m_letter.m_nWidth, letterBottom - ArgumentLine(1)->m_nHeight, params, vertical);
}

void CEditOPresubSub::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!dc || m_bHidden)
        return;
    try {
        if (m_bShaped) {
            CEditLayoutParams cleared;
            m_letter.Draw(dc, mapper, &cleared);
        }
    } catch (...) {
    }
    CEditMathContainer::Draw(dc, mapper, params);
}

void CEditOPresubSub::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_letter.Serialize(ar);
        CEditMathContainer::Serialize(ar);
        return;
    }
    CEditMathChar letter;
    letter.Serialize(ar);
    CEditMathContainer::Serialize(ar);
    m_letter.CopyFrom(letter);
}
