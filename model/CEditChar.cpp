#include "model/CEditChar.h"

#include "model/ArchiveBlocks.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CFontDefaults.h"
#include "model/MovedRect.h"
#include "model/ProgramFlags.h"
#include "platform/Archive.h"
#include "platform/CDC.h"

IMPLEMENT_SERIAL(CEditChar, CEditNode, 1)

namespace {
constexpr COLORREF kNoteTextColor = 0x0000FF; // red
}

// A worksheet holds one per character: its size is most of the document's
// memory. Fields added here belong in a shared record unless every
// character needs its own.
static_assert(sizeof(CEditChar) <= 96, "a character node grew");

// A node made here is already what Reset leaves: empty text, every format
// group at its defaults in the default text font of the writing direction
// (taken once, as the node's first record), hit rectangle 0, character kind
// 0, dirty and new to layout, with no ancestor to tell; only the empty
// text's blank flag is set here.
CEditChar::CEditChar() : CEditChar(WithKind{kKindEditChar}) {}

CEditChar::CEditChar(WCHAR code) : CEditChar(WithKind{kKindEditChar})
{
    SetTextChar(code);
    m_nCharKind = kCharText;
}

CEditChar::CEditChar(const CStringW& text) : CEditChar(WithKind{kKindEditChar})
{
    SetText(text);
}

CEditChar::CEditChar(WithKind kind) : CEditNode(kind.kind, GetDefaultTextFont(IsVerticalWriting()))
{
    CQVXMLNode::SetText(CStringW());
}

CEditChar::~CEditChar() = default;

void CEditChar::Reset()
{
    CQVXMLNode::SetText(CStringW());
    ResetFormat(GetDefaultTextFont(IsVerticalWriting()));
    SetHitRect(RECT{});
    m_bPlacedRelative = FALSE;
    m_nCharKind = kCharEmpty;
    MarkLayoutChanged();
}

void CEditChar::SetText(const CStringW& text)
{
    if (text.IsEmpty()) {
        Reset();
        return;
    }
    CQVXMLNode::SetText(text);
    m_nCharKind = KindOfHeldText();
    MarkLayoutChanged();
}

void CEditChar::SetString(const CStringW& text)
{
    // Labels made during Measure come here: their container is measuring
    // them right now, so nothing above needs to hear of it.
    CQVXMLNode::SetText(text);
    m_nCharKind = KindOfHeldText();
    m_bDirty = 1;
}

void CEditChar::SetCharCode(WCHAR code)
{
    SetTextChar(code);
    m_nCharKind = KindOfHeldText();
    MarkLayoutChanged();
}

void CEditChar::CopyFrom(const CEditChar& other)
{
    CQVXMLNode::SetText(CStringW(other.TextView()));
    m_nCharKind = other.m_nCharKind;
    SettleKind();
    CopyFormat(other);
}

LONG CEditChar::KindOfHeldText() const
{
    if (TextView().empty() || HasKindFlag(m_nKind, kKindFlagLineEnd) || IsGeneratedLabel())
        return kCharEmpty;
    return kCharText;
}

void CEditChar::SettleKind()
{
    if (m_nCharKind == kCharEmpty || HasKindFlag(m_nKind, kKindFlagLineEnd) || IsGeneratedLabel())
        m_nCharKind = KindOfHeldText();
}

CEditNode* CEditChar::HitTest(int x, int y, int& side)
{
    CEditNode* hit = CEditNode::HitTest(x, y, side);
    if (hit && m_nCharKind == kCharEmpty)
        side = 0;
    return hit;
}

// ---------------------------------------------------------------- measure

void CEditChar::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!m_bDirty)
        return;
    m_nWidth = 0;
    m_nHeight = 0;
    MeasureWithFont(dc, mapper, params);
    m_bDirty = 0;
}

void CEditChar::MeasureWithFont(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    CDC* metricsDC = dc ? (dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC) : nullptr;
    if (!metricsDC)
        return;
    CFont ownFont;
    HFONT font = params ? params->m_hReuseFont : nullptr;
    if (!font) {
        if (!CreateLayoutFont(&ownFont, mapper))
            return;
        font = ownFont;
    }

    HGDIOBJ previous = metricsDC->SelectObject(static_cast<HGDIOBJ>(font));
    TEXTMETRICA metric{};
    metricsDC->GetTextMetrics(&metric);
    m_textMetric = metric;
    m_nAscent = metric.tmAscent;
    m_nCentre = metric.tmHeight / 2;
    const std::u16string_view text = TextView();
    if (text.empty()) {
        m_nWidth = 1;
        m_nHeight = metric.tmHeight;
    } else {
        SIZE extent{};
        metricsDC->GetTextExtentPoint32W(text.data(), static_cast<int>(text.size()), &extent);
        m_nWidth = extent.cx;
        m_nHeight = extent.cy;
        if (params && params->m_nLetterSpacing > 0)
            m_nWidth += params->m_nLetterSpacing;
    }
    if (previous)
        metricsDC->SelectObject(previous);

    // The label of a numbered underline stands above the text.
    if (Format().m_nKasenStyle != 0) {
        m_nHeight += Format().m_nKasenFontSize;
        if (mapper && mapper->IsVertical()) {
            m_nAscent += Format().m_nKasenFontSize;
            m_nCentre += Format().m_nKasenFontSize;
        }
    }
}

// ---------------------------------------------------------------- place, draw

void CEditChar::Place(CEditLayoutParams* params, BOOL)
{
    if (!params)
        return;
    const LONG x = params->m_nPenX;
    LONG baseline = params->m_nLineTop + params->m_nLineAscent;
    if (Format().m_nBaselineShift == 2)
        baseline -= m_textMetric->tmAscent;
    else if (Format().m_nBaselineShift == 1)
        baseline += m_textMetric->tmDescent;
    const LONG top = baseline - m_textMetric->tmAscent;
    // The box first: the text origin is kept as an offset from it.
    SetBoxRect(RECT{x, top, x + m_nWidth, top + m_nHeight});
    SetTextOrigin(POINT{x, baseline});
    // Placed in the record's coordinates; a paragraph makes them relative
    // to its line afterwards.
    m_bPlacedRelative = FALSE;
}

BOOL CEditChar::MovePlaced(LONG dx, LONG dy, LONG page)
{
    if (m_nKind != kKindEditChar && m_nKind != kKindEditCR && m_nKind != kKindEditHaiten)
        return FALSE;
    MovePlacedFields(dx, dy, page);
    return TRUE;
}

void CEditChar::MovePlacedFields(LONG dx, LONG dy, LONG page)
{
    if (m_bPlacedRelative) {
        // The origin they are relative to moved with them.
        if (page > 0)
            m_nPage = page;
        return;
    }
    OffsetPlaced(dx, dy);
    if (page > 0)
        m_nPage = page;
}

COLORREF CEditChar::GetDrawColor() const
{
    if (FindAncestorByMask(kKindFlagNote, TRUE))
        return kNoteTextColor;
    return Format().m_crColor;
}

void CEditChar::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    const std::u16string_view text = TextView();
    if (text.empty())
        return;
    DrawTextAt(dc, mapper, params, text.data(), static_cast<int>(text.size()), CanvasTextOrigin(), GetDrawColor());
}

void CEditChar::DrawTextAt(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params, const WCHAR* text,
                           int length, POINT logicalOrigin, COLORREF color) const
{
    if (!dc)
        return;
    CFont ownFont;
    HFONT font = params ? params->m_hReuseFont : nullptr;
    if (!font) {
        if (!CreateDrawFont(&ownFont, mapper))
            return;
        font = ownFont;
    }
    HGDIOBJ previousFont = dc->SelectObject(static_cast<HGDIOBJ>(font));
    POINT origin = logicalOrigin;
    if (mapper)
        mapper->LPtoDP(&origin);
    const COLORREF previousColor = dc->SetTextColor(color);
    dc->TextOutW(origin.x, origin.y, text, length);
    dc->SetTextColor(previousColor);
    if (previousFont)
        dc->SelectObject(previousFont);
}

// ---------------------------------------------------------------- archive

void CEditChar::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nCharKind;
        StoreCountedLogFont(ar, Format().m_logFont);
        StoreCountedBlock<CFontProperties>(ar, Format());
        StoreCountedBlock<CColorRelatedProperties>(ar, Format());
        StoreCountedBlock<CBorderPaddingBackgroundProperties>(ar, Format());
        CEditNode::Serialize(ar);
        return;
    }
    LONG charKind;
    ar >> charKind;
    // These blocks come again in the edit-node form, whose copies count;
    // they are read and checked here only.
    LOGFONTA font;
    LoadCountedLogFont(ar, font);
    CFontProperties fontGroup;
    LoadCountedBlock(ar, fontGroup);
    CColorRelatedProperties color;
    LoadCountedBlock(ar, color);
    CBorderPaddingBackgroundProperties border;
    LoadCountedBlock(ar, border);
    CEditNode::Serialize(ar);
    m_nCharKind = charKind;
    SettleKind();
}
