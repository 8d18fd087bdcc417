// Kanbun blocks and their parts: the parts of each type, the grid they are
// laid out on, the tight packing of kunten parts, the type switch with its
// undo, the text setters and the blocks an archive may hold.
#include "FormulaTestSupport.h"

#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "model/CEditCaret.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/CEditUndoReplay.h"
#include "model/EditKinds.h"
#include "model/KasenRenbanNumbering.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace layout_test;

namespace {

std::vector<DWORD> KindsOf(const CQVXMLNode& node)
{
    std::vector<DWORD> kinds;
    for (int i = 0; i < node.GetChildCount(); ++i)
        kinds.push_back(node.GetChildAt(i)->m_nKind);
    return kinds;
}

std::vector<LONG> AdvancesOf(const CEditKan& block)
{
    std::vector<LONG> advances;
    for (int i = 0; i < block.GetChildCount(); ++i) {
        const auto* kunten = dynamic_cast<const CEditKunten*>(block.GetChildAt(i));
        advances.push_back(kunten ? kunten->m_nAdvancePercent : 0);
    }
    return advances;
}

std::unique_ptr<CEditKan> Block(BOOL typeB, LONG kanjiHeight = -1000)
{
    auto block = std::make_unique<CEditKan>();
    LOGFONTA font = CEditKanChar().Format().m_logFont;
    font.lfHeight = kanjiHeight;
    block->CreatePartsFromText(CStringW(u"学"), typeB, &font);
    return block;
}

constexpr DWORD K = kKindEditKunten;
constexpr DWORD O = kKindEditOkurigana;

} // namespace

TEST(Kanbun, EachTypeHasItsPartsInOrder)
{
    CEditKan a;
    ASSERT_TRUE(a.CreateEmptyParts(FALSE));
    EXPECT_EQ(KindsOf(a), (std::vector<DWORD>{K, K, O, O, K, K, K}));
    EXPECT_EQ(AdvancesOf(a), (std::vector<LONG>{40, 50, 0, 0, 60, 60, 40}));
    EXPECT_EQ(a.GetReturnMarkPart()->m_nMarkKind, 2);
    EXPECT_EQ(a.GetRightKanaPart()->m_bEndAlign, 1);
    EXPECT_EQ(a.GetKanji(), a.GetKanjiPart()->GetLastChild()); // empty: only the line end
    for (int i = 0; i < a.GetChildCount(); ++i)
        EXPECT_EQ(a.GetChildAt(i)->GetLastChild()->m_nKind, kKindEditKanCR);

    CEditKan b;
    ASSERT_TRUE(b.CreateEmptyParts(TRUE));
    EXPECT_EQ(KindsOf(b), (std::vector<DWORD>{K, K, O, O, K}));
    EXPECT_EQ(b.GetReturnMarkPart(), b.GetChildAt(4));
    EXPECT_EQ(b.GetPunctuationPart(), nullptr);
    EXPECT_EQ(b.GetCloseBracketPart(), nullptr);
    CStringW text;
    EXPECT_FALSE(b.GetPunctuationText(text));
}

TEST(Kanbun, GridOfAKanjiOneThousandSquare)
{
    std::unique_ptr<CEditKan> block = Block(FALSE);
    LayoutDevice device;
    device.Measure(*block, 100000);
    const CEditKunten* kanji = block->GetKanjiPart();
    const LONG kw = kanji->m_nWidth, kh = kanji->m_nHeight;
    ASSERT_GT(kw, 0);
    EXPECT_EQ(block->m_nWidth, 2 * kw);
    EXPECT_EQ(block->m_nHeight, 3 * kh);
    EXPECT_EQ(block->m_nAscent, kanji->m_nAscent + kh);
    EXPECT_EQ(block->GetRightKanaPart()->m_nHeight, kh);

    CEditLayoutParams record;
    record.m_nPenX = 1000;
    record.m_nLineTop = 500;
    record.m_nLineAscent = block->m_nAscent;
    block->Place(&record, FALSE);
    const LONG x = 1000, top = 500;
    EXPECT_EQ(kanji->BoxRect().left, x + kw / 3);
    EXPECT_EQ(kanji->BoxRect().top, top + kh);
    EXPECT_EQ(block->GetRightKanaPart()->BoxRect().top, top);
    EXPECT_EQ(block->GetLeftKanaPart()->BoxRect().top, top + 2 * kh);
    EXPECT_EQ(block->GetOpenBracketPart()->BoxRect().right, x + kw / 3);
    EXPECT_EQ(block->GetPunctuationPart()->BoxRect().left, x + kw + kw / 3);
    EXPECT_EQ(block->GetCloseBracketPart()->BoxRect().left, x + kw + MulDiv(kw, 2, 3));
    const CEditKunten* mark = block->GetReturnMarkPart();
    EXPECT_EQ(mark->BoxRect().bottom, top + 2 * kh);

    std::unique_ptr<CEditKan> b = Block(TRUE);
    device.Measure(*b, 100000);
    record.m_nLineAscent = b->m_nAscent;
    b->Place(&record, FALSE);
    const LONG cellX = x + kw + kw / 6 + kw / 3;
    EXPECT_EQ(b->GetReturnMarkPart()->BoxRect().left, cellX);
    EXPECT_EQ(b->m_cell.BoxRect().left, cellX);
    EXPECT_EQ(b->m_cell.BoxRect().right, cellX + MulDiv(kw, 2, 3));
    EXPECT_EQ(b->m_cell.BoxRect().top, top + kh + kh / 2);
}

TEST(Kanbun, KuntenCharactersStartAPercentOfTheWidthApart)
{
    CEditKunten part;
    part.m_nAdvancePercent = 60;
    AppendText(part, u"ab");
    part.AddLineEnd();
    LayoutDevice device;
    device.Measure(part, 100000);
    EXPECT_EQ(part.m_nWidth, kHalf + MulDiv(kHalf, 60, 100));
    CEditLayoutParams record;
    record.m_nPenX = 100;
    part.Place(&record, FALSE);
    EXPECT_EQ(Child(part, 1)->BoxRect().left - Child(part, 0)->BoxRect().left, MulDiv(kHalf, 60, 100));

    // An empty part keeps the average width of its line end's font.
    CEditKunten empty;
    empty.AddLineEnd();
    device.Measure(empty, 100000);
    EXPECT_GT(empty.m_nWidth, 0);

    // A first child wider than the part starts its line: no empty line first.
    CEditKunten narrow;
    AppendText(narrow, u"a");
    narrow.AddLineEnd();
    device.Measure(narrow, 10);
    ASSERT_NE(narrow.GetBox(0), nullptr);
    EXPECT_EQ(narrow.GetBox(0)->GetLine(0)->m_nFirstChild, 0);
    EXPECT_EQ(narrow.GetBox(0)->GetLine(0)->m_nChildCount, 1);
}

TEST(Kanbun, ClickBeforeAKuntenLineFindsItsFirstCharacter)
{
    CEditKunten part;
    AppendText(part, u"ab");
    part.AddLineEnd();
    LayoutDevice device;
    device.Measure(part, 100000);
    CEditLayoutParams record;
    record.m_nPenX = 5000;
    part.Place(&record, FALSE);
    int side = -1;
    EXPECT_EQ(part.HitTest(5000 - 900, part.m_nHeight / 2, side), part.GetChildAt(0));
    EXPECT_EQ(side, 0);
}

TEST(Kanbun, TypeSwitchRestoresItsPartsAndUndoesInOrder)
{
    std::unique_ptr<CEditKan> block = Block(FALSE);
    CEditKunten* punctuation = block->GetPunctuationPart();
    CEditKunten* close = block->GetCloseBracketPart();
    CEditUndoHistory history;
    auto* step = new CEditUndoRecord;
    block->SetKanType(1, nullptr, step);
    EXPECT_EQ(KindsOf(*block), (std::vector<DWORD>{K, K, O, O, K}));
    // Half the kanji's 1000 at the half points the file holds: 14pt.
    EXPECT_EQ(block->m_cell.Format().m_logFont.lfHeight, -494);
    history.PushUndoRecord(step);

    CEditUndoReplay replay(history);
    replay.Undo(*step);
    EXPECT_EQ(block->m_nKanType, 0);
    ASSERT_TRUE(block->IsWhole());
    EXPECT_EQ(block->GetPunctuationPart(), punctuation);
    EXPECT_EQ(block->GetCloseBracketPart(), close);
    replay.Redo(*step);
    EXPECT_EQ(block->m_nKanType, 1);
    EXPECT_TRUE(block->IsWhole());

    // Back to A without undo: the new parts advance 50.
    block->SetKanType(0, nullptr, nullptr);
    EXPECT_EQ(AdvancesOf(*block), (std::vector<LONG>{40, 50, 0, 0, 50, 60, 50}));
    EXPECT_EQ(block->GetPunctuationPart()->GetLastChild()->m_nKind, kKindEditKanCR);
    EXPECT_EQ(static_cast<CEditNode*>(block->GetPunctuationPart()->GetLastChild())->Format().m_logFont.lfHeight, -494);
    history.ClearUndoHistory(block.get(), nullptr); // frees the parts the redo dropped
}

TEST(Kanbun, TextSettersSizeMarksFromTheKanji)
{
    std::unique_ptr<CEditKan> block = Block(FALSE, -900);
    block->SetPunctuationText(CStringW(u"○"), nullptr);
    auto* circle = static_cast<CEditNode*>(block->GetPunctuationPart()->GetChildAt(0));
    // A third and a half of the kanji's 900 at the half points the file
    // holds: 8.5pt and 13pt.
    EXPECT_EQ(circle->Format().m_logFont.lfHeight, -300);
    block->SetPunctuationText(CStringW(u"レ"), nullptr);
    auto* re = static_cast<CEditNode*>(block->GetPunctuationPart()->GetChildAt(0));
    EXPECT_STREQ(re->Format().m_logFont.lfFaceName, "@Korvane Gaiji");
    EXPECT_EQ(re->Format().m_logFont.lfHeight, -459);

    LOGFONTA gaiji = CEditKanChar().Format().m_logFont;
    std::strcpy(gaiji.lfFaceName, "Korvane Gaiji");
    block->SetOpenBracketText(CStringW(u"「"), &gaiji);
    CStringW text;
    EXPECT_TRUE(block->GetOpenBracketText(text));
    EXPECT_EQ(text, CStringW(u"「"));
    block->SetCloseBracketText(CStringW(u"」"), nullptr);
    EXPECT_FALSE(block->GetCloseBracketText(text));
    EXPECT_EQ(text, CStringW(u"」"));
    EXPECT_EQ(block->GetCloseBracketPart()->GetLastChild()->m_nKind, kKindEditKanCR);
}

TEST(Kanbun, LockedBlockKeepsTheCaretOutAndRefusesChanges)
{
    std::unique_ptr<CEditKan> block = Block(FALSE);
    block->LockParts(TRUE);
    EXPECT_TRUE(block->IsLocked());
    EXPECT_EQ(block->GetKanji()->m_bCaretStop, 0);
    block->SetKanType(1, nullptr, nullptr);
    EXPECT_EQ(block->m_nKanType, 0);
    block->SetPunctuationText(CStringW(u"○"), nullptr);
    CStringW text;
    block->GetPunctuationText(text);
    EXPECT_TRUE(text.IsEmpty());
    block->LockParts(FALSE);
    EXPECT_EQ(block->GetKanji()->m_bCaretStop, 1);
    for (int i = 0; i < block->GetChildCount(); ++i)
        EXPECT_EQ(static_cast<CEditNode*>(block->GetChildAt(i))->m_bCaretStop, 0);
}

TEST(Kanbun, ArchiveKeepsAWholeBlockAndRefusesAnyOther)
{
    std::unique_ptr<CEditKan> block = Block(TRUE);
    block->SetReturnMarkText(CStringW(u"一"), nullptr);
    const std::vector<BYTE> bytes = formula_test::Store(*block);
    CEditKan loaded;
    formula_test::Load(loaded, bytes);
    EXPECT_EQ(loaded.m_nKanType, 1);
    EXPECT_TRUE(loaded.IsWhole());
    CStringW text;
    loaded.GetReturnMarkText(text);
    EXPECT_EQ(text, CStringW(u"一"));

    // Type A stored, but the parts of type B: refused.
    block->m_nKanType = 0;
    const std::vector<BYTE> wrong = formula_test::Store(*block);
    CEditKan refused;
    EXPECT_THROW(formula_test::Load(refused, wrong), CArchiveException);

    // A block not whole answers null and does nothing.
    CEditKan partial;
    partial.AppendChild(new CEditKunten);
    EXPECT_EQ(partial.GetKanjiPart(), nullptr);
    EXPECT_EQ(partial.FirstCaretLeaf(), nullptr);
    partial.SetKanType(1, nullptr, nullptr);
    partial.ApplyKanjiSize(nullptr);
    EXPECT_EQ(partial.GetChildCount(), 1);
}

// Typing into a kunten part stops at its mark kind of characters.
TEST(Kanbun, TypedStringsStopAtThePartsMarkKind)
{
    std::unique_ptr<CEditKan> block = Block(FALSE);
    struct Case {
        CEditKunten* part;
        int characters;
    } cases[] = {{block->GetOpenBracketPart(), 1}, {block->GetReturnMarkPart(), 2}};
    for (const Case& c : cases) {
        CEditCaret caret;
        caret.PutBefore(static_cast<CEditNode*>(c.part->GetLastChild()));
        CEditUndoRecord step;
        EXPECT_TRUE(c.part->InsertString(&caret, CStringW(u"一二三"), &step));
        EXPECT_EQ(c.part->GetChildCount(), c.characters + 1);
    }
}

TEST(Kanbun, SwitchToBTakesTheCaretOutOfTheDroppedParts)
{
    for (bool withUndo : {false, true}) {
        SCOPED_TRACE(withUndo ? "with undo" : "without undo");
        std::unique_ptr<CEditKan> block = Block(FALSE);
        block->SetPunctuationText(CStringW(u"。"), nullptr);
        CEditCaret caret;
        // A selection from the punctuation's character to its line end.
        caret.PutBefore(block->GetPunctuationPart()->GetEditChild(1));
        caret.m_pAnchor = block->GetPunctuationPart()->GetEditChild(0);
        CEditUndoHistory history;
        auto* step = new CEditUndoRecord;
        block->SetKanType(1, &caret, withUndo ? step : nullptr);
        history.PushUndoRecord(step);
        ASSERT_TRUE(block->IsTypeB());
        EXPECT_EQ(caret.GetNode(), block->GetKanji());
        EXPECT_FALSE(caret.HasSelection());
        history.ClearUndoHistory(block.get(), nullptr); // frees the dropped parts
    }

    // Only the anchor in the closing bracket: the caret moves as well.
    std::unique_ptr<CEditKan> block = Block(FALSE);
    CEditCaret caret;
    caret.PutBefore(block->GetOpenBracketPart()->GetEditChild(0));
    caret.m_pAnchor = block->GetCloseBracketPart()->GetEditChild(0);
    block->SetKanType(1, &caret, nullptr);
    EXPECT_EQ(caret.GetNode(), block->GetKanji());

    // A caret in a part that stays, and any caret going back to A, stay.
    CEditNode* kana = block->GetLeftKanaPart()->GetEditChild(0);
    caret.PutBefore(kana);
    block->SetKanType(0, &caret, nullptr);
    EXPECT_EQ(caret.GetNode(), kana);
    block->SetKanType(1, &caret, nullptr);
    EXPECT_EQ(caret.GetNode(), kana);
}

TEST(Kanbun, BlockStartingANumberedRunDrawsItsLabelAThirdDown)
{
    std::unique_ptr<CEditKan> block = Block(FALSE);
    block->ChangeFormat()->m_nKasenStyle = 2;
    block->SetKasenNumber(3);
    block->ChangeFormat()->m_nKasenFontSize = 300;
    LayoutDevice device;
    device.Lay(*block, 100000, 1000, 500);
    const CStringW label = KasenRenbanLabelText(*block);
    ASSERT_FALSE(label.IsEmpty());
    auto labels = [&] {
        std::vector<RecordedDrawCall> found;
        for (const RecordedDrawCall& call : device.Draw(*block))
            if (call.op == "TextOut" && call.text == label.View())
                found.push_back(call);
        return found;
    };

    labels();
    const UINT align = device.device.dc->GetTextAlign(); // as the parts leave it
    block->m_nEditReserved = CEditSentence::kRunStart;
    std::vector<RecordedDrawCall> drawn = labels();
    ASSERT_EQ(drawn.size(), 1u);
    const RECT& box = block->BoxRect();
    const POINT at{box.left, box.top + (box.bottom - box.top) / 3};
    EXPECT_EQ(drawn[0].points[0], at);
    EXPECT_EQ(drawn[0].state.textAlign, static_cast<UINT>(TA_BOTTOM));
    EXPECT_EQ(drawn[0].state.font.lfHeight, -300);
    EXPECT_EQ(device.device.dc->GetTextAlign(), align) << "alignment restored";
    // Turned like the text of a vertical page.
    device.mapper.SetVertical(TRUE);
    drawn = labels();
    ASSERT_EQ(drawn.size(), 1u);
    POINT turned = at;
    device.mapper.LPtoDP(&turned);
    EXPECT_EQ(drawn[0].points[0], turned);
    EXPECT_EQ(drawn[0].state.font.lfEscapement, 2700);
    EXPECT_EQ(drawn[0].state.font.lfOrientation, 2700);
    device.mapper.SetVertical(FALSE);

    // Inside a run, or without a numbering style, no label.
    block->m_nEditReserved = CEditSentence::kRunEnd;
    EXPECT_TRUE(labels().empty());
    block->m_nEditReserved = CEditSentence::kRunStart;
    block->ChangeFormat()->m_nKasenStyle = 0;
    EXPECT_TRUE(labels().empty());
}

TEST(Kanbun, KuntenLineNodesFollowTheLinesOfTheirPart)
{
    CEditKunten part;
    EXPECT_EQ(part.LineNodeAbove(nullptr, TRUE), nullptr) << "not measured: no box";
    // Three characters 370 wide in a part 800 wide: two lines.
    for (char16_t c : std::u16string(u"一二三"))
        part.AppendChild(new CEditKanChar(static_cast<WCHAR>(c)));
    part.AddLineEnd();
    LayoutDevice device;
    device.Lay(part, 800);
    CEditNode* first = part.GetEditChild(0);
    CEditNode* third = part.GetEditChild(2);
    ASSERT_EQ(third->DisplayLine(), 1);
    EXPECT_EQ(part.LineNodeBelow(first, TRUE), third);
    EXPECT_EQ(part.LineNodeAbove(third, TRUE), first);
    EXPECT_EQ(part.LineNodeAbove(third, FALSE), part.GetEditChild(1)) << "no column: the line's last node";
    EXPECT_EQ(part.LineNodeAbove(first, TRUE), first) << "first line";
    EXPECT_EQ(part.LineNodeBelow(third, TRUE), third) << "last line";
}
