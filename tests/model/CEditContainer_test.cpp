#include "LayoutTestSupport.h"

#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace layout_test;

namespace {

std::vector<LONG> LineCounts(const CEditContainer& c)
{
    std::vector<LONG> counts;
    const CEditBox* box = c.GetBox(0);
    for (int i = 0; box && i < box->GetLineCount(); ++i)
        counts.push_back(box->GetLine(i)->m_nChildCount);
    return counts;
}

std::vector<LONG> LineWidths(const CEditContainer& c)
{
    std::vector<LONG> widths;
    const CEditBox* box = c.GetBox(0);
    for (int i = 0; box && i < box->GetLineCount(); ++i)
        widths.push_back(box->GetLine(i)->m_nWidth);
    return widths;
}

} // namespace

TEST(CEditContainerMeasure, BreaksTheFlowIntoLinesByWidth)
{
    struct Case {
        const char* name;
        const char16_t* text;
        LONG avail;
        std::vector<LONG> counts;
        std::vector<LONG> widths;
    } cases[] = {
        {"wraps at the width", u"AAAAA\n", 565, {3, 3}, {3 * kHalf, 2 * kHalf}},
        {"fits on one line", u"AAAAA\n", 10000, {6}, {5 * kHalf}},
        // A child wider than the width as the first node stands alone on
        // the first line: no empty line is made before it.
        {"wide first child", u"あA\n", 300, {1, 2}, {kFull, kHalf}},
        {"wide child after text", u"Aあ\n", 300, {1, 2}, {kHalf, kFull}},
        // An empty line is a line end alone, one average character wide.
        {"empty line", u"A\n\nA\n", 10000, {2, 1, 2}, {kHalf, kHalf, kHalf}},
        // A line end stays on the line it ends even when the line is full.
        {"line end on a full line", u"AAA\n", 3 * kHalf, {4}, {3 * kHalf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditContainer container(kKindEditCell);
        AppendText(container, c.text);
        LayoutDevice layout;
        layout.Measure(container, c.avail);
        ASSERT_EQ(container.GetBoxCount(), 1);
        EXPECT_EQ(LineCounts(container), c.counts);
        EXPECT_EQ(LineWidths(container), c.widths);
        // Every child carries its line and its place in it.
        int child = 0;
        for (size_t line = 0; line < c.counts.size(); ++line) {
            for (LONG k = 0; k < c.counts[line]; ++k, ++child) {
                EXPECT_EQ(Child(container, child)->DisplayLine(), static_cast<LONG>(line));
                EXPECT_EQ(Child(container, child)->IndexInLine(), k);
            }
        }
    }
}

TEST(CEditContainerMeasure, ExtentsFollowTheLinesAndTheLineSpacing)
{
    struct Case {
        LONG spacing;
        LONG height, ascent, centre;
    } cases[] = {
        {0, 2 * kCell, kAscent, kCell},
        // Twice the spacing on every line, once more on ascent and centre.
        {50, 2 * (kCell + 100), kAscent + 50, (kCell + 100) + 50},
    };
    for (const Case& c : cases) {
        CEditContainer container(kKindEditCell);
        AppendText(container, u"AAAAA\n");
        LayoutDevice layout;
        layout.Measure(container, 565, c.spacing);
        EXPECT_EQ(container.m_nWidth, 3 * kHalf);
        EXPECT_EQ(container.m_nHeight, c.height);
        EXPECT_EQ(container.m_nAscent, c.ascent);
        EXPECT_EQ(container.m_nCentre, c.centre);
        EXPECT_EQ(container.GetBox(0)->m_nHeight, c.height);
        EXPECT_EQ(container.GetBox(0)->m_nWidth, 565);
    }
}

TEST(CEditContainerMeasure, LineEndTakesTheMetricsOfTheCharacterBeforeIt)
{
    CEditContainer container(kKindEditCell);
    auto* big = new CEditChar(u'A');
    big->ChangeFormat()->m_logFont.lfHeight = -742;
    container.AppendChild(big);
    container.AppendChild(new CEditCR);
    container.AppendChild(new CEditCR);
    LayoutDevice layout;
    layout.Measure(container, 10000);
    const CEditNode* first = Child(container, 1);
    const CEditNode* second = Child(container, 2);
    EXPECT_EQ(first->m_nWidth, 0);
    EXPECT_EQ(first->m_nHeight, big->m_nHeight);
    EXPECT_EQ(first->m_nAscent, big->m_nAscent);
    // Alone on its line, the second line end keeps its own font's cell.
    EXPECT_EQ(second->m_nWidth, kHalf);
    EXPECT_EQ(second->m_nHeight, kCell);
}

TEST(CEditContainerPlace, PlacesEachLineBelowTheOther)
{
    CEditContainer container(kKindEditCell);
    AppendText(container, u"AAAAA\n");
    LayoutDevice layout;
    layout.Measure(container, 565);
    layout.Place(container, 1000, 2000, 0, 3);

    EXPECT_EQ(container.BoxRect(), (RECT{1000, 2000, 1000 + 3 * kHalf, 2000 + 2 * kCell}));
    const CEditNode* a0 = Child(container, 0);
    const CEditNode* a4 = Child(container, 4);
    EXPECT_EQ(a0->BoxRect(), (RECT{1000, 2000, 1000 + kHalf, 2000 + kCell}));
    EXPECT_EQ(a0->TextOrigin(), (POINT{1000, 2000 + kAscent}));
    EXPECT_EQ(a4->BoxRect(), (RECT{1000 + kHalf, 2000 + kCell, 1000 + 2 * kHalf, 2000 + 2 * kCell}));
    EXPECT_EQ(a4->HitRect(), a4->BoxRect());
    EXPECT_EQ(a4->PlacedPage(), 3);
    const CEditBox* box = container.GetBox(0);
    EXPECT_EQ(box->GetLine(0)->BoxRect(), (RECT{1000, 2000, 1000 + 3 * kHalf, 2000 + kCell}));
    EXPECT_EQ(box->GetLine(1)->BoxRect(), (RECT{1000, 2000 + kCell, 1000 + 2 * kHalf, 2000 + 2 * kCell}));
}

TEST(CEditContainerPlace, LineSpacingLowersTheTextAndWidensTheHitArea)
{
    CEditContainer container(kKindEditCell);
    AppendText(container, u"AAAAA\n");
    LayoutDevice layout;
    layout.Measure(container, 565, 50);
    layout.Place(container, 0, 0, 50);
    const CEditNode* a3 = Child(container, 3);
    EXPECT_EQ(a3->BoxRect().top, kCell + 100 + 50);
    EXPECT_EQ(a3->HitRect(), (RECT{0, kCell + 100, kHalf, 2 * (kCell + 100)}));
}

TEST(CEditContainerPlace, AlignsEachLineByItsLineEnd)
{
    struct Case {
        LONG alignment;
        LONG secondLineX;
    } cases[] = {
        {0, 0},
        {1, (3 * kHalf - 2 * kHalf) / 2},
        {2, 3 * kHalf - 2 * kHalf},
        {3, 0}, // justify, distribute and bulleted lines stay left here
        {4, 0},
        {5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        CEditContainer container(kKindEditCell);
        AppendText(container, u"AAA\nAA\n");
        static_cast<CEditCR*>(Child(container, 6))->m_nTextAlign = c.alignment;
        LayoutDevice layout;
        layout.Lay(container, 10000);
        EXPECT_EQ(Child(container, 0)->BoxRect().left, 0);
        EXPECT_EQ(Child(container, 4)->BoxRect().left, c.secondLineX);
    }
}

TEST(CEditContainerLayout, TextFlowsBesideAFloatingBlockUntilItsBottom)
{
    struct Case {
        LONG side;
        LONG floatX;
        LONG firstTextX;
    } cases[] = {
        {CEditContainer::kFloatSideLeft, 0, kFull},
        {CEditContainer::kFloatSideRight, 1000 - kFull, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        CEditContainer container(kKindEditCell);
        auto* block = new TestFloat(c.side);
        AppendText(*block, u"あ");
        container.AppendChild(block);
        AppendText(container, u"AAAAAAA\n");
        LayoutDevice layout;
        layout.Lay(container, 1000);

        // Beside the block the line holds 1000 - 370 = 630: three letters;
        // below its bottom the whole width.
        EXPECT_EQ(LineCounts(container), (std::vector<LONG>{3, 5}));
        EXPECT_EQ(container.m_nWidth, 1000);
        EXPECT_EQ(container.m_nHeight, 2 * kCell);
        EXPECT_EQ(block->BoxRect().left, c.floatX);
        EXPECT_EQ(block->BoxRect().top, 0);
        EXPECT_EQ(Child(container, 1)->BoxRect().left, c.firstTextX);
        EXPECT_EQ(Child(container, 4)->BoxRect().left, 0);
        EXPECT_EQ(Child(container, 4)->BoxRect().top, kCell);
    }
}

// A block that follows another child stands on the next line, also in the
// middle of a line and after the last one; the text keeps its places.
TEST(CEditContainerLayout, AFloatingBlockAfterAChildStandsOnTheNextLine)
{
    for (const char16_t* before : {u"AA", u"AA\n"}) {
        SCOPED_TRACE(before[2] ? "after the last line" : "inside a line");
        CEditContainer container(kKindEditCell);
        AppendText(container, before);
        auto* block = new TestFloat(CEditContainer::kFloatSideRight);
        AppendText(*block, u"\u3042");
        container.AppendChild(block);
        if (!before[2])
            AppendText(container, u"AA\n");
        LayoutDevice layout;
        layout.Lay(container, 1000);
        EXPECT_EQ(block->BoxRect().top, kCell);
        EXPECT_EQ(block->BoxRect().left, 1000 - kFull);
        EXPECT_EQ(Child(container, 1)->BoxRect().top, 0);
        if (!before[2]) {
            EXPECT_EQ(Child(container, 3)->BoxRect().top, 0);
            EXPECT_EQ(Child(container, 3)->BoxRect().left, 2 * kHalf);
        }
    }
}

TEST(CEditContainerLayout, AFloatingBlockAfterALineStandsBelowIt)
{
    CEditContainer container(kKindEditCell);
    AppendText(container, u"AA\n");
    auto* block = new TestFloat(CEditContainer::kFloatSideRight);
    AppendText(*block, u"あ");
    container.AppendChild(block);
    AppendText(container, u"AAAA\n");
    LayoutDevice layout;
    layout.Lay(container, 1000);
    EXPECT_EQ(block->BoxRect().top, kCell);
    EXPECT_EQ(block->BoxRect().left, 1000 - kFull);
    EXPECT_EQ(Child(container, 4)->BoxRect().top, kCell);
    EXPECT_EQ(Child(container, 4)->BoxRect().left, 0);
}

TEST(CEditContainerLayout, HiddenContainerHasNoLayout)
{
    CEditContainer container(kKindEditCell);
    AppendText(container, u"AA\n");
    LayoutDevice layout;
    layout.Measure(container, 1000);
    container.m_bHidden = 1;
    layout.Measure(container, 1000);
    EXPECT_EQ(container.GetBoxCount(), 0);
    EXPECT_EQ(container.m_nWidth, 0);
    EXPECT_EQ(container.m_nHeight, 0);
    layout.Place(container, 0, 0);
    EXPECT_TRUE(layout.Draw(container).empty());
}

TEST(CEditContainerQueries, LineEndsAndHitTesting)
{
    CEditContainer container(kKindEditCell);
    AppendText(container, u"AB\nC\n");
    CEditContainer other(kKindEditCell);
    AppendText(other, u"X");
    EXPECT_EQ(container.FirstLineEnd(), Child(container, 2));
    EXPECT_EQ(container.LineEndOf(Child(container, 0)), Child(container, 2));
    EXPECT_EQ(container.LineEndOf(Child(container, 2)), Child(container, 2));
    EXPECT_EQ(container.LineEndOf(Child(container, 3)), Child(container, 4));
    EXPECT_EQ(container.LineEndOf(Child(other, 0)), nullptr);
    EXPECT_EQ(container.FirstCaretLeaf(), Child(container, 0));

    LayoutDevice layout;
    layout.Lay(container, 10000);
    int side = -1;
    EXPECT_EQ(container.HitTest(kHalf + 150, 10, side), Child(container, 1));
    EXPECT_EQ(side, 1);
    Child(container, 1)->m_bHidden = 1;
    EXPECT_EQ(container.HitTest(kHalf + 150, 10, side), nullptr);
}

// ---------------------------------------------------------------- archive

namespace {

using Bytes = std::vector<BYTE>;

Bytes Store(CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.Detach();
}

void Load(CObject& object, const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

LONG IntAt(const Bytes& bytes, size_t offset)
{
    LONG v;
    std::memcpy(&v, &bytes[offset], 4);
    return v;
}

void PutInt(Bytes& bytes, size_t offset, LONG v)
{
    std::memcpy(&bytes[offset], &v, 4);
}

// Offsets in the container form.
constexpr size_t kBoxCountAt = 4 + 16 + 4 + 16;
constexpr size_t kLineCountAt = kBoxCountAt + 4;
constexpr size_t kFirstLineAt = kLineCountAt + 2;
constexpr size_t kLineTailAt = 272; // the integers after the properties block

} // namespace

TEST(CEditContainerArchive, WritesBoxesAsLineRecordsFieldByField)
{
    CEditContainer container(kKindEditCell);
    AppendText(container, u"AAAAA\n");
    container.m_nMarginLeft = 7;
    LayoutDevice layout;
    layout.Lay(container, 565, 100, 200);
    const Bytes bytes = Store(container);

    EXPECT_EQ(IntAt(bytes, 0), 16);
    EXPECT_EQ(IntAt(bytes, 4), 7);
    EXPECT_EQ(IntAt(bytes, 20), 16);
    EXPECT_EQ(IntAt(bytes, kBoxCountAt), 1);
    EXPECT_EQ(bytes[kLineCountAt], 2);
    EXPECT_EQ(bytes[kLineCountAt + 1], 0);
    for (int line = 0; line < 2; ++line) {
        const size_t at = kFirstLineAt + line * CEditLine::kArchiveSize;
        const CEditLine& expected = *container.GetBox(0)->GetLine(line);
        EXPECT_EQ(IntAt(bytes, at + 5 * 4), expected.m_nWidth);              // width
        EXPECT_EQ(IntAt(bytes, at + 6 * 4), expected.m_nHeight);             // height
        EXPECT_EQ(IntAt(bytes, at + 9 * 4), expected.BoxRect().left);          // box
        EXPECT_EQ(IntAt(bytes, at + 10 * 4), expected.BoxRect().top);
        EXPECT_EQ(IntAt(bytes, at + kLineTailAt), expected.m_nFirstChild);
        EXPECT_EQ(IntAt(bytes, at + kLineTailAt + 4), -1);                   // last child
        EXPECT_EQ(IntAt(bytes, at + kLineTailAt + 8), 3);                    // child count
        EXPECT_EQ(IntAt(bytes, at + kLineTailAt + 13 * 4), 371);            // font height
    }
    // The edit-node form follows the lines.
    EXPECT_EQ(IntAt(bytes, kFirstLineAt + 2 * CEditLine::kArchiveSize), 272);
}

TEST(CEditContainerArchive, LoadRebuildsTheBoxes)
{
    CEditContainer container(kKindEditCell);
    AppendText(container, u"AAAAA\n");
    LayoutDevice layout;
    layout.Lay(container, 565, 100, 200);
    const Bytes bytes = Store(container);

    CEditContainer copy(kKindEditCell);
    Load(copy, bytes);
    ASSERT_EQ(copy.GetBoxCount(), 1);
    ASSERT_EQ(copy.GetBox(0)->GetLineCount(), 2);
    EXPECT_EQ(copy.GetChildCount(), 6);
    for (int i = 0; i < 2; ++i) {
        const CEditLine& a = *container.GetBox(0)->GetLine(i);
        const CEditLine& b = *copy.GetBox(0)->GetLine(i);
        EXPECT_EQ(b.BoxRect(), a.BoxRect());
        EXPECT_EQ(b.m_nChildCount, a.m_nChildCount);
        EXPECT_EQ(b.m_nFirstChild, a.m_nFirstChild);
        EXPECT_EQ(b.m_nMaxFontHeight, a.m_nMaxFontHeight);
    }
    EXPECT_EQ(Store(copy), bytes);
}

TEST(CEditContainerArchive, RefusesCountsBeyondTheStreamAndKeepsItsBoxes)
{
    CEditContainer container(kKindEditCell);
    AppendText(container, u"AAAAA\n");
    LayoutDevice layout;
    layout.Lay(container, 565);
    const Bytes good = Store(container);

    struct Case {
        const char* name;
        void (*corrupt)(Bytes&);
    } cases[] = {
        {"line count", [](Bytes& b) { b[kLineCountAt] = 0xFE; b[kLineCountAt + 1] = 0xFF; }},
        {"box count", [](Bytes& b) { PutInt(b, kBoxCountAt, 0x7FFFFFFF); }},
        {"negative box count", [](Bytes& b) { PutInt(b, kBoxCountAt, -1); }},
        {"block count", [](Bytes& b) { PutInt(b, 0, 15); }},
        {"cut short", [](Bytes& b) { b.resize(kFirstLineAt + 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        c.corrupt(bad);
        CEditContainer target(kKindEditCell);
        AppendText(target, u"AB\n");
        layout.Lay(target, 10000);
        EXPECT_THROW(Load(target, bad), CArchiveException);
        ASSERT_EQ(target.GetBoxCount(), 1);
        EXPECT_EQ(LineCounts(target), (std::vector<LONG>{3}));
        EXPECT_EQ(target.GetChildCount(), 3);
    }
}

namespace {

// A leaf of a fixed, huge extent.
class HugeNode : public CEditNode {
public:
    HugeNode() : CEditNode(kKindEditGraphic) {}
    void Measure(CDC*, CEditMapper*, CEditLayoutParams*) override
    {
        m_nWidth = 900'000'000;
        m_nHeight = 900'000'000;
        m_nAscent = m_nCentre = 450'000'000;
    }
};

} // namespace

// Lines whose heights add up past 32 bits are summed in 64 bits: the
// container's height stays at the largest value it can hold, never wraps.
TEST(CEditContainerLayout, HeightsSumPastThirtyTwoBitsWithoutWrapping)
{
    CEditContainer container(kKindEditCell);
    for (int i = 0; i < 4; ++i)
        container.AppendChild(new HugeNode);
    AppendText(container, u"\n");
    LayoutDevice layout;
    layout.Measure(container, 1'000'000'000, 1'000'000);
    EXPECT_EQ(container.GetBox(0)->GetLineCount(), 4);
    EXPECT_GT(container.m_nHeight, 900'000'000);
    EXPECT_GT(container.m_nWidth, 0);
}
