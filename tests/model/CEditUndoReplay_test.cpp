#include "EditTestSupport.h"
#include "UndoTestSupport.h"

#include "model/CEditCR.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoReplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace edit_test;
using namespace undo_test;

namespace {

// ---------------------------------------------------------------- properties

// A property setter run with an undo step, and a reading of the property.
struct PropertyCase {
    const char* name;
    std::function<void(CEditCR&, CEditUndoRecord*)> change;
    std::function<std::string(const CEditCR&)> read;
};

std::string Number(long long value)
{
    return std::to_string(value);
}

std::string FontText(const LOGFONTA& font)
{
    return Number(font.lfHeight) + "," + Number(font.lfWidth) + "," + Number(font.lfWeight) + "," +
           Number(font.lfItalic) + "," + Number(font.lfCharSet) + "," + font.lfFaceName;
}

const PropertyCase kPropertyCases[] = {
    {"area width", [](CEditCR& n, CEditUndoRecord* u) { n.SetAreaWidth(5000, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nAreaWidth); }},
    {"font cell size", [](CEditCR& n, CEditUndoRecord* u) { n.SetFontSize(SIZE{120, 500}, u); },
     [](const CEditCR& n) { return Number(n.Format().m_logFont.lfWidth) + "x" + Number(n.Format().m_logFont.lfHeight); }},
    {"bold", [](CEditCR& n, CEditUndoRecord* u) { n.SetBold(TRUE, u); },
     [](const CEditCR& n) { return Number(n.Format().m_logFont.lfWeight); }},
    {"italic", [](CEditCR& n, CEditUndoRecord* u) { n.SetItalic(TRUE, u); },
     [](const CEditCR& n) { return Number(n.Format().m_logFont.lfItalic); }},
    {"face", [](CEditCR& n, CEditUndoRecord* u) { n.SetFontFace("Arial", u); },
     [](const CEditCR& n) { return FontText(n.Format().m_logFont); }},
    {"colour", [](CEditCR& n, CEditUndoRecord* u) { n.SetColor(RGB(255, 0, 0), u); },
     [](const CEditCR& n) { return Number(n.Format().m_crColor); }},
    {"background", [](CEditCR& n, CEditUndoRecord* u) { n.SetBackground(RGB(0, 0, 255), u); },
     [](const CEditCR& n) { return Number(n.Format().m_crBackground); }},
    {"pattern", [](CEditCR& n, CEditUndoRecord* u) { n.SetBackgroundPattern(3, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nBackgroundPattern); }},
    {"expanded", [](CEditCR& n, CEditUndoRecord* u) { n.SetExpanded(TRUE, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nFontStretch); }},
    {"condensed", [](CEditCR& n, CEditUndoRecord* u) { n.SetCondensed(TRUE, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nFontStretch); }},
    {"subscript", [](CEditCR& n, CEditUndoRecord* u) { n.SetSubscript(TRUE, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nBaselineShift); }},
    {"superscript", [](CEditCR& n, CEditUndoRecord* u) { n.SetSuperscript(TRUE, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nBaselineShift); }},
    {"whole font",
     [](CEditCR& n, CEditUndoRecord* u) {
         LOGFONTA font = n.Format().m_logFont;
         font.lfHeight = -999;
         font.lfWeight = FW_BOLD;
         std::strcpy(font.lfFaceName, "Courier New");
         n.SetLogFont(font, u);
     },
     [](const CEditCR& n) { return FontText(n.Format().m_logFont); }},
    {"underline kind", [](CEditCR& n, CEditUndoRecord* u) { n.SetUnderlineKind(2, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nUnderlineKind); }},
    {"underline width", [](CEditCR& n, CEditUndoRecord* u) { n.SetUnderlineWidth(3, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nUnderlineWidth); }},
    {"line-through kind", [](CEditCR& n, CEditUndoRecord* u) { n.SetLineThroughKind(1, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nLineThroughKind); }},
    {"line-through width", [](CEditCR& n, CEditUndoRecord* u) { n.SetLineThroughWidth(3, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nLineThroughWidth); }},
    {"border kind", [](CEditCR& n, CEditUndoRecord* u) { n.SetBorderKind(4, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nBorderKind); }},
    {"border width", [](CEditCR& n, CEditUndoRecord* u) { n.SetBorderWidth(3, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nBorderWidth); }},
    {"before-edge kind", [](CEditCR& n, CEditUndoRecord* u) { n.SetBeforeEdgeKind(5, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nBeforeEdgeKind); }},
    {"before-edge width", [](CEditCR& n, CEditUndoRecord* u) { n.SetBeforeEdgeWidth(3, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nBeforeEdgeWidth); }},
    {"after-edge kind", [](CEditCR& n, CEditUndoRecord* u) { n.SetAfterEdgeKind(6, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nAfterEdgeKind); }},
    {"after-edge width", [](CEditCR& n, CEditUndoRecord* u) { n.SetAfterEdgeWidth(3, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nAfterEdgeWidth); }},
    {"line-end alignment", [](CEditCR& n, CEditUndoRecord* u) { n.SetTextAlign(2, u); },
     [](const CEditCR& n) { return Number(n.m_nTextAlign); }},
    {"numbering style", [](CEditCR& n, CEditUndoRecord* u) { n.SetKasenStyle(4, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nKasenStyle); }},
    {"label size", [](CEditCR& n, CEditUndoRecord* u) { n.SetKasenFontSize(282, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nKasenFontSize); }},
    {"label face", [](CEditCR& n, CEditUndoRecord* u) { n.SetKasenFaceName("Arial", u); },
     [](const CEditCR& n) { return std::string(n.Format().m_szKasenFaceName); }},
    {"forced number", [](CEditCR& n, CEditUndoRecord* u) { n.SetKasenForcedNumber(7, u); },
     [](const CEditCR& n) { return Number(n.Format().m_nKasenForcedNumber); }},
    {"label string", [](CEditCR& n, CEditUndoRecord* u) { n.SetKasenLabel(CStringW(u"(ア)"), u); },
     [](const CEditCR& n) { return Number(n.Format().m_strKasenLabel.GetLength()); }},
};

TEST(UndoReplayProperties, EachPropertyGoesBackAndForth)
{
    InstalledFonts fonts;
    for (const PropertyCase& c : kPropertyCases) {
        CEditCR node;
        const std::string before = c.read(node);
        CEditUndoRecord step;
        c.change(node, &step);
        const std::string after = c.read(node);
        ASSERT_NE(before, after) << c.name;
        ASSERT_EQ(step.GetCount(), 1) << c.name;

        CEditUndoHistory history;
        CEditUndoReplay replay(history);
        node.m_bDirty = 0;
        CEditUndoReplayResult result = replay.Undo(step);
        EXPECT_TRUE(result.completed) << c.name;
        EXPECT_TRUE(result.changed) << c.name;
        EXPECT_EQ(c.read(node), before) << c.name;
        EXPECT_EQ(node.m_bDirty, 1) << c.name;

        node.m_bDirty = 0;
        result = replay.Redo(step);
        EXPECT_TRUE(result.completed) << c.name;
        EXPECT_EQ(c.read(node), after) << c.name;
        EXPECT_EQ(node.m_bDirty, 1) << c.name;
    }
}

TEST(UndoReplayProperties, ItemsReplayNewestFirstOnUndoAndOldestFirstOnRedo)
{
    CEditChar node(u'a');
    CEditUndoRecord step;
    node.SetColor(RGB(255, 0, 0), &step);
    node.SetColor(RGB(0, 255, 0), &step);
    CEditUndoHistory history;
    CEditUndoReplay replay(history);
    replay.Undo(step);
    EXPECT_EQ(node.Format().m_crColor, RGB(0, 0, 0));
    replay.Redo(step);
    EXPECT_EQ(node.Format().m_crColor, RGB(0, 255, 0));
}

TEST(UndoReplayProperties, ClassPropertiesReachOnlyTheirClass)
{
    constexpr DWORD kBlockKind = kKindEditKan;
    CEditUndoReplay::RegisterIntegerProperty(UndoId::KanbunType, kBlockKind,
                                             [](CEditNode* node, LONG value) { node->m_nEditReserved = value; });
    CEditNode block(kBlockKind);
    CEditChar other(u'a');
    CEditUndoRecord step;
    step.AddValueChange(UndoId::KanbunType, &block, 0, 1);
    step.AddValueChange(UndoId::KanbunType, &other, 0, 1);
    step.AddValueChange(UndoId::TextAlign, &other, 0, 2);
    CEditUndoHistory history;
    CEditUndoReplay replay(history);
    EXPECT_TRUE(replay.Redo(step).completed);
    EXPECT_EQ(block.m_nEditReserved, 1);
    EXPECT_EQ(other.m_nEditReserved, 0);
    EXPECT_TRUE(replay.Undo(step).completed);
    EXPECT_EQ(block.m_nEditReserved, 0);
}

TEST(UndoReplayProperties, UnknownItemStillReportsTheChangesMade)
{
    CEditChar node(u'a');
    CEditUndoRecord step;
    node.SetColor(RGB(255, 0, 0), &step);
    step.AddValueChange(999, &node, 0, 1);
    node.SetBold(TRUE, &step);
    CEditUndoHistory history;
    CEditUndoReplay replay(history);
    for (bool undo : {true, false}) {
        const CEditUndoReplayResult result = undo ? replay.Undo(step) : replay.Redo(step);
        EXPECT_TRUE(result.replayed);
        EXPECT_TRUE(result.changed); // the document must be marked modified
        EXPECT_FALSE(result.completed);
        EXPECT_EQ(node.Format().m_crColor, undo ? RGB(0, 0, 0) : RGB(255, 0, 0));
        EXPECT_EQ(node.Format().m_logFont.lfWeight, undo ? FW_NORMAL : FW_BOLD);
    }
}

TEST(UndoReplayViewMode, NameBoxModeItemsNeedTheNameBox)
{
    CEditNode nameBox(kKindEditKimeiran);
    CEditChar notABox(u'a');
    CEditUndoHistory history;
    CEditUndoReplay replay(history);
    CEditViewMode mode;
    replay.SetViewMode(&mode);

    CEditUndoRecord enter;
    enter.AddValueChange(UndoId::EnterNameBoxMode, &nameBox, CEditViewMode::kNormal, CEditViewMode::kNameBox);
    EXPECT_TRUE(replay.Redo(enter).completed);
    EXPECT_EQ(mode.mode, CEditViewMode::kNameBox);
    EXPECT_EQ(mode.nameBox, &nameBox);
    EXPECT_TRUE(replay.Undo(enter).completed);
    EXPECT_EQ(mode.mode, CEditViewMode::kNormal);
    EXPECT_EQ(mode.nameBox, nullptr);

    CEditUndoRecord leave;
    leave.AddValueChange(UndoId::LeaveEditMode, &nameBox, CEditViewMode::kNameBox, CEditViewMode::kNormal);
    EXPECT_TRUE(replay.Undo(leave).completed);
    EXPECT_EQ(mode.nameBox, &nameBox);
    EXPECT_TRUE(replay.Redo(leave).completed);
    EXPECT_EQ(mode.mode, CEditViewMode::kNormal);

    // Items naming another node leave the mode alone and do not complete.
    CEditUndoRecord wrongEnter, wrongLeave;
    wrongEnter.AddValueChange(UndoId::EnterNameBoxMode, &notABox, 0, 4);
    wrongLeave.AddValueChange(UndoId::LeaveEditMode, &notABox, 4, 0);
    EXPECT_FALSE(replay.Redo(wrongEnter).completed);
    EXPECT_FALSE(replay.Undo(wrongLeave).completed);
    EXPECT_EQ(mode.mode, CEditViewMode::kNormal);
    EXPECT_EQ(mode.nameBox, nullptr);
}

// ---------------------------------------------------------------- structure

struct StructuralCase {
    const char* name;
    DWORD id;
    const char* before; // letters before the change ('x' is the node changed)
    const char* after;
};

const StructuralCase kStructuralCases[] = {
    {"insert before", UndoId::InsertBefore, "ab", "axb"},
    {"insert at index", UndoId::InsertAtIndex, "ab", "axb"},
    {"insert page name box", UndoId::InsertPageNameBox, "ab", "axb"},
    {"remove before", UndoId::RemoveBefore, "axb", "ab"},
    {"remove deleted", UndoId::RemoveDeleted, "axb", "ab"},
    {"remove at index", UndoId::RemoveAtIndex, "axb", "ab"},
    {"remove page name box", UndoId::RemovePageNameBox, "axb", "ab"},
};

TEST(UndoReplayStructure, EachOperationGoesBackAndForthWithTheSameNode)
{
    constexpr LONG kPage = 2;
    for (const StructuralCase& c : kStructuralCases) {
        CEditNode parent(kKindEditSentence);
        for (const char* p = c.before; *p; ++p)
            AppendLetter(parent, *p);
        CountedChar* x = parent.GetChildCount() == 3 ? static_cast<CountedChar*>(parent.GetChildAt(1))
                                                     : new CountedChar(u'x');
        auto* b = static_cast<CEditNode*>(parent.GetChildAt(parent.GetChildCount() - 1));
        const bool atIndex = c.id == UndoId::InsertAtIndex || c.id == UndoId::RemoveAtIndex ||
                             c.id == UndoId::InsertPageNameBox || c.id == UndoId::RemovePageNameBox;
        // The change as the editing command makes it.
        if (c.id & UndoId::InsertionBit)
            b->InsertBefore(x);
        else
            x->Detach();
        ASSERT_EQ(Letters(parent), c.after) << c.name;
        auto step = std::make_unique<CEditUndoRecord>();
        if (atIndex)
            step->AddNodeMove(c.id, x, b, 1, &parent, kPage, nullptr);
        else
            step->AddNodeChange(c.id, x, b, 0, nullptr);

        CEditUndoHistory history;
        CEditUndoReplay replay(history);
        std::map<LONG, BOOL> pageFlags;
        replay.SetPageNameBoxFlagSetter([&](LONG page, BOOL set) { pageFlags[page] = set; });
        CEditUndoRecord* pushed = step.get();
        history.PushUndoRecord(step.release());

        CEditUndoReplayResult result = replay.UndoNext();
        EXPECT_TRUE(result.completed) << c.name;
        EXPECT_EQ(result.caretNode, b) << c.name;
        EXPECT_EQ(Letters(parent), c.before) << c.name;
        EXPECT_EQ(x->GetParent() == &parent, std::string(c.before).size() == 3) << c.name;
        EXPECT_TRUE(history.IsDeferred(x)) << c.name;

        EXPECT_EQ(history.NextRedoRecord(), pushed);
        result = replay.Redo(*pushed);
        EXPECT_TRUE(result.completed) << c.name;
        EXPECT_EQ(Letters(parent), c.after) << c.name;
        if (std::string(c.after).size() == 3) {
            EXPECT_EQ(parent.GetChildAt(1), x) << c.name;
        }

        const bool pageBox = c.id == UndoId::InsertPageNameBox || c.id == UndoId::RemovePageNameBox;
        if (pageBox) {
            ASSERT_EQ(pageFlags.count(kPage), 1u) << c.name;
            EXPECT_EQ(pageFlags[kPage], (c.id & UndoId::InsertionBit) ? TRUE : FALSE) << c.name;
        } else {
            EXPECT_TRUE(pageFlags.empty()) << c.name;
        }
        history.ClearUndoHistory(&parent, nullptr);
    }
}

TEST(UndoReplayStructure, NodeThatCannotGoBackStaysDeferred)
{
    CEditNode parent(kKindEditSentence);
    AppendLetter(parent, 'a');
    CountedChar* b = AppendLetter(parent, 'b');
    CEditUndoHistory history;
    CEditUndoReplay replay(history);
    auto step = std::make_unique<CEditUndoRecord>();
    RemoveNode(b, *step);                             // its second node is null
    step->AddValueChange(UndoId::Color, b, 0, 0xFF);  // a property item still replays
    history.PushUndoRecord(step.release());

    const CEditUndoReplayResult result = replay.UndoNext();
    EXPECT_TRUE(result.changed);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_TRUE(history.IsDeferred(b));
    const int live = CountedChar::live;
    history.ClearUndoHistory(&parent, nullptr);
    EXPECT_EQ(CountedChar::live, live - 1);
}

} // namespace
