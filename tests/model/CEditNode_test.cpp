#include "EditTestSupport.h"

#include "model/CEditChar.h"
#include "model/CEditMapper.h"
#include "model/CEditUndoRecord.h"
#include "elements/CFoNode.h"
#include "platform/GdiObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace edit_test;

namespace {

CEditNode* AddEditChild(CQVXMLNode* parent, CEditNode* child)
{
    parent->AppendChild(child);
    return child;
}

std::string Face(const LOGFONTA& font)
{
    return std::string(font.lfFaceName);
}

LOGFONTA LogFontOf(const CFont& font)
{
    LOGFONTA logFont{};
    font.GetLogFont(&logFont);
    return logFont;
}

} // namespace

// ---------------------------------------------------------------- tree state

TEST(CEditNodeTree, HiddenAncestorRemovesVisibilityAndCaretStop)
{
    CEditNode root(kKindEditPrint);
    CEditNode* container = AddEditChild(&root, new CEditNode(kKindEditCell));
    CEditNode* leaf = AddEditChild(container, new CEditChar(u'a'));

    EXPECT_TRUE(leaf->IsVisible());
    EXPECT_TRUE(leaf->IsCaretStop());

    container->m_bHidden = 1;
    EXPECT_TRUE(leaf->m_bCaretStop);
    EXPECT_FALSE(leaf->IsVisible());
    EXPECT_FALSE(leaf->IsCaretStop());

    container->m_bHidden = 0;
    leaf->m_bCaretStop = 0;
    EXPECT_TRUE(leaf->IsVisible());
    EXPECT_FALSE(leaf->IsCaretStop());
}

TEST(CEditNodeTree, QuestionPositionComesFromTheNearestParagraph)
{
    CEditNode orphan;
    EXPECT_EQ(orphan.GetMainQuestionNo(), -1);
    EXPECT_EQ(orphan.GetSubQuestionNo(), -1);
    EXPECT_EQ(orphan.GetPartKind(), -1);

    CEditNode root(kKindEditPrint);
    auto* outer = static_cast<TestParagraph*>(AddEditChild(&root, new TestParagraph(1, 0, 1)));
    CEditNode* note = AddEditChild(outer, new CEditNode(kKindEditCyukai));
    auto* inner = static_cast<TestParagraph*>(AddEditChild(note, new TestParagraph(3, 2, 4)));
    CEditNode* deep = AddEditChild(inner, new CEditChar(u'x'));
    CEditNode* shallow = AddEditChild(note, new CEditChar(u'y'));

    EXPECT_EQ(deep->GetMainQuestionNo(), 3);
    EXPECT_EQ(deep->GetSubQuestionNo(), 2);
    EXPECT_EQ(deep->GetPartKind(), 4);
    EXPECT_EQ(shallow->GetMainQuestionNo(), 1);
    EXPECT_EQ(outer->GetPartKind(), 1);
    EXPECT_EQ(root.GetMainQuestionNo(), -1);
}

TEST(CEditNodeTree, MarkParagraphModifiedFindsTheParagraphAtOrAbove)
{
    CEditChar orphan(u'a');
    orphan.MarkParagraphModified(TRUE);
    EXPECT_EQ(orphan.m_bModified, 0);

    CEditNode lonelyParagraph(kKindEditSentence);
    lonelyParagraph.MarkParagraphModified(TRUE);
    EXPECT_EQ(lonelyParagraph.m_bModified, 1);

    CEditNode root(kKindEditPrint);
    CEditNode* paragraph = AddEditChild(&root, new CEditNode(kKindEditSentence));
    CEditNode* cell = AddEditChild(paragraph, new CEditNode(kKindEditCell));
    CEditNode* leaf = AddEditChild(cell, new CEditChar(u'b'));
    leaf->MarkParagraphModified(TRUE);
    EXPECT_EQ(paragraph->m_bModified, 1);
    EXPECT_EQ(cell->m_bModified, 0);
    EXPECT_EQ(root.m_bModified, 0);
    leaf->MarkParagraphModified(FALSE);
    EXPECT_EQ(paragraph->m_bModified, 0);
}

TEST(CEditNodeTree, RecursiveFlagsReachTheWholeSubtree)
{
    CEditNode root(kKindEditPrint);
    CEditNode* paragraph = AddEditChild(&root, new CEditNode(kKindEditSentence));
    CEditNode* leaf = AddEditChild(paragraph, new CEditChar(u'c'));
    paragraph->AppendChild(new CQVXMLNode(0xc22)); // not an edit node: skipped

    root.SetDirtyAll(FALSE);
    root.SetCaretStopAll(FALSE);
    EXPECT_EQ(root.m_bDirty, 0);
    EXPECT_EQ(leaf->m_bDirty, 0);
    EXPECT_EQ(leaf->m_bCaretStop, 0);
    paragraph->SetDirtyAll(TRUE);
    EXPECT_EQ(root.m_bDirty, 0);
    EXPECT_EQ(paragraph->m_bDirty, 1);
    EXPECT_EQ(leaf->m_bDirty, 1);

    EXPECT_EQ(leaf->GetDocumentRoot(), &root);
    EXPECT_EQ(root.GetDocumentRoot(), &root);
}

TEST(CEditNodeTree, NewNodeState)
{
    CEditNode node;
    EXPECT_EQ(node.m_nKind, 0u);
    EXPECT_EQ(node.m_bDirty, 1);
    EXPECT_EQ(node.m_bCaretStop, 1);
    EXPECT_EQ(node.m_nPage, 1);
    EXPECT_EQ(node.KasenNumber(), 1);
    EXPECT_EQ(node.Format().m_logFont.lfHeight, -371);
    EXPECT_EQ(Face(node.Format().m_logFont), "ＭＳ Ｐ明朝");
    EXPECT_EQ(node.Format().m_logFont.lfCharSet, SHIFTJIS_CHARSET);
}

// ---------------------------------------------------------------- hit test

TEST(CEditNodeHitTest, SideAndMisses)
{
    struct Case {
        int x, y;
        bool hit;
        int side;
    } cases[] = {
        {100, 10, true, 0}, {150, 10, true, 0}, {151, 10, true, 1}, {199, 29, true, 1},
        {200, 10, false, 0}, {99, 10, false, 0}, {150, 30, false, 0}, {150, 9, false, 0},
    };
    CEditChar filled(u'a');
    filled.SetHitRect(RECT{100, 10, 200, 30});
    CEditChar empty;
    empty.SetHitRect(filled.HitRect());
    for (const Case& c : cases) {
        int side = -1;
        CEditNode* hit = filled.HitTest(c.x, c.y, side);
        EXPECT_EQ(hit == &filled, c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(side, c.side) << c.x << "," << c.y;
        }
        side = -1;
        EXPECT_EQ(empty.HitTest(c.x, c.y, side) == &empty, c.hit);
        if (c.hit) {
            EXPECT_EQ(side, 0) << "an empty character always answers side 0";
        }
    }
}

// ---------------------------------------------------------------- fonts

TEST(CEditNodeFonts, LayoutFontScalesScriptsAndStretches)
{
    struct Case {
        LONG stretch, shift, height, width;
    } cases[] = {
        {0, 0, -371, 0},   {2, 0, -371, 371}, {1, 0, -371, 92}, {0, 1, -212, 0},
        {0, 2, -212, 0},   {2, 2, -212, 212}, {1, 1, -212, 52}, {2, 1, -212, 212},
    };
    for (const Case& c : cases) {
        CEditChar node(u'a');
        node.ChangeFormat()->m_logFont.lfWidth = 77;       // replaced by the stretch
        node.ChangeFormat()->m_logFont.lfEscapement = 2700; // layout is never turned
        node.ChangeFormat()->m_logFont.lfOrientation = 2700;
        node.ChangeFormat()->m_nFontStretch = c.stretch;
        node.ChangeFormat()->m_nBaselineShift = c.shift;
        CFont font;
        ASSERT_TRUE(node.CreateLayoutFont(&font, nullptr));
        const LOGFONTA made = LogFontOf(font);
        EXPECT_EQ(made.lfHeight, c.height) << c.stretch << "/" << c.shift;
        EXPECT_EQ(made.lfWidth, c.width) << c.stretch << "/" << c.shift;
        EXPECT_EQ(made.lfEscapement, 0);
        EXPECT_EQ(made.lfOrientation, 0);
    }
}

TEST(CEditNodeFonts, DrawFontIsInDeviceUnitsAndTurnedForVerticalWriting)
{
    CEditChar node(u'a');
    node.ChangeFormat()->m_nFontStretch = 2;
    CEditMapper mapper;

    CFont horizontal;
    ASSERT_TRUE(node.CreateDrawFont(&horizontal, &mapper));
    LOGFONTA made = LogFontOf(horizontal);
    EXPECT_EQ(made.lfHeight, -14); // 371 units at 96 dpi
    EXPECT_EQ(made.lfWidth, 14);
    EXPECT_EQ(made.lfEscapement, 0);

    mapper.SetVertical(TRUE);
    mapper.SetZoom(200);
    CFont vertical;
    ASSERT_TRUE(node.CreateDrawFont(&vertical, &mapper));
    made = LogFontOf(vertical);
    EXPECT_EQ(made.lfHeight, -28);
    EXPECT_EQ(made.lfWidth, 28);
    EXPECT_EQ(made.lfEscapement, 2700);
    EXPECT_EQ(made.lfOrientation, 2700);

    EXPECT_FALSE(node.CreateDrawFont(nullptr, &mapper));
}

TEST(CEditNodeFonts, SameFontAndSameFormat)
{
    struct Case {
        const char* what;
        std::function<void(CEditNode&)> change;
        bool sameFont, sameFormat;
    } cases[] = {
        {"height", [](CEditNode& n) { n.ChangeFormat()->m_logFont.lfHeight = -400; }, false, false},
        {"width", [](CEditNode& n) { n.ChangeFormat()->m_logFont.lfWidth = 10; }, false, false},
        {"weight", [](CEditNode& n) { n.ChangeFormat()->m_logFont.lfWeight = 700; }, false, false},
        {"italic", [](CEditNode& n) { n.ChangeFormat()->m_logFont.lfItalic = 1; }, false, false},
        {"face", [](CEditNode& n) { std::strcpy(n.ChangeFormat()->m_logFont.lfFaceName, "Arial"); }, false, false},
        {"underline", [](CEditNode& n) { n.ChangeFormat()->m_nUnderlineKind = 1; }, false, false},
        {"line-through width", [](CEditNode& n) { n.ChangeFormat()->m_nLineThroughWidth = 3; }, false, false},
        {"stretch", [](CEditNode& n) { n.ChangeFormat()->m_nFontStretch = 1; }, false, false},
        {"shift", [](CEditNode& n) { n.ChangeFormat()->m_nBaselineShift = 2; }, false, false},
        {"colour", [](CEditNode& n) { n.ChangeFormat()->m_crColor = 0xFF; }, false, false},
        {"background", [](CEditNode& n) { n.ChangeFormat()->m_crBackground = 0xFF; }, true, false},
        {"pattern", [](CEditNode& n) { n.ChangeFormat()->m_nBackgroundPattern = 2; }, true, false},
        {"border", [](CEditNode& n) { n.ChangeFormat()->m_nBorderKind = 1; }, true, false},
        {"border width", [](CEditNode& n) { n.ChangeFormat()->m_nBorderWidth = 3; }, true, false},
        {"numbering", [](CEditNode& n) { n.ChangeFormat()->m_nKasenStyle = 1; }, true, false},
        {"escapement", [](CEditNode& n) { n.ChangeFormat()->m_logFont.lfEscapement = 2700; }, true, true},
        {"after edge", [](CEditNode& n) { n.ChangeFormat()->m_nAfterEdgeKind = 1; }, true, true},
        {"text", [](CEditNode& n) { n.SetTextW(u"z"); }, true, true},
    };
    for (const Case& c : cases) {
        CEditChar a(u'a'), b(u'a');
        c.change(b);
        EXPECT_EQ(bool(a.IsSameFont(b)), c.sameFont) << c.what;
        EXPECT_EQ(bool(a.IsSameFormat(b)), c.sameFormat) << c.what;
    }
}

TEST(CEditNodeFonts, CopyFormatTakesFontAndGroupsButNotTheArea)
{
    CEditChar source(u's');
    source.ChangeFormat()->m_logFont.lfHeight = -500;
    std::strcpy(source.ChangeFormat()->m_logFont.lfFaceName, "Arial");
    source.ChangeFormat()->m_nFontWeight = 700;
    source.ChangeFormat()->m_crColor = 0x123456;
    source.ChangeFormat()->m_nBorderKind = 2;
    source.ChangeFormat()->m_nBaselineShift = 1;
    source.ChangeFormat()->m_nUnderlineKind = 7;
    source.ChangeFormat()->m_nKasenStyle = 6;
    source.ChangeFormat()->m_strKasenLabel = u"ラベル";
    source.ChangeFormat()->m_nAreaWidth = 999;

    CEditChar target(u't');
    target.m_bDirty = 0;
    target.CopyFormat(source);
    EXPECT_EQ(target.Format().m_logFont.lfHeight, -500);
    EXPECT_EQ(Face(target.Format().m_logFont), "Arial");
    EXPECT_EQ(target.Format().m_nFontWeight, 700);
    EXPECT_EQ(target.Format().m_crColor, 0x123456u);
    EXPECT_EQ(target.Format().m_nBorderKind, 2);
    EXPECT_EQ(target.Format().m_nBaselineShift, 1);
    EXPECT_EQ(target.Format().m_nUnderlineKind, 7);
    EXPECT_EQ(target.Format().m_nKasenStyle, 6);
    EXPECT_TRUE(target.Format().m_strKasenLabel == u"ラベル");
    EXPECT_EQ(target.Format().m_nAreaWidth, 0);
    EXPECT_TRUE(target.GetText() == u"t");
    EXPECT_EQ(target.m_bDirty, 1);
}

// ---------------------------------------------------------------- element formats

TEST(CEditNodeElementFormat, InlineGivesEveryGroupAndAnInstalledFace)
{
    InstalledFonts fonts;
    CFoInline run;
    run.SetFaceName("ＭＳ ゴシック");
    run.m_nFontSize = 500;
    run.m_nFontWeight = 700;
    run.m_nFontStyle = 1;
    run.m_crColor = 0x0000FF;
    run.m_crBackground = 0x00FF00;
    run.m_nBaselineShift = 2;
    run.m_nUnderlineKind = 3;
    run.m_nKasenStyle = 6;
    run.m_strKasenLabel = u"ア";

    CEditChar node(u'a');
    node.m_bDirty = 0;
    node.ApplyElementFormat(&run);
    EXPECT_EQ(Face(node.Format().m_logFont), "ＭＳ ゴシック");
    EXPECT_EQ(node.Format().m_logFont.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(node.Format().m_logFont.lfHeight, -500);
    EXPECT_EQ(node.Format().m_logFont.lfWeight, 700);
    EXPECT_EQ(node.Format().m_logFont.lfItalic, 1);
    EXPECT_EQ(node.Format().m_crColor, 0x0000FFu);
    EXPECT_EQ(node.Format().m_crBackground, 0x00FF00u);
    EXPECT_EQ(node.Format().m_nBaselineShift, 2);
    EXPECT_EQ(node.Format().m_nUnderlineKind, 3);
    EXPECT_EQ(node.Format().m_nKasenStyle, 6);
    EXPECT_TRUE(node.Format().m_strKasenLabel == u"ア");
    EXPECT_EQ(node.m_bDirty, 1);
}

TEST(CEditNodeElementFormat, BlockLeavesShiftAndLabelAndUninstalledFaces)
{
    InstalledFonts fonts;
    CFoBlock block;
    block.SetFaceName("No Such Face");
    block.m_nFontSize = 600;
    block.m_crColor = 0x808080;

    CEditChar node(u'a');
    node.ChangeFormat()->m_nBaselineShift = 1;
    node.ChangeFormat()->m_nKasenStyle = 2;
    node.ApplyElementFormat(&block);
    EXPECT_EQ(Face(node.Format().m_logFont), "ＭＳ Ｐ明朝") << "an uninstalled face changes nothing";
    EXPECT_STREQ(node.Format().m_szFaceName, "No Such Face");
    EXPECT_EQ(node.Format().m_logFont.lfHeight, -600);
    EXPECT_EQ(node.Format().m_crColor, 0x808080u);
    EXPECT_EQ(node.Format().m_nBaselineShift, 1);
    EXPECT_EQ(node.Format().m_nKasenStyle, 2);

    // Elements other than fo:block and fo:inline change nothing, nor does
    // an object that only carries the kind of one.
    CFoFloat floating;
    CQVXMLNode fakeBlock(ElementKind::FoBlock);
    node.m_bDirty = 0;
    node.ApplyElementFormat(&floating);
    node.ApplyElementFormat(&fakeBlock);
    node.ApplyElementFormat(nullptr);
    EXPECT_EQ(node.m_bDirty, 0);
    EXPECT_EQ(node.Format().m_logFont.lfHeight, -600);
}

TEST(CEditNodeElementFormat, StoreGivesTheFontAsGroups)
{
    CEditChar node(u'a');
    std::strcpy(node.ChangeFormat()->m_logFont.lfFaceName, "Arial");
    node.ChangeFormat()->m_logFont.lfHeight = -423;
    node.ChangeFormat()->m_logFont.lfItalic = 1;
    node.ChangeFormat()->m_logFont.lfWeight = 700;
    node.ChangeFormat()->m_logFont.lfUnderline = 1;
    node.ChangeFormat()->m_logFont.lfStrikeOut = 1;
    node.ChangeFormat()->m_nBaselineShift = 2;
    node.ChangeFormat()->m_nKasenStyle = 4;

    CFoInline run;
    node.StoreElementFormat(&run);
    EXPECT_STREQ(run.m_szFaceName, "Arial");
    EXPECT_EQ(run.m_nFontSize, 423);
    EXPECT_EQ(run.m_nFontStyle, 1);
    EXPECT_EQ(run.m_nFontWeight, 700);
    EXPECT_EQ(run.m_nUnderlineKind, 1);
    EXPECT_EQ(run.m_nUnderlineWidth, 1);
    EXPECT_EQ(run.m_nLineThroughKind, 1);
    EXPECT_EQ(run.m_nLineThroughWidth, 1);
    EXPECT_EQ(run.m_nBaselineShift, 2);
    EXPECT_EQ(run.m_nKasenStyle, 4);

    CFoBlock block;
    node.StoreElementFormat(&block);
    EXPECT_EQ(block.m_nFontSize, 423);
    EXPECT_EQ(block.m_nUnderlineKind, 1);
}

// ---------------------------------------------------------------- setters and undo

TEST(CEditNodeSetters, IntegerSettersRecordOldAndNewValues)
{
    struct Case {
        const char* what;
        std::function<void(CEditNode&, CEditUndoRecord*)> set;
        std::function<LONG(const CEditNode&)> get;
        DWORD id;
        LONG oldValue, newValue;
        bool marksDirty;
    } cases[] = {
        {"area width", [](CEditNode& n, CEditUndoRecord* u) { n.SetAreaWidth(500, u); },
         [](const CEditNode& n) { return n.Format().m_nAreaWidth; }, 2, 0, 500, true},
        {"bold", [](CEditNode& n, CEditUndoRecord* u) { n.SetBold(TRUE, u); },
         [](const CEditNode& n) { return n.Format().m_logFont.lfWeight; }, 16, 400, 700, true},
        {"italic", [](CEditNode& n, CEditUndoRecord* u) { n.SetItalic(TRUE, u); },
         [](const CEditNode& n) { return LONG(n.Format().m_logFont.lfItalic); }, 17, 0, 1, true},
        {"colour", [](CEditNode& n, CEditUndoRecord* u) { n.SetColor(0xFF, u); },
         [](const CEditNode& n) { return LONG(n.Format().m_crColor); }, 21, 0, 0xFF, false},
        {"background", [](CEditNode& n, CEditUndoRecord* u) { n.SetBackground(0xFF00, u); },
         [](const CEditNode& n) { return LONG(n.Format().m_crBackground); }, 22, 0xFFFFFF, 0xFF00, false},
        {"pattern", [](CEditNode& n, CEditUndoRecord* u) { n.SetBackgroundPattern(3, u); },
         [](const CEditNode& n) { return n.Format().m_nBackgroundPattern; }, 23, 0, 3, false},
        {"expanded", [](CEditNode& n, CEditUndoRecord* u) { n.SetExpanded(TRUE, u); },
         [](const CEditNode& n) { return n.Format().m_nFontStretch; }, 24, 0, 2, true},
        {"condensed", [](CEditNode& n, CEditUndoRecord* u) { n.SetCondensed(TRUE, u); },
         [](const CEditNode& n) { return n.Format().m_nFontStretch; }, 25, 0, 1, true},
        {"subscript", [](CEditNode& n, CEditUndoRecord* u) { n.SetSubscript(TRUE, u); },
         [](const CEditNode& n) { return n.Format().m_nBaselineShift; }, 26, 0, 1, true},
        {"superscript", [](CEditNode& n, CEditUndoRecord* u) { n.SetSuperscript(TRUE, u); },
         [](const CEditNode& n) { return n.Format().m_nBaselineShift; }, 27, 0, 2, true},
        {"underline kind", [](CEditNode& n, CEditUndoRecord* u) { n.SetUnderlineKind(7, u); },
         [](const CEditNode& n) { return n.Format().m_nUnderlineKind; }, 33, 0, 7, false},
        {"underline width", [](CEditNode& n, CEditUndoRecord* u) { n.SetUnderlineWidth(3, u); },
         [](const CEditNode& n) { return n.Format().m_nUnderlineWidth; }, 34, 0, 3, false},
        {"line-through kind", [](CEditNode& n, CEditUndoRecord* u) { n.SetLineThroughKind(2, u); },
         [](const CEditNode& n) { return n.Format().m_nLineThroughKind; }, 35, 0, 2, false},
        {"line-through width", [](CEditNode& n, CEditUndoRecord* u) { n.SetLineThroughWidth(1, u); },
         [](const CEditNode& n) { return n.Format().m_nLineThroughWidth; }, 36, 0, 1, false},
        {"border kind", [](CEditNode& n, CEditUndoRecord* u) { n.SetBorderKind(1, u); },
         [](const CEditNode& n) { return n.Format().m_nBorderKind; }, 65, 0, 1, false},
        {"border width", [](CEditNode& n, CEditUndoRecord* u) { n.SetBorderWidth(3, u); },
         [](const CEditNode& n) { return n.Format().m_nBorderWidth; }, 66, 1, 3, false},
        {"before-edge kind", [](CEditNode& n, CEditUndoRecord* u) { n.SetBeforeEdgeKind(4, u); },
         [](const CEditNode& n) { return n.Format().m_nBeforeEdgeKind; }, 67, 0, 4, false},
        {"before-edge width", [](CEditNode& n, CEditUndoRecord* u) { n.SetBeforeEdgeWidth(3, u); },
         [](const CEditNode& n) { return n.Format().m_nBeforeEdgeWidth; }, 68, 1, 3, false},
        {"after-edge kind", [](CEditNode& n, CEditUndoRecord* u) { n.SetAfterEdgeKind(5, u); },
         [](const CEditNode& n) { return n.Format().m_nAfterEdgeKind; }, 69, 0, 5, false},
        {"after-edge width", [](CEditNode& n, CEditUndoRecord* u) { n.SetAfterEdgeWidth(3, u); },
         [](const CEditNode& n) { return n.Format().m_nAfterEdgeWidth; }, 70, 1, 3, false},
        {"numbering style", [](CEditNode& n, CEditUndoRecord* u) { n.SetKasenStyle(6, u); },
         [](const CEditNode& n) { return n.Format().m_nKasenStyle; }, 513, 0, 6, true},
        {"label size", [](CEditNode& n, CEditUndoRecord* u) { n.SetKasenFontSize(200, u); },
         [](const CEditNode& n) { return n.Format().m_nKasenFontSize; }, 514, 176, 200, true},
        {"forced number", [](CEditNode& n, CEditUndoRecord* u) { n.SetKasenForcedNumber(5, u); },
         [](const CEditNode& n) { return n.Format().m_nKasenForcedNumber; }, 516, -1, 5, true},
    };
    for (const Case& c : cases) {
        CEditChar node(u'a');
        node.m_bDirty = 0;
        CEditUndoRecord undo;
        c.set(node, &undo);
        EXPECT_EQ(c.get(node), c.newValue) << c.what;
        EXPECT_EQ(node.m_bDirty, c.marksDirty ? 1 : 0) << c.what;
        ASSERT_EQ(undo.GetCount(), 1) << c.what;
        const CEditUndoItem* item = undo.GetItem(0);
        EXPECT_EQ(item->m_nId, c.id) << c.what;
        EXPECT_EQ(item->m_pNode, &node) << c.what;
        EXPECT_EQ(item->m_nOldValue, c.oldValue) << c.what;
        EXPECT_EQ(item->m_nNewValue, c.newValue) << c.what;

        // Without a step the value is set all the same.
        CEditChar plain(u'a');
        c.set(plain, nullptr);
        EXPECT_EQ(c.get(plain), c.newValue) << c.what;
    }
}

TEST(CEditNodeSetters, PairBlockAndTextSetters)
{
    CEditChar node(u'a');
    CEditUndoRecord undo;

    node.SetFontSize(SIZE{10, 500}, &undo);
    EXPECT_EQ(node.Format().m_logFont.lfWidth, 10);
    EXPECT_EQ(node.Format().m_logFont.lfHeight, -500);
    node.SetFontSize(SIZE{0, -600}, nullptr);
    EXPECT_EQ(node.Format().m_logFont.lfHeight, -600);

    LOGFONTA replacement = node.Format().m_logFont;
    replacement.lfWeight = 700;
    std::strcpy(replacement.lfFaceName, "Arial");
    const LOGFONTA before = node.Format().m_logFont;
    node.SetLogFont(replacement, &undo);
    EXPECT_EQ(Face(node.Format().m_logFont), "Arial");

    node.SetKasenFaceName("ＭＳ ゴシック", &undo);
    node.SetKasenLabel(CStringW(u"第1"), &undo);

    ASSERT_EQ(undo.GetCount(), 4);
    const CEditUndoItem* size = undo.GetItem(0);
    EXPECT_EQ(size->m_nId, 3u);
    EXPECT_EQ(size->Values().m_oldSize.cx, 0);
    EXPECT_EQ(size->Values().m_oldSize.cy, -371);
    EXPECT_EQ(size->Values().m_newSize.cx, 10);
    EXPECT_EQ(size->Values().m_newSize.cy, 500);

    const CEditUndoItem* block = undo.GetItem(1);
    EXPECT_EQ(block->m_nId, 31u);
    EXPECT_EQ(std::memcmp(&block->Values().m_oldFont, &before, sizeof before), 0);
    EXPECT_EQ(block->Values().m_newFont.lfWeight, 700);

    const CEditUndoItem* face = undo.GetItem(2);
    EXPECT_EQ(face->m_nId, 515u);
    EXPECT_TRUE(face->Values().m_strOld == "ＭＳ Ｐ明朝");
    EXPECT_TRUE(face->Values().m_strNew == "ＭＳ ゴシック");

    const CEditUndoItem* label = undo.GetItem(3);
    EXPECT_EQ(label->m_nId, 517u);
    EXPECT_TRUE(label->Values().m_wstrOld.IsEmpty());
    EXPECT_TRUE(label->Values().m_wstrNew == u"第1");
    EXPECT_TRUE(node.Format().m_strKasenLabel == u"第1");
    EXPECT_EQ(undo.GetItem(4), nullptr);
    EXPECT_EQ(undo.GetItem(-1), nullptr);
}

TEST(CEditNodeSetters, FaceChangesOnlyToAnInstalledFace)
{
    InstalledFonts fonts;
    CEditChar node(u'a');
    node.ChangeFormat()->m_logFont.lfHeight = -500;
    node.m_bDirty = 0;
    CEditUndoRecord undo;

    EXPECT_FALSE(node.SetFontFace("Not Installed", &undo));
    EXPECT_FALSE(node.SetFontFace(nullptr, &undo));
    EXPECT_EQ(undo.GetCount(), 0);
    EXPECT_EQ(node.m_bDirty, 0);
    EXPECT_EQ(Face(node.Format().m_logFont), "ＭＳ Ｐ明朝");

    const LOGFONTA before = node.Format().m_logFont;
    EXPECT_TRUE(node.SetFontFace("Times New Roman", &undo));
    EXPECT_EQ(Face(node.Format().m_logFont), "Times New Roman");
    EXPECT_EQ(node.Format().m_logFont.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(node.Format().m_logFont.lfHeight, -500);
    EXPECT_EQ(node.m_bDirty, 1);
    ASSERT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(undo.GetItem(0)->m_nId, 20u);
    EXPECT_EQ(std::memcmp(&undo.GetItem(0)->Values().m_oldFont, &before, sizeof before), 0);
    EXPECT_EQ(Face(undo.GetItem(0)->Values().m_newFont), "Times New Roman");
}

TEST(CEditNodeSetters, SubtreeFaceSparesExternalCharactersAndSubtreeSizeReachesEdits)
{
    std::vector<EnumeratedFont> installed = RecordingDCBackend::DefaultFonts();
    installed.push_back(RecordingDCBackend::MakeFont("Korvane Gaiji", SHIFTJIS_CHARSET, FIXED_PITCH));
    InstalledFonts fonts(installed);

    CEditNode paragraph(kKindEditSentence);
    CEditNode* plain = AddEditChild(&paragraph, new CEditChar(u'a'));
    CEditNode* gaiji = AddEditChild(&paragraph, new CEditChar(u'b'));
    ASSERT_TRUE(gaiji->SetFontFace("Korvane Gaiji", nullptr));
    auto* element = new CQVXMLNode(0xc32);
    paragraph.AppendChild(element);

    CEditUndoRecord undo;
    EXPECT_TRUE(paragraph.SetFontFaceAll("ＭＳ ゴシック", FALSE, TRUE, &undo));
    EXPECT_EQ(Face(plain->Format().m_logFont), "ＭＳ ゴシック");
    EXPECT_EQ(Face(gaiji->Format().m_logFont), "Korvane Gaiji");
    EXPECT_EQ(Face(paragraph.Format().m_logFont), "ＭＳ Ｐ明朝") << "not applied to itself";
    EXPECT_EQ(undo.GetCount(), 1);

    EXPECT_TRUE(paragraph.SetFontFaceAll("Times New Roman", TRUE, FALSE, &undo));
    EXPECT_EQ(Face(gaiji->Format().m_logFont), "Times New Roman");
    EXPECT_EQ(undo.GetCount(), 1 + 3);

    CEditUndoRecord sizes;
    EXPECT_TRUE(paragraph.SetFontSizeFormat(SIZE{0, 282}, TRUE, &sizes));
    EXPECT_EQ(plain->Format().m_logFont.lfHeight, -282);
    EXPECT_EQ(paragraph.Format().m_logFont.lfHeight, -282);
    EXPECT_EQ(sizes.GetCount(), 3);
}

TEST(CEditUndoRecordTest, StructuralItemsKeepTheirNodesAndPlaces)
{
    CEditNode parent(kKindEditSentence);
    CEditChar node(u'a'), second(u'b');
    int extra = 0;
    CEditUndoRecord undo;
    undo.AddNodeChange(UndoId::InsertBefore, &node, &second, 7, &extra);
    undo.AddNodeMove(UndoId::RemovePageNameBox, &node, nullptr, 3, &parent, 2, nullptr);

    ASSERT_EQ(undo.GetCount(), 2);
    const CEditUndoItem* insert = undo.GetItem(0);
    EXPECT_TRUE(insert->IsInsertion());
    EXPECT_FALSE(insert->IsRemoval());
    EXPECT_EQ(insert->m_pSecondNode, &second);
    EXPECT_EQ(insert->m_nOldValue, 7);
    EXPECT_EQ(insert->m_pExtra, &extra);
    EXPECT_EQ(insert->m_nIndex, -1);

    const CEditUndoItem* removal = undo.GetItem(1);
    EXPECT_TRUE(removal->IsRemoval());
    EXPECT_EQ(removal->m_nIndex, 3);
    EXPECT_EQ(removal->m_pParent, &parent);
    EXPECT_EQ(removal->m_nOldValue, 2);
}
