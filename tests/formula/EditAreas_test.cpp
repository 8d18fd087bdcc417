// The small editing areas outside the document: the formula area filled
// from MathML, its emptiness, its hit test, and the area roots of the
// kunten editor.
#include "FormulaTestSupport.h"
#include "MathMLSupport.h"

#include "formula/CEditEdit.h"
#include "formula/CEditEditMath.h"

using namespace mathml_test;

namespace {

IXMLDOMDocumentPtr Parse(std::u16string_view text)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(document.loadXML(text));
    return document;
}

} // namespace

TEST(EditMathArea, StartsEmptyAndHoldsAFormulaAndAFormulaLineEnd)
{
    CEditEditMath area;
    EXPECT_EQ(area.m_bCaretStop, 0);
    EXPECT_TRUE(area.IsEmpty());
    area.InitContent();
    ASSERT_EQ(area.GetChildCount(), 2);
    EXPECT_EQ(area.GetChildAt(0)->m_nKind, kKindEditMath);
    EXPECT_EQ(area.GetChildAt(1)->m_nKind, kKindEditMathCR);
    EXPECT_EQ(static_cast<CEditNode*>(area.GetChildAt(0)->GetChildAt(0))->Format().m_logFont.lfHeight, -371);
    EXPECT_TRUE(area.IsEmpty());

    IXMLDOMDocumentPtr document = Parse(u"<math><mi>x</mi></math>");
    EXPECT_TRUE(area.LoadMathML(document.documentElement()));
    EXPECT_FALSE(area.IsEmpty());
    ASSERT_EQ(area.GetChildCount(), 2);
    EXPECT_EQ(Describe(*static_cast<CEditNode*>(area.GetChildAt(0))), u"x");
    EXPECT_EQ(area.GetChildAt(1)->m_nKind, kKindEditMathCR);

    area.Clear();
    EXPECT_TRUE(area.IsEmpty());
    EXPECT_EQ(area.GetChildCount(), 2);
}

TEST(EditMathArea, OnlyAMathElementReplacesTheContent)
{
    CEditEditMath area;
    IXMLDOMDocumentPtr formula = Parse(u"<math><mi>x</mi></math>");
    ASSERT_TRUE(area.LoadMathML(formula.documentElement()));
    IXMLDOMDocumentPtr row = Parse(u"<mrow><mi>y</mi></mrow>");
    EXPECT_FALSE(area.LoadMathML(row.documentElement()));
    EXPECT_FALSE(area.LoadMathML(IXMLDOMNodePtr()));
    EXPECT_EQ(Describe(*static_cast<CEditNode*>(area.GetChildAt(0))), u"x");
}

TEST(EditMathArea, ClicksBesideTheFormulaReachItsEnds)
{
    CEditEditMath area;
    IXMLDOMDocumentPtr formula = Parse(u"<math><mi>ab</mi></math>");
    ASSERT_TRUE(area.LoadMathML(formula.documentElement()));
    layout_test::LayoutDevice device;
    device.Lay(area, 100000, 1000, 1000);
    auto* root = static_cast<CEditNode*>(area.GetChildAt(0));
    const RECT box = root->BoxRect();
    int side = -1;
    EXPECT_EQ(area.HitTest(box.left - 500, (box.top + box.bottom) / 2, side), root->FirstCaretLeaf());
    auto* lineEnd = static_cast<CEditNode*>(area.GetChildAt(1));
    EXPECT_EQ(area.HitTest(lineEnd->BoxRect().right + 500, (box.top + box.bottom) / 2, side), root->LastCaretLeaf());
    EXPECT_NE(root->LastCaretLeaf(), root->FirstCaretLeaf());
}

TEST(EditArea, AreaRootsAreNoCaretStopsAndHandTheCaretToTheirContent)
{
    CEditEditKan area;
    EXPECT_EQ(area.m_nKind, kKindEditEditKan);
    EXPECT_EQ(area.m_bCaretStop, 0);
    EXPECT_EQ(area.FirstCaretLeaf(), nullptr);
    layout_test::AppendText(area, u"ab");
    EXPECT_EQ(area.FirstCaretLeaf(), area.GetChildAt(0));
    layout_test::LayoutDevice device;
    device.Lay(area, 100000);
    EXPECT_GT(area.m_nWidth, 0);
}
