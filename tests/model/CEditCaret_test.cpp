#include "CaretTestSupport.h"

#include "model/CFontDefaults.h"

#include <gtest/gtest.h>

#include <string>

using namespace caret_test;

namespace {

enum class Key { Left, Right, Up, Down, Home, End };

CEditNode* Press(CEditCaret& caret, Key key, BOOL extend = FALSE)
{
    switch (key) {
    case Key::Left: return caret.MoveLeft(extend);
    case Key::Right: return caret.MoveRight(extend);
    case Key::Up: return caret.MoveUp(extend);
    case Key::Down: return caret.MoveDown(extend);
    case Key::Home: return caret.MoveHome(extend);
    case Key::End: return caret.MoveEnd(extend);
    }
    return nullptr;
}

std::string SelectedLabels(const CEditCaret& caret)
{
    int start = 0, end = 0;
    if (!caret.GetSelectionRange(start, end))
        return "(none)";
    std::string labels;
    for (int i = start; i <= end; ++i)
        labels += (i > start ? " " : "") + Label(caret.GetSelectionParent()->GetEditChild(i));
    return labels;
}

// Three paragraphs 1110 wide (six half-width letters), the middle one
// hidden:
//   P0  a b ^b          line 0
//       c d e f ^f      line 1
//   P1  x y z ^z        hidden
//   P2  g h i j k l     line 0 (wrapped)
//       m n ^n          line 1
class CaretMovement : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddParagraph(root, u"ab|cdef|");
        AddParagraph(root, u"xyz|")->m_bHidden = 1;
        AddParagraph(root, u"ghijklmn|");
        layout.Lay(root, 6 * kHalf);
    }

    CEditNode* At(const char* label) { return Find(&root, label); }

    TestRoot root;
    DocumentLayout layout;
    CEditCaret caret;
};

TEST_F(CaretMovement, MovesFollowTheLaidOutLines)
{
    struct Case {
        const char* start;
        Key key;
        const char* expected;
        bool moves; // the operation answers a node
    };
    const Case cases[] = {
        {"b", Key::Right, "^b", true},
        {"^b", Key::Right, "c", true},
        {"^f", Key::Right, "g", true},   // over the hidden paragraph
        {"g", Key::Left, "^f", true},    // back over it to the end of P0
        {"a", Key::Left, "a", false},    // start of the document
        {"^n", Key::Right, "^n", false}, // end of the document
        {"d", Key::Up, "b", true},
        {"f", Key::Up, "^b", true},      // the line above is shorter
        {"b", Key::Down, "d", true},
        // The hidden paragraph's lines count: past more than one line the
        // caret goes to the first caret stop of the next visible paragraph.
        {"e", Key::Down, "g", true},
        {"i", Key::Up, "e", true},
        {"h", Key::Down, "n", true},     // from a wrapped line
        {"l", Key::Down, "^n", true},    // the line below is shorter
        {"a", Key::Up, "a", true},       // first line: the caret stays
        {"c", Key::End, "^f", true},
        {"h", Key::End, "l", true},      // a wrapped line ends without a line end
        {"n", Key::Home, "m", true},
        {"m", Key::Home, "m", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " key " + std::to_string(int(c.key)));
        caret.PutBefore(At(c.start));
        CEditNode* answer = Press(caret, c.key);
        EXPECT_EQ(answer != nullptr, c.moves);
        EXPECT_EQ(Label(caret.GetNode()), c.expected);
        EXPECT_FALSE(caret.HasSelection());
    }
}

TEST_F(CaretMovement, VerticalMovesKeepTheColumnAndOtherMovesForgetIt)
{
    caret.PutBefore(At("e"));
    Press(caret, Key::Up); // line 0 is shorter: end of it
    EXPECT_EQ(Label(caret.GetNode()), "^b");
    Press(caret, Key::Down); // back in the column it came from
    EXPECT_EQ(Label(caret.GetNode()), "e");
    Press(caret, Key::Left);
    Press(caret, Key::Up);
    EXPECT_EQ(Label(caret.GetNode()), "b");
}

TEST_F(CaretMovement, ExtendingSelectsSiblingsAndNeverSpansTwoParents)
{
    // At the start of a paragraph the caret stays and selects its node.
    caret.PutBefore(At("a"));
    EXPECT_EQ(Press(caret, Key::Left, TRUE), nullptr);
    EXPECT_EQ(SelectedLabels(caret), "a");

    caret.PutBefore(At("a"));
    Press(caret, Key::Right, TRUE);
    Press(caret, Key::Right, TRUE);
    EXPECT_EQ(Label(caret.GetNode()), "^b");
    EXPECT_EQ(SelectedLabels(caret), "a b");

    // Across lines of one paragraph.
    caret.PutBefore(At("b"));
    Press(caret, Key::Down, TRUE);
    EXPECT_EQ(Label(caret.GetNode()), "d");
    EXPECT_EQ(SelectedLabels(caret), "b ^b c");
    // Down into the next paragraph takes the anchor along.
    Press(caret, Key::Down, TRUE);
    EXPECT_EQ(Label(caret.GetNode()), "g");
    EXPECT_EQ(Label(caret.m_pAnchor), "g");
    EXPECT_EQ(SelectedLabels(caret), "g");

    // A move without extending ends the selection.
    Press(caret, Key::Right);
    EXPECT_FALSE(caret.HasSelection());
    EXPECT_EQ(Label(caret.GetNode()), "h");
}

// A paragraph that runs over into the next column numbers the lines of
// each box from 0: the end of a display line stays in its own box.
TEST(CaretLines, DisplayLineEndStaysInItsBox)
{
    CEditSentence paragraph;
    Fill(paragraph, u"abcd|");
    const LONG boxes[] = {0, 0, 1, 1, 1};
    for (int i = 0; i < paragraph.GetChildCount(); ++i) {
        CEditNode* child = paragraph.GetEditChild(i);
        child->SetStoredDisplayLine(0);
        child->m_nBoxIndex = boxes[i];
        child->SetIndexInLine(i < 2 ? i : i - 2);
    }
    EXPECT_EQ(Label(paragraph.GetEditChild(0)->DisplayLineEnd()), "b");
    EXPECT_EQ(Label(paragraph.GetEditChild(2)->DisplayLineEnd()), "^d");
}

TEST_F(CaretMovement, TreeQueries)
{
    CEditNode* p0 = root.GetEditChild(0);
    CEditNode* hidden = root.GetEditChild(1);
    EXPECT_EQ(p0->FirstCaretStop(), At("a"));
    EXPECT_EQ(p0->LastCaretStop(), At("^f"));
    EXPECT_EQ(hidden->FirstCaretStop(), nullptr);
    EXPECT_EQ(root.FirstCaretStop(), At("a"));
    EXPECT_EQ(root.LastCaretStop(), At("^n"));
    EXPECT_EQ(p0->LastCaretLeaf(), At("^f"));
    EXPECT_EQ(p0->CountLineEnds(), 2);
    EXPECT_EQ(At("a")->NextLineEnd(), At("^b"));
    EXPECT_EQ(At("d")->PrevLineEnd(), At("^b"));
    EXPECT_EQ(At("a")->PrevLineEnd(), nullptr);

    int side = 1;
    EXPECT_EQ(At("^b")->PrevPosition(side), nullptr); // after a line end: no position
    EXPECT_EQ(side, 0);
    side = 1;
    EXPECT_EQ(At("c")->PrevPosition(side), At("^b"));
    EXPECT_EQ(side, 0);
    side = 1;
    EXPECT_EQ(At("^f")->NextPosition(side), At("x")); // next in order, into the next paragraph
    EXPECT_EQ(side, 0);
}

TEST_F(CaretMovement, DeletedSelectionComesBackWithUndo)
{
    const auto before = Snapshot(root);
    caret.PutBefore(At("b"));
    Press(caret, Key::Down, TRUE);

    CEditUndoHistory history;
    RunCommand(history, [&](CEditUndoRecord* step) { return caret.DeleteSelection(step); });
    EXPECT_EQ(Labels(*root.GetEditChild(0)), "a d e f ^f");
    EXPECT_EQ(Label(caret.GetNode()), "d");
    EXPECT_FALSE(caret.HasSelection());
    const auto after = Snapshot(root);

    CEditUndoReplay replay(history);
    EXPECT_TRUE(replay.UndoNext().completed);
    EXPECT_EQ(Snapshot(root), before);
    EXPECT_TRUE(replay.RedoNext().completed);
    EXPECT_EQ(Snapshot(root), after);
    history.ClearUndoHistory(&root, nullptr);
}

TEST_F(CaretMovement, SelectionNeverTakesTheClosingLineEnd)
{
    CEditNode* paragraph = root.GetEditChild(0);
    caret.PutBefore(At("^f"));
    caret.m_pAnchor = caret.GetNode();
    EXPECT_FALSE(caret.DeleteSelection(nullptr));
    EXPECT_EQ(Labels(*paragraph), "a b ^b c d e f ^f");
    EXPECT_EQ(Label(caret.GetNode()), "^f");
}

TEST_F(CaretMovement, SelectionIsDrawnInvertedAndTheDeviceStateRestored)
{
    caret.PutBefore(At("a"));
    Press(caret, Key::Right, TRUE);
    Press(caret, Key::Right, TRUE);
    CDC& dc = *layout.device.dc;
    const int ropBefore = dc.GetROP2();
    const HGDIOBJ brushBefore = dc.GetCurrentBrush()->GetSafeHandle();
    layout.device.backend->ClearCalls();

    caret.GetNode()->DrawSelection(&dc, &layout.mapper, &caret);

    const auto rects = layout.CallsOf("Rectangle");
    ASSERT_EQ(rects.size(), 2u);
    const char* labels[] = {"a", "b"};
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].state.rop2, R2_NOT);
        RECT expected = At(labels[i])->HitRect();
        layout.mapper.LRectToDRect(&expected);
        EXPECT_EQ(rects[i].rect, expected);
    }
    EXPECT_EQ(dc.GetROP2(), ropBefore);
    EXPECT_EQ(dc.GetCurrentBrush()->GetSafeHandle(), brushBefore);
}

TEST(CaretSelection, FormulaLineEndsStayWhenTheSelectionIsDeleted)
{
    EnsureLeafClasses();
    TestRoot root;
    CEditSentence* paragraph = AddParagraph(root, u"");
    auto* formula = AddContainer(*paragraph, new KindContainer(kKindEditMath), u"pq|r|", kKindEditMathChar,
                                 kKindEditMathCR);
    Fill(*paragraph, u"|");
    CEditCaret caret;
    caret.PutBefore(Find(formula, "^r"));
    caret.m_pAnchor = Find(formula, "q");
    ASSERT_EQ(SelectedLabels(caret), "q ^q r");

    EXPECT_TRUE(caret.DeleteSelection(nullptr));
    EXPECT_EQ(Labels(*formula), "p ^p ^^p");
}

// The caret stands between a table's cells only as the end of a selection
// of cells, and between a ruby's base and reading only as the end of a
// selection of those parts: a [table: x ^x | y ^y] ^a, a [ruby: base x ^x,
// text y ^y] ^a. Put before a part (as undo puts it back where a command
// over such a selection found it), or left there when the selection is
// dropped (a Shift+click where no text is), it stands at the start of the
// part, where what is typed or pasted goes into the part.
TEST(CaretSelection, BeforeACellOrARubyPartTheCaretStandsInIt)
{
    EnsureLeafClasses();
    struct Holder {
        DWORD container, first, second;
    };
    for (const Holder holder : {Holder{kKindEditTable, kKindEditCell, kKindEditCell},
                                Holder{kKindEditRuby, kKindEditRubyBase, kKindEditRubyText}}) {
        SCOPED_TRACE(holder.container);
        TestRoot root;
        CEditSentence* paragraph = AddParagraph(root, u"a");
        auto* container = AddContainer(*paragraph, new KindContainer(holder.container));
        CEditNode* first = AddContainer(*container, new KindContainer(holder.first), u"x|");
        CEditNode* second = AddContainer(*container, new KindContainer(holder.second), u"y|");
        Fill(*paragraph, u"|");
        CEditCaret caret;
        for (CEditNode* part : {first, second}) {
            for (const bool dropped : {false, true}) {
                caret.m_pAnchor = part == first ? second : first;
                caret.m_pNode = part;
                ASSERT_EQ(caret.GetSelectionParent(), container);
                if (dropped)
                    caret.ClearSelection();
                else
                    caret.PutBefore(part);
                EXPECT_FALSE(caret.HasSelection());
                EXPECT_EQ(caret.GetNode(), part->GetEditChild(0));
            }
        }
    }
}

// A paragraph a [ruby: base k ^k, text r ^r] b ^b.
TEST(CaretNesting, TheCaretEntersAndLeavesNestedContainers)
{
    TestRoot root;
    CEditSentence* paragraph = AddParagraph(root, u"a");
    auto* ruby = AddContainer(*paragraph, new KindContainer(kKindEditRuby));
    AddContainer(*ruby, new KindContainer(kKindEditRubyBase, FALSE), u"k|");
    AddContainer(*ruby, new KindContainer(kKindEditRubyText, FALSE), u"r|");
    Fill(*paragraph, u"b|");
    const std::string rubyLabel = Label(ruby);

    struct Case {
        std::string start;
        Key key;
        std::string expected;
    };
    const Case cases[] = {
        {"a", Key::Right, rubyLabel}, // before the ruby
        {rubyLabel, Key::Right, "k"}, // into it
        {"k", Key::Left, rubyLabel},  // out of its first position
        {"b", Key::Left, "^r"},       // into it from behind
        {"^k", Key::Right, "r"},      // from the base to the ruby text
        {"^r", Key::Right, "b"},      // out of it
    };
    CEditCaret caret;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        caret.PutBefore(Find(&root, c.start));
        EXPECT_NE(Press(caret, c.key), nullptr);
        EXPECT_EQ(Label(caret.GetNode()), c.expected);
    }
}

// A kanbun block of seven (type A) or five (type B) parts, each holding one
// letter and its line end.
struct KanbunDocument {
    explicit KanbunDocument(bool typeA)
    {
        EnsureLeafClasses();
        paragraph = AddParagraph(root, u"a");
        block = AddContainer(*paragraph, new KindContainer(kKindEditKan));
        const char16_t* partsA[] = {u"o|", u"k|", u"r|", u"l|", u"p|", u"m|", u"c|"};
        const char16_t* partsB[] = {u"o|", u"k|", u"r|", u"l|", u"m|"};
        const int count = typeA ? 7 : 5;
        for (int i = 0; i < count; ++i) {
            const bool kana = i == 2 || i == 3;
            CEditContainer* part = kana ? static_cast<CEditContainer*>(new KindContainer(kKindEditOkurigana, FALSE))
                                        : new TestKunten(1);
            AddContainer(*block, part, typeA ? partsA[i] : partsB[i], kKindEditKanChar, kKindEditKanCR);
        }
        Fill(*paragraph, u"b|");
    }
    TestRoot root;
    CEditSentence* paragraph;
    CEditNode* block;
};

TEST(CaretKanbun, MovesJumpBetweenThePartsOfABlock)
{
    struct Case {
        bool typeA;
        const char* start;
        Key key;
        const char* expected; // null: before the block
    };
    const Case cases[] = {
        {true, "^l", Key::Right, "m"}, // end of the left kana to the return mark
        {true, "r", Key::Down, "k"},   // right kana down to the kanji
        {true, "l", Key::Up, "k"},
        {true, "k", Key::Left, "o"},   // first position of the kanji
        {true, "^o", Key::Right, "k"},
        {true, "^p", Key::Right, "c"},
        {true, "^c", Key::Right, "b"}, // no map: out of the block
        {true, "o", Key::Left, nullptr},
        {false, "^l", Key::Right, "m"},
        {false, "m", Key::Down, "l"},
        {false, "^m", Key::Right, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typeA ? "A " : "B ") + c.start);
        KanbunDocument doc(c.typeA);
        CEditCaret caret;
        caret.PutBefore(Find(&doc.root, c.start));
        EXPECT_NE(Press(caret, c.key), nullptr);
        EXPECT_EQ(caret.GetNode(), c.expected ? Find(&doc.root, c.expected) : doc.block);
    }
}

TEST(CaretState, ResetAndFontFace)
{
    edit_test::InstalledFonts fonts;
    CEditCaret caret;
    caret.m_bViewFlag1 = caret.m_bViewFlag2 = TRUE;
    caret.m_nRememberedX = 500;
    caret.SetFontFace("Times New Roman");
    EXPECT_STREQ(caret.m_logFont.lfFaceName, "Times New Roman");
    EXPECT_EQ(caret.m_logFont.lfCharSet, ANSI_CHARSET);
    caret.SetFontFace("No Such Face");
    EXPECT_STREQ(caret.m_logFont.lfFaceName, "Times New Roman");

    caret.Reset();
    EXPECT_FALSE(caret.m_bViewFlag1 || caret.m_bViewFlag2);
    EXPECT_LT(caret.m_nRememberedX, 0);
    EXPECT_EQ(caret.GetNode(), nullptr);
    const LOGFONTA text = GetDefaultTextFont(FALSE);
    EXPECT_STREQ(caret.m_logFont.lfFaceName, text.lfFaceName);
}

} // namespace
