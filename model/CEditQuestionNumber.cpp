#include "model/CEditQuestionNumber.h"

#include "model/CDrawingResources.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/MovedRect.h"
#include "model/Numbering.h"
#include "model/ProgramFlags.h"
#include "elements/Units.h"
#include "platform/Archive.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

IMPLEMENT_SERIAL(CEditDmonno, CEditChar, 1)
IMPLEMENT_SERIAL(CEditMonno, CEditChar, 1)

namespace {

constexpr char16_t kPad = u'\u3000';
constexpr COLORREF kQuestionNumberScreenColor = RGB(255, 0, 255);
constexpr COLORREF kQuestionNumberPrintColor = RGB(0, 0, 0);

struct Brackets {
    char16_t open;
    char16_t close;
};

// Brackets of the bracketed styles: 0 [], 1 (), 4 【】, 5 〔〕, 6 〈〉,
// 7 《》 (and 9, 10, 12 to 15 the same in that order around kanji).
Brackets BracketsOf(LONG style)
{
    switch (style) {
    case 1:
    case 10:
        return {u'（', u'）'};
    case 4:
    case 12:
        return {u'【', u'】'};
    case 5:
    case 13:
        return {u'〔', u'〕'};
    case 6:
    case 14:
        return {u'〈', u'〉'};
    case 7:
    case 15:
        return {u'《', u'》'};
    default:
        return {u'［', u'］'};
    }
}

// printf formats of the horizontal styles with ASCII digits.
const char16_t* AsciiFormatOf(LONG style)
{
    switch (style) {
    case 1:
        return u"(%d)";
    case 4:
        return u"【%d】";
    case 5:
        return u"〔%d〕";
    case 6:
        return u"〈%d〉";
    case 7:
        return u"《%d》";
    default:
        return u"[%d]";
    }
}

LONG NormalizedStyle(LONG style)
{
    return style >= 0 && style < CEditQuestionNumber::kStyleCount ? style : 0;
}

bool IsMinchoStyle(LONG style)
{
    switch (style) {
    case 2:
    case 3:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return true;
    default:
        return false;
    }
}

CStringW Formatted(const char16_t* format, LONG number)
{
    CStringW text;
    text.Format(format, static_cast<int>(number));
    return text;
}

// Kanji and full-width numbers padded to two characters.
CStringW Kanji(LONG number)
{
    CStringW text;
    FormatKanjiNumber(number, text, 2);
    return text;
}

CStringW FullWidth(LONG number)
{
    CStringW text;
    FormatFullWidthNumber(number, text, 2);
    return text;
}

CStringW Circled(LONG number)
{
    CStringW text;
    FormatCircledNumber(number, text);
    return text;
}

bool BeginsWithPad(const CStringW& text)
{
    return text.GetLength() > 0 && text.GetAt(0) == kPad;
}

// The number without its leading pad.
CStringW Unpadded(const CStringW& text)
{
    return BeginsWithPad(text) ? text.Mid(1, text.GetLength() - 1) : text;
}

// The number in brackets, a leading pad standing outside them.
CStringW Bracketed(const CStringW& number, Brackets brackets)
{
    CStringW text;
    CStringW inner = number;
    if (BeginsWithPad(number)) {
        text += kPad;
        inner = number.Mid(1, number.GetLength() - 1);
    }
    text += brackets.open;
    text += inner;
    text += brackets.close;
    return text;
}

CStringW PaddedBothSides(const CStringW& inner)
{
    CStringW text(kPad);
    text += inner;
    text += kPad;
    return text;
}

CStringW FollowedByPad(CStringW text)
{
    text += kPad;
    return text;
}

bool IsKanjiBracketStyle(LONG style)
{
    return style == 9 || style == 10 || (style >= 12 && style <= 15);
}

bool IsAsciiBracketStyle(LONG style)
{
    return style == 0 || style == 1 || (style >= 4 && style <= 7);
}

void SetStyleBelow(CQVXMLNode& node, DWORD kind, LONG style)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        CQVXMLNode* child = node.GetChildAt(i);
        if (!child)
            throw 0;
        if (child->m_nKind == kind) {
            auto* number = dynamic_cast<CEditQuestionNumber*>(child);
            if (!number)
                throw 0;
            number->SetStyle(style);
            number->m_bDirty = 1;
        } else {
            SetStyleBelow(*child, kind, style);
        }
    }
}

const CEditQuestionNumber* FindFirstBelow(const CQVXMLNode& node, DWORD kind)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const CQVXMLNode* child = node.GetChildAt(i);
        if (!child)
            continue;
        if (child->m_nKind == kind) {
            if (const auto* number = dynamic_cast<const CEditQuestionNumber*>(child))
                return number;
        }
        if (const CEditQuestionNumber* found = FindFirstBelow(*child, kind))
            return found;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- shared part

CEditQuestionNumber::CEditQuestionNumber(DWORD kind) : CEditChar(WithKind{kind}) {}

CEditQuestionNumber::~CEditQuestionNumber() = default;

void CEditQuestionNumber::SetStyle(LONG style)
{
    m_nStyle = style;
    m_nLabelOffset = 0;
    m_rcFrame = RECT{};
    m_nVisibleWidth = 0;
    m_nVisibleHeight = 0;

    const BOOL vertical = IsVerticalWriting();
    EditFormat format = Format();
    const char* face;
    if (IsMinchoStyle(style)) {
        face = vertical ? "@ＭＳ 明朝" : "ＭＳ 明朝";
    } else {
        face = vertical ? "@ＭＳ ゴシック" : "ＭＳ Ｐゴシック";
        format.m_logFont.lfHeight = -PointsToUnits(10, 5);
    }
    CopyFaceName(format.m_logFont.lfFaceName, LF_FACESIZE, face);
    format.m_logFont.lfEscapement = vertical ? 2700 : 0;
    format.m_logFont.lfOrientation = vertical ? 2700 : 0;
    SetFormat(format);
    LogFontToFontProperties();
    MarkLayoutChanged();
}

void CEditQuestionNumber::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    const BOOL vertical = mapper ? mapper->IsVertical() : IsVerticalWriting();
    const LONG number = GetShownNumber();
    if (!m_bLabelBuilt || m_nBuiltStyle != m_nStyle || m_nBuiltNumber != number || m_bBuiltVertical != vertical) {
        const CStringW text = MakeLabelText(m_nStyle, number, vertical);
        if (text != GetText())
            SetString(text);
        m_bLabelBuilt = TRUE;
        m_nBuiltStyle = m_nStyle;
        m_nBuiltNumber = number;
        m_bBuiltVertical = vertical;
    }
    // An unchanged label in an unchanged font keeps its extents.
    if (!m_bDirty)
        return;
    CEditChar::Measure(dc, mapper, params);
    m_nVisibleWidth = m_nWidth;
    m_nVisibleHeight = m_nHeight;
    m_nLabelOffset = 0;
    if (m_nStyle == kStyleFramed && !MeasurePadding(dc, mapper))
        return;
    if (params && params->m_nLetterSpacing > 0)
        m_nVisibleWidth -= params->m_nLetterSpacing;
}

// A framed label that begins with padding spaces stands them outside the
// frame: the leading ones give the offset of the frame, and they and the
// trailing ones are taken off the visible width. A label without leading
// padding keeps its frame around the whole text. FALSE when the spaces
// cannot be measured.
BOOL CEditQuestionNumber::MeasurePadding(CDC* dc, CEditMapper* mapper)
{
    const CStringW& text = GetText();
    int leading = 0;
    while (leading < text.GetLength() && text.GetAt(leading) == kPad)
        ++leading;
    if (leading == 0)
        return TRUE;
    int trailing = 0;
    while (trailing < text.GetLength() - leading && text.GetAt(text.GetLength() - 1 - trailing) == kPad)
        ++trailing;

    CFont font;
    if (!dc || !CreateLayoutFont(&font, mapper))
        return FALSE;
    HGDIOBJ previous = dc->SelectObject(static_cast<HGDIOBJ>(static_cast<HFONT>(font)));
    const WCHAR pad[] = {kPad, 0};
    SIZE padExtent{};
    dc->GetTextExtentPoint32W(pad, 1, &padExtent);
    if (previous)
        dc->SelectObject(previous);

    m_nLabelOffset = padExtent.cx * leading;
    m_nVisibleWidth -= m_nLabelOffset;
    m_nVisibleWidth -= padExtent.cx * trailing;
    return TRUE;
}

void CEditQuestionNumber::Place(CEditLayoutParams* params, BOOL vertical)
{
    CEditChar::Place(params, vertical);
    if (m_nStyle != kStyleFramed)
        return;
    const LONG left = BoxRect().left + m_nLabelOffset;
    m_rcFrame = RECT{left, BoxRect().top, left + m_nVisibleWidth, BoxRect().top + m_nVisibleHeight};
}

BOOL CEditQuestionNumber::MovePlaced(LONG dx, LONG dy, LONG page)
{
    MovePlacedFields(dx, dy, page);
    if (m_nStyle != kStyleFramed)
        return TRUE;
    MoveRect(m_rcFrame, dx, dy);
    return TRUE;
}

void CEditQuestionNumber::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (m_bHidden == 2 || !dc)
        return;
    // The display colour is not stored: the node's own colour is what the
    // document saves and exports.
    const COLORREF color = dc->IsPrinting() ? kQuestionNumberPrintColor : kQuestionNumberScreenColor;
    const CStringW& text = GetText();
    if (!text.IsEmpty())
        DrawTextAt(dc, mapper, params, text.GetString(), text.GetLength(), TextOrigin(), color);
    if (m_nStyle != kStyleFramed)
        return;

    RECT frame = m_rcFrame;
    if (mapper)
        mapper->LRectToDRect(&frame);
    CGdiObject* previousBrush = dc->SelectStockObject(NULL_BRUSH);
    CPen* previousPen = dc->SelectObject(GetSolidPen(color));
    dc->Rectangle(&frame);
    if (previousPen)
        dc->SelectObject(previousPen);
    if (previousBrush)
        dc->SelectObject(previousBrush);
}

void CEditQuestionNumber::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nStyle;
        CEditChar::Serialize(ar);
        return;
    }
    LONG style;
    ar >> style;
    CEditChar::Serialize(ar);
    m_nStyle = style;
}

void CEditQuestionNumber::SetStyleInTree(CEditNode& root, DWORD kind, LONG style)
{
    try {
        SetStyleBelow(root, kind, style);
    } catch (...) {
        // The walk stops at the failure; what was set stays.
    }
}

LONG CEditQuestionNumber::FindStyleInTree(const CEditNode& root, DWORD kind)
{
    const CEditQuestionNumber* first = FindFirstBelow(root, kind);
    return first ? first->m_nStyle : -1;
}

// ---------------------------------------------------------------- main question

CEditDmonno::CEditDmonno(LONG style) : CEditQuestionNumber(kKindEditDmonno)
{
    SetStyle(style);
}

CEditDmonno::~CEditDmonno() = default;

LONG CEditDmonno::GetShownNumber() const
{
    return GetMainQuestionNo();
}

CStringW CEditDmonno::MakeLabelText(LONG style, LONG number, BOOL vertical) const
{
    return FormatLabel(style, number, vertical);
}

CStringW CEditDmonno::FormatLabel(LONG style, LONG number, BOOL vertical)
{
    style = NormalizedStyle(style);
    if (IsAsciiBracketStyle(style))
        return vertical ? Bracketed(FullWidth(number), BracketsOf(style)) : Formatted(AsciiFormatOf(style), number);
    if (IsKanjiBracketStyle(style))
        return Bracketed(Kanji(number), BracketsOf(style));
    switch (style) {
    case kStyleFramed:
        return vertical ? Kanji(number) : Unpadded(FullWidth(number));
    case kStyleFullWidth:
        return vertical ? FullWidth(number) : Unpadded(FullWidth(number));
    case kStyleCircled:
        return vertical ? PaddedBothSides(Circled(number)) : Circled(number);
    default: // kStyleKanji
        return vertical ? Kanji(number) : Unpadded(Kanji(number));
    }
}

void CEditDmonno::SetStyleAll(CEditNode& root, LONG style)
{
    SetStyleInTree(root, kKindEditDmonno, style);
}

LONG CEditDmonno::GetStyleOfFirst(const CEditNode& root)
{
    return FindStyleInTree(root, kKindEditDmonno);
}

// ---------------------------------------------------------------- question

CEditMonno::CEditMonno(LONG style) : CEditQuestionNumber(kKindEditMonno)
{
    SetStyle(style);
}

CEditMonno::~CEditMonno() = default;

LONG CEditMonno::GetShownNumber() const
{
    return GetSubQuestionNo();
}

CStringW CEditMonno::MakeLabelText(LONG style, LONG number, BOOL vertical) const
{
    return FormatLabel(style, number, vertical);
}

CStringW CEditMonno::FormatLabel(LONG style, LONG number, BOOL vertical)
{
    style = NormalizedStyle(style);
    switch (style) {
    case kStyleFramed:
    case kStyleFullWidth:
        if (vertical)
            return FollowedByPad(style == kStyleFramed ? Kanji(number) : FullWidth(number));
        return BeginsWithPad(FullWidth(number)) ? FullWidth(number) : CStringW(kPad) + FullWidth(number);
    case kStyleCircled:
        return CEditDmonno::FormatLabel(style, number, vertical);
    case kStyleKanji:
        return vertical ? FollowedByPad(Kanji(number)) : Unpadded(Kanji(number));
    default:
        break;
    }
    if (vertical)
        return FollowedByPad(CEditDmonno::FormatLabel(style, number, TRUE));
    if (IsAsciiBracketStyle(style))
        return CStringW(kPad) + Formatted(AsciiFormatOf(style), number);
    return CEditDmonno::FormatLabel(style, number, FALSE);
}

void CEditMonno::SetStyleAll(CEditNode& root, LONG style)
{
    SetStyleInTree(root, kKindEditMonno, style);
}

LONG CEditMonno::GetStyleOfFirst(const CEditNode& root)
{
    return FindStyleInTree(root, kKindEditMonno);
}
