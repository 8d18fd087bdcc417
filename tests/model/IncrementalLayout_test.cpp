// Measure keeps the lines of containers that nothing changed; the result
// must be the layout a full re-measure gives.
#include "LayoutTestSupport.h"

#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/CEditUndoReplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace incremental_layout_tests {

using namespace layout_test;

namespace {

constexpr LONG kWidth = 2000;
constexpr int kParagraphs = 6;
constexpr LONG kKeptMark = 77; // written into a line record to see whether it was rebuilt

// A root of paragraphs (containers) with wrapping text, line ends and a
// nested container.
std::unique_ptr<CEditContainer> BuildDocument()
{
    auto root = std::make_unique<CEditContainer>(kKindEditCell);
    for (int p = 0; p < kParagraphs; ++p) {
        auto* paragraph = new CEditContainer(kKindEditCell);
        AppendText(*paragraph, u"The quick brown fox 日本語の文 jumps.\nOver\n");
        if (p == 2) {
            auto* nested = new CEditContainer(kKindEditCell);
            AppendText(*nested, u"inner text\n");
            paragraph->InsertChildAt(3, nested);
        }
        root->AppendChild(paragraph);
    }
    return root;
}

CEditContainer* Paragraph(CEditContainer& root, int index)
{
    return static_cast<CEditContainer*>(root.GetEditChild(index));
}

void Lay(LayoutDevice& layout, CEditContainer& root, LONG width = kWidth)
{
    layout.Measure(root, width);
    layout.Place(root, 500, 700);
}

// Everything layout leaves on the nodes and in the boxes, in tree order.
void Snapshot(CEditNode& node, std::vector<LONG>& out)
{
    const LONG values[] = {node.m_nWidth,       node.m_nHeight,      node.m_nAscent,       node.m_nCentre,
                           node.BoxRect().left,   node.BoxRect().top,    node.BoxRect().right,   node.BoxRect().bottom,
                           node.HitRect().left,   node.HitRect().top,    node.HitRect().right,   node.HitRect().bottom,
                           node.DisplayLine(), node.IndexInLine(), node.BoxIndex(), node.PlacedPage(),
                           node.TextOrigin().x, node.TextOrigin().y};
    out.insert(out.end(), std::begin(values), std::end(values));
    if (auto* container = dynamic_cast<CEditContainer*>(&node)) {
        for (int b = 0; b < container->GetBoxCount(); ++b) {
            const CEditBox* box = container->GetBox(b);
            out.push_back(box->m_nHeight);
            for (int i = 0; i < box->GetLineCount(); ++i) {
                const CEditLine& line = *box->GetLine(i);
                const LONG lineValues[] = {line.m_nWidth,        line.m_nHeight,     line.m_nAscent,
                                           line.m_nCentre,       line.BoxRect().left,  line.BoxRect().top,
                                           line.BoxRect().right,   line.BoxRect().bottom, line.m_nFirstChild,
                                           line.m_nChildCount,   line.m_nMaxFontHeight};
                out.insert(out.end(), std::begin(lineValues), std::end(lineValues));
            }
        }
    }
    for (int i = 0; i < node.GetChildCount(); ++i)
        Snapshot(*node.GetEditChild(i), out);
}

std::vector<LONG> Snapshot(CEditNode& root)
{
    std::vector<LONG> values;
    Snapshot(root, values);
    return values;
}

void MarkLines(CEditContainer& root)
{
    for (int p = 0; p < kParagraphs; ++p)
        Paragraph(root, p)->GetBox(0)->GetLine(0)->m_nLineReserved = kKeptMark;
}

std::vector<bool> KeptParagraphs(CEditContainer& root)
{
    std::vector<bool> kept;
    for (int p = 0; p < kParagraphs; ++p)
        kept.push_back(Paragraph(root, p)->GetBox(0)->GetLine(0)->m_nLineReserved == kKeptMark);
    return kept;
}

} // namespace

TEST(IncrementalLayout, AnEditReBreaksOnlyWhatItChangedAndMatchesAFullLayout)
{
    struct Case {
        const char* name;
        std::function<void(CEditContainer&)> edit;
        LONG width;
        std::vector<bool> kept; // paragraphs whose lines were not rebuilt
    } cases[] = {
        {"nothing", [](CEditContainer&) {}, kWidth, {true, true, true, true, true, true}},
        {"insert a character",
         [](CEditContainer& root) { Paragraph(root, 1)->InsertChildAt(4, new CEditChar(u'X')); },
         kWidth, {true, false, true, true, true, true}},
        {"delete a character (no node is dirty)",
         [](CEditContainer& root) { Paragraph(root, 4)->DeleteChildAt(0); },
         kWidth, {true, true, true, true, false, true}},
        {"grow a font (the setter marks the change)",
         [](CEditContainer& root) { Paragraph(root, 0)->GetEditChild(2)->SetFontSize(SIZE{0, 800}, nullptr); },
         kWidth, {false, true, true, true, true, true}},
        {"change a character's text in place",
         [](CEditContainer& root) {
             static_cast<CEditChar*>(Paragraph(root, 5)->GetEditChild(1))->SetText(CStringW(u"漢"));
         },
         kWidth, {true, true, true, true, true, false}},
        {"grow a font inside a nested container",
         [](CEditContainer& root) {
             auto* nested = static_cast<CEditContainer*>(Paragraph(root, 2)->GetEditChild(3));
             nested->GetEditChild(0)->SetFontSize(SIZE{0, 600}, nullptr);
         },
         kWidth, {true, true, false, true, true, true}},
        {"edit inside a nested container",
         [](CEditContainer& root) {
             auto* nested = static_cast<CEditContainer*>(Paragraph(root, 2)->GetEditChild(3));
             nested->InsertChildAt(0, new CEditChar(u'Z'));
         },
         kWidth, {true, true, false, true, true, true}},
        {"swap two paragraphs",
         [](CEditContainer& root) {
             CQVXMLNode* moved = root.GetChildAt(5);
             root.RemoveChild(moved);
             root.InsertChildAt(0, moved);
         },
         kWidth, {true, true, true, true, true, true}},
        {"another width", [](CEditContainer&) {}, 1500, {false, false, false, false, false, false}},
        {"dirty flags set by hand",
         [](CEditContainer& root) { Paragraph(root, 3)->SetDirtyAll(TRUE); },
         kWidth, {true, true, true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDevice layout;
        auto edited = BuildDocument();
        Lay(layout, *edited);
        MarkLines(*edited);
        c.edit(*edited);
        Lay(layout, *edited, c.width);

        auto fresh = BuildDocument();
        c.edit(*fresh);
        Lay(layout, *fresh, c.width);

        EXPECT_EQ(Snapshot(*edited), Snapshot(*fresh));
        EXPECT_EQ(KeptParagraphs(*edited), c.kept);
    }
}

TEST(IncrementalLayout, PlacementFollowsAlignmentAndPositionChanges)
{
    LayoutDevice layout;
    auto root = BuildDocument();
    Lay(layout, *root);

    // An alignment set on a line end after layout moves its line.
    auto* paragraph = Paragraph(*root, 3);
    auto* lineEnd = static_cast<CEditCR*>(paragraph->LineEndOf(paragraph->GetEditChild(0)));
    lineEnd->SetTextAlign(2, nullptr);
    Lay(layout, *root);
    auto reference = BuildDocument();
    static_cast<CEditCR*>(Paragraph(*reference, 3)->LineEndOf(Paragraph(*reference, 3)->GetEditChild(0)))
        ->SetTextAlign(2, nullptr);
    Lay(layout, *reference);
    EXPECT_EQ(Snapshot(*root), Snapshot(*reference));

    // The same layout placed elsewhere moves every node.
    layout.Measure(*root, kWidth);
    layout.Place(*root, 900, 100);
    layout.Measure(*reference, kWidth);
    layout.Place(*reference, 900, 100);
    EXPECT_EQ(Snapshot(*root), Snapshot(*reference));
    EXPECT_EQ(Paragraph(*root, 0)->GetEditChild(0)->BoxRect().left, 900);
}

TEST(IncrementalLayout, MeasureTwiceBeforePlacingStillPlacesTheChange)
{
    LayoutDevice layout;
    auto root = BuildDocument();
    Lay(layout, *root);
    Paragraph(*root, 0)->InsertChildAt(0, new CEditChar(u'W'));
    layout.Measure(*root, kWidth);
    layout.Measure(*root, kWidth);
    layout.Place(*root, 500, 700);

    auto reference = BuildDocument();
    Paragraph(*reference, 0)->InsertChildAt(0, new CEditChar(u'W'));
    Lay(layout, *reference);
    EXPECT_EQ(Snapshot(*root), Snapshot(*reference));
}

TEST(IncrementalLayout, AFormatChangeAndItsUndoLayOutAsAFullMeasureDoes)
{
    // Each change is made with an undo step after a layout, laid out, then
    // undone through the replay and laid out again: the tree is then the
    // one built, and so must the layout be.
    struct Case {
        const char* name;
        std::function<void(CEditNode&, CEditUndoRecord*)> change;
    } cases[] = {
        {"font size", [](CEditNode& n, CEditUndoRecord* u) { n.SetFontSize(SIZE{0, 800}, u); }},
        {"expanded", [](CEditNode& n, CEditUndoRecord* u) { n.SetExpanded(TRUE, u); }},
        {"subscript", [](CEditNode& n, CEditUndoRecord* u) { n.SetSubscript(TRUE, u); }},
        {"alignment", [](CEditNode& n, CEditUndoRecord* u) {
             auto* lineEnd = static_cast<CEditCR*>(static_cast<CEditContainer*>(n.GetEditParent())->LineEndOf(&n));
             lineEnd->SetTextAlign(1, u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDevice layout;
        auto edited = BuildDocument();
        CEditUndoHistory history;
        CEditUndoReplay replay(history);
        Lay(layout, *edited);
        auto* step = new CEditUndoRecord;
        c.change(*Paragraph(*edited, 1)->GetEditChild(3), step);
        history.PushUndoRecord(step);

        Lay(layout, *edited);
        auto changed = BuildDocument();
        c.change(*Paragraph(*changed, 1)->GetEditChild(3), nullptr);
        Lay(layout, *changed);
        EXPECT_EQ(Snapshot(*edited), Snapshot(*changed));

        ASSERT_TRUE(replay.UndoNext().completed);
        Lay(layout, *edited);
        auto fresh = BuildDocument();
        Lay(layout, *fresh);
        EXPECT_EQ(Snapshot(*edited), Snapshot(*fresh));
        history.ClearUndoHistory(edited.get(), nullptr);
    }
}

namespace {

// A paragraph holding text and an empty nested container (a cell, an
// answer): a line end alone, with a large character typed before it when
// typed is set.
std::unique_ptr<CEditContainer> BuildEmptyNested(bool typed)
{
    auto root = std::make_unique<CEditContainer>(kKindEditCell);
    auto* paragraph = new CEditContainer(kKindEditCell);
    AppendText(*paragraph, u"ab\n");
    auto* nested = new CEditContainer(kKindEditCell);
    AppendText(*nested, u"\n");
    if (typed) {
        auto* large = new CEditChar(u'W');
        large->SetFontSize(SIZE{0, 800}, nullptr);
        nested->InsertChildAt(0, large);
    }
    paragraph->InsertChildAt(1, nested);
    root->AppendChild(paragraph);
    return root;
}

} // namespace

TEST(IncrementalLayout, AnUndoneCharacterBeforeALoneLineEndLaysOutAsAFullMeasureDoes)
{
    // The typed character lends the line end its height; the undo takes it
    // out without marking the line end, and the line must shrink back all
    // the same (and grow again on redo).
    LayoutDevice layout;
    auto edited = BuildEmptyNested(false);
    CEditUndoHistory history;
    CEditUndoReplay replay(history);
    Lay(layout, *edited);
    auto* nested = static_cast<CEditContainer*>(Paragraph(*edited, 0)->GetEditChild(1));
    CEditNode* lineEnd = nested->GetEditChild(0);
    auto* typed = new CEditChar(u'W');
    typed->SetFontSize(SIZE{0, 800}, nullptr);
    lineEnd->InsertBefore(typed);
    auto* step = new CEditUndoRecord;
    step->AddNodeChange(UndoId::InsertBefore, typed, lineEnd, 0, nullptr);
    history.PushUndoRecord(step);
    Lay(layout, *edited);

    ASSERT_TRUE(replay.UndoNext().completed);
    Lay(layout, *edited);
    auto fresh = BuildEmptyNested(false);
    Lay(layout, *fresh);
    EXPECT_EQ(Snapshot(*edited), Snapshot(*fresh));

    ASSERT_TRUE(replay.RedoNext().completed);
    Lay(layout, *edited);
    auto typedFresh = BuildEmptyNested(true);
    Lay(layout, *typedFresh);
    EXPECT_EQ(Snapshot(*edited), Snapshot(*typedFresh));
    history.ClearUndoHistory(edited.get(), nullptr);
}

} // namespace incremental_layout_tests
