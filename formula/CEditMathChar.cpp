#include "formula/CEditMathChar.h"

#include "model/ArchiveBlocks.h"
#include "model/CEditLayoutParams.h"
#include "model/CFontDefaults.h"
#include "elements/CMathMLNode.h"
#include "platform/Archive.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

#include <cwchar>

IMPLEMENT_SERIAL(CEditMathChar, CEditChar, 1)
IMPLEMENT_SERIAL(CEditMathCR, CEditMathChar, 1)

CEditMathChar::CEditMathChar() : CEditChar(WithKind{kKindEditMathChar})
{
    ResetMathFont();
}

CEditMathChar::CEditMathChar(WCHAR code) : CEditMathChar()
{
    SetCharCode(code);
}

CEditMathChar::CEditMathChar(const CStringW& text) : CEditMathChar()
{
    if (!text.IsEmpty()) {
        CQVXMLNode::SetText(text);
        m_nCharKind = kCharText;
    }
}

CEditMathChar::CEditMathChar(WithKind kind) : CEditChar(kind)
{
    ResetMathFont();
}

CEditMathChar::~CEditMathChar() = default;

void CEditMathChar::ResetMathFont()
{
    ChangeFormat()->m_logFont = GetDefaultMathLetterFont();
    m_bStretchy = 0;
    MarkLayoutChanged();
}

BOOL CEditMathChar::IsSpacedOperator() const
{
    const CStringW& text = GetText();
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (text.GetString()[i]) {
        case u'=': case u'+': case u'-': case u'/': case u':': case u'<': case u'>':
            return TRUE;
        default:
            break;
        }
    }
    return FALSE;
}

void CEditMathChar::ApplyElementFormat(const CQVXMLNode* element)
{
    const auto* math = dynamic_cast<const CMathMLNode*>(element);
    if (!math)
        return;
    EditFormat format = Format();
    static_cast<CFontProperties&>(format) = *math;
    static_cast<CColorRelatedProperties&>(format) = *math;
    static_cast<CBorderPaddingBackgroundProperties&>(format) = *math;
    static_cast<CCharacterProperties&>(format) = *math;
    static_cast<CKasenRenbanProperties&>(format) = *math;
    SetFormat(format);
    if (const auto* op = dynamic_cast<const CMathMLOperator*>(element))
        m_bStretchy = op->m_bStretchy;
    FontPropertiesToLogFont();
    MarkLayoutChanged();
}

void CEditMathChar::StoreElementFormat(CQVXMLNode* element)
{
    LogFontToFontProperties();
    auto* math = dynamic_cast<CMathMLNode*>(element);
    if (!math)
        return;
    const EditFormat& format = Format();
    static_cast<CFontProperties&>(*math) = format;
    static_cast<CColorRelatedProperties&>(*math) = format;
    static_cast<CBorderPaddingBackgroundProperties&>(*math) = format;
    static_cast<CCharacterProperties&>(*math) = format;
    static_cast<CKasenRenbanProperties&>(*math) = format;
    if (auto* op = dynamic_cast<CMathMLOperator*>(element))
        op->m_bStretchy = m_bStretchy;
}

void CEditMathChar::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!m_bDirty)
        return;
    CEditLayoutParams record = params ? *params : CEditLayoutParams{};
    if (IsSpacedOperator())
        record.m_nLetterSpacing += kOperatorSpacing;
    CEditChar::Measure(dc, mapper, &record);
    MeasureOverhangs(dc, mapper);
}

void CEditMathChar::MeasureOverhangs(CDC* dc, CEditMapper* mapper)
{
    SetOverhangs(0, 0);
    const CStringW& text = GetText();
    if ((Format().m_logFont.lfPitchAndFamily & 0x03) != VARIABLE_PITCH || text.IsEmpty() || text.GetString()[0] >= 0x80)
        return;
    CDC* metricsDC = dc ? (dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC) : nullptr;
    CFont font;
    if (!metricsDC || !CreateLayoutFont(&font, mapper))
        return;
    HGDIOBJ previous = metricsDC->SelectObject(static_cast<HGDIOBJ>(static_cast<HFONT>(font)));
    ABC abc{};
    const UINT code = static_cast<UINT>(text.GetString()[0]);
    if (metricsDC->GetCharABCWidths(code, code, &abc))
        SetOverhangs(abc.abcA < 0 ? -abc.abcA : 0, abc.abcC < 0 ? -abc.abcC : 0);
    if (previous)
        metricsDC->SelectObject(previous);
}

void CEditMathChar::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    const CStringW& text = GetText();
    if (text.IsEmpty())
        return;
    POINT origin = TextOrigin();
    if (IsSpacedOperator())
        origin.x += kOperatorSpacing / 2;
    DrawTextAt(dc, mapper, params, text.GetString(), text.GetLength(), origin, GetDrawColor());
}

void CEditMathChar::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_bStretchy;
        CEditChar::Serialize(ar);
        return;
    }
    LONG stretchy = 0;
    ar >> stretchy;
    CEditChar::Serialize(ar);
    m_bStretchy = stretchy;
}

// ================================================================ CEditMathCR

CEditMathCR::CEditMathCR() : CEditMathChar(WithKind{kKindEditMathCR}) {}

CEditMathCR::~CEditMathCR() = default;

void CEditMathCR::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreCountedBlock<CBlockLineRelatedProperties>(ar, *this);
        CEditMathChar::Serialize(ar);
        return;
    }
    CBlockLineRelatedProperties line;
    LoadCountedBlock(ar, line);
    CEditMathChar::Serialize(ar);
    static_cast<CBlockLineRelatedProperties&>(*this) = line;
}
