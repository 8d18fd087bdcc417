// Every sample and print-file fixture, edited the way keys edit it (a
// character typed, Enter, a run of characters that wraps its line,
// Backspace, a line end taken out again) and laid out after every key
// through the incremental layout, must stand exactly where a layout from
// scratch of the same edits puts it: every node's rectangles, text origin,
// line, box and page, every box and line record, and the page count.
#include "SampleSheets.h"

#include "model/CEditChar.h"
#include "model/EditKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using sample_sheets::SampleFiles;
using sample_sheets::Sheet;

// The characters of the paragraphs in document order: where the keys go.
void CollectParagraphCharacters(CEditNode& node, std::vector<CEditNode*>& out)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        CEditNode* child = node.GetEditChild(i);
        if (!child)
            continue;
        if (child->m_nKind == kKindEditChar && node.m_nKind == kKindEditSentence && child->IsCaretStop())
            out.push_back(child);
        else
            CollectParagraphCharacters(*child, out);
    }
}

// The character at fraction (in tenths) of the document's characters.
CEditNode* CharacterAt(Sheet& sheet, int tenths)
{
    std::vector<CEditNode*> characters;
    CollectParagraphCharacters(*sheet.root, characters);
    if (characters.empty())
        return nullptr;
    return characters[characters.size() * static_cast<size_t>(tenths) / 10];
}

using Key = std::function<void(Sheet&)>;

Key Typed(int tenths, WCHAR code, int count = 1)
{
    return [=](Sheet& sheet) {
        CEditNode* at = CharacterAt(sheet, tenths);
        ASSERT_NE(at, nullptr);
        sheet.caret.PutBefore(at);
        for (int i = 0; i < count; ++i)
            at->InsertCharCode(&sheet.caret, code, nullptr);
    };
}

Key Enter(int tenths)
{
    return [=](Sheet& sheet) {
        CEditNode* at = CharacterAt(sheet, tenths);
        ASSERT_NE(at, nullptr);
        sheet.caret.PutBefore(at);
        at->InsertLineBreak(&sheet.caret, nullptr);
    };
}

Key Backspaces(int tenths, int count)
{
    return [=](Sheet& sheet) {
        CEditNode* at = CharacterAt(sheet, tenths);
        ASSERT_NE(at, nullptr);
        sheet.caret.PutBefore(at);
        for (int i = 0; i < count; ++i)
            sheet.caret.GetNode()->BackSpace(&sheet.caret, nullptr);
    };
}

// Enter and the Backspace that joins the lines again, in one key of the list.
Key EnterAndJoin(int tenths)
{
    return [=](Sheet& sheet) {
        Enter(tenths)(sheet);
        sheet.caret.GetNode()->BackSpace(&sheet.caret, nullptr);
    };
}

Key PageDrawn(LONG page)
{
    return [=](Sheet& sheet) { sheet.DrawPage(std::min(page, sheet.root->GetPageCount())); };
}

} // namespace

TEST(SampleRelayout, EveryKeyLaysOutEverySampleAsALayoutFromScratch)
{
    const std::vector<Key> keys = {
        Typed(5, u'x'),         Enter(5),           Typed(2, u'語', 40), PageDrawn(1),
        Backspaces(2, 7),       Enter(0),           Enter(9),           EnterAndJoin(5),
        Typed(8, u'a', 25),     Backspaces(8, 25),  Backspaces(5, 1),   PageDrawn(2),
        Typed(1, u'w'),         Enter(3),
    };
    const std::vector<std::string> files = SampleFiles();
    ASSERT_GE(files.size(), 8u);
    int edited = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Sheet incremental(file);
        ASSERT_TRUE(incremental.loaded);
        if (!CharacterAt(incremental, 0))
            continue;
        ++edited;
        incremental.Layout();
        for (size_t k = 0; k < keys.size(); ++k) {
            SCOPED_TRACE("after key " + std::to_string(k + 1));
            keys[k](incremental);
            incremental.Layout();
            Sheet scratch(file);
            for (size_t j = 0; j <= k; ++j)
                keys[j](scratch);
            scratch.Layout();
            const std::vector<LONG> laidOut = incremental.Snapshot();
            const std::vector<LONG> expected = scratch.Snapshot();
            if (laidOut != expected) {
                const auto [at, unused] = std::mismatch(laidOut.begin(), laidOut.end(), expected.begin(), expected.end());
                ADD_FAILURE() << "differs from the layout from scratch at value " << (at - laidOut.begin()) << " of "
                              << expected.size();
                break;
            }
        }
    }
    EXPECT_GE(edited, 6);
}
