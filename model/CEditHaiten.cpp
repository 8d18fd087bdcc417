#include "model/CEditHaiten.h"

#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/Numbering.h"
#include "model/ProgramFlags.h"
#include "platform/CDC.h"

IMPLEMENT_SERIAL(CEditHaiten, CEditChar, 1)

namespace {

// Full-width digits without padding, for vertical writing.
CStringW HaitenFullWidth(LONG value)
{
    CStringW text;
    FormatFullWidthNumber(static_cast<int>(value), text, 0);
    return text;
}

CStringW HaitenFormatted(const char16_t* format, LONG a)
{
    CStringW text;
    text.Format(format, static_cast<int>(a));
    return text;
}

CStringW HaitenFormatted(const char16_t* format, LONG a, LONG b)
{
    CStringW text;
    text.Format(format, static_cast<int>(a), static_cast<int>(b));
    return text;
}

CStringW HaitenFormatted(const char16_t* format, LONG a, LONG b, LONG c)
{
    CStringW text;
    text.Format(format, static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
    return text;
}

CStringW Joined(std::initializer_list<CStringW> pieces)
{
    CStringW text;
    for (const CStringW& piece : pieces)
        text += piece;
    return text;
}

CStringW HorizontalBody(const CHaiProperties& r, LONG number)
{
    switch (r.m_nHaiType) {
    case 1:
        return HaitenFormatted(u"%d点", r.m_nHaiP3);
    case 2:
        return HaitenFormatted(u"各%d点×%d＝%d点", r.m_nHaiP1, r.m_nHaiP2, r.m_nHaiP3);
    case 3:
        return HaitenFormatted(u"各%d点：計%d点", r.m_nHaiP1, r.m_nHaiP3);
    case 4:
        return HaitenFormatted(number != 0 ? u"%d点" : u"計%d点", r.m_nHaiP3);
    default:
        return CStringW(u" --- 点");
    }
}

CStringW VerticalBody(const CHaiProperties& r, LONG number)
{
    switch (r.m_nHaiType) {
    case 1:
        return Joined({HaitenFullWidth(r.m_nHaiP3), u"点"});
    case 2:
        return Joined({u"各", HaitenFullWidth(r.m_nHaiP1), u"点×", HaitenFullWidth(r.m_nHaiP2), u"＝", HaitenFullWidth(r.m_nHaiP3), u"点"});
    case 3:
        return Joined({u"各", HaitenFullWidth(r.m_nHaiP1), u"点：計", HaitenFullWidth(r.m_nHaiP3), u"点"});
    case 4:
        return Joined({number != 0 ? u"" : u"計", HaitenFullWidth(r.m_nHaiP3), u"点"});
    default:
        return CStringW(u" --- 点");
    }
}

} // namespace

CEditHaiten::CEditHaiten() : CEditChar(WithKind{kKindEditHaiten})
{
    Reset();
}

CEditHaiten::~CEditHaiten() = default;

void CEditHaiten::Reset()
{
    CEditChar::Reset();
    InitHaiProperties();
    const BOOL vertical = IsVerticalWriting();
    EditFormat format = Format();
    format.m_logFont.lfHeight = kLabelHeight;
    CopyFaceName(format.m_logFont.lfFaceName, LF_FACESIZE, vertical ? "@ＭＳ Ｐゴシック" : "ＭＳ Ｐゴシック");
    SetFormat(format);
    LogFontToFontProperties();
    m_bDirty = 1;
}

CStringW CEditHaiten::FormatLabel(const CHaiProperties& record, LONG number, BOOL vertical)
{
    const bool square = record.m_strHaiFence == u"［";
    CStringW text(square ? u'［' : u'（');
    text += vertical ? VerticalBody(record, number) : HorizontalBody(record, number);
    text += square ? u'］' : u'）';
    return text;
}

CStringW CEditHaiten::MakeLabelText(BOOL vertical) const
{
    return FormatLabel(*this, GetSubQuestionNo(), vertical);
}

void CEditHaiten::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    const BOOL vertical = mapper ? mapper->IsVertical() : IsVerticalWriting();
    const CStringW label = MakeLabelText(vertical);
    // The label is measured in its own font, as it is drawn: a font shared
    // by neighbouring characters is not the label's.
    CEditLayoutParams record = params ? *params : CEditLayoutParams{};
    record.m_hReuseFont = nullptr;
    if (!m_bHidden) {
        SetString(label);
        CEditChar::Measure(dc, mapper, &record);
        return;
    }
    // A hidden label is one unit wide and as high as its font whatever its
    // text, which is what an empty text measures to; measuring the text
    // itself would read the outlines of its characters from the font file
    // for widths that are thrown away.
    SetString(CStringW());
    CEditChar::Measure(dc, mapper, &record);
    SetString(label);
    m_bDirty = 0;
    m_nWidth = 1;
}

COLORREF CEditHaiten::LabelColorOn(const CDC& dc) const
{
    if (FindAncestorByMask(kKindFlagNote, TRUE))
        return GetDrawColor();
    return dc.IsPrinting() ? kPrintColor : kScreenColor;
}

void CEditHaiten::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!dc || m_bHidden)
        return;
    const CStringW& text = GetText();
    if (text.IsEmpty())
        return;
    // The colour is the device's, not the node's: drawing changes nothing
    // that is archived or exported.
    CEditLayoutParams record = params ? *params : CEditLayoutParams{};
    record.m_hReuseFont = nullptr;
    DrawTextAt(dc, mapper, &record, text.GetString(), text.GetLength(), TextOrigin(), LabelColorOn(*dc));
}

void CEditHaiten::ShowByVisibility()
{
    const bool shown = m_nHaiVisibility != 0;
    m_bHidden = shown ? 0 : 2;
    m_bCaretStop = shown ? TRUE : FALSE;
    MarkLayoutChanged();
}
