#include "formula/CEditMathCyukai.h"

#include "formula/CEditMathChar.h"
#include "model/CEditCyukai.h"
#include "model/CEditLayoutParams.h"
#include "model/ProgramFlags.h"

#include <new>

IMPLEMENT_SERIAL(CEditMathCyukai, CEditMathContainer, 1)

CEditMathCyukai::CEditMathCyukai() : CEditMathContainer(kKindEditMathCyukai) {}

CEditMathCyukai::~CEditMathCyukai() = default;

void CEditMathCyukai::InitContent()
{
    if (auto* lineEnd = new (std::nothrow) CEditMathCR)
        AppendChild(lineEnd);
}

void CEditMathCyukai::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    CEditLayoutParams record = params ? *params : CEditLayoutParams{};
    record.m_nLineSpacing = 0;
    CEditMathContainer::Measure(dc, mapper, &record);
    SizeNoteByLines(*this);
}

void CEditMathCyukai::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (!params)
        return;
    PlaceConstruct(params, vertical, CentredTop(*params));
}

void CEditMathCyukai::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!IsNoteDisplayOn())
        return;
    CEditMathContainer::Draw(dc, mapper, params);
}

CEditNode* CEditMathCyukai::CaretLeft(CEditCaret* caret, BOOL extend)
{
    return CaretLeftOutOfBlock(*this, caret, extend);
}
