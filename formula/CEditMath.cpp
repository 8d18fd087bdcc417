#include "formula/CEditMath.h"

#include "formula/CEditMathChar.h"
#include "model/CEditLayoutParams.h"
#include "model/CFontDefaults.h"

#include <new>

IMPLEMENT_SERIAL(CEditMath, CEditMathContainer, 1)

namespace {
constexpr LONG kDefaultFormulaHeight = -371; // 10.5 pt
}

CEditMath::CEditMath() : CEditMathContainer(kKindEditMath) {}

CEditMath::~CEditMath() = default;

BOOL CEditMath::CreateDefaultLine(BOOL defaults)
{
    auto* lineEnd = new (std::nothrow) CEditMathCR;
    if (!lineEnd)
        return FALSE;
    if (defaults) {
        LOGFONTA font = GetDefaultMathLetterFont();
        const LONG size = GetDefaultMathLetterSize();
        font.lfHeight = -(size < 0 ? -size : size);
        font.lfWidth = 0;
        lineEnd->ChangeFormat()->m_logFont = font;
    } else {
        lineEnd->ChangeFormat()->m_logFont.lfHeight = kDefaultFormulaHeight;
    }
    AppendChild(lineEnd);
    return TRUE;
}

CEditNode* CEditMath::HitTest(int x, int y, int& side)
{
    try {
        return CEditContainer::HitTest(x, y, side);
    } catch (...) {
        return nullptr;
    }
}

void CEditMath::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (GetChildCount() == 0)
        return;
    if (MeasureFormula(dc, mapper, params, FALSE))
        TakeOverhangsFromChildren();
}

void CEditMath::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (!params)
        return;
    PlaceConstruct(params, vertical, BaselineTop(*params));
}
