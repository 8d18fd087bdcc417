#include "model/CEditCR.h"

#include "model/ArchiveBlocks.h"
#include "model/CEditUndoRecord.h"
#include "elements/CFoNode.h"
#include "model/ProgramFlags.h"
#include "platform/Archive.h"
#include "platform/CDC.h"

IMPLEMENT_SERIAL(CEditCR, CEditChar, 1)

CEditCR::CEditCR() : CEditChar(WithKind{kKindEditCR}) {}

CEditCR::~CEditCR() = default;

void CEditCR::LoadLineProperties(const CQVXMLNode* element)
{
    if (!element) {
        InitBlockLineProperties();
        return;
    }
    if (element->m_nKind != ElementKind::FoBlock)
        return;
    if (const auto* block = dynamic_cast<const CFoBlock*>(element))
        static_cast<CBlockLineRelatedProperties&>(*this) = *block;
}

void CEditCR::StoreLineProperties(CQVXMLNode* element) const
{
    if (!element || element->m_nKind != ElementKind::FoBlock)
        return;
    if (auto* block = dynamic_cast<CFoBlock*>(element))
        static_cast<CBlockLineRelatedProperties&>(*block) = *this;
}

void CEditCR::SetTextAlign(LONG align, CEditUndoRecord* undo)
{
    if (undo)
        undo->AddValueChange(UndoId::TextAlign, this, m_nTextAlign, align);
    m_nTextAlign = align;
    // The alignment rules the placing of the line: the line is laid out anew.
    MarkLayoutChanged();
}

void CEditCR::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!GetText().IsEmpty()) {
        CEditChar::Draw(dc, mapper, params);
        return;
    }
    if (!dc || dc->IsPrinting() || !IsLineEndMarkDisplayOn())
        return;
    // The mark stands centred on the line end's left edge.
    const LONG extent = m_nWidth > 1 ? m_nWidth : m_nHeight;
    POINT origin = CanvasTextOrigin();
    if (extent / 2 > 0)
        origin.x -= extent / 2;
    const WCHAR mark[] = {kLineEndMark, 0};
    DrawTextAt(dc, mapper, params, mark, 1, origin, kLineEndMarkColor);
}

void CEditCR::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreCountedBlock<CBlockLineRelatedProperties>(ar, *this);
        CEditChar::Serialize(ar);
        return;
    }
    CBlockLineRelatedProperties line;
    LoadCountedBlock(ar, line);
    CEditChar::Serialize(ar);
    static_cast<CBlockLineRelatedProperties&>(*this) = line;
}
