#include "formula/CEditKanChar.h"

#include "platform/Archive.h"
#include "model/ArchiveBlocks.h"
#include "model/CFontDefaults.h"
#include "model/EditKinds.h"

IMPLEMENT_SERIAL(CEditKanChar, CEditChar, 1)
IMPLEMENT_SERIAL(CEditKanCR, CEditKanChar, 1)

CEditKanChar::CEditKanChar() : CEditKanChar(WithKind{kKindEditKanChar}) {}

CEditKanChar::CEditKanChar(WCHAR code) : CEditKanChar()
{
    SetCharCode(code);
}

CEditKanChar::CEditKanChar(const CStringW& text) : CEditKanChar()
{
    if (!text.IsEmpty())
        SetText(text);
}

CEditKanChar::CEditKanChar(WithKind kind) : CEditChar(kind)
{
    ResetFormat(GetDefaultTextFont(TRUE));
}

CEditKanChar::~CEditKanChar() = default;

CEditKanCR::CEditKanCR() : CEditKanChar(WithKind{kKindEditKanCR}) {}

CEditKanCR::~CEditKanCR() = default;

void CEditKanCR::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreCountedBlock<CBlockLineRelatedProperties>(ar, *this);
        CEditKanChar::Serialize(ar);
        return;
    }
    CBlockLineRelatedProperties line;
    LoadCountedBlock(ar, line);
    CEditKanChar::Serialize(ar);
    static_cast<CBlockLineRelatedProperties&>(*this) = line;
}
