// A worksheet many pages long puts nodes placed in canvas coordinates far
// beyond what a 16-bit number holds: every node must still stand on the
// page it was placed on, and an edit that moves them must leave what a
// layout from scratch gives.
#include "LayoutSnapshot.h"
#include "RootTestSupport.h"

#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The unity batch this file is compiled in holds other files with helpers
// of the same names.
namespace long_worksheet_tests {

using namespace root_test;

namespace {

constexpr int kParagraphs = 48;
constexpr int kTypedCharacters = 40;

// Numbered paragraphs of several lines each, on pages 10000 high: the
// last ones stand more than ten pages down the canvas.
struct LongWorksheet : RootLayout {
    explicit LongWorksheet(int typedFirst)
    {
        for (int i = 0; i < kParagraphs; ++i) {
            auto* paragraph = new CEditSentence;
            paragraph->m_nMainQuestionNo = i + 1;
            paragraph->m_nPartKind = CEditSentence::kPartQuestion;
            paragraph->InitContent();
            paragraph->InsertChildAt(0, new CEditDmonno);
            for (int n = 0; n < 4; ++n) {
                for (char16_t c : std::u16string_view(u"She has lived in Tokyo since she was a child. "))
                    paragraph->InsertChildAt(paragraph->GetChildCount() - 1, new CEditChar(static_cast<WCHAR>(c)));
            }
            root.AppendChild(paragraph);
        }
        Type(typedFirst);
    }
    // Characters typed into the first paragraph: every later one moves down.
    void Type(int count)
    {
        auto& first = *root.GetEditChild(0);
        for (int i = 0; i < count; ++i)
            first.InsertChildAt(1, new CEditChar(u'語'));
    }
    std::vector<LONG> Snapshot()
    {
        std::vector<LONG> values{root.GetPageCount()};
        layout_snapshot::Snapshot(root, values);
        return values;
    }
};

struct PlacementCheck {
    int wide = 0;
    int compactCharacters = 0;
    LONG lowest = 0;
};

// Every visible leaf below node (a paragraph's own box is its first of
// several, its page that of the last) stands, on the canvas, within the
// page it was placed on.
void CheckOnItsPage(const CEditPrint& root, const CEditNode& node, PlacementCheck& check)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const CEditNode* child = node.GetEditChild(i);
        if (!child || child->m_bHidden)
            continue;
        const RECT page = root.GetPageRect(child->PlacedPage());
        const RECT box = child->CanvasBox();
        const RECT hit = child->CanvasHit();
        const LONG baseline = child->CanvasTextOrigin().y;
        const std::string where = "child " + std::to_string(i) + " of a node on page " +
                                  std::to_string(node.PlacedPage()) + ", placed on page " +
                                  std::to_string(child->PlacedPage());
        if (child->GetChildCount() == 0) {
            EXPECT_TRUE(page.top <= box.top && box.bottom <= page.bottom) << where << ": box " << box.top;
            EXPECT_TRUE(page.top <= hit.top && hit.bottom <= page.bottom) << where << ": hit " << hit.top;
        }
        if (child->m_nKind == kKindEditChar) {
            EXPECT_TRUE(box.top <= baseline && baseline <= box.bottom) << where << ": baseline " << baseline;
            check.compactCharacters += child->HoldsWidePlacedPosition() ? 0 : 1;
        }
        check.wide += child->HoldsWidePlacedPosition() ? 1 : 0;
        check.lowest = std::max(check.lowest, box.bottom);
        CheckOnItsPage(root, *child, check);
    }
}

int CharacterCount(const CEditPrint& root)
{
    int count = 0;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const CEditNode& paragraph = *root.GetEditChild(i);
        for (int c = 0; c < paragraph.GetChildCount(); ++c)
            count += paragraph.GetEditChild(c)->m_nKind == kKindEditChar ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(LongWorksheetPlacement, NodesFarDownTheCanvasStandOnTheirPagesAndMoveAsAFreshLayoutPlacesThem)
{
    LongWorksheet edited(0);
    edited.Layout();
    ASSERT_GT(edited.root.GetPageCount(), 4);
    edited.Type(kTypedCharacters);
    edited.Layout();

    PlacementCheck check;
    CheckOnItsPage(edited.root, edited.root, check);
    // The worksheet reaches far beyond 16 bits, the numbers and lines down
    // there are held wide, and the characters, placed on their lines, are not.
    EXPECT_GT(check.lowest, 3 * 32768);
    EXPECT_GT(check.wide, kParagraphs / 2);
    EXPECT_EQ(check.compactCharacters, CharacterCount(edited.root));

    LongWorksheet fresh(kTypedCharacters);
    fresh.Layout();
    EXPECT_EQ(edited.Snapshot(), fresh.Snapshot());
}

} // namespace long_worksheet_tests
