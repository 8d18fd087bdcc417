// Notes in text: laid out as a block of their lines, centred on the
// enclosing line, drawn only while notes are shown.
#include "LayoutTestSupport.h"

#include "model/CEditCaret.h"
#include "model/CEditCyukai.h"
#include "model/ProgramFlags.h"

#include <gtest/gtest.h>

using namespace layout_test;

namespace {

struct NoteFixture : ::testing::Test {
    void SetUp() override
    {
        AppendText(note, u"ab\ncde\n");
        device.Measure(note, 10000, 80);
        CEditLayoutParams record;
        record.m_nPenX = 50;
        record.m_nLineTop = 1000;
        record.m_nLineAscent = 600;
        record.m_nLineCentre = 400;
        record.m_nLineSpacing = 80;
        note.Place(&record, FALSE);
    }
    void TearDown() override { SetNoteDisplay(TRUE); }
    CEditCyukai note;
    LayoutDevice device;
};

} // namespace

TEST_F(NoteFixture, EveryLineIsMeasuredAndPlaced)
{
    EXPECT_EQ(note.m_nWidth, 3 * kHalf);
    EXPECT_EQ(note.m_nHeight, 2 * kCell); // no line spacing of its own
    EXPECT_EQ(note.m_nAscent, kAscent);
    EXPECT_EQ(note.m_nCentre, kCell / 2);
    // A line centre larger than the note's own moves it down by the difference.
    const LONG top = 1000 + 400 - kCell / 2;
    EXPECT_EQ(note.BoxRect().top, top);
    EXPECT_EQ(Child(note, 0)->BoxRect().left, 50);
    EXPECT_EQ(Child(note, 0)->BoxRect().top, top);
    EXPECT_EQ(Child(note, 3)->BoxRect().top, top + kCell); // "c" on the second line
    EXPECT_EQ(Child(note, 3)->BoxRect().left, 50);
}

TEST_F(NoteFixture, HiddenNotesKeepTheirSpaceAndDrawNothing)
{
    auto shown = device.Draw(note);
    int red = 0;
    for (const RecordedDrawCall& call : shown)
        red += call.op == "TextOut" && call.state.textColor == 0x0000FF ? 1 : 0;
    EXPECT_EQ(red, 5);
    SetNoteDisplay(FALSE);
    EXPECT_TRUE(device.Draw(note).empty());
    device.Measure(note, 10000);
    EXPECT_EQ(note.m_nWidth, 3 * kHalf);
}

TEST_F(NoteFixture, HitTestReachesTheLineMargins)
{
    int side = -1;
    // The line end has no width: the margin right of it finds it, side 1.
    EXPECT_EQ(note.HitTest(Child(note, 2)->HitRect().right, note.BoxRect().top + 5, side), Child(note, 2));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(note.HitTest(Child(note, 0)->HitRect().left + 1, note.BoxRect().top + 5, side), Child(note, 0));
    EXPECT_EQ(note.HitTest(5000, note.BoxRect().top + 5, side), nullptr);
}

TEST(Note, InitContentGivesALineEndAndTheTextFont)
{
    CEditCyukai note;
    note.InitContent();
    ASSERT_EQ(note.GetChildCount(), 1);
    EXPECT_EQ(Child(note, 0)->m_nKind, kKindEditCR);
    EXPECT_EQ(note.m_nKind, kKindEditCyukai);
    EXPECT_LT(note.Format().m_logFont.lfHeight, 0);
}

TEST(Note, LeftArrowAtItsStartLeavesForTheNodeBefore)
{
    OpenContainer paragraph(kKindEditSentence);
    paragraph.m_bCaretStop = 0;
    auto* before = new CEditChar(u'a');
    before->m_bCaretStop = 0; // no stop the common step could take
    paragraph.AppendChild(before);
    auto* note = new CEditCyukai;
    note->m_bCaretStop = 0;
    auto* inside = new CEditChar(u'x');
    note->AppendChild(inside);
    paragraph.AppendChild(note);
    paragraph.AppendChild(new CEditCR);

    CEditCaret caret;
    caret.PutBefore(inside);
    EXPECT_EQ(note->CaretLeft(&caret, FALSE), before);
    EXPECT_EQ(caret.GetNode(), before);
}
