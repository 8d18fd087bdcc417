#include "elements/CFoNode.h"
#include "elements/CMathMLNode.h"
#include "elements/CQuestionNode.h"
#include "elements/CXslNode.h"
#include "elements/ElementAttributeReader.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ElementKind;

template <class T>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
    using Class = C;
};

// Reads one integer field of an element through the class or group that
// declares it.
using FieldReader = long long (*)(CQVXMLNode&);

template <auto Member>
long long Field(CQVXMLNode& node)
{
    using Carrier = typename MemberTraits<decltype(Member)>::Class;
    return static_cast<long long>(dynamic_cast<Carrier&>(node).*Member);
}

using Attributes = std::vector<std::pair<const char16_t*, const char16_t*>>;

// An element of the kind, given the attributes in order; one field is
// checked afterwards.
struct FieldCase {
    const char* label;
    DWORD kind;
    Attributes attributes;
    FieldReader field;
    long long expected;
};

std::unique_ptr<CQVXMLNode> Read(DWORD kind, const Attributes& attributes)
{
    std::unique_ptr<CQVXMLNode> element(CreateNode(kind));
    for (const auto& [name, value] : attributes)
        SetElementAttribute(element.get(), name, value);
    return element;
}

void CheckCases(const std::vector<FieldCase>& cases)
{
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto element = Read(c.kind, c.attributes);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(c.field(*element), c.expected);
    }
}

using Border = CBorderPaddingBackgroundProperties;
using Character = CCharacterProperties;
using Font = CFontProperties;
using Label = CKasenRenbanProperties;
using Geometry = CFoPageGeometry;
using Margins = CBlockMarginProperties;
using Line = CBlockLineRelatedProperties;

TEST(ElementAttributeReaderTest, QuestionData)
{
    CheckCases({
        {"dno b", Dno, {{u"type", u"b"}}, Field<&CDnoNode::m_nNumberStyle>, 1},
        {"dno capital B", Dno, {{u"type", u"B"}}, Field<&CDnoNode::m_nNumberStyle>, -1},
        {"dno empty", Dno, {{u"type", u"a"}, {u"type", u""}}, Field<&CDnoNode::m_nNumberStyle>, -1},
        {"no z", No, {{u"type", u"zz"}}, Field<&CNoNode::m_nNumberStyle>, 25},
        {"no Type is another name", No, {{u"Type", u"c"}}, Field<&CNoNode::m_nNumberStyle>, -1},
        {"object width mm", Object, {{u"width", u"12.5mm"}}, Field<&CObjectNode::m_nWidth>, 1250},
        {"object height pt", Object, {{u"height", u"10.5pt"}}, Field<&CObjectNode::m_nHeight>, 371},
        {"object width garbage", Object, {{u"width", u"20mm"}, {u"width", u"wide"}}, Field<&CObjectNode::m_nWidth>, 0},
        {"hai type 3", Hai, {{u"type", u"3"}}, Field<&CHaiProperties::m_nHaiType>, 3},
        {"hai type 5 leaves", Hai, {{u"type", u"2"}, {u"type", u"5"}}, Field<&CHaiProperties::m_nHaiType>, 2},
        {"hai type with space leaves", Hai, {{u"type", u" 4"}}, Field<&CHaiProperties::m_nHaiType>, 1},
        {"hai p1 digits first", Hai, {{u"p1", u"12points"}}, Field<&CHaiProperties::m_nHaiP1>, 12},
        {"hai p2 letters", Hai, {{u"p2", u"5"}, {u"p2", u"x"}}, Field<&CHaiProperties::m_nHaiP2>, 0},
        {"hai p3 negative", Hai, {{u"p3", u"-3"}}, Field<&CHaiProperties::m_nHaiP3>, -3},
        {"hai p1 huge", Hai, {{u"p1", u"123456789012345"}}, Field<&CHaiProperties::m_nHaiP1>, 2147483647},
        {"hai visible", Hai, {{u"visibility", u"visible"}}, Field<&CHaiProperties::m_nHaiVisibility>, 1},
        {"hai hidden leaves", Hai, {{u"visibility", u"visible"}, {u"visibility", u"hidden"}},
         Field<&CHaiProperties::m_nHaiVisibility>, 1},
        {"hai collapse", Hai, {{u"visibility", u"visible"}, {u"visibility", u"collapse"}},
         Field<&CHaiProperties::m_nHaiVisibility>, 0},
    });
}

TEST(ElementAttributeReaderTest, QuestionDataStrings)
{
    const auto img = Read(Img, {{u"src", u"図1.png"}});
    EXPECT_EQ(dynamic_cast<CImgNode&>(*img).m_strSrc, CString(Utf16ToAnsi(u"図1.png")));
    const auto object = Read(Object, {{u"data", u"print_001.obj"}});
    EXPECT_EQ(dynamic_cast<CObjectNode&>(*object).m_strData, CString("print_001.obj"));
    const auto hai = Read(Hai, {{u"fence", u"["}});
    EXPECT_EQ(std::u16string(dynamic_cast<CHaiNode&>(*hai).m_strHaiFence.View()), u"[");
}

TEST(ElementAttributeReaderTest, XslAndPageMasters)
{
    CheckCases({
        {"page height", FoSimplePageMaster, {{u"page-height", u"297mm"}}, Field<&Geometry::m_nPageHeight>, 29700},
        {"page width", FoSimplePageMaster, {{u"page-width", u"182mm"}}, Field<&Geometry::m_nPageWidth>, 18200},
        {"page margin top", FoSimplePageMaster, {{u"margin-top", u"15.5mm"}}, Field<&Margins::m_nMarginTop>, 1550},
        {"page margin left pt", FoSimplePageMaster, {{u"margin-left", u"10pt"}}, Field<&Margins::m_nMarginLeft>, 353},
        {"page margin right", FoSimplePageMaster, {{u"margin-right", u"5mm"}}, Field<&Margins::m_nMarginRight>, 500},
        {"page column-count unknown", FoSimplePageMaster, {{u"column-count", u"2"}}, Field<&Geometry::m_nColumnCount>, 1},
        {"body two columns", FoRegionBody, {{u"column-count", u"2"}}, Field<&Geometry::m_nColumnCount>, 2},
        {"body columns in letters", FoRegionBody, {{u"column-count", u"two"}}, Field<&Geometry::m_nColumnCount>, 0},
        {"body margin bottom", FoRegionBody, {{u"margin-bottom", u"1mm"}}, Field<&Margins::m_nMarginBottom>, 100},
        {"body page-height unknown", FoRegionBody, {{u"page-height", u"100mm"}}, Field<&Geometry::m_nPageHeight>, 29700},
        {"region-before reads nothing", FoRegionBefore, {{u"margin-top", u"5mm"}}, Field<&Margins::m_nMarginTop>, 0},
        {"container collapse", FoBlockContainer, {{u"visibility", u"collapse"}}, Field<&CFoBlockContainer::m_nVisibility>, 2},
        {"container visible leaves", FoBlockContainer, {{u"visibility", u"visible"}}, Field<&CFoBlockContainer::m_nVisibility>, 0},
        {"container width", FoBlockContainer, {{u"width", u"80mm"}}, Field<&CFoBlockContainer::m_nWidth>, 8000},
        {"container height", FoBlockContainer, {{u"height", u"1.5mm"}}, Field<&CFoBlockContainer::m_nHeight>, 150},
        {"container id", FoBlockContainer, {{u"id", u"kasen0013"}}, Field<&CQVXMLNode::m_nIdPartType>, 9},
        {"container id unknown", FoBlockContainer, {{u"id", u"p12"}}, Field<&CQVXMLNode::m_nIdPartType>, -1},
        {"container page break", FoBlockContainer, {{u"break-after", u"page"}}, Field<&CFoBlockContainer::m_nBreakAfter>, 2},
        {"container column break leaves", FoBlockContainer, {{u"break-after", u"column"}},
         Field<&CFoBlockContainer::m_nBreakAfter>, 0},
        {"float left", FoFloat, {{u"float", u"left"}}, Field<&CFoFloat::m_nFloatSide>, 1},
        {"float right", FoFloat, {{u"float", u"right"}}, Field<&CFoFloat::m_nFloatSide>, 2},
        {"float none leaves", FoFloat, {{u"float", u"right"}, {u"float", u"none"}}, Field<&CFoFloat::m_nFloatSide>, 2},
        {"line height", FoInitialPropertySet, {{u"line-height.optimum", u"4pt"}}, Field<&Line::m_nLineSpacing>, 141},
        {"letter spacing", FoInitialPropertySet, {{u"letter-spacing.optimum", u"1mm"}},
         Field<&Character::m_nLetterSpacing>, 100},
        {"graphic width", FoExternalGraphic, {{u"width", u"30mm"}}, Field<&CAreaDimensionProperties::m_nAreaWidth>, 3000},
        {"graphic height", FoExternalGraphic, {{u"height", u"20mm"}}, Field<&CAreaDimensionProperties::m_nAreaHeight>, 2000},
    });
}

TEST(ElementAttributeReaderTest, XslStrings)
{
    const auto apply = Read(XslApplyTemplates, {{u"select", u"/print/dmon[1]/mon/dai"}, {u"mode", u"x"}});
    EXPECT_EQ(std::u16string(dynamic_cast<CXslNode&>(*apply).m_strSelect.View()), u"/print/dmon[1]/mon/dai");
    const auto reference = Read(FoSinglePageMasterReference, {{u"master-reference", u"A4"}});
    EXPECT_EQ(std::u16string(dynamic_cast<CFoSinglePageMasterReference&>(*reference).m_strMasterReference.View()), u"A4");
    const auto sequence = Read(FoPageSequence, {{u"master-reference", u"B5"}});
    EXPECT_EQ(std::u16string(dynamic_cast<CFoPageSequence&>(*sequence).m_strMasterReference.View()), u"B5");
    const auto flow = Read(FoFlow, {{u"flow-name", u""}});
    EXPECT_EQ(std::u16string(dynamic_cast<CFoFlow&>(*flow).m_strFlowName.View()), u"");
    const auto staticContent = Read(FoStaticContent, {{u"flow-name", u"xsl-region-before"}});
    EXPECT_EQ(std::u16string(dynamic_cast<CFoStaticContent&>(*staticContent).m_strFlowName.View()), u"xsl-region-before");
    const auto graphic = Read(FoExternalGraphic, {{u"src", u"pic.bmp"}});
    EXPECT_EQ(dynamic_cast<CFoExternalGraphic&>(*graphic).m_strSrc, CString("pic.bmp"));
    // Only xsl:apply-templates reads select.
    const auto value = Read(XslValueOf, {{u"select", u"x"}});
    EXPECT_EQ(dynamic_cast<CXslNode&>(*value).m_strSelect.GetLength(), 0);
}

TEST(ElementAttributeReaderTest, FoBlock)
{
    CheckCases({
        {"size", FoBlock, {{u"font-size", u"12pt"}}, Field<&Font::m_nFontSize>, 423},
        {"condensed", FoBlock, {{u"font-stretch", u"condensed"}}, Field<&Font::m_nFontStretch>, 1},
        {"expanded", FoBlock, {{u"font-stretch", u"expanded"}}, Field<&Font::m_nFontStretch>, 2},
        {"stretch unknown leaves", FoBlock, {{u"font-stretch", u"expanded"}, {u"font-stretch", u"wider"}},
         Field<&Font::m_nFontStretch>, 2},
        {"italic", FoBlock, {{u"font-style", u"italic"}}, Field<&Font::m_nFontStyle>, 1},
        {"oblique is normal", FoBlock, {{u"font-style", u"italic"}, {u"font-style", u"oblique"}}, Field<&Font::m_nFontStyle>, 0},
        {"bold", FoBlock, {{u"font-weight", u"bold"}}, Field<&Font::m_nFontWeight>, 700},
        {"bolder is normal", FoBlock, {{u"font-weight", u"bold"}, {u"font-weight", u"bolder"}}, Field<&Font::m_nFontWeight>, 400},
        {"line-through alone", FoBlock, {{u"text-decoration", u"line-through"}}, Field<&Character::m_nLineThroughKind>, 1},
        {"line-through leaves underline", FoBlock, {{u"text-decoration", u"line-through"}}, Field<&Character::m_nUnderlineKind>, 0},
        {"block underline sets no width", FoBlock, {{u"text-decoration", u"underline"}}, Field<&Character::m_nUnderlineWidth>, 0},
        {"colour", FoBlock, {{u"color", u" Red "}}, Field<&CColorRelatedProperties::m_crColor>, 0x0000FF},
        {"background", FoBlock, {{u"background-color", u"#0000ff"}}, Field<&Border::m_crBackground>, 0xFF0000},
        {"border solid", FoBlock, {{u"border-style", u"solid"}}, Field<&Border::m_nBorderKind>, 1},
        {"border dotted leaves", FoBlock, {{u"border-style", u"dotted"}}, Field<&Border::m_nBorderKind>, 0},
        {"border width is a length", FoBlock, {{u"border-width", u"1pt"}}, Field<&Border::m_nBorderWidth>, 35},
        {"border thick is no length", FoBlock, {{u"border-width", u"thick"}}, Field<&Border::m_nBorderWidth>, 0},
        {"align center", FoBlock, {{u"text-align", u"center"}}, Field<&Line::m_nTextAlign>, 1},
        {"align justify", FoBlock, {{u"text-align", u"justify"}}, Field<&Line::m_nTextAlign>, 3},
        {"align start leaves", FoBlock, {{u"text-align", u"right"}, {u"text-align", u"start"}}, Field<&Line::m_nTextAlign>, 2},
        {"distribute", FoBlock, {{u"text-align", u"justify"}, {u"text-justify", u"distribute"}}, Field<&Line::m_nTextAlign>, 4},
        {"block knows no baseline shift", FoBlock, {{u"text-underline-style", u"wave"}}, Field<&Character::m_nUnderlineKind>, 0},
    });
}

TEST(ElementAttributeReaderTest, FoInline)
{
    CheckCases({
        {"size", FoInline, {{u"font-size", u"10.5pt"}}, Field<&Font::m_nFontSize>, 371},
        {"size garbage", FoInline, {{u"font-size", u"big"}}, Field<&Font::m_nFontSize>, 0},
        {"both decorations: underline kind", FoInline, {{u"text-decoration", u"underline line-through"}},
         Field<&Character::m_nUnderlineKind>, 1},
        {"both decorations: underline width", FoInline, {{u"text-decoration", u"underline line-through"}},
         Field<&Character::m_nUnderlineWidth>, 1},
        {"both decorations: line-through kind", FoInline, {{u"text-decoration", u"underline line-through"}},
         Field<&Character::m_nLineThroughKind>, 1},
        {"both decorations: line-through width", FoInline, {{u"text-decoration", u"underline line-through"}},
         Field<&Character::m_nLineThroughWidth>, 1},
        {"decoration is case-sensitive", FoInline, {{u"text-decoration", u"Underline"}}, Field<&Character::m_nUnderlineKind>, 0},
        {"border thick", FoInline, {{u"border-width", u"thick"}}, Field<&Border::m_nBorderWidth>, 3},
        {"border 1pt is normal", FoInline, {{u"border-width", u"thick"}, {u"border-width", u"1pt"}}, Field<&Border::m_nBorderWidth>, 1},
        {"border dashed", FoInline, {{u"border-style", u"dashed"}}, Field<&Border::m_nBorderKind>, 4},
        {"border groove leaves", FoInline, {{u"border-style", u"double"}, {u"border-style", u"groove"}}, Field<&Border::m_nBorderKind>, 2},
        {"hatch cross", FoInline, {{u"background-image", u"cross"}}, Field<&Border::m_nBackgroundPattern>, 5},
        {"hatch unknown leaves", FoInline, {{u"background-image", u"vertical"}, {u"background-image", u"url(a.png)"}},
         Field<&Border::m_nBackgroundPattern>, 2},
        {"superscript", FoInline, {{u"baseline-shift", u"super"}}, Field<&CAreaAlignmentProperties::m_nBaselineShift>, 2},
        {"subscript", FoInline, {{u"baseline-shift", u"sub"}}, Field<&CAreaAlignmentProperties::m_nBaselineShift>, 1},
        {"baseline 3pt leaves", FoInline, {{u"baseline-shift", u"3pt"}}, Field<&CAreaAlignmentProperties::m_nBaselineShift>, 0},
        {"wavy underline", FoInline, {{u"text-underline-style", u"wave"}}, Field<&Character::m_nUnderlineKind>, 7},
        {"dot-dash line-through", FoInline, {{u"text-line-through-style", u"dot-dash"}}, Field<&Character::m_nLineThroughKind>, 5},
        {"underline style after decoration", FoInline, {{u"text-decoration", u"underline"}, {u"text-underline-style", u"double"}},
         Field<&Character::m_nUnderlineKind>, 2},
        {"thick underline", FoInline, {{u"text-underline-width", u"thick"}}, Field<&Character::m_nUnderlineWidth>, 3},
        {"medium line-through is normal", FoInline, {{u"text-line-through-width", u"medium"}}, Field<&Character::m_nLineThroughWidth>, 1},
        {"colour hex of two digits", FoInline, {{u"color", u"#12"}}, Field<&CColorRelatedProperties::m_crColor>, 0x120000},
        {"colour rgb() is black", FoInline, {{u"color", u"red"}, {u"color", u"rgb(255,0,0)"}}, Field<&CColorRelatedProperties::m_crColor>, 0},
        {"inline knows no text-align", FoInline, {{u"text-align", u"center"}}, Field<&Border::m_nBorderKind>, 0},
    });
}

TEST(ElementAttributeReaderTest, FoContainersAndTables)
{
    CheckCases({
        {"inline container id", FoInlineContainer, {{u"id", u"ruby12"}}, Field<&CQVXMLNode::m_nIdPartType>, 1},
        {"inline container id cyukai", FoInlineContainer, {{u"id", u"cyukai0011"}}, Field<&CQVXMLNode::m_nIdPartType>, 2},
        {"inline container id empty", FoInlineContainer, {{u"id", u""}}, Field<&CQVXMLNode::m_nIdPartType>, -1},
        {"before style", FoInlineContainer, {{u"border-before-style", u"solid"}}, Field<&Border::m_nBeforeEdgeKind>, 1},
        {"after style", FoInlineContainer, {{u"border-after-style", u"dotted"}}, Field<&Border::m_nAfterEdgeKind>, 3},
        {"after style unknown leaves", FoInlineContainer, {{u"border-after-style", u"none"}}, Field<&Border::m_nAfterEdgeKind>, 0},
        {"before thick", FoInlineContainer, {{u"border-before-width", u"thick"}}, Field<&Border::m_nBeforeEdgeWidth>, 3},
        {"after thin", FoInlineContainer, {{u"border-after-width", u"thick"}, {u"border-after-width", u"thin"}},
         Field<&Border::m_nAfterEdgeWidth>, 1},
        {"cell dotted", FoTableCell, {{u"border-style", u"dotted"}}, Field<&Border::m_nBorderKind>, 3},
        {"cell dashed", FoTableCell, {{u"border-style", u"dashed"}}, Field<&Border::m_nBorderKind>, 4},
        {"cell double leaves", FoTableCell, {{u"border-style", u"solid"}, {u"border-style", u"double"}}, Field<&Border::m_nBorderKind>, 1},
        {"cell width 1pt", FoTableCell, {{u"border-width", u"1pt"}}, Field<&Border::m_nBorderWidth>, 35},
        {"table reads no border", FoTable, {{u"border-style", u"solid"}}, Field<&Border::m_nBorderKind>, 0},
        {"row reads no border", FoTableRow, {{u"border-width", u"1pt"}}, Field<&Border::m_nBorderWidth>, 1},
    });
}

TEST(ElementAttributeReaderTest, NumberedUnderlineLabels)
{
    for (DWORD kind : {FoInline, FoInlineContainer, MathMrow, MathMi, MathMath, MathMtable}) {
        SCOPED_TRACE(kind);
        CheckCases({
            {"style kakko", kind, {{u"bango-type", u"kakko"}}, Field<&Label::m_nKasenStyle>, 2},
            {"style alpha-cap", kind, {{u"bango-type", u"alpha-cap"}}, Field<&Label::m_nKasenStyle>, 5},
            {"unknown style is 0", kind, {{u"bango-type", u"kakko"}, {u"bango-type", u"roman"}}, Field<&Label::m_nKasenStyle>, 0},
            {"forced 7", kind, {{u"bango-force", u"7"}}, Field<&Label::m_nKasenForcedNumber>, 7},
            {"forced letters", kind, {{u"bango-force", u"seven"}}, Field<&Label::m_nKasenForcedNumber>, 0},
            {"label size", kind, {{u"bango-font-size", u"6pt"}}, Field<&Label::m_nKasenFontSize>, 212},
        });
        const auto element = Read(kind, {{u"bango-string", u"問"}, {u"bango-font-family", u"ＭＳ ゴシック"}});
        auto& label = dynamic_cast<Label&>(*element);
        EXPECT_EQ(std::u16string(label.m_strKasenLabel.View()), u"問");
        EXPECT_STREQ(label.m_szKasenFaceName, "ＭＳ ゴシック");
    }
    // fo:block has no label.
    const auto block = Read(FoBlock, {{u"bango-type", u"maru"}});
    EXPECT_EQ(dynamic_cast<Label*>(block.get()), nullptr);
}

TEST(ElementAttributeReaderTest, MathML)
{
    CheckCases({
        {"math note", MathMath, {{u"qvtype", u"cyukai"}}, Field<&CQVXMLNode::m_nPartType>, 2},
        {"mrow note", MathMrow, {{u"qvtype", u"cyukai"}}, Field<&CQVXMLNode::m_nPartType>, 2},
        {"mrow other qvtype leaves", MathMrow, {{u"qvtype", u"ruby"}}, Field<&CQVXMLNode::m_nPartType>, 0},
        {"mtd knows no qvtype", MathMtd, {{u"qvtype", u"cyukai"}}, Field<&CQVXMLNode::m_nPartType>, 0},
        {"bevelled", MathMfrac, {{u"bevelled", u"true"}}, Field<&CMathMLFrac::m_bBevelled>, 1},
        {"bevelled false leaves", MathMfrac, {{u"bevelled", u"false"}}, Field<&CMathMLFrac::m_bBevelled>, 0},
        {"mathsize on mrow changes nothing", MathMrow, {{u"mathsize", u"20pt"}}, Field<&Font::m_nFontSize>, 371},
        {"mathsize on mfrac changes nothing", MathMfrac, {{u"mathsize", u"20pt"}}, Field<&Font::m_nFontSize>, 371},
        {"mathsize on mi", MathMi, {{u"mathsize", u"8pt"}}, Field<&Font::m_nFontSize>, 282},
        {"mathsize on mtd", MathMtd, {{u"mathsize", u"8pt"}}, Field<&Font::m_nFontSize>, 282},
        {"mathsize on mstyle", MathMstyle, {{u"mathsize", u"8pt"}}, Field<&Font::m_nFontSize>, 282},
        {"bold weight", MathMi, {{u"mathvariant", u"bold"}}, Field<&Font::m_nFontWeight>, 700},
        {"bold keeps style", MathMi, {{u"mathvariant", u"bold"}}, Field<&Font::m_nFontStyle>, 0},
        {"bold-italic style", MathMn, {{u"mathvariant", u"bold-italic"}}, Field<&Font::m_nFontStyle>, 1},
        {"bold-italic weight", MathMn, {{u"mathvariant", u"bold-italic"}}, Field<&Font::m_nFontWeight>, 700},
        {"normal leaves", MathMo, {{u"mathvariant", u"italic"}, {u"mathvariant", u"normal"}}, Field<&Font::m_nFontStyle>, 1},
        {"mathcolor", MathMtext, {{u"mathcolor", u"Teal"}}, Field<&CColorRelatedProperties::m_crColor>, 0x808000},
        {"mathbackground", MathMs, {{u"mathbackground", u"#ffff00"}}, Field<&Border::m_crBackground>, 0x00FFFF},
        {"underline style double", MathMi, {{u"mathunderlinestyle", u"double"}}, Field<&Character::m_nUnderlineKind>, 2},
        {"underline style sets width 1", MathMi, {{u"mathunderlinestyle", u"bogus"}}, Field<&Character::m_nUnderlineWidth>, 1},
        {"bogus underline style leaves kind", MathMi, {{u"mathunderlinestyle", u"solid"}, {u"mathunderlinestyle", u"bogus"}},
         Field<&Character::m_nUnderlineKind>, 1},
        {"style then thick width", MathMi, {{u"mathunderlinestyle", u"solid"}, {u"mathunderlinewidth", u"thick"}},
         Field<&Character::m_nUnderlineWidth>, 3},
        {"thick width then style", MathMi, {{u"mathunderlinewidth", u"thick"}, {u"mathunderlinestyle", u"solid"}},
         Field<&Character::m_nUnderlineWidth>, 1},
        {"stretchy false still sets", MathMo, {{u"stretchy", u"false"}}, Field<&CMathMLOperator::m_bStretchy>, 1},
        {"frame solid kind", MathMtable, {{u"frame", u"solid"}}, Field<&Border::m_nBorderKind>, 1},
        {"frame solid width", MathMtable, {{u"frame", u"solid"}}, Field<&Border::m_nBorderWidth>, 1},
        {"frame dashed leaves", MathMtable, {{u"frame", u"dashed"}}, Field<&Border::m_nBorderKind>, 0},
        {"columnalign right", MathMtable, {{u"columnalign", u"right"}}, Field<&Line::m_nTextAlign>, 2},
        {"columnalign left", MathMtable, {{u"columnalign", u"left"}}, Field<&Line::m_nTextAlign>, 0},
        {"columnalign list leaves", MathMtable, {{u"columnalign", u"left right"}}, Field<&Line::m_nTextAlign>, 1},
        {"mtd knows no columnalign", MathMtd, {{u"columnalign", u"right"}}, Field<&Line::m_nTextAlign>, 0},
        {"line underline on mrow", MathMrow, {{u"border-after-style", u"dashed"}}, Field<&Border::m_nAfterEdgeKind>, 4},
        {"line underline on mi", MathMi, {{u"border-after-style", u"wave"}}, Field<&Border::m_nAfterEdgeKind>, 7},
        {"thick line underline", MathMfrac, {{u"border-after-width", u"thick"}}, Field<&Border::m_nAfterEdgeWidth>, 3},
    });
}

TEST(ElementAttributeReaderTest, MathMLStrings)
{
    const auto fenced = Read(MathMfenced, {{u"open", u"["}, {u"close", u""}, {u"mathfamily", u"Arial"}});
    auto& f = dynamic_cast<CMathMLFenced&>(*fenced);
    EXPECT_EQ(std::u16string(f.m_strOpen.View()), u"[");
    EXPECT_EQ(std::u16string(f.m_strClose.View()), u"");
    EXPECT_STREQ(f.m_szFaceName, "ＭＳ Ｐ明朝"); // mfenced takes no mathfamily
    const auto mi = Read(MathMi, {{u"mathfamily", u"Symbol"}});
    EXPECT_STREQ(dynamic_cast<CMathMLNode&>(*mi).m_szFaceName, "Symbol");
}

TEST(ElementAttributeReaderTest, EveryAttributeIsRecordedAndUnknownOnesChangeNothing)
{
    const auto inline_ = Read(FoInline, {{u"font-weight", u"bold"}, {u"Font-Weight", u"normal"}, {u"xml:space", u"preserve"}});
    CStringW value;
    EXPECT_TRUE(inline_->Attributes().Lookup(u"Font-Weight", value));
    EXPECT_EQ(std::u16string(value.View()), u"normal");
    EXPECT_TRUE(inline_->Attributes().Lookup(u"xml:space", value));
    EXPECT_EQ(inline_->Attributes().GetCount(), 3);
    EXPECT_EQ(dynamic_cast<CFoInline&>(*inline_).m_nFontWeight, 700);

    // Elements without rules only record.
    CFoInline reference;
    const auto root = Read(FoRoot, {{u"font-weight", u"bold"}});
    EXPECT_EQ(root->Attributes().GetCount(), 1);
    const auto print = Read(Print, {{u"type", u"b"}});
    EXPECT_EQ(print->Attributes().GetCount(), 1);

    // An unknown name leaves every group byte for byte as it was.
    const auto untouched = Read(FoInline, {{u"font-variant", u"small-caps"}, {u"colour", u"red"}});
    const auto& u = dynamic_cast<CFoInline&>(*untouched);
    EXPECT_EQ(std::memcmp(static_cast<const CFontProperties*>(&u), static_cast<const CFontProperties*>(&reference),
                          sizeof(CFontProperties)), 0);
    EXPECT_EQ(std::memcmp(static_cast<const Border*>(&u), static_cast<const Border*>(&reference), sizeof(Border)), 0);
    EXPECT_EQ(std::memcmp(static_cast<const Character*>(&u), static_cast<const Character*>(&reference), sizeof(Character)), 0);
    EXPECT_EQ(u.m_crColor, reference.m_crColor);
}

TEST(ElementAttributeReaderTest, NodesWithoutTypedFieldsOnlyRecord)
{
    SetElementAttribute(nullptr, u"font-size", u"12pt"); // ignored

    // A node that only carries an element kind (as a copy through the
    // archive form does) has no fields to fill.
    for (DWORD kind : {FoInline, FoBlock, MathMi, MathMo, MathMtable, Hai, Dno, FoRegionBody}) {
        CQVXMLNode plain(kind);
        for (const char16_t* name : {u"font-size", u"mathsize", u"stretchy", u"frame", u"type", u"p1",
                                     u"column-count", u"bango-type", u"border-after-style"})
            SetElementAttribute(&plain, name, u"solid");
        EXPECT_EQ(plain.Attributes().GetCount(), 9);
    }
}

TEST(ElementAttributeReaderTest, ElementsOfManyClassesInTurnEachGetTheirOwnFields)
{
    // A node that only carries the kind, with room behind it that a field
    // written at another class's place would land in.
    struct Guarded {
        explicit Guarded(DWORD kind) : node(kind) {}
        CQVXMLNode node;
        unsigned char guard[1024] = {};
    };
    const DWORD kinds[] = {FoBlock, FoInline, MathMi, MathMo, MathMs, MathMrow, MathMfrac, MathMsub,
                           MathMunder, MathMtable, MathMtd, MathMfenced, MathMsqrt, MathNone, FoInlineContainer};
    const char16_t* faces[] = {u"Arial", u"Century", u"Arial"};
    for (int round = 0; round < 3; ++round) {
        for (DWORD kind : kinds) {
            SCOPED_TRACE(kind);
            const auto typed = Read(kind, {{u"font-family", faces[round]}, {u"mathfamily", faces[round]},
                                           {u"font-size", u"12pt"}, {u"mathsize", u"12pt"},
                                           {u"bango-font-family", faces[round]}});
            auto guarded = std::make_unique<Guarded>(kind);
            for (const char16_t* name : {u"font-family", u"mathfamily", u"font-size", u"mathsize", u"bango-font-family",
                                         u"bango-font-size", u"mathcolor", u"border-after-style"})
                SetElementAttribute(&guarded->node, name, u"Arial");
            EXPECT_EQ(std::count(std::begin(guarded->guard), std::end(guarded->guard), 0), 1024);
            const std::string face(Utf16ToAnsi(faces[round]));
            const bool readsFont = FindAttributeRule(kind, u"font-family") || FindAttributeRule(kind, u"mathfamily");
            if (auto* font = dynamic_cast<CFontProperties*>(typed.get()); font && readsFont) {
                EXPECT_EQ(std::string(font->m_szFaceName), face);
                EXPECT_EQ(font->m_nFontSize, 423);
            }
            if (auto* label = dynamic_cast<CKasenRenbanProperties*>(typed.get())) {
                EXPECT_EQ(std::string(label->m_szKasenFaceName), face);
            }
        }
    }
}

TEST(ElementAttributeReaderTest, LongFaceNamesAreCutAtWholeCharacters)
{
    // 40 ASCII letters: the field keeps 31 and its NUL.
    const std::u16string ascii(40, u'F');
    const auto block = Read(FoBlock, {{u"font-family", ascii.c_str()}});
    const char* face = dynamic_cast<CFoBlock&>(*block).m_szFaceName;
    EXPECT_EQ(std::strlen(face), 31u);

    // Twenty double-byte characters are 40 bytes: 15 whole ones fit (30 bytes).
    const std::u16string kanji(20, u'明');
    for (const char16_t* name : {u"font-family", u"mathfamily", u"bango-font-family"}) {
        SCOPED_TRACE(std::string(name, name + 1));
        const DWORD kind = name[0] == u'm' ? MathMi : FoInline;
        const auto element = Read(kind, {{name, kanji.c_str()}});
        const char* field = name[0] == u'b' ? dynamic_cast<Label&>(*element).m_szKasenFaceName
                                            : dynamic_cast<Font&>(*element).m_szFaceName;
        ASSERT_EQ(std::strlen(field), 30u);
        EXPECT_EQ(AnsiToUtf16(field), std::u16string(15, u'明'));
    }
}

TEST(ElementAttributeReaderTest, BadValuesGiveDefaultsWithoutHarm)
{
    const std::u16string huge(100000, u'9');
    // A lone surrogate, a non-character and a run of marks.
    std::u16string noise = {char16_t(0xD800), u'#', char16_t(0xFFFF)};
    noise += std::u16string(5000, u'#');
    for (DWORD kind : {FoInline, FoBlock, FoBlockContainer, FoRegionBody, FoTableCell, MathMi, MathMo, MathMtable,
                       MathMfenced, Hai, Dno, Object, Img, FoExternalGraphic, XslApplyTemplates}) {
        std::unique_ptr<CQVXMLNode> element(CreateNode(kind));
        for (const char16_t* name : {u"font-size", u"color", u"font-family", u"border-width", u"column-count",
                                     u"bango-force", u"bango-font-family", u"mathsize", u"mathfamily", u"p1",
                                     u"type", u"width", u"src", u"data", u"select", u"open", u"id"}) {
            SetElementAttribute(element.get(), name, huge.c_str());
            SetElementAttribute(element.get(), name, CStringW(std::u16string_view(noise)));
            SetElementAttribute(element.get(), name, u"");
        }
    }
    CheckCases({
        {"huge length", FoInline, {{u"font-size", huge.c_str()}}, Field<&Font::m_nFontSize>, 0},
        {"huge pt length", FoInline, {{u"font-size", (huge + u"pt").c_str()}}, Field<&Font::m_nFontSize>, 0},
        {"huge column count", FoRegionBody, {{u"column-count", huge.c_str()}}, Field<&Geometry::m_nColumnCount>, 2147483647},
        {"empty colour", FoInline, {{u"color", u"red"}, {u"color", u""}}, Field<&CColorRelatedProperties::m_crColor>, 0},
        {"huge hex colour", FoInline, {{u"color", (u"#" + huge).c_str()}}, Field<&CColorRelatedProperties::m_crColor>,
         RGB(0x99, 0x99, 0x99)},
        {"empty forced number", MathMi, {{u"bango-force", u""}}, Field<&Label::m_nKasenForcedNumber>, 0},
        {"empty number style", Dno, {{u"type", u""}}, Field<&CDnoNode::m_nNumberStyle>, -1},
    });
}

} // namespace
