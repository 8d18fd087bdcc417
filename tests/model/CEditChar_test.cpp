#include "EditTestSupport.h"

#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditHaiten.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CEditUndoRecord.h"
#include "elements/CFoNode.h"
#include "model/CFontDefaults.h"
#include "model/ProgramFlags.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/GdiObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace char_node_tests {

using namespace edit_test;

namespace {

// Metrics of the recording back end for the default 10.5 pt font
// (lfHeight -371): em 371, internal leading 37.
constexpr LONG kCellHeight = 408;
constexpr LONG kAscent = 327;
constexpr LONG kDescent = 81;
constexpr LONG kHalfWidth = 185;
// The same for the script size (lfHeight -212).
constexpr LONG kScriptAscent = 187;
constexpr LONG kScriptDescent = 46;

class CEditCharLayout : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetLineEndMarkDisplay(FALSE);
        SetVerticalWriting(FALSE);
    }

    // Measures and places node at (x, line top) on a line of the default
    // font's ascent, then draws it.
    void Lay(CEditNode& node, LONG x, LONG lineTop)
    {
        CEditLayoutParams measure;
        node.Measure(screen.dc.get(), &mapper, &measure);
        CEditLayoutParams place;
        place.m_nPenX = x;
        place.m_nLineTop = lineTop;
        place.m_nLineAscent = kAscent;
        node.Place(&place, mapper.IsVertical());
    }

    std::vector<RecordedDrawCall> DrawOn(CEditNode& node, RecordingDC& device)
    {
        device.backend->ClearCalls();
        CEditLayoutParams draw;
        node.Draw(device.dc.get(), &mapper, &draw);
        return device.backend->CallsOf("TextOut");
    }

    RecordingDC screen;
    RecordingDC printer{TRUE};
    CEditMapper mapper;
};

} // namespace

TEST_F(CEditCharLayout, MeasureTakesTheTextExtentAndClearsDirty)
{
    struct Case {
        const char16_t* text;
        LONG letterSpacing;
        LONG width;
    } cases[] = {
        {u"A", 0, kHalfWidth},
        {u"あ", 0, 2 * kHalfWidth},
        {u"A", 30, kHalfWidth + 30},
        {u"A", -30, kHalfWidth},
    };
    for (const Case& c : cases) {
        CEditChar node{CStringW(c.text)};
        CEditLayoutParams params;
        params.m_nLetterSpacing = c.letterSpacing;
        node.Measure(screen.dc.get(), &mapper, &params);
        EXPECT_EQ(node.m_nWidth, c.width);
        EXPECT_EQ(node.m_nHeight, kCellHeight);
        EXPECT_EQ(node.m_nAscent, kAscent);
        EXPECT_EQ(node.m_nCentre, kCellHeight / 2);
        EXPECT_EQ(node.m_textMetric->tmDescent, kDescent);
        EXPECT_EQ(node.m_bDirty, 0);
    }

    // A clean node is not measured again.
    CEditChar node(u'A');
    CEditLayoutParams params;
    node.Measure(screen.dc.get(), &mapper, &params);
    node.SetTextW(u"ああ");
    node.Measure(screen.dc.get(), &mapper, &params);
    EXPECT_EQ(node.m_nWidth, kHalfWidth);
    node.SetString(CStringW(u"ああ"));
    node.Measure(screen.dc.get(), &mapper, &params);
    EXPECT_EQ(node.m_nWidth, 4 * kHalfWidth);
}

TEST_F(CEditCharLayout, CharactersOfOneFontShareMetricsAndANewSizeChangesOnlyItsOwn)
{
    CEditChar first(u'A');
    CEditChar second(u'B');
    CEditLayoutParams params;
    first.Measure(screen.dc.get(), &mapper, &params);
    second.Measure(screen.dc.get(), &mapper, &params);
    EXPECT_EQ(&first.m_textMetric.Get(), &second.m_textMetric.Get());

    second.SetFontSize(SIZE{0, 212}, nullptr);
    second.Measure(screen.dc.get(), &mapper, &params);
    first.m_bDirty = 1;
    first.Measure(screen.dc.get(), &mapper, &params);
    EXPECT_EQ(second.m_textMetric->tmAscent, kScriptAscent);
    EXPECT_EQ(first.m_textMetric->tmAscent, kAscent);
    EXPECT_EQ(first.m_textMetric->tmDescent, kDescent);
    EXPECT_EQ(first.m_nHeight, kCellHeight);
}

TEST_F(CEditCharLayout, EmptyCharacterIsOneWideOneCellHighAndDrawsNothing)
{
    CEditChar node;
    EXPECT_EQ(node.m_nCharKind, CEditChar::kCharEmpty);
    Lay(node, 100, 200);
    EXPECT_EQ(node.m_nWidth, 1);
    EXPECT_EQ(node.m_nHeight, kCellHeight);
    EXPECT_TRUE(DrawOn(node, screen).empty());
    EXPECT_TRUE(DrawOn(node, printer).empty());
}

TEST_F(CEditCharLayout, PlaceSetsOriginAndBoxFromTheLine)
{
    struct Case {
        LONG shift;
        LONG baseline;
        LONG ascent;
    } cases[] = {
        {0, 2000 + kAscent, kAscent},
        {2, 2000 + kAscent - kScriptAscent, kScriptAscent}, // raised by its own ascent
        {1, 2000 + kAscent + kScriptDescent, kScriptAscent}, // lowered by its descent
    };
    for (const Case& c : cases) {
        CEditChar node(u'x');
        node.ChangeFormat()->m_nBaselineShift = c.shift;
        Lay(node, 1000, 2000);
        EXPECT_EQ(node.TextOrigin().x, 1000);
        EXPECT_EQ(node.TextOrigin().y, c.baseline) << c.shift;
        EXPECT_EQ(node.BoxRect().left, 1000);
        EXPECT_EQ(node.BoxRect().top, c.baseline - c.ascent);
        EXPECT_EQ(node.BoxRect().right, 1000 + node.m_nWidth);
        EXPECT_EQ(node.BoxRect().bottom, c.baseline - c.ascent + node.m_nHeight);
    }
}

TEST_F(CEditCharLayout, SuperscriptIsDrawnSmallAndRaised)
{
    CEditChar node(u'2');
    node.ChangeFormat()->m_nBaselineShift = 2;
    node.ChangeFormat()->m_crColor = 0xFF0000;
    Lay(node, 1000, 2000);
    EXPECT_EQ(node.m_textMetric->tmAscent, kScriptAscent);

    const auto calls = DrawOn(node, screen);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, u"2");
    EXPECT_EQ(calls[0].state.font.lfHeight, -8); // -212 units at 96 dpi
    EXPECT_EQ(calls[0].points[0].x, 38);         // (1000, 2140) at 96 dpi
    EXPECT_EQ(calls[0].points[0].y, 81);
    EXPECT_EQ(calls[0].state.textColor, 0xFF0000u);
}

TEST_F(CEditCharLayout, TextInsideANoteIsRed)
{
    CEditNode note(kKindEditCyukai);
    CEditNode* inner = new CEditNode(kKindEditCell);
    note.AppendChild(inner);
    auto* inNote = new CEditChar(u'a');
    inner->AppendChild(inNote);
    CEditChar outside(u'a');
    for (CEditChar* node : {inNote, &outside}) {
        node->ChangeFormat()->m_crColor = 0xFF0000; // blue
        Lay(*node, 0, 0);
    }
    for (RecordingDC* device : {&screen, &printer}) {
        auto calls = DrawOn(*inNote, *device);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].state.textColor, 0x0000FFu);
        calls = DrawOn(outside, *device);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].state.textColor, 0xFF0000u);
    }
    // The context's colour is given back.
    EXPECT_EQ(screen.dc->GetTextColor(), 0u);
}

TEST_F(CEditCharLayout, LineEndMarkOnlyOnScreenAndOnlyWhileSwitchedOn)
{
    CEditCR lineEnd;
    Lay(lineEnd, 1000, 0);
    EXPECT_EQ(lineEnd.m_nWidth, 1);

    EXPECT_TRUE(DrawOn(lineEnd, screen).empty()) << "off at start";
    SetLineEndMarkDisplay(TRUE);
    EXPECT_TRUE(DrawOn(lineEnd, printer).empty());
    auto calls = DrawOn(lineEnd, screen);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, u"\u2193");
    EXPECT_EQ(calls[0].state.textColor, 0x808080u);
    // Width 1: the mark stands half a cell height left of the origin.
    EXPECT_EQ(calls[0].points[0].x, MulDiv(96, 1000 - kCellHeight / 2, 2540));
    EXPECT_EQ(calls[0].points[0].y, MulDiv(96, kAscent, 2540));

    // A line end given the width of a character uses half of that width.
    lineEnd.m_nWidth = kHalfWidth;
    calls = DrawOn(lineEnd, screen);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].points[0].x, MulDiv(96, 1000 - kHalfWidth / 2, 2540));

    // A line end that holds text draws it like a character, in print too.
    lineEnd.SetText(CStringW(u"。"));
    lineEnd.m_bDirty = 1;
    Lay(lineEnd, 1000, 0);
    calls = DrawOn(lineEnd, printer);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, u"。");
    EXPECT_EQ(calls[0].state.textColor, 0u);
}

TEST_F(CEditCharLayout, NumberingLabelSizeAddsToTheHeight)
{
    for (BOOL vertical : {FALSE, TRUE}) {
        mapper.SetVertical(vertical);
        CEditChar plain(u'a');
        CEditChar labelled(u'a');
        labelled.ChangeFormat()->m_nKasenStyle = 1;
        labelled.ChangeFormat()->m_nKasenFontSize = 176;
        Lay(plain, 0, 0);
        Lay(labelled, 0, 0);
        EXPECT_EQ(labelled.m_nHeight, plain.m_nHeight + 176);
        EXPECT_EQ(labelled.m_nAscent, plain.m_nAscent + (vertical ? 176 : 0));
        EXPECT_EQ(labelled.m_nCentre, plain.m_nCentre + (vertical ? 176 : 0));
    }
}

TEST_F(CEditCharLayout, ReusedFontIsUsedAndLeftAlive)
{
    LOGFONTA shared = GetDefaultTextFont(FALSE);
    shared.lfHeight = -100;
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&shared));

    CEditChar node(u'a');
    CEditLayoutParams params;
    params.m_hReuseFont = font;
    node.Measure(screen.dc.get(), &mapper, &params);
    EXPECT_EQ(node.m_nWidth, 50);
    EXPECT_EQ(node.m_nHeight, 110);

    screen.backend->ClearCalls();
    node.Draw(screen.dc.get(), &mapper, &params);
    const auto calls = screen.backend->CallsOf("TextOut");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].state.font.lfHeight, -100);
    EXPECT_EQ(GetObjectType(font.m_hObject), OBJ_FONT);
}

TEST_F(CEditCharLayout, VerticalDrawingTurnsFontAndOrigin)
{
    mapper.SetVertical(TRUE);
    CEditChar node(u'縦');
    Lay(node, 2540, 0);
    const auto calls = DrawOn(node, screen);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].state.font.lfEscapement, 2700);
    EXPECT_EQ(calls[0].points[0].x, -MulDiv(96, kAscent, 2540));
    EXPECT_EQ(calls[0].points[0].y, 96);
}

TEST_F(CEditCharLayout, ResetTakesTheDefaultFontOfTheWritingDirection)
{
    SetVerticalWriting(TRUE);
    CEditChar vertical(u'a');
    EXPECT_EQ(std::string(vertical.Format().m_logFont.lfFaceName), "@ＭＳ 明朝");
    EXPECT_EQ(vertical.Format().m_logFont.lfEscapement, 2700);
    SetVerticalWriting(FALSE);

    vertical.ChangeFormat()->m_nKasenStyle = 3;
    vertical.ChangeFormat()->m_crColor = 0xFF;
    vertical.SetHitRect(RECT{1, 2, 3, 4});
    vertical.m_bDirty = 0;
    vertical.SetText(CStringW());
    EXPECT_EQ(vertical.m_nCharKind, CEditChar::kCharEmpty);
    EXPECT_TRUE(vertical.GetText().IsEmpty());
    EXPECT_EQ(vertical.Format().m_nKasenStyle, 0);
    EXPECT_EQ(vertical.Format().m_crColor, 0u);
    EXPECT_EQ(vertical.HitRect().right, 0);
    EXPECT_EQ(vertical.m_bDirty, 1);
    EXPECT_EQ(std::string(vertical.Format().m_logFont.lfFaceName), "ＭＳ Ｐ明朝");

    CEditChar empty;
    empty.SetText(CStringW(u"c"));
    EXPECT_EQ(empty.m_nCharKind, CEditChar::kCharText);

    CEditChar copy;
    empty.ChangeFormat()->m_nFontWeight = 700;
    copy.CopyFrom(empty);
    EXPECT_TRUE(copy.GetText() == u"c");
    EXPECT_EQ(copy.m_nCharKind, CEditChar::kCharText);
    EXPECT_EQ(copy.Format().m_nFontWeight, 700);
}

// Whatever stores a character's text, the kind follows what it holds:
// text for a character holding text, none for an empty one or a line end
// (kind 0 means no character). A kind 0 copied with text is text.
TEST(CEditCharKind, FollowsTheHeldText)
{
    struct Case {
        const char* what;
        std::function<void(CEditChar&)> store;
        LONG character; // the kind of a character given it
        LONG lineEnd;   // the kind of a line end given it
    };
    // A question number or points label shows text that Measure makes; it
    // is of no kind, whatever it is given.
    const Case cases[] = {
        {"SetCharCode", [](CEditChar& c) { c.SetCharCode(u'b'); }, CEditChar::kCharText, CEditChar::kCharEmpty},
        {"SetString", [](CEditChar& c) { c.SetString(CStringW(u"bc")); }, CEditChar::kCharText, CEditChar::kCharEmpty},
        {"SetString empty", [](CEditChar& c) { c.SetString(CStringW()); }, CEditChar::kCharEmpty,
         CEditChar::kCharEmpty},
        {"SetText", [](CEditChar& c) { c.SetText(CStringW(u"b")); }, CEditChar::kCharText, CEditChar::kCharEmpty},
        {"SetText empty", [](CEditChar& c) { c.SetText(CStringW()); }, CEditChar::kCharEmpty, CEditChar::kCharEmpty},
        {"CopyFrom text of kind 0",
         [](CEditChar& c) {
             CEditChar source;
             source.CQVXMLNode::SetText(CStringW(u"b"));
             c.CopyFrom(source);
         },
         CEditChar::kCharText, CEditChar::kCharEmpty},
        {"CopyFrom an empty character", [](CEditChar& c) { c.CopyFrom(CEditChar()); }, CEditChar::kCharEmpty,
         CEditChar::kCharEmpty},
        {"CopyFrom a character", [](CEditChar& c) { c.CopyFrom(CEditChar(WCHAR(u'b'))); }, CEditChar::kCharText,
         CEditChar::kCharEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEditChar character;
        character.m_nCharKind = c.character == CEditChar::kCharText ? CEditChar::kCharEmpty : CEditChar::kCharText;
        c.store(character);
        EXPECT_EQ(character.m_nCharKind, c.character);
        CEditCR lineEnd;
        c.store(lineEnd);
        EXPECT_EQ(lineEnd.m_nCharKind, c.lineEnd);
        CEditMonno number(0);
        CEditHaiten points;
        for (CEditChar* label : {static_cast<CEditChar*>(&number), static_cast<CEditChar*>(&points)}) {
            c.store(*label);
            EXPECT_EQ(label->m_nCharKind, CEditChar::kCharEmpty);
        }
    }
}

// A character is made as Reset leaves one (empty text, default formats in
// the writing direction's font, kind 0, dirty), then given its text: the
// archive form of a made node and of a used one reset and given the same
// text are the same bytes, in both writing directions.
TEST_F(CEditCharLayout, AMadeCharacterIsAResetOneGivenItsText)
{
    const auto archived = [](CEditChar& node) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        node.Serialize(ar);
        ar.Close();
        return file.Detach();
    };
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CEditChar>()> make;
        CStringW text;
    } cases[] = {
        {"empty", [] { return std::make_unique<CEditChar>(); }, CStringW()},
        {"one code unit", [] { return std::make_unique<CEditChar>(WCHAR{u'a'}); }, CStringW(u"a")},
        {"a blank", [] { return std::make_unique<CEditChar>(WCHAR{u' '}); }, CStringW(u" ")},
        {"a text", [] { return std::make_unique<CEditChar>(CStringW(u"ab")); }, CStringW(u"ab")},
        {"an empty text", [] { return std::make_unique<CEditChar>(CStringW()); }, CStringW()},
    };
    for (BOOL vertical : {FALSE, TRUE}) {
        SetVerticalWriting(vertical);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (vertical ? ", vertical" : ""));
            std::unique_ptr<CEditChar> made = c.make();
            CEditChar used(u'x');
            used.ChangeFormat()->m_crColor = 0xFF;
            used.ChangeFormat()->m_logFont.lfWeight = FW_BOLD;
            used.SetHitRect(RECT{1, 2, 3, 4});
            used.m_bDirty = 0;
            used.Reset();
            if (!c.text.IsEmpty())
                used.SetText(c.text);
            EXPECT_EQ(archived(*made), archived(used));
            EXPECT_EQ(&made->Format(), &used.Format());
            EXPECT_EQ(made->m_bDirty, 1);
            EXPECT_TRUE(made->IsChangedBelow());
        }
    }
}

TEST(CEditCRTest, LinePropertiesFromAndToBlocksAndAlignmentUndo)
{
    CEditCR lineEnd;
    EXPECT_EQ(lineEnd.m_nKind, kKindEditCR);
    EXPECT_EQ(lineEnd.m_nLineSpacing, 71);
    EXPECT_EQ(lineEnd.m_nTextAlign, 0);

    CFoBlock block;
    block.m_nTextAlign = 1;
    block.m_nLineSpacing = 100;
    lineEnd.LoadLineProperties(&block);
    EXPECT_EQ(lineEnd.m_nTextAlign, 1);
    EXPECT_EQ(lineEnd.m_nLineSpacing, 100);

    CFoInline run;
    lineEnd.LoadLineProperties(&run);
    EXPECT_EQ(lineEnd.m_nTextAlign, 1);

    CEditUndoRecord undo;
    lineEnd.SetTextAlign(2, &undo);
    ASSERT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(undo.GetItem(0)->m_nId, 129u);
    EXPECT_EQ(undo.GetItem(0)->m_nOldValue, 1);
    EXPECT_EQ(undo.GetItem(0)->m_nNewValue, 2);

    CFoBlock written;
    lineEnd.StoreLineProperties(&written);
    EXPECT_EQ(written.m_nTextAlign, 2);
    EXPECT_EQ(written.m_nLineSpacing, 100);

    lineEnd.LoadLineProperties(nullptr);
    EXPECT_EQ(lineEnd.m_nTextAlign, 0);
    EXPECT_EQ(lineEnd.m_nLineSpacing, 71);
}

} // namespace char_node_tests
