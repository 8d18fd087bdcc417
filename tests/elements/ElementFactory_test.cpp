#include "elements/CFoBuildContext.h"
#include "elements/CFoNode.h"
#include "elements/CMathMLNode.h"
#include "elements/CQuestionNode.h"
#include "elements/CXslNode.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace element_factory_tests {

namespace {

std::unique_ptr<CQVXMLNode> Create(DWORD kind)
{
    return std::unique_ptr<CQVXMLNode>(CreateNode(kind));
}

template <typename T>
std::unique_ptr<T> CreateAs(DWORD kind)
{
    std::unique_ptr<CQVXMLNode> node = Create(kind);
    T* typed = dynamic_cast<T*>(node.get());
    if (!typed)
        return nullptr;
    node.release();
    return std::unique_ptr<T>(typed);
}

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

// Every code of the name table without a class.
const std::set<DWORD> kWithoutClass = {
    0x112, 0x113, 0x114,                       // header records
    0xc07, 0xc08, 0xc0b, 0xc0c, 0xc0d, 0xc0f,  // regions start/end, repeatables, declarations, title
    0xc35, 0xc50, 0xc51, 0xc52, 0xc53,         // character, lists
    0x208, 0x209, 0x216, 0x217, 0x218, 0x234,  // mspace, mgryph, merror, mpadded, mphantom, mlabeledtr
};

TEST(ElementFactoryTest, EveryTableCodeGetsItsClassOrNull)
{
    for (int slot = 1; ElementNameTable[slot].kind != ElementKind::EndMarker; ++slot) {
        const DWORD kind = ElementNameTable[slot].kind;
        SCOPED_TRACE(kind);
        const auto node = Create(kind);
        if (kWithoutClass.count(kind)) {
            EXPECT_EQ(node, nullptr);
            continue;
        }
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->m_nKind, kind);
        // Element classes have no run-time class of their own.
        EXPECT_EQ(node->GetRuntimeClass(), RUNTIME_CLASS(CQVXMLNode));
        EXPECT_EQ(node->GetChildCount(), 0);
        const DWORD family = kind & ElementKind::FamilyMask;
        const bool isMathML = dynamic_cast<CMathMLNode*>(node.get()) != nullptr;
        const bool isXsl = dynamic_cast<CXslNode*>(node.get()) != nullptr;
        const bool isFo = dynamic_cast<CFoNode*>(node.get()) != nullptr;
        EXPECT_EQ(isMathML, family == ElementKind::FamilyMathML);
        EXPECT_EQ(isXsl, family == ElementKind::FamilyXslt || family == ElementKind::FamilyFo);
        EXPECT_EQ(isFo, family == ElementKind::FamilyFo);
    }
}

TEST(ElementFactoryTest, CodesOutsideTheTableGiveNull)
{
    for (DWORD kind : {0x0u, 0x100u, 0x115u, 0x202u, 0x406u, 0xc12u, 0x1101u, 0x20001002u, 0xFFFFFFFFu})
        EXPECT_EQ(Create(kind), nullptr) << std::hex << kind;
}

TEST(ElementFactoryTest, ClassesOfSharedAndSpecialCodes)
{
    struct Case {
        DWORD kind;
        bool (*isRightClass)(CQVXMLNode*);
    };
    const Case cases[] = {
        {0x10b, [](CQVXMLNode* n) { return dynamic_cast<CImgNode*>(n) != nullptr; }},
        {0x10c, [](CQVXMLNode* n) { return dynamic_cast<CObjectNode*>(n) && !dynamic_cast<CQuestionNode*>(n); }},
        {0x10d, [](CQVXMLNode* n) { return dynamic_cast<CDnoNode*>(n) != nullptr; }},
        {0x10e, [](CQVXMLNode* n) { return dynamic_cast<CNoNode*>(n) != nullptr; }},
        {0x111, [](CQVXMLNode* n) { return dynamic_cast<CHaiNode*>(n) != nullptr; }},
        {0x403, [](CQVXMLNode* n) { return dynamic_cast<CXslApplyTemplates*>(n) != nullptr; }},
        {0xc05, [](CQVXMLNode* n) { return dynamic_cast<CFoRegionBefore*>(n) != nullptr; }},
        {0xc48, [](CQVXMLNode* n) { return dynamic_cast<CFoTableCell*>(n) != nullptr; }},
        {0x203, [](CQVXMLNode* n) { return dynamic_cast<CMathMLToken*>(n) && !dynamic_cast<CMathMLOperator*>(n); }},
        {0x205, [](CQVXMLNode* n) { return dynamic_cast<CMathMLOperator*>(n) != nullptr; }},
        {0x206, [](CQVXMLNode* n) { return dynamic_cast<CMathMLStringLiteral*>(n) != nullptr; }},
        {0x214, [](CQVXMLNode* n) { return dynamic_cast<CMathMLRoot*>(n) != nullptr; }},
        // mstyle is the base class itself.
        {0x215, [](CQVXMLNode* n) { return typeid(*n) == typeid(CMathMLNode); }},
        {0x219, [](CQVXMLNode* n) { return dynamic_cast<CMathMLFenced*>(n) && dynamic_cast<CMathMLRow*>(n); }},
        {0x223, [](CQVXMLNode* n) { return dynamic_cast<CMathMLScript*>(n) != nullptr; }},
        {0x226, [](CQVXMLNode* n) { return dynamic_cast<CMathMLUnderOver*>(n) != nullptr; }},
        {0x233, [](CQVXMLNode* n) { return dynamic_cast<CMathMLTableCell*>(n) && dynamic_cast<CMathMLRow*>(n); }},
    };
    for (const Case& c : cases) {
        const auto node = Create(c.kind);
        ASSERT_NE(node, nullptr) << std::hex << c.kind;
        EXPECT_TRUE(c.isRightClass(node.get())) << std::hex << c.kind;
    }
}

TEST(ElementFactoryTest, QuestionElementsWithoutFieldsHaveTheirOwnClasses)
{
    struct Case {
        DWORD kind;
        const std::type_info& type;
    };
    const Case cases[] = {
        {0x101, typeid(CPrintNode)}, {0x102, typeid(CDmonNode)}, {0x103, typeid(CMonNode)},
        {0x104, typeid(CSmonNode)}, {0x105, typeid(CDaiNode)}, {0x106, typeid(CKaiNode)},
        {0x107, typeid(CRanNode)}, {0x108, typeid(CSetsuNode)}, {0x109, typeid(CCyukaiNode)},
        {0x10a, typeid(CSpNode)}, {0x10f, typeid(CGaiNode)}, {0x110, typeid(CKimNode)},
    };
    for (const Case& c : cases) {
        const auto node = Create(c.kind);
        ASSERT_NE(node, nullptr) << std::hex << c.kind;
        EXPECT_TRUE(typeid(*node) == c.type) << std::hex << c.kind;
        EXPECT_NE(dynamic_cast<CQuestionNode*>(node.get()), nullptr);
    }
}

TEST(ElementDefaultsTest, QuestionElements)
{
    const auto img = CreateAs<CImgNode>(0x10b);
    ASSERT_TRUE(img);
    EXPECT_TRUE(img->m_strSrc.IsEmpty());
    EXPECT_EQ(img->m_nWidth, 0);
    const auto object = CreateAs<CObjectNode>(0x10c);
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->m_strData.IsEmpty());
    EXPECT_EQ(object->m_nHeight, 0);
    EXPECT_EQ(CreateAs<CDnoNode>(0x10d)->m_nNumberStyle, -1);
    EXPECT_EQ(CreateAs<CNoNode>(0x10e)->m_nNumberStyle, -1);
    const auto hai = CreateAs<CHaiNode>(0x111);
    ASSERT_TRUE(hai);
    EXPECT_EQ(hai->m_nHaiType, 1);
    EXPECT_EQ(hai->m_nHaiVisibility, 0);
    EXPECT_EQ(Text(hai->m_strHaiFence), u"（");
}

TEST(ElementDefaultsTest, XslAndFoElements)
{
    const auto apply = CreateAs<CXslApplyTemplates>(0x403);
    ASSERT_TRUE(apply);
    EXPECT_TRUE(apply->m_strSelect.IsEmpty());
    EXPECT_EQ(apply->m_nMainQuestionNo, 0);
    EXPECT_EQ(apply->m_nSubQuestionNo, 0);
    EXPECT_EQ(apply->m_nPartKind, 0);

    EXPECT_EQ(Text(CreateAs<CFoFlow>(0xc11)->m_strFlowName), u"xsl-region-body");
    EXPECT_EQ(Text(CreateAs<CFoStaticContent>(0xc10)->m_strFlowName), u"");

    const auto master = CreateAs<CFoSimplePageMaster>(0xc03);
    ASSERT_TRUE(master);
    EXPECT_EQ(master->m_nPageHeight, 29700);
    EXPECT_EQ(master->m_nPageWidth, 21000);
    EXPECT_EQ(master->m_nColumnCount, 1);
    EXPECT_EQ(master->m_nColumnGap, 500);
    EXPECT_EQ(master->m_nMarginLeft + master->m_nMarginTop + master->m_nMarginRight + master->m_nMarginBottom, 0);

    const auto body = CreateAs<CFoRegionBody>(0xc04);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->m_nColumnCount, 1);
    EXPECT_EQ(body->m_crBackground, 0xFFFFFFu);

    const auto container = CreateAs<CFoBlockContainer>(0xc21);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->m_nBreakAfter, 0);
    EXPECT_EQ(container->m_nVisibility, 0);
    EXPECT_EQ(container->m_nWidth, 0);
    EXPECT_EQ(container->m_nHeight, 0);
    EXPECT_EQ(container->m_nLineSpacing, 71);

    const auto inlineRun = CreateAs<CFoInline>(0xc32);
    ASSERT_TRUE(inlineRun);
    EXPECT_STREQ(inlineRun->m_szFaceName, "ＭＳ Ｐ明朝");
    EXPECT_EQ(inlineRun->m_nFontSize, 371);
    EXPECT_EQ(inlineRun->m_nFontWeight, 400);
    EXPECT_EQ(inlineRun->m_crColor, 0u);
    EXPECT_EQ(inlineRun->m_crBackground, 0xFFFFFFu);
    EXPECT_EQ(inlineRun->m_nBackgroundPattern, 0);
    EXPECT_EQ(inlineRun->m_nBorderWidth, 1);
    EXPECT_EQ(inlineRun->m_nBeforeEdgeWidth, 1);
    EXPECT_EQ(inlineRun->m_nAfterEdgeWidth, 1);
    EXPECT_EQ(inlineRun->m_nBaselineShift, 0);
    EXPECT_EQ(inlineRun->m_nKasenForcedNumber, -1);
    EXPECT_EQ(inlineRun->m_nKasenFontSize, 176);

    EXPECT_EQ(CreateAs<CFoFloat>(0xc23)->m_nFloatSide, 0);
    EXPECT_EQ(CreateAs<CFoTableCell>(0xc48)->m_nBorderKind, 0);
    EXPECT_TRUE(CreateAs<CFoExternalGraphic>(0xc34)->m_strSrc.IsEmpty());
}

TEST(ElementDefaultsTest, MathMLElements)
{
    struct Case {
        DWORD kind;
        const char* face;
        LONG align;
    };
    const Case cases[] = {
        {0x201, "Times New Roman", 0}, {0x203, "Times New Roman", 0}, {0x204, "Times New Roman", 0},
        {0x205, "Times New Roman", 0}, {0x206, "Times New Roman", 0}, {0x207, "Times New Roman", 0},
        {0x211, "ＭＳ Ｐ明朝", 0}, {0x215, "ＭＳ Ｐ明朝", 0}, {0x231, "ＭＳ Ｐ明朝", 1},
        {0x233, "ＭＳ Ｐ明朝", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto node = CreateAs<CMathMLNode>(c.kind);
        ASSERT_TRUE(node);
        EXPECT_STREQ(node->m_szFaceName, c.face);
        EXPECT_EQ(node->m_nFontSize, 371);
        EXPECT_EQ(node->m_nLineSpacing, 71);
        EXPECT_EQ(node->m_nTextAlign, c.align);
        EXPECT_EQ(node->m_nKasenForcedNumber, -1);
        EXPECT_EQ(node->m_nKasenStyle, 0);
    }
    const auto fenced = CreateAs<CMathMLFenced>(0x219);
    EXPECT_EQ(Text(fenced->m_strOpen), u"(");
    EXPECT_EQ(Text(fenced->m_strClose), u")");
    EXPECT_STREQ(CreateAs<CMathMLEnclose>(0x21a)->m_strNotation, "longdiv");
    EXPECT_EQ(CreateAs<CMathMLOperator>(0x205)->m_bStretchy, 0);
    EXPECT_EQ(CreateAs<CMathMLFrac>(0x212)->m_bBevelled, 0);
}

TEST(ElementDefaultsTest, ElementsOwnTheirChildren)
{
    // Deleting an element through the base deletes its typed subtree.
    std::unique_ptr<CQVXMLNode> math(CreateNode(0x201));
    CQVXMLNode* row = CreateNode(0x211);
    math->AppendChild(row);
    row->AppendChild(CreateNode(0x219));
    row->AppendChild(CreateNode(0x21a));
    EXPECT_EQ(math->FindDescendantByKind(0x21a)->GetParent(), row);
}

TEST(FoBuildContextTest, StartsAndClearsToZero)
{
    auto counters = [](CFoBuildContext& c) {
        return std::vector<LONG*>{&c.nSp, &c.nImg, &c.nMath, &c.nObject, &c.nDno, &c.nNo,
                                  &c.nKan, &c.nRuby, &c.nCyukai, &c.nKasen, &c.nGai, &c.nKaipage};
    };
    CFoBuildContext context;
    for (LONG* counter : counters(context))
        EXPECT_EQ(*counter, 0);
    LONG value = 1;
    for (LONG* counter : counters(context))
        *counter = value++;
    context.Clear();
    for (LONG* counter : counters(context))
        EXPECT_EQ(*counter, 0);
}

} // namespace

} // namespace element_factory_tests
