#include "elements/ElementAttributeWriter.h"

#include "elements/CMathMLNode.h"
#include "elements/ElementAttributeReader.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"
#include "elements/MathMLAttributeList.h"
#include "platform/CodePage.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace element_attribute_writer_tests {

namespace {

using namespace ElementKind;

template <class T>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
    using Class = C;
};

using FieldReader = long long (*)(const CQVXMLNode&);

template <auto Member>
long long Field(const CQVXMLNode& node)
{
    using Carrier = typename MemberTraits<decltype(Member)>::Class;
    return static_cast<long long>(dynamic_cast<const Carrier&>(node).*Member);
}

// Only a forced number above 0 counts; 0 and -1 both mean none and are not
// written.
long long EffectiveForcedNumber(const CQVXMLNode& node)
{
    const LONG forced = dynamic_cast<const CKasenRenbanProperties&>(node).m_nKasenForcedNumber;
    return forced > 0 ? forced : -1;
}

using Font = CFontProperties;
using Border = CBorderPaddingBackgroundProperties;
using Character = CCharacterProperties;
using Label = CKasenRenbanProperties;

std::unique_ptr<CQVXMLNode> Make(DWORD kind)
{
    return std::unique_ptr<CQVXMLNode>(CreateNode(kind));
}

CMathMLNode& Math(CQVXMLNode& node)
{
    return dynamic_cast<CMathMLNode&>(node);
}

// Builds element objects from a DOM element as the print-file reader does:
// attributes through SetElementAttribute, element children recursively,
// text and CDATA children as the text.
std::unique_ptr<CQVXMLNode> ReadBack(IXMLDOMNodePtr element)
{
    std::unique_ptr<CQVXMLNode> node(CreateNode(ElementNameToKind(element.nodeName().c_str())));
    if (!node)
        return nullptr;
    IXMLDOMNamedNodeMapPtr attributes = element.attributes();
    for (LONG i = 0; i < attributes.length(); ++i) {
        IXMLDOMNodePtr attribute = attributes.item(i);
        SetElementAttribute(node.get(), CStringW(attribute.nodeName()), CStringW(attribute.nodeValue()));
    }
    for (IXMLDOMNodePtr child = element.firstChild(); child; child = child.nextSibling()) {
        if (child.nodeType() == NODE_ELEMENT) {
            if (auto read = ReadBack(child))
                node->AppendChild(read.release());
        } else if (child.nodeType() == NODE_TEXT || child.nodeType() == NODE_CDATA_SECTION) {
            node->SetTextW(child.nodeValue().c_str());
        }
    }
    return node;
}

// A document whose element stands for the element object, as the print-file
// writer creates it.
struct Written {
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    IXMLDOMElementPtr element;
    BOOL result = FALSE;
};

Written Write(const CQVXMLNode& object)
{
    Written written;
    written.element = written.document.createElement(ElementKindToName(object.m_nKind).View());
    written.document.put_documentElement(written.element);
    written.result = WriteElementAttributes(&object, {written.document, written.element});
    return written;
}

// Writes the object, reloads the document from its text and reads it back.
std::unique_ptr<CQVXMLNode> RoundTrip(const CQVXMLNode& object)
{
    Written written = Write(object);
    EXPECT_TRUE(written.result);
    IXMLDOMDocumentPtr reloaded = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(reloaded.loadXML(written.document.xml())) << Utf16ToUtf8(reloaded.parseError().reason);
    return ReadBack(reloaded.documentElement());
}

struct RoundTripCase {
    const char* label;
    DWORD kind;
    std::function<void(CQVXMLNode&)> prepare;
    std::vector<FieldReader> fields;
};

const std::vector<FieldReader> kTokenFields = {
    Field<&Font::m_nFontSize>,          Field<&Font::m_nFontWeight>,         Field<&Font::m_nFontStyle>,
    Field<&CColorRelatedProperties::m_crColor>, Field<&Border::m_crBackground>, Field<&Character::m_nUnderlineKind>,
    Field<&Character::m_nUnderlineWidth>, Field<&Label::m_nKasenStyle>,      EffectiveForcedNumber,
    Field<&Label::m_nKasenFontSize>,    Field<&CQVXMLNode::m_bBlankText>,
};
const std::vector<FieldReader> kLineFields = {
    Field<&Border::m_nAfterEdgeKind>, Field<&Border::m_nAfterEdgeWidth>, Field<&Label::m_nKasenStyle>,
    EffectiveForcedNumber, Field<&Label::m_nKasenFontSize>, Field<&CQVXMLNode::m_nPartType>,
};

void SetLabel(CQVXMLNode& node, LONG style, LONG forced)
{
    Label& label = dynamic_cast<Label&>(node);
    label.m_nKasenStyle = style;
    label.m_nKasenForcedNumber = forced;
    label.m_nKasenFontSize = 212;
    label.SetLabelFaceName("ＭＳ ゴシック");
    if (style == 6)
        label.m_strKasenLabel = u"問１";
}

void SetLineUnderline(CQVXMLNode& node, LONG kind, LONG width)
{
    Math(node).m_nAfterEdgeKind = kind;
    Math(node).m_nAfterEdgeWidth = width;
}

TEST(ElementAttributeWriterTest, EveryFamilyRoundTrips)
{
    const RoundTripCase cases[] = {
        {"formatted identifier", MathMi,
         [](CQVXMLNode& n) {
             CMathMLNode& e = Math(n);
             e.SetFaceName("ＭＳ 明朝");
             e.m_nFontSize = 423;
             e.m_nFontWeight = 700;
             e.m_nFontStyle = 1;
             e.m_crColor = RGB(18, 52, 86);
             e.m_crBackground = 0x00FFFF;
             e.m_nUnderlineKind = LINE_SOLID;
             e.m_nUnderlineWidth = kLineWidthThick;
             SetLabel(n, 6, 3);
             e.SetText(u"x");
         },
         kTokenFields},
        {"number with blank text", MathMn, [](CQVXMLNode& n) { n.SetText(u"  "); }, kTokenFields},
        {"stretchy operator", MathMo,
         [](CQVXMLNode& n) {
             dynamic_cast<CMathMLOperator&>(n).m_bStretchy = 1;
             Math(n).m_nUnderlineKind = LINE_WAVE;
             Math(n).m_nUnderlineWidth = kLineWidthNormal;
             n.SetText(u"<");
         },
         {Field<&CMathMLOperator::m_bStretchy>, Field<&Character::m_nUnderlineKind>, Field<&Character::m_nUnderlineWidth>}},
        {"operator text that ends a CDATA section", MathMo, [](CQVXMLNode& n) { n.SetText(u"]]>"); }, kTokenFields},
        {"string literal", MathMs, [](CQVXMLNode& n) { n.SetText(u"a & 漢字"); }, kTokenFields},
        {"text with italic only", MathMtext,
         [](CQVXMLNode& n) {
             Math(n).m_nFontStyle = 1;
             Math(n).m_nFontSize = 282;
             SetLabel(n, 1, 0);
             n.SetText(u"if");
         },
         kTokenFields},
        {"note row with line underline", MathMrow,
         [](CQVXMLNode& n) {
             n.m_nPartType = PART_TYPE_CYUKAI;
             SetLineUnderline(n, LINE_DASHED, kLineWidthThick);
             SetLabel(n, 2, 9);
         },
         kLineFields},
        {"formula root", MathMath, [](CQVXMLNode& n) { n.m_nPartType = PART_TYPE_CYUKAI; }, kLineFields},
        {"bevelled fraction", MathMfrac,
         [](CQVXMLNode& n) {
             dynamic_cast<CMathMLFrac&>(n).m_bBevelled = 1;
             SetLineUnderline(n, LINE_DOUBLE, kLineWidthNormal);
         },
         {Field<&CMathMLFrac::m_bBevelled>, Field<&Border::m_nAfterEdgeKind>, Field<&Border::m_nAfterEdgeWidth>}},
        {"subscript with katakana label", MathMsub,
         [](CQVXMLNode& n) {
             SetLineUnderline(n, LINE_DOT_DOT_DASH, kLineWidthNormal);
             SetLabel(n, 3, 0);
         },
         kLineFields},
        {"framed right-aligned table", MathMtable,
         [](CQVXMLNode& n) {
             Math(n).m_nBorderKind = LINE_SOLID;
             Math(n).m_nTextAlign = 2;
         },
         {Field<&Border::m_nBorderKind>, Field<&Border::m_nBorderWidth>, Field<&CBlockLineRelatedProperties::m_nTextAlign>}},
        {"left-aligned table", MathMtable, [](CQVXMLNode& n) { Math(n).m_nTextAlign = 0; },
         {Field<&Border::m_nBorderKind>, Field<&CBlockLineRelatedProperties::m_nTextAlign>}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto original = Make(c.kind);
        c.prepare(*original);
        const auto back = RoundTrip(*original);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->m_nKind, c.kind);
        for (size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(c.fields[i](*back), c.fields[i](*original)) << "field " << i;
        EXPECT_EQ(std::u16string(back->TextView()), std::u16string(original->TextView()));
        const auto* label = dynamic_cast<const Label*>(original.get());
        if (label && label->m_nKasenStyle > 0 && (IsMathMLTokenKind(c.kind) || Math(*original).m_nAfterEdgeKind)) {
            const auto& backLabel = dynamic_cast<const Label&>(*back);
            EXPECT_STREQ(backLabel.m_szKasenFaceName, label->m_szKasenFaceName);
            EXPECT_EQ(std::u16string(backLabel.m_strKasenLabel.View()), std::u16string(label->m_strKasenLabel.View()));
        }
        if (IsMathMLTokenKind(c.kind)) {
            EXPECT_STREQ(Math(*back).m_szFaceName, Math(*original).m_szFaceName);
        }
    }
}

TEST(ElementAttributeWriterTest, FencesRoundTripEvenWhenEmpty)
{
    const auto fenced = Make(MathMfenced);
    dynamic_cast<CMathMLFenced&>(*fenced).m_strOpen = u"[";
    dynamic_cast<CMathMLFenced&>(*fenced).m_strClose = u"";
    const auto back = RoundTrip(*fenced);
    EXPECT_EQ(std::u16string(dynamic_cast<CMathMLFenced&>(*back).m_strOpen.View()), u"[");
    EXPECT_EQ(std::u16string(dynamic_cast<CMathMLFenced&>(*back).m_strClose.View()), u"");
}

TEST(ElementAttributeWriterTest, TokensGetSpacePreservationAndCData)
{
    const auto blank = Make(MathMi);
    blank->SetText(u" ");
    Written spaced = Write(*blank);
    EXPECT_EQ(spaced.element.getAttribute(u"xml:space"), u"preserve");
    EXPECT_EQ(spaced.element.text(), u" ");

    const auto less = Make(MathMo);
    less->SetText(u"<");
    Written op = Write(*less);
    ASSERT_TRUE(op.element.firstChild());
    EXPECT_EQ(op.element.firstChild().nodeType(), NODE_CDATA_SECTION);
    EXPECT_EQ(op.element.text(), u"<");

    const auto plain = Make(MathMi);
    Written defaults = Write(*plain);
    EXPECT_EQ(defaults.element.getAttribute(u"mathfamily"), u"Times New Roman");
    EXPECT_EQ(defaults.element.getAttribute(u"mathsize"), u"10.5pt");
    EXPECT_EQ(defaults.element.attributes().length(), 2);
}

TEST(ElementAttributeWriterTest, ChildrenAreWrittenInOrderDownTheTree)
{
    const auto math = Make(MathMath);
    CQVXMLNode* first = Make(MathMrow).release();
    CQVXMLNode* second = Make(MathMrow).release();
    math->AppendChild(first);
    math->AppendChild(second);
    CQVXMLNode* frac = Make(MathMfrac).release();
    first->AppendChild(frac);
    for (const char16_t* digit : {u"1", u"2"}) {
        CQVXMLNode* mn = Make(MathMn).release();
        mn->SetText(digit);
        frac->AppendChild(mn);
    }
    CQVXMLNode* mi = Make(MathMi).release();
    mi->SetText(u"y");
    second->AppendChild(mi);
    second->m_nPartType = PART_TYPE_CYUKAI;

    Written written = Write(*math);
    ASSERT_TRUE(written.result);
    IXMLDOMNodeListPtr rows = written.element.childNodes();
    ASSERT_EQ(rows.length(), 2);
    EXPECT_EQ(rows.item(0).nodeName(), u"mrow");
    EXPECT_EQ(rows.item(1).nodeName(), u"mrow");
    EXPECT_FALSE(rows.item(0).getAttribute(u"qvtype").has_value());
    EXPECT_EQ(rows.item(1).getAttribute(u"qvtype"), u"cyukai");
    EXPECT_EQ(written.element.selectSingleNode(u"mrow/mfrac/mn[2]").text(), u"2");
    EXPECT_EQ(written.element.selectSingleNode(u"mrow[2]/mi").text(), u"y");
}

TEST(ElementAttributeWriterTest, FailuresAreReported)
{
    const auto mi = Make(MathMi);
    EXPECT_FALSE(WriteElementAttributes(nullptr, {IXMLDOMDocumentPtr::Create(), nullptr}));
    EXPECT_FALSE(WriteElementAttributes(mi.get(), {IXMLDOMDocumentPtr::Create(), nullptr}));
    EXPECT_FALSE(WriteElementAttributes(mi.get(), {nullptr, nullptr}));

    // A child without an element name cannot be created: the element stops
    // there and the failure is reported.
    const auto row = Make(MathMrow);
    CQVXMLNode* a = Make(MathMi).release();
    a->SetText(u"a");
    row->AppendChild(a);
    row->AppendChild(new CQVXMLNode(0x202));
    row->AppendChild(Make(MathMi).release());
    Written stopped = Write(*row);
    EXPECT_FALSE(stopped.result);
    ASSERT_EQ(stopped.element.childNodes().length(), 1);
    EXPECT_EQ(stopped.element.firstChild().text(), u"a");

    // A child that fails further down does not stop its parent, but the
    // whole write still reports the failure.
    const auto math = Make(MathMath);
    CQVXMLNode* broken = Make(MathMrow).release();
    broken->AppendChild(new CQVXMLNode(0x202));
    math->AppendChild(broken);
    CQVXMLNode* after = Make(MathMi).release();
    after->SetText(u"b");
    math->AppendChild(after);
    Written partial = Write(*math);
    EXPECT_FALSE(partial.result);
    ASSERT_EQ(partial.element.childNodes().length(), 2);
    EXPECT_FALSE(partial.element.firstChild().hasChildNodes());
    EXPECT_EQ(partial.element.lastChild().text(), u"b");
}

} // namespace

} // namespace element_attribute_writer_tests
