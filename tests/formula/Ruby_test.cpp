// Ruby geometry on the recording device: the reading above the base, sized
// to the base, aligned by its line end when wider, and the caret handed to
// the base.
#include "FormulaTestSupport.h"

#include "formula/CEditRuby.h"
#include "model/CEditCR.h"

#include <gtest/gtest.h>

using namespace layout_test;

namespace {

// A ruby of base and reading texts (each ends with its line end); the
// reading's line end takes alignment.
CEditRuby* MakeRuby(std::u16string_view base, std::u16string_view reading, LONG alignment = 0)
{
    auto* ruby = new CEditRuby;
    auto* rubyBase = new CEditRubyBase;
    AppendText(*rubyBase, base);
    rubyBase->AppendChild(new CEditCR);
    auto* text = new CEditRubyText;
    AppendText(*text, reading);
    auto* lineEnd = new CEditCR;
    lineEnd->m_nTextAlign = alignment;
    text->AppendChild(lineEnd);
    ruby->AppendChild(rubyBase);
    ruby->AppendChild(text);
    return ruby;
}

CEditContainer& Base(CEditRuby& ruby)
{
    return *CEditContainer::FromNode(ruby.GetChildAt(0));
}

CEditContainer& Reading(CEditRuby& ruby)
{
    return *CEditContainer::FromNode(ruby.GetChildAt(1));
}

} // namespace

TEST(Ruby, ReadingAboveTheBaseMakesTheRubyTallerButNoWider)
{
    LayoutDevice device;
    std::unique_ptr<CEditRuby> ruby(MakeRuby(u"漢字", u"かんじかんじ"));
    device.Measure(*ruby, 100000);
    const CEditContainer& base = Base(*ruby);
    const CEditContainer& text = Reading(*ruby);
    EXPECT_EQ(base.m_nWidth, 2 * kFull);
    EXPECT_EQ(text.m_nWidth, 6 * kFull);
    EXPECT_EQ(ruby->m_nWidth, base.m_nWidth);
    EXPECT_EQ(ruby->m_nHeight, base.m_nHeight + text.m_nHeight);
    EXPECT_EQ(ruby->m_nAscent, base.m_nAscent + text.m_nHeight);
    EXPECT_EQ(ruby->m_nCentre, base.m_nCentre + text.m_nHeight);
    EXPECT_EQ(base.m_nAscent, kAscent);
}

TEST(Ruby, WiderReadingIsAlignedByItsLineEnd)
{
    struct Case {
        LONG alignment;
        LONG left; // reading's left relative to the ruby's
    } cases[] = {{0, 0}, {1, -(6 * kFull - 2 * kFull) / 2}, {2, 2 * kFull - 6 * kFull}};
    for (const Case& c : cases) {
        LayoutDevice device;
        std::unique_ptr<CEditRuby> ruby(MakeRuby(u"漢字", u"かんじかんじ", c.alignment));
        device.Measure(*ruby, 100000);
        CEditLayoutParams record;
        record.m_nPenX = 1000;
        record.m_nLineTop = 2000;
        record.m_nLineAscent = ruby->m_nAscent + 50;
        ruby->Place(&record, FALSE);
        const CEditContainer& text = Reading(*ruby);
        const CEditContainer& base = Base(*ruby);
        const LONG top = 2000 + 50;
        EXPECT_EQ(ruby->BoxRect(), (RECT{1000, top, 1000 + 2 * kFull, top + ruby->m_nHeight})) << c.alignment;
        EXPECT_EQ(text.HitRect(), (RECT{1000 + c.left, top, 1000 + c.left + text.m_nWidth, top + text.m_nHeight}))
            << c.alignment;
        EXPECT_EQ(base.HitRect(), (RECT{1000, top + text.m_nHeight, 1000 + base.m_nWidth, top + ruby->m_nHeight}));
        EXPECT_EQ(static_cast<CEditNode*>(text.GetChildAt(0))->BoxRect().left, 1000 + c.left);
    }
}

TEST(Ruby, NarrowReadingTakesTheBaseWidth)
{
    LayoutDevice device;
    std::unique_ptr<CEditRuby> ruby(MakeRuby(u"漢字", u"か", 1));
    device.Measure(*ruby, 100000);
    EXPECT_EQ(Reading(*ruby).m_nWidth, 2 * kFull);
    EXPECT_EQ(ruby->m_nWidth, 2 * kFull);
}

TEST(Ruby, FollowingCharactersStartAfterTheBaseAndTheLineGrows)
{
    LayoutDevice device;
    OpenContainer line;
    line.AppendChild(MakeRuby(u"漢", u"かんじ"));
    AppendText(line, u"x\n");
    device.Lay(line, 100000);
    auto* ruby = static_cast<CEditRuby*>(line.GetChildAt(0));
    const CEditNode* x = Child(line, 1);
    EXPECT_EQ(x->BoxRect().left, ruby->BoxRect().left + kFull);
    EXPECT_GE(line.m_nHeight, ruby->m_nHeight);
    EXPECT_EQ(Base(*ruby).BoxRect().top - ruby->BoxRect().top, Reading(*ruby).m_nHeight);
}

TEST(Ruby, CaretEntersTheBaseAndClicksBeforeALineFindItsStart)
{
    LayoutDevice device;
    std::unique_ptr<CEditRuby> ruby(MakeRuby(u"漢字", u"かんじかんじ"));
    EXPECT_EQ(ruby->FirstCaretLeaf(), Base(*ruby).GetChildAt(0));
    EXPECT_EQ(ruby->GetBase(), ruby->GetChildAt(0));
    EXPECT_EQ(Base(*ruby).m_bCaretStop, 0);
    EXPECT_EQ(Reading(*ruby).m_bCaretStop, 0);
    device.Measure(*ruby, 100000);
    CEditLayoutParams record;
    record.m_nPenX = 5000;
    record.m_nLineAscent = ruby->m_nAscent;
    ruby->Place(&record, FALSE);
    const CEditContainer& text = Reading(*ruby);
    int side = -1;
    const LONG middle = (text.BoxRect().top + text.BoxRect().bottom) / 2;
    EXPECT_EQ(ruby->HitTest(5000 - 900, middle, side), text.GetChildAt(0));
    EXPECT_EQ(side, 0);
    EXPECT_EQ(ruby->HitTest(5000 - 1100, middle, side), nullptr);

    CEditRuby lone;
    lone.AppendChild(new CEditRubyBase);
    EXPECT_EQ(lone.GetBase(), nullptr);
    EXPECT_EQ(lone.FirstCaretLeaf(), nullptr);
    device.Measure(lone, 100000);
    EXPECT_EQ(lone.m_nWidth, 0);
}

TEST(Ruby, PartLineNodesFollowTheLinesOfTheirPart)
{
    LayoutDevice device;
    std::unique_ptr<CEditRuby> ruby(MakeRuby(u"漢字", u"かんじかんじ"));
    auto& reading = static_cast<CEditRubyPart&>(Reading(*ruby));
    reading.ChangeFormat()->m_nAreaWidth = 600; // the reading wraps
    device.Measure(*ruby, 100000);
    CEditLayoutParams record;
    record.m_nLineAscent = ruby->m_nAscent;
    ruby->Place(&record, FALSE);
    CEditNode* first = reading.GetEditChild(0);
    CEditNode* below = nullptr;
    CEditNode* lastOfFirstLine = nullptr;
    for (int i = 0; i < reading.GetChildCount(); ++i) {
        CEditNode* child = reading.GetEditChild(i);
        if (child->DisplayLine() == 0)
            lastOfFirstLine = child;
        else if (!below)
            below = child;
    }
    ASSERT_NE(below, nullptr) << "the reading has a second line";
    EXPECT_EQ(reading.LineNodeBelow(first, TRUE), below);
    EXPECT_EQ(reading.LineNodeAbove(below, TRUE), first);
    EXPECT_EQ(reading.LineNodeAbove(below, FALSE), lastOfFirstLine);
    EXPECT_EQ(reading.LineNodeAbove(first, TRUE), first);
    auto& base = static_cast<CEditRubyPart&>(Base(*ruby));
    EXPECT_EQ(base.LineNodeBelow(base.GetEditChild(0), TRUE), base.GetEditChild(0)) << "one line";
}
