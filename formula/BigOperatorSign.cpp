#include "formula/BigOperatorSign.h"

#include "model/ArchiveBlocks.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CInstalledFontList.h"
#include "platform/Archive.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

#include <cstring>

namespace {
constexpr char kSigmaFace[] = "ＭＳ Ｐ明朝";
constexpr char kIntegralFace[] = "Korvane Gaiji";
constexpr COLORREF kNoteColor = 0x0000FF;
} // namespace

BigOperatorSign::BigOperatorSign(Kind kind, const LOGFONTA& ownerFont) : m_kind(kind), m_font(SignFontFor(kind, ownerFont))
{
    m_char.SetCharCode(kind == Kind::kSummation ? kSigma : kIntegralCode);
}

LOGFONTA BigOperatorSign::SignFontFor(Kind kind, const LOGFONTA& ownerFont)
{
    LOGFONTA font = ownerFont;
    FillLogFontFromFace(&font, kind == Kind::kSummation ? kSigmaFace : kIntegralFace);
    return font;
}

LONG BigOperatorSign::TrimOf(LONG narrowedWidth)
{
    return ((narrowedWidth / 2) * 2) / 3;
}

void BigOperatorSign::ApplySignFont(const LOGFONTA& signFont, LOGFONTA& target, LONG height)
{
    target.lfCharSet = signFont.lfCharSet;
    target.lfOutPrecision = signFont.lfOutPrecision;
    target.lfClipPrecision = signFont.lfClipPrecision;
    target.lfQuality = signFont.lfQuality;
    target.lfPitchAndFamily = signFont.lfPitchAndFamily;
    std::memcpy(target.lfFaceName, signFont.lfFaceName, LF_FACESIZE);
    target.lfItalic = 0;
    target.lfHeight = static_cast<LONG>(2LL * height);
}

void BigOperatorSign::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params, LONG height)
{
    if (m_kind == Kind::kIntegral)
        m_char.SetCharCode(kIntegralCode);
    ApplyFont(m_char.ChangeFormat()->m_logFont, height);
    m_char.m_bDirty = 1;
    CEditLayoutParams record = params ? *params : CEditLayoutParams{};
    m_char.Measure(dc, mapper, &record);
    const TEXTMETRICA& tm = m_char.m_textMetric.Get();
    LONG leading = tm.tmInternalLeading + tm.tmExternalLeading;
    if (m_kind == Kind::kSummation)
        leading += tm.tmDescent;
    m_nHeight = tm.tmHeight - leading;
    m_nAscent = tm.tmAscent - leading / 2;
    m_nCentre = m_nHeight / 2;
    m_nWidth = m_char.m_nWidth;
    m_nTrim = 0;
    if (m_kind == Kind::kSummation) {
        m_nWidth -= tm.tmAveCharWidth;
        m_nTrim = TrimOf(m_nWidth);
    }
}

void BigOperatorSign::Place(LONG x, LONG gt, LONG boxWidth, LONG boxHeight)
{
    if (m_kind == Kind::kSummation) {
        CEditLayoutParams record;
        record.m_nPenX = x;
        record.m_nLineTop = gt;
        record.m_nLineAscent = m_nAscent;
        record.m_nLineCentre = m_nCentre;
        m_char.Place(&record, FALSE);
        RECT box = m_char.BoxRect();
        box.right = x + m_nWidth;
        box.bottom = box.top + m_nHeight;
        m_char.SetBoxRect(box);
    } else {
        m_char.SetBoxRect(RECT{x, gt, x + boxWidth, gt + boxHeight});
    }
    m_char.SetHitRect(RECT{x, gt, x + m_nWidth, gt + m_nHeight});
    m_char.SetStoredDisplayLine(0);
    m_char.SetIndexInLine(0);
}

void BigOperatorSign::DrawSignText(CDC* dc, CEditMapper* mapper, CFont& font, POINT anchor, const CStringW& text,
                                   const CEditNode& owner, COLORREF color)
{
    if (!dc || text.IsEmpty())
        return;
    CFont* previousFont = dc->SelectObject(&font);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previousColor =
        dc->SetTextColor(owner.FindAncestorByMask(kKindFlagNote, TRUE) ? kNoteColor : color);
    const UINT previousAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
    if (mapper)
        mapper->LPtoDP(&anchor);
    dc->TextOutW(anchor.x, anchor.y, text.GetString(), text.GetLength());
    dc->SetTextAlign(previousAlign);
    dc->SetTextColor(previousColor);
    dc->SetBkMode(previousMode);
    if (previousFont)
        dc->SelectObject(previousFont);
}

void BigOperatorSign::Draw(CDC* dc, CEditMapper* mapper, const CEditNode& owner)
{
    LOGFONTA font = m_char.Format().m_logFont;
    if (mapper) {
        if (mapper->IsVertical())
            font.lfEscapement = font.lfOrientation = 2700;
        mapper->LFontSizeToDSize(&font.lfHeight, &font.lfWidth);
    }
    CFont drawFont;
    if (!drawFont.CreateFontIndirect(&font))
        return;
    DrawSignText(dc, mapper, drawFont, POINT{m_char.BoxRect().left - m_nTrim, m_char.BoxRect().top}, m_char.GetText(),
                 owner, m_char.Format().m_crColor);
}

void BigOperatorSign::StoreFont(CArchive& ar) const
{
    StoreCountedLogFont(ar, m_font);
}

LOGFONTA BigOperatorSign::LoadFont(CArchive& ar)
{
    LOGFONTA font{};
    LoadCountedLogFont(ar, font);
    return font;
}
