#include "elements/ElementAttributeReader.h"

#include "elements/AttributeValues.h"
#include "elements/CFoNode.h"
#include "elements/CMathMLNode.h"
#include "elements/CQuestionNode.h"
#include "elements/CXslNode.h"
#include "elements/CssColor.h"
#include "elements/ElementVocabulary.h"
#include "elements/NodePartCast.h"
#include "elements/Units.h"
#include "platform/CodePage.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

using namespace ElementKind;

// The part of an element that carries a field. Element objects are told
// apart by their kind code, but a node that only carries the code (an
// element copied through the archive form comes back as a plain node) must
// not be taken for a typed element.
template <class Carrier>
Carrier* As(CQVXMLNode& element)
{
    return NodePartCast<Carrier>(&element);
}

struct ElementAttributeReaderKeyword {
    const char16_t* text;
    LONG code;
};

// --- Rules that fill one field of a carrier

template <class C, LONG C::*Field>
void ElementAttributeReaderReadLength(CQVXMLNode& element, const CStringW& value)
{
    if (C* carrier = As<C>(element))
        carrier->*Field = ParseLength(value);
}

template <class C, LONG C::*Field>
void ReadInteger(CQVXMLNode& element, const CStringW& value)
{
    if (C* carrier = As<C>(element))
        carrier->*Field = ReadLeadingInteger(value);
}

// A line kind; a name that is no line kind leaves the field.
template <class C, LONG C::*Field>
void ReadLineKind(CQVXMLNode& element, const CStringW& value)
{
    const LONG kind = LineKindFromName(value);
    C* carrier = As<C>(element);
    if (carrier && kind != 0)
        carrier->*Field = kind;
}

template <class C, LONG C::*Field>
void ReadLineWidth(CQVXMLNode& element, const CStringW& value)
{
    if (C* carrier = As<C>(element))
        carrier->*Field = LineWidthFromKeyword(value);
}

template <class C, COLORREF C::*Field>
void ReadColor(CQVXMLNode& element, const CStringW& value)
{
    if (C* carrier = As<C>(element))
        carrier->*Field = CssNameToColor(value);
}

template <class C, CStringW C::*Field>
void ReadString(CQVXMLNode& element, const CStringW& value)
{
    if (C* carrier = As<C>(element))
        carrier->*Field = value;
}

// A side file's name: every character kept, as the file on disc has it;
// a "\" stays the separator it is in the file (its reader refuses it).
template <class C, CString C::*Field>
void ReadFileName(CQVXMLNode& element, const CStringW& value)
{
    if (C* carrier = As<C>(element))
        carrier->*Field = CString(Utf16ToAnsiPath(value.View(), false));
}

// A listed keyword sets its code; any other value leaves the field (a
// LONG, or a narrow one of the node's).
template <class C, auto Field, const auto& Keywords>
void ReadKeyword(CQVXMLNode& element, const CStringW& value)
{
    C* carrier = As<C>(element);
    if (!carrier)
        return;
    for (const ElementAttributeReaderKeyword& keyword : Keywords) {
        if (value == keyword.text) {
            carrier->*Field = keyword.code;
            return;
        }
    }
}

// --- Keyword lists

constexpr ElementAttributeReaderKeyword kFontStretches[] = {{u"condensed", 1}, {u"expanded", 2}};
constexpr ElementAttributeReaderKeyword kTextAligns[] = {{u"left", 0}, {u"center", 1}, {u"right", 2}, {u"justify", 3}};
constexpr ElementAttributeReaderKeyword kTextJustifies[] = {{u"distribute", 4}};
constexpr ElementAttributeReaderKeyword kBlockBorderStyles[] = {{u"solid", LINE_SOLID}};
constexpr ElementAttributeReaderKeyword kCellBorderStyles[] = {{u"solid", LINE_SOLID}, {u"dotted", LINE_DOTTED}, {u"dashed", LINE_DASHED}};
constexpr ElementAttributeReaderKeyword kBaselineShifts[] = {{u"sub", 1}, {u"super", 2}};
constexpr ElementAttributeReaderKeyword kFloatSides[] = {{u"left", 1}, {u"right", 2}};
constexpr ElementAttributeReaderKeyword kCollapsed[] = {{u"collapse", 2}};
constexpr ElementAttributeReaderKeyword kPageBreak[] = {{u"page", 2}};
constexpr ElementAttributeReaderKeyword kHaiTypes[] = {{u"1", 1}, {u"2", 2}, {u"3", 3}, {u"4", 4}};
constexpr ElementAttributeReaderKeyword kHaiVisibilities[] = {{u"visible", 1}, {u"collapse", 0}};
constexpr ElementAttributeReaderKeyword kNoteType[] = {{u"cyukai", PART_TYPE_CYUKAI}};
constexpr ElementAttributeReaderKeyword kTrue[] = {{u"true", 1}};
constexpr ElementAttributeReaderKeyword kColumnAligns[] = {{u"left", 0}, {u"center", 1}, {u"right", 2}};

// --- Rules of their own

std::string ToAnsi(const CStringW& value)
{
    return Utf16ToAnsi(value.View());
}

// The ANSI forms of the faces named lately: a print file names a few faces
// (its text face and its Latin face in turn) on thousands of elements.
struct ConvertedFace {
    std::u16string face;
    std::string ansi;
};
constexpr size_t kConvertedFaces = 4;

const std::string& FaceToAnsi(const CStringW& value)
{
    thread_local std::array<ConvertedFace, kConvertedFaces> faces;
    thread_local size_t next = 0;
    for (const ConvertedFace& converted : faces) {
        if (!converted.ansi.empty() && value.View() == converted.face)
            return converted.ansi;
    }
    ConvertedFace fresh{std::u16string(value.View()), ToAnsi(value)};
    ConvertedFace& slot = faces[next];
    next = (next + 1) % kConvertedFaces;
    slot = std::move(fresh);
    return slot.ansi;
}

void ReadFontFace(CQVXMLNode& element, const CStringW& value)
{
    if (auto* font = As<CFontProperties>(element))
        font->SetFaceName(FaceToAnsi(value).c_str());
}

void ReadLabelFace(CQVXMLNode& element, const CStringW& value)
{
    if (auto* label = As<CKasenRenbanProperties>(element))
        label->SetLabelFaceName(FaceToAnsi(value).c_str());
}

void ReadFontStyle(CQVXMLNode& element, const CStringW& value)
{
    if (auto* font = As<CFontProperties>(element))
        font->m_nFontStyle = value == u"italic" ? 1 : 0;
}

void ReadFontWeight(CQVXMLNode& element, const CStringW& value)
{
    if (auto* font = As<CFontProperties>(element))
        font->m_nFontWeight = value == u"bold" ? 700 : 400;
}

bool Contains(const CStringW& value, const char16_t* part)
{
    return value.Find(part) >= 0;
}

// A block's decoration sets the kinds only.
void ReadBlockTextDecoration(CQVXMLNode& element, const CStringW& value)
{
    auto* character = As<CCharacterProperties>(element);
    if (!character)
        return;
    if (Contains(value, u"underline"))
        character->m_nUnderlineKind = LINE_SOLID;
    if (Contains(value, u"line-through"))
        character->m_nLineThroughKind = LINE_SOLID;
}

// A run's decoration sets the kinds and the normal widths.
void ReadInlineTextDecoration(CQVXMLNode& element, const CStringW& value)
{
    auto* character = As<CCharacterProperties>(element);
    if (!character)
        return;
    if (Contains(value, u"underline")) {
        character->m_nUnderlineKind = LINE_SOLID;
        character->m_nUnderlineWidth = kLineWidthNormal;
    }
    if (Contains(value, u"line-through")) {
        character->m_nLineThroughKind = LINE_SOLID;
        character->m_nLineThroughWidth = kLineWidthNormal;
    }
}

void ReadBackgroundPattern(CQVXMLNode& element, const CStringW& value)
{
    const LONG pattern = HatchPatternFromName(value);
    auto* border = As<CBorderPaddingBackgroundProperties>(element);
    if (border && pattern != 0)
        border->m_nBackgroundPattern = pattern;
}

void ReadIdPartType(CQVXMLNode& element, const CStringW& value)
{
    element.m_nIdPartType = PartTypeFromId(value);
}

// Any style other than the listed ones gives 0: the old style is not kept.
void ReadKasenStyle(CQVXMLNode& element, const CStringW& value)
{
    if (auto* label = As<CKasenRenbanProperties>(element))
        label->m_nKasenStyle = KasenStyleFromName(value);
}

template <class Number>
void ReadNumberStyle(CQVXMLNode& element, const CStringW& value)
{
    if (auto* number = As<Number>(element))
        number->m_nNumberStyle = NumberStyleFromLetter(value);
}

void ReadMathVariant(CQVXMLNode& element, const CStringW& value)
{
    auto* font = As<CFontProperties>(element);
    if (!font)
        return;
    if (value == u"bold" || value == u"bold-italic")
        font->m_nFontWeight = 700;
    if (value == u"italic" || value == u"bold-italic")
        font->m_nFontStyle = 1;
}

// The underline width becomes normal whatever the style; a later
// mathunderlinewidth may make it thick.
void ReadMathUnderlineStyle(CQVXMLNode& element, const CStringW& value)
{
    auto* character = As<CCharacterProperties>(element);
    if (!character)
        return;
    const LONG kind = LineKindFromName(value);
    if (kind != 0)
        character->m_nUnderlineKind = kind;
    character->m_nUnderlineWidth = kLineWidthNormal;
}

void ReadStretchy(CQVXMLNode& element, const CStringW&)
{
    if (auto* op = As<CMathMLOperator>(element))
        op->m_bStretchy = 1;
}

void ReadTableFrame(CQVXMLNode& element, const CStringW& value)
{
    auto* border = As<CBorderPaddingBackgroundProperties>(element);
    if (border && value == u"solid") {
        border->m_nBorderKind = LINE_SOLID;
        border->m_nBorderWidth = kLineWidthNormal;
    }
}

// --- Question data

constexpr AttributeRule kDnoRules[] = {{u"type", ReadNumberStyle<CDnoNode>}};
constexpr AttributeRule kNoRules[] = {{u"type", ReadNumberStyle<CNoNode>}};
constexpr AttributeRule kImgRules[] = {{u"src", ReadFileName<CImgNode, &CImgNode::m_strSrc>}};
constexpr AttributeRule kObjectRules[] = {
    {u"data", ReadFileName<CObjectNode, &CObjectNode::m_strData>},
    {u"width", ElementAttributeReaderReadLength<CObjectNode, &CObjectNode::m_nWidth>},
    {u"height", ElementAttributeReaderReadLength<CObjectNode, &CObjectNode::m_nHeight>},
};
constexpr AttributeRule kHaiRules[] = {
    {u"type", ReadKeyword<CHaiProperties, &CHaiProperties::m_nHaiType, kHaiTypes>},
    {u"p1", ReadInteger<CHaiProperties, &CHaiProperties::m_nHaiP1>},
    {u"p2", ReadInteger<CHaiProperties, &CHaiProperties::m_nHaiP2>},
    {u"p3", ReadInteger<CHaiProperties, &CHaiProperties::m_nHaiP3>},
    {u"fence", ReadString<CHaiProperties, &CHaiProperties::m_strHaiFence>},
    {u"visibility", ReadKeyword<CHaiProperties, &CHaiProperties::m_nHaiVisibility, kHaiVisibilities>},
};

// --- XSLT and XSL-FO

constexpr AttributeRule kApplyTemplatesRules[] = {
    {u"select", ReadString<CXslNode, &CXslNode::m_strSelect>},
};

constexpr AttributeRule kMarginRules[] = {
    {u"margin-top", ElementAttributeReaderReadLength<CBlockMarginProperties, &CBlockMarginProperties::m_nMarginTop>},
    {u"margin-bottom", ElementAttributeReaderReadLength<CBlockMarginProperties, &CBlockMarginProperties::m_nMarginBottom>},
    {u"margin-left", ElementAttributeReaderReadLength<CBlockMarginProperties, &CBlockMarginProperties::m_nMarginLeft>},
    {u"margin-right", ElementAttributeReaderReadLength<CBlockMarginProperties, &CBlockMarginProperties::m_nMarginRight>},
};
constexpr AttributeRule kPageMasterRules[] = {
    {u"page-height", ElementAttributeReaderReadLength<CFoPageGeometry, &CFoPageGeometry::m_nPageHeight>},
    {u"page-width", ElementAttributeReaderReadLength<CFoPageGeometry, &CFoPageGeometry::m_nPageWidth>},
};
constexpr AttributeRule kRegionBodyRules[] = {
    {u"column-count", ReadInteger<CFoPageGeometry, &CFoPageGeometry::m_nColumnCount>},
};
constexpr AttributeRule kPageMasterReferenceRules[] = {
    {u"master-reference",
     ReadString<CFoSinglePageMasterReference, &CFoSinglePageMasterReference::m_strMasterReference>},
};
constexpr AttributeRule kPageSequenceRules[] = {
    {u"master-reference", ReadString<CFoPageSequence, &CFoPageSequence::m_strMasterReference>},
};
constexpr AttributeRule kStaticContentRules[] = {
    {u"flow-name", ReadString<CFoStaticContent, &CFoStaticContent::m_strFlowName>},
};
constexpr AttributeRule kFlowRules[] = {
    {u"flow-name", ReadString<CFoFlow, &CFoFlow::m_strFlowName>},
};
constexpr AttributeRule kBlockContainerRules[] = {
    {u"visibility", ReadKeyword<CFoBlockContainer, &CFoBlockContainer::m_nVisibility, kCollapsed>},
    {u"width", ElementAttributeReaderReadLength<CFoBlockContainer, &CFoBlockContainer::m_nWidth>},
    {u"height", ElementAttributeReaderReadLength<CFoBlockContainer, &CFoBlockContainer::m_nHeight>},
    {u"id", ReadIdPartType},
    {u"break-after", ReadKeyword<CFoBlockContainer, &CFoBlockContainer::m_nBreakAfter, kPageBreak>},
};

// Font and colour of blocks and runs.
constexpr AttributeRule kFontRules[] = {
    {u"font-size", ElementAttributeReaderReadLength<CFontProperties, &CFontProperties::m_nFontSize>},
    {u"font-stretch", ReadKeyword<CFontProperties, &CFontProperties::m_nFontStretch, kFontStretches>},
    {u"font-style", ReadFontStyle},
    {u"font-family", ReadFontFace},
    {u"font-weight", ReadFontWeight},
    {u"color", ReadColor<CColorRelatedProperties, &CColorRelatedProperties::m_crColor>},
    {u"background-color",
     ReadColor<CBorderPaddingBackgroundProperties, &CBorderPaddingBackgroundProperties::m_crBackground>},
};

using Border = CBorderPaddingBackgroundProperties;
using Character = CCharacterProperties;

// A block's border width is a length.
constexpr AttributeRule kBlockRules[] = {
    {u"text-decoration", ReadBlockTextDecoration},
    {u"border-style", ReadKeyword<Border, &Border::m_nBorderKind, kBlockBorderStyles>},
    {u"border-width", ElementAttributeReaderReadLength<Border, &Border::m_nBorderWidth>},
    {u"text-align",
     ReadKeyword<CBlockLineRelatedProperties, &CBlockLineRelatedProperties::m_nTextAlign, kTextAligns>},
    {u"text-justify",
     ReadKeyword<CBlockLineRelatedProperties, &CBlockLineRelatedProperties::m_nTextAlign, kTextJustifies>},
};

// A run's border width is the width keyword.
constexpr AttributeRule kInlineRules[] = {
    {u"text-decoration", ReadInlineTextDecoration},
    {u"background-image", ReadBackgroundPattern},
    {u"border-style", ReadLineKind<Border, &Border::m_nBorderKind>},
    {u"border-width", ReadLineWidth<Border, &Border::m_nBorderWidth>},
    {u"baseline-shift",
     ReadKeyword<CAreaAlignmentProperties, &CAreaAlignmentProperties::m_nBaselineShift, kBaselineShifts>},
    {u"text-underline-style", ReadLineKind<Character, &Character::m_nUnderlineKind>},
    {u"text-line-through-style", ReadLineKind<Character, &Character::m_nLineThroughKind>},
    {u"text-underline-width", ReadLineWidth<Character, &Character::m_nUnderlineWidth>},
    {u"text-line-through-width", ReadLineWidth<Character, &Character::m_nLineThroughWidth>},
    // Written for every run with letter spacing: read back, or the spacing
    // would be lost at the next save.
    {u"letter-spacing.optimum", ElementAttributeReaderReadLength<Character, &Character::m_nLetterSpacing>},
};

constexpr AttributeRule kInlineContainerRules[] = {
    {u"id", ReadIdPartType},
    {u"border-before-style", ReadLineKind<Border, &Border::m_nBeforeEdgeKind>},
    {u"border-after-style", ReadLineKind<Border, &Border::m_nAfterEdgeKind>},
    {u"border-before-width", ReadLineWidth<Border, &Border::m_nBeforeEdgeWidth>},
    {u"border-after-width", ReadLineWidth<Border, &Border::m_nAfterEdgeWidth>},
};

constexpr AttributeRule kFloatRules[] = {
    {u"float", ReadKeyword<CFoFloat, &CFoFloat::m_nFloatSide, kFloatSides>},
};
constexpr AttributeRule kInitialPropertySetRules[] = {
    {u"line-height.optimum",
     ElementAttributeReaderReadLength<CBlockLineRelatedProperties, &CBlockLineRelatedProperties::m_nLineSpacing>},
    {u"letter-spacing.optimum", ElementAttributeReaderReadLength<Character, &Character::m_nLetterSpacing>},
};
constexpr AttributeRule kExternalGraphicRules[] = {
    {u"src", ReadFileName<CFoExternalGraphic, &CFoExternalGraphic::m_strSrc>},
    {u"width", ElementAttributeReaderReadLength<CAreaDimensionProperties, &CAreaDimensionProperties::m_nAreaWidth>},
    {u"height", ElementAttributeReaderReadLength<CAreaDimensionProperties, &CAreaDimensionProperties::m_nAreaHeight>},
};
// A cell's border width is a length.
constexpr AttributeRule kTableCellRules[] = {
    {u"border-style", ReadKeyword<Border, &Border::m_nBorderKind, kCellBorderStyles>},
    {u"border-width", ElementAttributeReaderReadLength<Border, &Border::m_nBorderWidth>},
};

// The label of a numbered underline: fo:inline-container, fo:inline and
// every MathML element.
constexpr AttributeRule kKasenRules[] = {
    {u"bango-type", ReadKasenStyle},
    {u"bango-string", ReadString<CKasenRenbanProperties, &CKasenRenbanProperties::m_strKasenLabel>},
    {u"bango-force", ReadInteger<CKasenRenbanProperties, &CKasenRenbanProperties::m_nKasenForcedNumber>},
    {u"bango-font-family", ReadLabelFace},
    {u"bango-font-size", ElementAttributeReaderReadLength<CKasenRenbanProperties, &CKasenRenbanProperties::m_nKasenFontSize>},
};

// --- MathML

constexpr AttributeRule kMathNoteRules[] = {
    {u"qvtype", ReadKeyword<CQVXMLNode, &CQVXMLNode::m_nPartType, kNoteType>},
};
constexpr AttributeRule kMathFracRules[] = {
    {u"bevelled", ReadKeyword<CMathMLFrac, &CMathMLFrac::m_bBevelled, kTrue>},
};
constexpr AttributeRule kMathFencedRules[] = {
    {u"open", ReadString<CMathMLFenced, &CMathMLFenced::m_strOpen>},
    {u"close", ReadString<CMathMLFenced, &CMathMLFenced::m_strClose>},
};
constexpr AttributeRule kMathOperatorRules[] = {{u"stretchy", ReadStretchy}};
constexpr AttributeRule kMathTableRules[] = {
    {u"frame", ReadTableFrame},
    {u"columnalign",
     ReadKeyword<CBlockLineRelatedProperties, &CBlockLineRelatedProperties::m_nTextAlign, kColumnAligns>},
};
// The character format of every MathML element but math, mrow, mfrac and
// mfenced.
constexpr AttributeRule kMathFormatRules[] = {
    {u"mathfamily", ReadFontFace},
    {u"mathvariant", ReadMathVariant},
    {u"mathsize", ElementAttributeReaderReadLength<CFontProperties, &CFontProperties::m_nFontSize>},
    {u"mathcolor", ReadColor<CColorRelatedProperties, &CColorRelatedProperties::m_crColor>},
    {u"mathbackground", ReadColor<Border, &Border::m_crBackground>},
    {u"mathunderlinestyle", ReadMathUnderlineStyle},
    {u"mathunderlinewidth", ReadLineWidth<Character, &Character::m_nUnderlineWidth>},
};
// The underline of a formula line, on every MathML element.
constexpr AttributeRule kMathLineRules[] = {
    {u"border-after-style", ReadLineKind<Border, &Border::m_nAfterEdgeKind>},
    {u"border-after-width", ReadLineWidth<Border, &Border::m_nAfterEdgeWidth>},
};

// --- Tables of each kind

using RuleTable = std::span<const AttributeRule>;
// At most four tables apply to one kind; unused entries are empty.
using RuleTables = std::array<RuleTable, 4>;

RuleTables QuestionRules(DWORD kind)
{
    switch (kind) {
    case Dno: return {kDnoRules};
    case No: return {kNoRules};
    case Img: return {kImgRules};
    case Object: return {kObjectRules};
    case Hai: return {kHaiRules};
    default: return {};
    }
}

RuleTables XslRules(DWORD kind)
{
    switch (kind) {
    case XslApplyTemplates: return {kApplyTemplatesRules};
    case FoSimplePageMaster: return {kPageMasterRules, kMarginRules};
    case FoRegionBody: return {kRegionBodyRules, kMarginRules};
    case FoSinglePageMasterReference: return {kPageMasterReferenceRules};
    case FoPageSequence: return {kPageSequenceRules};
    case FoStaticContent: return {kStaticContentRules};
    case FoFlow: return {kFlowRules};
    case FoBlockContainer: return {kBlockContainerRules};
    case FoBlock: return {kFontRules, kBlockRules};
    case FoFloat: return {kFloatRules};
    case FoInitialPropertySet: return {kInitialPropertySetRules};
    case FoExternalGraphic: return {kExternalGraphicRules};
    case FoInlineContainer: return {kInlineContainerRules, kKasenRules};
    case FoInline: return {kFontRules, kInlineRules, kKasenRules};
    case FoTableCell: return {kTableCellRules};
    default: return {};
    }
}

RuleTables MathMLRules(DWORD kind)
{
    switch (kind) {
    case MathMath:
    case MathMrow: return {kMathNoteRules, kMathLineRules, kKasenRules};
    case MathMfrac: return {kMathFracRules, kMathLineRules, kKasenRules};
    case MathMfenced: return {kMathFencedRules, kMathLineRules, kKasenRules};
    case MathMo: return {kMathOperatorRules, kMathFormatRules, kMathLineRules, kKasenRules};
    case MathMtable: return {kMathTableRules, kMathFormatRules, kMathLineRules, kKasenRules};
    default: return {kMathFormatRules, kMathLineRules, kKasenRules};
    }
}

RuleTables RulesOf(DWORD kind)
{
    switch (kind & FamilyMask) {
    case FamilyQuestion: return QuestionRules(kind);
    case FamilyXslt:
    case FamilyFo: return XslRules(kind);
    case FamilyMathML: return MathMLRules(kind);
    default: return {};
    }
}

const AttributeRule* SearchRules(DWORD kind, std::u16string_view name)
{
    for (const RuleTable& table : RulesOf(kind)) {
        for (const AttributeRule& rule : table) {
            if (name == std::u16string_view(rule.name))
                return &rule;
        }
    }
    return nullptr;
}

// The rules of every kind of the vocabulary by name, made once: an open
// reads tens of thousands of attributes. Where two tables of a kind name
// the same attribute, the first table's rule is the one searched first.
class RulesByKind {
public:
    RulesByKind()
    {
        for (const ElementNameEntry& entry : ElementNameTable) {
            if (entry.kind == EndMarker)
                break;
            auto& byName = m_kinds[entry.kind];
            for (const RuleTable& table : RulesOf(entry.kind)) {
                for (const AttributeRule& rule : table)
                    byName.try_emplace(std::u16string_view(rule.name), &rule);
            }
        }
    }

    const AttributeRule* Find(DWORD kind, std::u16string_view name) const
    {
        const auto rules = m_kinds.find(kind);
        if (rules == m_kinds.end())
            return SearchRules(kind, name);
        const auto found = rules->second.find(name);
        return found == rules->second.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<DWORD, std::unordered_map<std::u16string_view, const AttributeRule*>> m_kinds;
};

} // namespace

const AttributeRule* FindAttributeRule(DWORD kind, const CStringW& name)
{
    static const RulesByKind rules;
    return rules.Find(kind, name.View());
}

void SetElementAttribute(CQVXMLNode* element, const CStringW& name, const CStringW& value)
{
    if (!element)
        return;
    try {
        element->SetAttribute(name, value);
        if (const AttributeRule* rule = FindAttributeRule(element->m_nKind, name))
            rule->apply(*element, value);
    } catch (...) {
        // Memory exhausted: the element keeps what was set before.
    }
}
