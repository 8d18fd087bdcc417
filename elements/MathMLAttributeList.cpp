#include "elements/MathMLAttributeList.h"

#include "elements/AttributeValues.h"
#include "elements/CMathMLNode.h"
#include "elements/CssColor.h"
#include "elements/ElementVocabulary.h"
#include "elements/Units.h"
#include "platform/CodePage.h"

#include <climits>
#include <cstring>
#include <string_view>

namespace {

using namespace ElementKind;

using Attributes = std::vector<AttributeValue>;

void Add(Attributes& out, const char16_t* name, const CStringW& value)
{
    out.push_back({CStringW(name), value});
}

CStringW FaceText(const char* face)
{
    return CStringW(AnsiToUtf16(std::string_view(face, strnlen(face, kFaceNameSize))));
}

// The point text of a length's magnitude.
CStringW AbsolutePoints(LONG units)
{
    return FormatPoints(units == INT_MIN ? INT_MAX : (units < 0 ? -units : units));
}

const char16_t* VariantOf(const CFontProperties& font)
{
    const bool bold = font.m_nFontWeight == 700;
    const bool italic = font.m_nFontStyle == 1;
    if (bold && italic)
        return u"bold-italic";
    if (bold)
        return u"bold";
    if (italic)
        return u"italic";
    return nullptr;
}

// The label of a numbered underline, written when it has a style.
void AddKasenAttributes(Attributes& out, const CKasenRenbanProperties& label)
{
    if (label.m_nKasenStyle < 1)
        return;
    Add(out, u"bango-type", KasenStyleName(label.m_nKasenStyle));
    if (label.m_nKasenStyle == 6)
        Add(out, u"bango-string", label.m_strKasenLabel);
    if (label.m_nKasenForcedNumber > 0) {
        CStringW number;
        number.Format(u"%d", label.m_nKasenForcedNumber);
        Add(out, u"bango-force", number);
    }
    if (label.m_szKasenFaceName[0] != 0)
        Add(out, u"bango-font-family", FaceText(label.m_szKasenFaceName));
    if (label.m_nKasenFontSize != 0)
        Add(out, u"bango-font-size", FormatPoints(label.m_nKasenFontSize));
}

void AddTokenFormat(Attributes& out, const CMathMLNode& token)
{
    Add(out, u"mathfamily", FaceText(token.m_szFaceName));
    Add(out, u"mathsize", AbsolutePoints(token.m_nFontSize));
    if (const char16_t* variant = VariantOf(token))
        Add(out, u"mathvariant", variant);
    if (token.m_crColor != 0)
        Add(out, u"mathcolor", ColorToCssName(token.m_crColor));
    if (token.m_crBackground != kNoBackground)
        Add(out, u"mathbackground", ColorToCssName(token.m_crBackground));
    if (const char16_t* style = LineKindName(token.m_nUnderlineKind)) {
        Add(out, u"mathunderlinestyle", style);
        if (token.m_nUnderlineKind == LINE_SOLID && token.m_nUnderlineWidth == kLineWidthThick)
            Add(out, u"mathunderlinewidth", u"thick");
    }
    if (const auto* op = dynamic_cast<const CMathMLOperator*>(&token); op && op->m_bStretchy)
        Add(out, u"stretchy", u"true");
    AddKasenAttributes(out, token);
}

// A CDATA section cannot hold "]]>", and a later text node would replace an
// earlier one when the file is read; such a text is written escaped instead.
MathMLTextForm TextFormOf(const CStringW& text)
{
    if (text.Find(u"]]>") >= 0)
        return MathMLTextForm::Text;
    if (text.Find(u'<') >= 0 || text.Find(u'>') >= 0)
        return MathMLTextForm::CData;
    return MathMLTextForm::Text;
}

void AddTokenContent(MathMLAttributeList& list, const CQVXMLNode& element)
{
    Attributes& out = list.attributes;
    if (element.m_bBlankText)
        Add(out, u"xml:space", u"preserve");
    if (const auto* token = dynamic_cast<const CMathMLNode*>(&element))
        AddTokenFormat(out, *token);
    list.text = element.GetText();
    list.textForm = TextFormOf(list.text);
}

// The underline of a formula line and, with it, its label.
void AddLineUnderline(Attributes& out, const CMathMLNode& element)
{
    if (element.m_nAfterEdgeKind == LINE_NONE)
        return;
    if (const char16_t* style = LineKindName(element.m_nAfterEdgeKind))
        Add(out, u"border-after-style", style);
    if (element.m_nAfterEdgeWidth == kLineWidthThick)
        Add(out, u"border-after-width", u"thick");
    AddKasenAttributes(out, element);
}

const char16_t* ColumnAlignName(LONG align)
{
    switch (align) {
    case 0: return u"left";
    case 2: return u"right";
    default: return u"center";
    }
}

void AddOwnAttributes(Attributes& out, const CMathMLNode& element)
{
    switch (element.m_nKind) {
    case MathMath:
    case MathMrow:
        if (element.m_nPartType == PART_TYPE_CYUKAI)
            Add(out, u"qvtype", u"cyukai");
        break;
    case MathMfrac:
        if (const auto* frac = dynamic_cast<const CMathMLFrac*>(&element); frac && frac->m_bBevelled)
            Add(out, u"bevelled", u"true");
        break;
    case MathMfenced:
        if (const auto* fenced = dynamic_cast<const CMathMLFenced*>(&element)) {
            Add(out, u"open", fenced->m_strOpen);
            Add(out, u"close", fenced->m_strClose);
        }
        break;
    case MathMtable:
        if (element.m_nBorderKind == LINE_SOLID)
            Add(out, u"frame", u"solid");
        if (element.m_nTextAlign != 1)
            Add(out, u"columnalign", ColumnAlignName(element.m_nTextAlign));
        break;
    default:
        break;
    }
}

void AddElementContent(MathMLAttributeList& list, const CQVXMLNode& element)
{
    const auto* math = dynamic_cast<const CMathMLNode*>(&element);
    if (!math)
        return;
    Attributes& out = list.attributes;
    AddLineUnderline(out, *math);
    AddOwnAttributes(out, *math);
}

} // namespace

bool IsMathMLTokenKind(DWORD kind)
{
    return kind >= MathMi && kind <= MathMtext;
}

MathMLAttributeList MathMLAttributesOf(const CQVXMLNode& element)
{
    MathMLAttributeList list;
    if (IsMathMLTokenKind(element.m_nKind))
        AddTokenContent(list, element);
    else
        AddElementContent(list, element);
    return list;
}
