// The document root lays out again only what changed; whatever the edit,
// the result must be the layout (and the drawing) a full layout of the same
// tree gives.
#include "LayoutSnapshot.h"
#include "RootTestSupport.h"

#include "model/CEditHaiten.h"
#include "model/CEditKaiPage.h"
#include "model/CEditKimeiran.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/CEditUndoReplay.h"
#include "model/EditTreeChanges.h"
#include "model/WorksheetPrinting.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace root_layout_tests {

using namespace layout_test;
using namespace root_test;

namespace {

constexpr int kMainQuestions = 6;
constexpr LONG kKeptMark = 77; // written into a line record to see whether it was rebuilt

// A worksheet of several pages in two columns: main questions with
// numbers and points labels, sub-questions, answer parts, a page break and
// a name box on the first page.
struct Worksheet : RootLayout {
    Worksheet()
    {
        root.SetPageSize(8000, 6000);
        root.SetMargins(500, 500, 500, 500); // body 7000 x 5000
        root.SetColumns(2, 400);             // columns 3300 wide
        root.GetNameBox().BuildDefault();
        auto* nameBox = new CEditKimeiran;
        nameBox->BuildDefault();
        root.GetNameBoxLayer().AppendChild(nameBox);
        root.SetPageNameBoxFlag(1, TRUE);
        for (LONG mainNo = 1; mainNo <= kMainQuestions; ++mainNo) {
            CEditSentence* text = AddPart(mainNo, 0, CEditSentence::kPartQuestion, u"次の英文を読みなさい。");
            auto* points = new CEditHaiten;
            points->m_nHaiType = 3;
            points->m_nHaiP1 = 2;
            points->m_nHaiP3 = 6;
            text->InsertChildAt(text->GetChildCount() - 1, points);
            AddPart(mainNo, 0, CEditSentence::kPartAnswerField, u"（1）　（2）");
            for (LONG sub = 1; sub <= 2; ++sub) {
                AddPart(mainNo, sub, CEditSentence::kPartQuestion, u"She has lived in Tokyo since she was a child.");
                AddPart(mainNo, sub, CEditSentence::kPartAnswer, u"ア");
                AddPart(mainNo, sub, CEditSentence::kPartExplanation, u"日本の文化について書きなさい。");
            }
            if (mainNo == 3) {
                auto* pageBreak = new CEditKaiPage;
                pageBreak->InitContent();
                root.AppendChild(pageBreak);
            }
        }
        root.SetUndoHistory(&history);
    }
    ~Worksheet() { history.ClearUndoHistory(&root, &root.GetNameBoxLayer()); }

    CEditSentence* AddPart(LONG mainNo, LONG subNo, LONG kind, std::u16string_view text)
    {
        auto* paragraph = new CEditSentence;
        paragraph->m_nMainQuestionNo = mainNo;
        paragraph->m_nSubQuestionNo = subNo;
        paragraph->m_nPartKind = kind;
        paragraph->InitContent();
        if (kind == CEditSentence::kPartQuestion)
            paragraph->InsertChildAt(0, subNo == 0 ? static_cast<CEditNode*>(new CEditDmonno)
                                                   : new CEditMonno(CEditQuestionNumber::kStyleParen));
        for (char16_t c : text)
            paragraph->InsertChildAt(paragraph->GetChildCount() - 1, new CEditChar(static_cast<WCHAR>(c)));
        root.AppendChild(paragraph);
        return paragraph;
    }

    CEditSentence& Paragraph(int index) { return *static_cast<CEditSentence*>(root.GetChildAt(index)); }
    // A character in the middle of the paragraph.
    CEditNode& MiddleOf(int index) { return *Paragraph(index).GetEditChild(Paragraph(index).GetChildCount() / 2); }

    // One undo step of typing a character before node, pushed to history.
    void Type(CEditNode& before, WCHAR code)
    {
        auto* step = new CEditUndoRecord;
        edit_tree::InsertBefore(new CEditChar(code), &before, step);
        history.PushUndoRecord(step);
    }
    void Undo() { replay.UndoNext(); }
    // Every character in a numbered underline: the runs of the paragraphs
    // that go on over a column or page end are labelled only where they
    // start.
    void UnderlineNumbered()
    {
        for (int i = 0; i < root.GetChildCount(); ++i) {
            for (int c = 0; c < root.GetEditChild(i)->GetChildCount(); ++c) {
                CEditNode* child = root.GetEditChild(i)->GetEditChild(c);
                if (child && child->m_nKind == kKindEditChar)
                    child->SetKasenStyle(1, nullptr);
            }
        }
    }
    // Twelve characters typed into the second paragraph: its lines grow and
    // every later page moves.
    void TypeOnFirstPage()
    {
        for (int i = 0; i < 12; ++i)
            Type(MiddleOf(1), u'語');
    }

    // Every page drawn at its origin, as the recorded calls give it.
    std::vector<std::string> DrawPages()
    {
        std::vector<std::string> pages;
        for (LONG page = 1; page <= root.GetPageCount(); ++page) {
            device.backend->ClearCalls();
            DrawWorksheetPage(root, device.dc.get(), &mapper, page);
            std::string calls;
            for (const RecordedDrawCall& call : device.backend->Calls())
                calls += call.ToString() + "\n";
            pages.push_back(calls);
        }
        return pages;
    }

    CEditUndoHistory history;
    CEditUndoReplay replay{history};
};

std::vector<LONG> Snapshot(Worksheet& sheet)
{
    std::vector<LONG> values{sheet.root.GetPageCount(), sheet.root.m_nWidth, sheet.root.m_nHeight};
    layout_snapshot::Snapshot(sheet.root, values);
    layout_snapshot::Snapshot(sheet.root.GetNameBoxLayer(), values);
    return values;
}

void MarkLines(Worksheet& sheet)
{
    for (int i = 0; i < sheet.root.GetChildCount(); ++i) {
        CEditBox* box = sheet.Paragraph(i).GetBox(0);
        if (box && box->GetLineCount() > 0)
            box->GetLine(0)->m_nLineReserved = kKeptMark;
    }
}

// Indexes of the paragraphs whose first line record was built anew.
std::vector<int> RebuiltParagraphs(Worksheet& sheet)
{
    std::vector<int> rebuilt;
    for (int i = 0; i < sheet.root.GetChildCount(); ++i) {
        const CEditBox* box = sheet.Paragraph(i).GetBox(0);
        if (!box || box->GetLineCount() == 0 || box->GetLine(0)->m_nLineReserved != kKeptMark)
            rebuilt.push_back(i);
    }
    return rebuilt;
}

// Per child, where its boxes stand.
std::vector<std::vector<LONG>> BoxPlaces(Worksheet& sheet)
{
    std::vector<std::vector<LONG>> places;
    for (int i = 0; i < sheet.root.GetChildCount(); ++i) {
        std::vector<LONG>& place = places.emplace_back();
        const CEditContainer* container = CEditContainer::FromNode(&sheet.Paragraph(i));
        for (int b = 0; container && b < container->GetBoxCount(); ++b) {
            const RECT& r = container->GetBox(b)->BoxRect();
            place.insert(place.end(), {r.left, r.top, r.right, r.bottom});
        }
    }
    return places;
}

// Every child whose boxes stand elsewhere after the layout is one the
// root reports placed (or it reports that it placed all).
void ExpectMovedChildrenReported(Worksheet& sheet, const std::vector<std::vector<LONG>>& before)
{
    if (sheet.root.LastPlaceMovedAll())
        return;
    const std::vector<std::vector<LONG>> after = BoxPlaces(sheet);
    const std::vector<int>& placed = sheet.root.GetLastPlacedChildren();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            EXPECT_NE(std::find(placed.begin(), placed.end(), int(i)), placed.end()) << "child " << i;
        }
    }
}

} // namespace

TEST(RootIncrementalLayout, EveryEditLaysOutAndDrawsAsAFullLayoutDoes)
{
    using Edit = std::function<void(Worksheet&)>;
    struct Case {
        const char* name;
        Edit edit;      // on a laid-out worksheet (may lay it out between steps)
        Edit reference; // the same tree before its first layout; null: edit
    };
    const Edit nothing = [](Worksheet&) {};
    const Case cases[] = {
        {"nothing", nothing, nullptr},
        {"a character typed: the line count grows and what follows moves",
         [](Worksheet& s) {
             for (int i = 0; i < 12; ++i)
                 s.Type(s.MiddleOf(4), u'語');
         },
         nullptr},
        {"a character typed that keeps the paragraph's height",
         [](Worksheet& s) { s.Type(*s.Paragraph(5).GetEditChild(1), u'a'); }, nullptr},
        {"typing and its undo", [](Worksheet& s) {
             s.Type(s.MiddleOf(4), u'語');
             s.Layout();
             s.Undo();
         },
         nothing},
        {"a font size set on one character", [](Worksheet& s) { s.MiddleOf(7).SetFontSize(SIZE{0, 900}, nullptr); },
         nullptr},
        {"a font size set and undone", [](Worksheet& s) {
             auto* step = new CEditUndoRecord;
             s.MiddleOf(7).SetFontSize(SIZE{0, 900}, step);
             s.history.PushUndoRecord(step);
             s.Layout();
             s.Undo();
         },
         nothing},
        {"a line end aligned to the right",
         [](Worksheet& s) {
             auto* lineEnd = static_cast<CEditCR*>(s.Paragraph(2).FirstLineEnd());
             lineEnd->SetTextAlign(2, nullptr);
         },
         nullptr},
        {"a paragraph taken out", [](Worksheet& s) { s.root.DeleteChildAt(3); }, nullptr},
        // Code that writes these fields itself tells the root which child
        // changed, as it does for every other change after layout.
        {"a paragraph hidden by hand",
         [](Worksheet& s) {
             s.Paragraph(6).m_bHidden = 2;
             s.Paragraph(6).NoteChangeOnAncestors();
         },
         nullptr},
        {"question numbers changed by hand",
         [](Worksheet& s) {
             for (int i = 0; i < s.root.GetChildCount(); ++i) {
                 if (s.Paragraph(i).m_nMainQuestionNo == 2) {
                     s.Paragraph(i).m_nMainQuestionNo = 12;
                     s.Paragraph(i).NoteChangeOnAncestors();
                 }
             }
         },
         nullptr},
        {"main-question numbers in another style",
         [](Worksheet& s) { s.root.SetDmonnoStyle(CEditQuestionNumber::kStyleCircled); }, nullptr},
        {"dirty flags set by hand", [](Worksheet& s) { s.Paragraph(9).SetDirtyAll(TRUE); }, nullptr},
        {"other margins", [](Worksheet& s) { s.root.SetMargins(700, 500, 500, 500); }, nullptr},
        {"a page drawn at its origin", [](Worksheet& s) { s.DrawPages(); }, nothing},
        {"numbered underlines dealt over other page ends by typing above them",
         [](Worksheet& s) {
             s.UnderlineNumbered();
             s.Layout();
             s.TypeOnFirstPage();
         },
         [](Worksheet& s) {
             s.UnderlineNumbered();
             s.TypeOnFirstPage();
         }},
        {"a paragraph measured past the root",
         [](Worksheet& s) { s.LayoutDevice::Measure(s.Paragraph(4), 1200); }, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet edited;
        edited.Layout();
        edited.Layout();
        c.edit(edited);
        const auto placesBefore = BoxPlaces(edited);
        edited.Layout();
        if (edited.root.GetChildCount() == int(placesBefore.size()))
            ExpectMovedChildrenReported(edited, placesBefore);

        Worksheet fresh;
        (c.reference ? c.reference : c.edit)(fresh);
        fresh.Layout();

        ASSERT_GE(fresh.root.GetPageCount(), 3);
        EXPECT_EQ(Snapshot(edited), Snapshot(fresh));
        EXPECT_EQ(edited.DrawPages(), fresh.DrawPages());
        // Drawing placed the pages at their origins: the canvas layout
        // comes back as it was.
        edited.Layout();
        fresh.Layout();
        EXPECT_EQ(Snapshot(edited), Snapshot(fresh));
    }
}

// The pass below an edit keeps or moves the paragraphs it was told nothing
// of without reading them: a change far below the edit, made in the same
// step, must still reach the layout.
TEST(RootIncrementalLayout, AChangeFarBelowAnEditIsLaidOutWithIt)
{
    using Step = std::function<void(Worksheet&)>;
    auto last = [](Worksheet& s) -> CEditSentence& { return s.Paragraph(s.root.GetChildCount() - 1); };
    struct Case {
        const char* name;
        Step before; // before the first layout, on both worksheets; null: nothing
        Step below;  // the change far below, after the typing on the first page
    };
    const Case cases[] = {
        {"the last question's sub-questions renumbered",
         [](Worksheet& s) {
             for (int i = 0; i < s.root.GetChildCount(); ++i) {
                 if (s.Paragraph(i).m_nMainQuestionNo == kMainQuestions && s.Paragraph(i).m_nSubQuestionNo == 2)
                     s.Paragraph(i).m_nSubQuestionNo = 5;
             }
         },
         [](Worksheet& s) { s.root.RenumberSubQuestions(kMainQuestions); }},
        {"the last question's main number given back by renumbering",
         [](Worksheet& s) {
             for (int i = 0; i < s.root.GetChildCount(); ++i) {
                 if (s.Paragraph(i).m_nMainQuestionNo == kMainQuestions)
                     s.Paragraph(i).m_nMainQuestionNo = 9;
             }
         },
         [](Worksheet& s) { s.root.RenumberQuestions(); }},
        {"the last paragraph hidden",
         nullptr,
         [&](Worksheet& s) {
             last(s).m_bHidden = 2;
             last(s).NoteChangeOnAncestors();
         }},
        {"the last paragraph's part kind changed, and with it its label",
         nullptr,
         [&](Worksheet& s) {
             last(s).m_nPartKind = CEditSentence::kPartAnswer;
             last(s).NoteChangeOnAncestors();
         }},
        {"the last paragraph's dirty flags set", nullptr, [&](Worksheet& s) { last(s).SetDirtyAll(TRUE); }},
        {"every dirty flag set from the root", nullptr, [](Worksheet& s) { s.root.SetDirtyAll(TRUE); }},
        {"the number style changed", nullptr,
         [](Worksheet& s) { s.root.SetDmonnoStyle(CEditQuestionNumber::kStyleCircled); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet edited;
        if (c.before)
            c.before(edited);
        edited.Layout();
        edited.Layout();
        edited.TypeOnFirstPage();
        c.below(edited);
        edited.Layout();

        Worksheet fresh;
        if (c.before)
            c.before(fresh);
        fresh.TypeOnFirstPage();
        c.below(fresh);
        fresh.Layout();

        EXPECT_EQ(Snapshot(edited), Snapshot(fresh));
        EXPECT_EQ(edited.DrawPages(), fresh.DrawPages());
    }
}

TEST(RootIncrementalLayout, AnUnchangedWorksheetIsNeitherMeasuredNorPlacedAgain)
{
    Worksheet sheet;
    sheet.Layout();
    const unsigned long before = CEditContainer::LayoutGeneration();
    // Numbers and points labels make their texts in every measure; that is
    // no change of the worksheet.
    sheet.Layout();
    EXPECT_EQ(CEditContainer::LayoutGeneration(), before);
    EXPECT_FALSE(sheet.root.LastPlaceMovedAll());
    EXPECT_TRUE(sheet.root.GetLastPlacedChildren().empty());
    EXPECT_FALSE(sheet.root.IsChangedBelow());
    for (int i = 0; i < sheet.root.GetChildCount(); ++i)
        EXPECT_FALSE(sheet.Paragraph(i).IsChangedBelow()) << i;
}

TEST(RootIncrementalLayout, AnEditInPlaceBreaksOnlyItsParagraph)
{
    // Paragraph 6 is an answer of one character: none of these edits
    // changes its height.
    struct Case {
        const char* name;
        std::function<void(Worksheet&)> edit;
    } cases[] = {
        {"typed", [](Worksheet& s) { s.Type(*s.Paragraph(6).GetEditChild(0), u'a'); }},
        {"bold", [](Worksheet& s) { s.Paragraph(6).GetEditChild(0)->SetBold(TRUE, nullptr); }},
        {"text of a character", [](Worksheet& s) {
             static_cast<CEditChar*>(s.Paragraph(6).GetEditChild(0))->SetText(CStringW(u'イ'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet sheet;
        sheet.Layout();
        const LONG height = sheet.Paragraph(6).m_nHeight;
        MarkLines(sheet);
        c.edit(sheet);
        EXPECT_TRUE(sheet.root.IsChangedBelow());
        EXPECT_TRUE(sheet.Paragraph(6).IsChangedBelow());
        EXPECT_FALSE(sheet.Paragraph(5).IsChangedBelow());
        sheet.Layout();
        EXPECT_EQ(sheet.Paragraph(6).m_nHeight, height);
        EXPECT_EQ(RebuiltParagraphs(sheet), std::vector<int>{6});
        EXPECT_FALSE(sheet.root.LastPlaceMovedAll());
        EXPECT_EQ(sheet.root.GetLastPlacedChildren(), std::vector<int>{6});
    }
}

namespace {

// A layout that places at once only the children with a box on the pages
// first to last.
void LayoutPlacingOnly(Worksheet& sheet, LONG first, LONG last)
{
    sheet.root.DeferPlacementOutside(first, last);
    sheet.Layout();
    sheet.root.DeferPlacementOutside(0, 0);
}

// The children with a box on page (from 1), as the root dealt them.
std::vector<int> ChildrenOnPage(Worksheet& sheet, LONG page)
{
    std::vector<int> children;
    const auto [first, last] = sheet.root.GetChildRangeOfPage(page);
    for (int i = first; i <= last; ++i)
        children.push_back(i);
    return children;
}

} // namespace

TEST(RootIncrementalLayout, PlacementLeftForLaterEndsAsAFullLayout)
{
    struct Case {
        const char* name;
        std::function<void(Worksheet&)> edit;
    } cases[] = {
        {"characters typed on the first page move every later page",
         [](Worksheet& s) {
             s.TypeOnFirstPage();
         }},
        {"typing and its undo", [](Worksheet& s) {
             s.Type(s.MiddleOf(1), u'語');
             LayoutPlacingOnly(s, 2, 2);
             s.Undo();
         }},
        {"a paragraph taken out", [](Worksheet& s) { s.root.DeleteChildAt(3); }},
        {"other margins", [](Worksheet& s) { s.root.SetMargins(700, 500, 500, 500); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet edited;
        edited.Layout();
        c.edit(edited);
        const auto placesBefore = BoxPlaces(edited);
        LayoutPlacingOnly(edited, 2, 2);
        // Every child of page 2 that moved is reported placed.
        if (edited.root.GetChildCount() == int(placesBefore.size()) && !edited.root.LastPlaceMovedAll()) {
            const auto placesAfter = BoxPlaces(edited);
            const std::vector<int>& placed = edited.root.GetLastPlacedChildren();
            for (int i : ChildrenOnPage(edited, 2)) {
                if (placesAfter[size_t(i)] != placesBefore[size_t(i)]) {
                    EXPECT_NE(std::find(placed.begin(), placed.end(), i), placed.end()) << "child " << i;
                }
            }
        }

        Worksheet fresh;
        fresh.Layout();
        c.edit(fresh);
        fresh.Layout();
        ASSERT_GE(fresh.root.GetPageCount(), 3);

        // What page 2 shows stands where a full layout puts it at once.
        const auto editedPlaces = BoxPlaces(edited);
        const auto freshPlaces = BoxPlaces(fresh);
        ASSERT_EQ(editedPlaces.size(), freshPlaces.size());
        for (int i : ChildrenOnPage(fresh, 2))
            EXPECT_EQ(editedPlaces[size_t(i)], freshPlaces[size_t(i)]) << "child " << i;

        // Another layout before the rest is placed leaves it for later too.
        LayoutPlacingOnly(edited, 2, 2);
        edited.root.PlaceAllDeferred();
        EXPECT_FALSE(edited.root.HasDeferredPlacement());
        EXPECT_EQ(Snapshot(edited), Snapshot(fresh));
        EXPECT_EQ(edited.DrawPages(), fresh.DrawPages());
        edited.Layout();
        fresh.Layout();
        EXPECT_EQ(Snapshot(edited), Snapshot(fresh));
    }
}

TEST(RootIncrementalLayout, WhatReadsPlacesPlacesWhatWasLeftFirst)
{
    Worksheet sheet;
    sheet.Layout();
    sheet.TypeOnFirstPage();
    Worksheet fresh;
    fresh.Layout();
    fresh.TypeOnFirstPage();
    fresh.Layout();

    LayoutPlacingOnly(sheet, 1, 1);
    ASSERT_TRUE(sheet.root.HasDeferredPlacement());
    // One paragraph by a node it holds, pages by number.
    const int last = sheet.root.GetChildCount() - 1;
    CEditNode& inLast = sheet.MiddleOf(last);
    sheet.root.PlaceDeferredHolding(&inLast);
    EXPECT_EQ(BoxPlaces(sheet)[size_t(last)], BoxPlaces(fresh)[size_t(last)]);
    sheet.root.PlaceDeferred(3, 3);
    for (int i : ChildrenOnPage(fresh, 3))
        EXPECT_EQ(BoxPlaces(sheet)[size_t(i)], BoxPlaces(fresh)[size_t(i)]) << "child " << i;
    ASSERT_TRUE(sheet.root.HasDeferredPlacement());

    // A hit test reads the places of the children on its point's page and
    // the pages beside it, and finds what a full layout puts at the point.
    const std::vector<int> onPage2 = ChildrenOnPage(fresh, 2);
    ASSERT_FALSE(onPage2.empty());
    const int middle = onPage2[onPage2.size() / 2];
    const RECT box = fresh.MiddleOf(middle).CanvasBox();
    const POINT at{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    int side = 0;
    int freshSide = 0;
    CEditNode* hit = sheet.root.HitTest(at.x, at.y, side);
    CEditNode* freshHit = fresh.root.HitTest(at.x, at.y, freshSide);
    ASSERT_TRUE(freshHit);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetEditParent()->GetIndexInParent(), middle);
    EXPECT_EQ(hit->GetIndexInParent(), freshHit->GetIndexInParent());
    EXPECT_EQ(side, freshSide);
    for (LONG page = 1; page <= 3; ++page) {
        for (int i : ChildrenOnPage(fresh, page))
            EXPECT_EQ(BoxPlaces(sheet)[size_t(i)], BoxPlaces(fresh)[size_t(i)]) << "child " << i;
    }
    sheet.root.PlaceAllDeferred();
    EXPECT_FALSE(sheet.root.HasDeferredPlacement());
    EXPECT_EQ(Snapshot(sheet), Snapshot(fresh));

    // Placing what was left is the root's own work: the next layout keeps
    // everything.
    const unsigned long before = CEditContainer::LayoutGeneration();
    sheet.Layout();
    EXPECT_EQ(CEditContainer::LayoutGeneration(), before);
    EXPECT_TRUE(sheet.root.GetLastPlacedChildren().empty());
}

TEST(RootIncrementalLayout, AChildEditedBeforeItWasPlacedWaitsForTheNextLayout)
{
    Worksheet sheet;
    sheet.Layout();
    sheet.TypeOnFirstPage();
    LayoutPlacingOnly(sheet, 1, 1);
    ASSERT_TRUE(sheet.root.HasDeferredPlacement());
    // The last paragraph of page 2 moved and waits to be placed.
    const int moved = sheet.root.GetChildRangeOfPage(2).second;
    ASSERT_GT(moved, 1);
    sheet.Type(sheet.MiddleOf(moved), u'語');
    sheet.root.PlaceAllDeferred();
    EXPECT_TRUE(sheet.root.HasDeferredPlacement());
    sheet.Layout();
    EXPECT_FALSE(sheet.root.HasDeferredPlacement());

    Worksheet fresh;
    fresh.TypeOnFirstPage();
    fresh.Type(fresh.MiddleOf(moved), u'語');
    fresh.Layout();
    EXPECT_EQ(Snapshot(sheet), Snapshot(fresh));
}

// What a window does when idle: a paragraph that only moved (typing on the
// first page pushes it down its column) keeps its nodes where they stood
// until something reads it, and whatever reads it finds it where a full
// layout puts it; a paragraph measured anew is placed at once.
TEST(RootIncrementalLayout, ParagraphsThatOnlyMovedArePlacedWhenRead)
{
    const auto edit = [](Worksheet& s) {
        s.TypeOnFirstPage();
        s.Type(s.MiddleOf(s.root.GetChildCount() - 1), u'語');
    };
    Worksheet fresh;
    fresh.Layout();
    edit(fresh);
    fresh.Layout();
    ASSERT_GE(fresh.root.GetPageCount(), 3);
    const int edited = fresh.root.GetChildCount() - 1;
    const auto freshPlaces = BoxPlaces(fresh);
    const auto freshSnapshot = Snapshot(fresh);
    const auto freshPages = fresh.DrawPages();
    std::vector<int> every(size_t(fresh.root.GetChildCount()));
    std::iota(every.begin(), every.end(), 0);

    // Readers, and the children each must find placed.
    struct Reader {
        const char* name;
        std::function<void(Worksheet&, int moved)> read;
        std::function<std::vector<int>(int moved)> placed;
    } readers[] = {
        {"the paragraph holding a node",
         [](Worksheet& s, int moved) { s.root.PlaceDeferredHolding(&s.MiddleOf(moved)); },
         [](int moved) { return std::vector<int>{moved}; }},
        {"the pages in view", [](Worksheet& s, int) { s.root.PlaceDeferred(2, 2); },
         [&](int) { return ChildrenOnPage(fresh, 2); }},
        {"a hit test on page 2", [&](Worksheet& s, int) {
             // In the first box of a child of page 2, as a full layout puts it.
             const std::vector<int> onPage2 = ChildrenOnPage(fresh, 2);
             const std::vector<LONG>& box = freshPlaces[size_t(onPage2[onPage2.size() / 2])];
             int side = 0;
             s.root.HitTest((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, side);
         },
         [&](int) {
             std::vector<int> placed;
             for (LONG page = 1; page <= 3; ++page) {
                 const std::vector<int> on = ChildrenOnPage(fresh, page);
                 placed.insert(placed.end(), on.begin(), on.end());
             }
             return placed;
         }},
        {"the next layout", [](Worksheet& s, int) { s.Layout(); }, [&](int) { return every; }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        Worksheet sheet;
        sheet.Layout();
        edit(sheet);
        LayoutPlacingOnly(sheet, 1, 1);
        ASSERT_TRUE(sheet.root.HasDeferredPlacement());
        sheet.root.PlaceDeferredButMoves();
        EXPECT_FALSE(sheet.root.HasDeferredPlacement());
        ASSERT_TRUE(sheet.root.HasUnplacedMoves());
        // The edited paragraph is placed; some that only moved still stand
        // where they stood.
        auto places = BoxPlaces(sheet);
        EXPECT_EQ(places[size_t(edited)], freshPlaces[size_t(edited)]);
        int moved = -1;
        for (int i = 2; i < edited && moved < 0; ++i) {
            if (places[size_t(i)] != freshPlaces[size_t(i)])
                moved = i;
        }
        ASSERT_GE(moved, 0);

        reader.read(sheet, moved);
        places = BoxPlaces(sheet);
        for (int i : reader.placed(moved))
            EXPECT_EQ(places[size_t(i)], freshPlaces[size_t(i)]) << "child " << i;

        sheet.root.PlaceAllDeferred();
        EXPECT_FALSE(sheet.root.HasUnplacedMoves());
        EXPECT_EQ(Snapshot(sheet), freshSnapshot);
        EXPECT_EQ(sheet.DrawPages(), freshPages);
    }
}

// A page printed while paragraphs that only moved wait is the page a full
// layout prints, and the next layout puts them back on the canvas.
TEST(RootIncrementalLayout, APagePrintedBeforeMovedParagraphsArePlacedPrintsAsAFullLayout)
{
    // (Any layout of another tree between two layouts of one makes the
    // second a full one: the fresh sheet is laid out first.)
    Worksheet fresh;
    fresh.Layout();
    fresh.TypeOnFirstPage();
    fresh.Layout();
    Worksheet sheet;
    sheet.Layout();
    sheet.TypeOnFirstPage();
    LayoutPlacingOnly(sheet, 1, 1);
    ASSERT_TRUE(sheet.root.HasDeferredPlacement());
    sheet.root.PlaceDeferredButMoves();
    ASSERT_TRUE(sheet.root.HasUnplacedMoves());
    EXPECT_EQ(sheet.DrawPages(), fresh.DrawPages());
    sheet.Layout();
    fresh.Layout();
    EXPECT_EQ(Snapshot(sheet), Snapshot(fresh));
}

namespace {

// A worksheet laid out as a window lays it out: with a resumer that lays
// the whole document out, and the first page shown.
struct ShownWorksheet : Worksheet {
    ShownWorksheet()
    {
        root.SetLayoutResumer([this] { Layout(); });
        // Twice: the answer parts of a new tree look for their question
        // text again in the second pass.
        Layout();
        Layout();
    }
    void WindowLayout() { LayoutPlacingOnly(*this, 1, 1); }
};

// Where everything on the last page stands and what its boxes are.
std::vector<std::vector<LONG>> LastPagePlaces(Worksheet& sheet, LONG lastPage)
{
    std::vector<std::vector<LONG>> places;
    const std::vector<std::vector<LONG>> all = BoxPlaces(sheet);
    for (int i : ChildrenOnPage(sheet, lastPage))
        places.push_back(all[size_t(i)]);
    return places;
}

} // namespace

namespace {

// What reads the layout past the pages a window shows, each giving its
// figures of the worksheet.
struct ReaderCase {
    const char* name;
    std::function<std::vector<LONG>(Worksheet&, LONG lastPage)> read;
};

std::vector<ReaderCase> ReadersPastTheWindow()
{
    return {
        {"page count", [](Worksheet& s, LONG) { return std::vector<LONG>{s.root.GetPageCount()}; }},
        {"canvas size",
         [](Worksheet& s, LONG) {
             const SIZE canvas = s.root.GetCanvasSize();
             return std::vector<LONG>{canvas.cx, canvas.cy};
         }},
        {"children of the last page",
         [](Worksheet& s, LONG lastPage) {
             const auto [first, last] = s.root.GetChildRangeOfPage(lastPage);
             return std::vector<LONG>{first, last};
         }},
        {"a node far below",
         [](Worksheet& s, LONG) {
             const int last = s.root.GetChildCount() - 1;
             s.root.PlaceDeferredHolding(&s.MiddleOf(last));
             const RECT box = s.MiddleOf(last).CanvasBox();
             return std::vector<LONG>{box.left, box.top, box.right, box.bottom, s.MiddleOf(last).PlacedPage()};
         }},
        {"a hit test on the last page",
         [](Worksheet& s, LONG lastPage) {
             // The middle of the last page's body, whatever stands there.
             const RECT page = s.root.GetPageRect(lastPage);
             int side = 0;
             const CEditNode* hit = s.root.HitTest((page.left + page.right) / 2, page.top + 700, side);
             if (!hit)
                 return std::vector<LONG>{-1};
             return std::vector<LONG>{hit->GetEditParent()->GetIndexInParent(), hit->GetIndexInParent(), side};
         }},
        {"the paint of the last page",
         [](Worksheet& s, LONG lastPage) {
             s.root.PlaceDeferred(lastPage, lastPage);
             std::vector<LONG> values;
             for (const std::vector<LONG>& place : LastPagePlaces(s, lastPage))
                 values.insert(values.end(), place.begin(), place.end());
             return values;
         }},
        {"the last page printed",
         [](Worksheet& s, LONG lastPage) {
             s.device.backend->ClearCalls();
             DrawWorksheetPage(s.root, s.device.dc.get(), &s.mapper, lastPage);
             std::string calls;
             for (const RecordedDrawCall& call : s.device.backend->Calls())
                 calls += call.ToString() + "\n";
             return std::vector<LONG>{LONG(calls.size()), LONG(std::hash<std::string>{}(calls) & 0x7FFFFFFF)};
         }},
        {"the whole tree placed", [](Worksheet& s, LONG) {
             s.root.PlaceAllDeferred();
             return Snapshot(s);
         }},
        {"the whole tree stored", [](Worksheet& s, LONG) {
             CMemFile file;
             CArchive archive(&file, CArchive::store);
             s.root.Serialize(archive);
             archive.Close();
             const std::vector<BYTE> bytes = file.Data();
             return std::vector<LONG>(bytes.begin(), bytes.end());
         }},
    };
}

} // namespace

// An edit on the first page that moves the page ends of every later page:
// the window's layout stops below the pages it shows, and whatever reads
// past the stop first gets what a full layout of the edited tree gives.
TEST(RootIncrementalLayout, ReadersPastALayoutCutShortGetTheWholeLayout)
{
    const std::vector<ReaderCase> cases = ReadersPastTheWindow();
    using Edit = std::function<void(Worksheet&)>;
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"lines added on the first page", [](Worksheet& s) { s.TypeOnFirstPage(); }},
        {"and taken back", [](Worksheet& s) {
             s.TypeOnFirstPage();
             static_cast<ShownWorksheet&>(s).WindowLayout();
             for (int i = 0; i < 12; ++i)
                 s.Undo();
         }},
    };
    for (const auto& [editName, edit] : edits) {
        ShownWorksheet fresh;
        edit(fresh);
        fresh.Layout();
        const LONG lastPage = fresh.root.GetPageCount();
        ASSERT_GE(lastPage, 4) << "the stop needs pages below the one shown";
        for (const ReaderCase& c : cases) {
            SCOPED_TRACE(std::string(editName) + ": " + c.name);
            ShownWorksheet sheet;
            edit(sheet);
            sheet.WindowLayout();
            ASSERT_TRUE(sheet.root.HasPendingLayout()) << "the layout did not stop below the page shown";
            const std::vector<LONG> read = c.read(sheet, lastPage);
            // (A page printed stands at its origin until the next layout.)
            fresh.Layout();
            EXPECT_EQ(read, c.read(fresh, lastPage));
            sheet.root.PlaceAllDeferred();
            EXPECT_FALSE(sheet.root.HasPendingLayout());
            sheet.Layout();
            fresh.Layout();
            EXPECT_EQ(Snapshot(sheet), Snapshot(fresh));
        }
    }
}

// A worksheet just opened in a window: its first layout stops below the
// page shown, leaving the paragraphs past the stop never measured; whatever
// reads there first, and a key typed before anything did, gets what the
// full first layout gives.
TEST(RootIncrementalLayout, AFirstLayoutCutShortGivesReadersTheWholeLayout)
{
    using Edit = std::function<void(Worksheet&)>;
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"read at once", [](Worksheet&) {}},
        {"after a key on the first page", [](Worksheet& s) {
             s.TypeOnFirstPage();
             LayoutPlacingOnly(s, 1, 1);
         }},
    };
    for (const auto& [editName, edit] : edits) {
        for (const ReaderCase& c : ReadersPastTheWindow()) {
            SCOPED_TRACE(std::string(editName) + ": " + c.name);
            // (A layout of another tree makes the next one of this a full
            // one: the reference is laid out before.)
            Worksheet fresh;
            fresh.Layout();
            edit(fresh);
            fresh.Layout();
            const LONG lastPage = fresh.root.GetPageCount();
            ASSERT_GE(lastPage, 4) << "the stop needs pages below the one shown";
            const std::vector<LONG> expected = c.read(fresh, lastPage);

            Worksheet sheet;
            sheet.root.SetLayoutResumer([&sheet] { sheet.Layout(); });
            LayoutPlacingOnly(sheet, 1, 1);
            ASSERT_TRUE(sheet.root.HasPendingLayout()) << "the first layout did not stop below the page shown";
            EXPECT_LT(sheet.root.GetPageCountSoFar(), lastPage);
            // (The key's layout reads the answer parts again below their
            // question texts, and so may lay everything out.)
            edit(sheet);
            EXPECT_EQ(c.read(sheet, lastPage), expected);
            sheet.root.PlaceAllDeferred();
            EXPECT_FALSE(sheet.root.HasPendingLayout());
            fresh.root.PlaceAllDeferred();
            EXPECT_EQ(Snapshot(sheet), Snapshot(fresh));
            EXPECT_EQ(sheet.DrawPages(), fresh.DrawPages());
        }
    }
}

// Keys in a row each stop below the window; the layout finished at last
// is the full layout, and an edit that leaves the pages as they were
// leaves nothing waiting.
TEST(RootIncrementalLayout, EditsInARowCutShortEndAsAFullLayout)
{
    ShownWorksheet sheet;
    ShownWorksheet fresh;
    for (int round = 0; round < 3; ++round) {
        sheet.TypeOnFirstPage();
        sheet.WindowLayout();
        fresh.TypeOnFirstPage();
    }
    ASSERT_TRUE(sheet.root.HasPendingLayout());
    fresh.Layout();
    EXPECT_EQ(sheet.root.GetPageCount(), fresh.root.GetPageCount());
    EXPECT_FALSE(sheet.root.HasPendingLayout());
    sheet.root.PlaceAllDeferred();
    EXPECT_EQ(Snapshot(sheet), Snapshot(fresh));

    // A character typed and taken back in the same window layout: nothing
    // below it moved, nothing waits.
    sheet.Type(sheet.MiddleOf(1), u'a');
    sheet.Undo();
    sheet.WindowLayout();
    EXPECT_FALSE(sheet.root.HasPendingLayout());
    sheet.root.PlaceAllDeferred();
    EXPECT_EQ(Snapshot(sheet), Snapshot(fresh));
}

// An edit on a later page deals again only from the page where the first
// changed child stands: the records, page name boxes and page ranges of the
// pages before are kept. Whatever came before (a change on an earlier page,
// paragraphs there still waiting to be placed, a window's stop or none),
// the layout is the full layout of the edited tree.
TEST(RootIncrementalLayout, EditsOnALaterPageKeepTheEarlierPagesAsAFullLayoutDealsThem)
{
    // The paragraph in the middle of page 3 and one of page 4, as the
    // worksheet lays out before any edit.
    int onPage3 = -1;
    int onPage4 = -1;
    {
        Worksheet plain;
        plain.Layout();
        auto middleParagraphOf = [&plain](LONG page) {
            std::vector<int> paragraphs;
            for (int i : ChildrenOnPage(plain, page)) {
                if (plain.root.GetEditChild(i)->m_nKind == kKindEditSentence &&
                    plain.root.GetEditChild(i)->PlacedPage() == page)
                    paragraphs.push_back(i);
            }
            return paragraphs.empty() ? -1 : paragraphs[paragraphs.size() / 2];
        };
        onPage3 = middleParagraphOf(3);
        onPage4 = middleParagraphOf(4);
    }
    ASSERT_GE(onPage3, 0);
    ASSERT_GT(onPage4, onPage3);

    using Step = std::function<void(Worksheet&)>;
    const Step nothing = [](Worksheet&) {};
    auto type = [](int paragraph, int count) {
        return [paragraph, count](Worksheet& s) {
            for (int i = 0; i < count; ++i)
                s.Type(s.MiddleOf(paragraph), u'語');
        };
    };
    auto undo = [](int count) {
        return [count](Worksheet& s) {
            for (int i = 0; i < count; ++i)
                s.Undo();
        };
    };
    auto hide = [](int paragraph) {
        return [paragraph](Worksheet& s) {
            s.Paragraph(paragraph).m_bHidden = 2;
            s.Paragraph(paragraph).NoteChangeOnAncestors();
        };
    };
    struct Case {
        const char* name;
        std::vector<Step> steps; // each laid out after it
        Step reference;          // the edited tree built before its first layout
    };
    const Case cases[] = {
        {"lines added on page 3", {type(onPage3, 12)}, type(onPage3, 12)},
        {"lines added on page 3 and taken back", {type(onPage3, 12), undo(12)}, nothing},
        {"one character on page 3 and more on page 4",
         {type(onPage3, 1), type(onPage4, 12)},
         [&](Worksheet& s) {
             type(onPage3, 1)(s);
             type(onPage4, 12)(s);
         }},
        {"lines added on page 4 after lines added on the first page",
         {type(1, 12), type(onPage4, 12)},
         [&](Worksheet& s) {
             type(1, 12)(s);
             type(onPage4, 12)(s);
         }},
        {"lines added on page 4 and a paragraph hidden on page 3",
         {type(onPage4, 12), hide(onPage3)},
         [&](Worksheet& s) {
             type(onPage4, 12)(s);
             hide(onPage3)(s);
         }},
    };
    // A second page name box, on page 4: a dealing that starts again on
    // page 3 deals it again.
    auto nameBoxOnPage4 = [](Worksheet& s) {
        auto* nameBox = new CEditKimeiran;
        nameBox->BuildDefault();
        s.root.GetNameBoxLayer().AppendChild(nameBox);
        s.root.SetPageNameBoxFlag(4, TRUE);
    };
    enum class Shown { Everything, Page3, Page4ThenPage2 };
    for (const Case& c : cases) {
        for (const Shown shown : {Shown::Everything, Shown::Page3, Shown::Page4ThenPage2})
        for (const bool secondNameBox : {false, true}) {
            SCOPED_TRACE(std::string(c.name) +
                         (shown == Shown::Everything ? ", all placed"
                          : shown == Shown::Page3    ? ", page 3 shown"
                                                     : ", page 4 then page 2 shown") +
                         (secondNameBox ? ", a name box on page 4" : ""));
            ShownWorksheet edited;
            if (secondNameBox) {
                nameBoxOnPage4(edited);
                edited.Layout();
                edited.Layout();
            }
            int step = 0;
            for (const Step& edit : c.steps) {
                edit(edited);
                if (shown == Shown::Everything)
                    edited.Layout();
                else if (shown == Shown::Page3)
                    LayoutPlacingOnly(edited, 3, 3);
                else
                    LayoutPlacingOnly(edited, step == 0 ? 4 : 2, step == 0 ? 4 : 2);
                ++step;
            }
            Worksheet fresh;
            if (secondNameBox)
                nameBoxOnPage4(fresh);
            c.reference(fresh);
            fresh.Layout();
            fresh.Layout();
            ASSERT_GE(fresh.root.GetPageCount(), 4);
            edited.root.PlaceAllDeferred();
            EXPECT_EQ(Snapshot(edited), Snapshot(fresh));
            EXPECT_EQ(edited.DrawPages(), fresh.DrawPages());
            edited.Layout();
            fresh.Layout();
            EXPECT_EQ(Snapshot(edited), Snapshot(fresh));
        }
    }
}

} // namespace root_layout_tests
