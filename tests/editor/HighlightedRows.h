// What the editing view highlights among a worksheet's paragraphs, read from
// what it draws, and the paragraphs a worksheet shows, for the tests that
// hold a selection's highlight against what a key then takes. Qt's headers
// need the compiler's own character set: the files that include this one
// are compiled with it.
#pragma once

#include "OpenedWorksheets.h"

#include "editor/CTovikView.h"
#include "model/CEditContainer.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "platform/CDC.h"
#include "platform/RecordingDCBackend.h"
#include "tests/printfile/EditTreeDump.h"

#include <QPoint>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace highlighted_rows {

// The root's children the view shows inverted when it draws the worksheet
// in horizontal writing (its window origin at the canvas's), in order; a
// rectangle inverted over anything else counts as a null entry, an empty
// one inverts nothing.
inline std::vector<const CEditNode*> HighlightedChildren(CTovikView& view, const CEditPrint& root)
{
    auto owned = std::make_unique<RecordingDCBackend>();
    RecordingDCBackend* backend = owned.get();
    CDC dc(std::move(owned));
    view.OnPrepareDC(&dc);
    view.OnDraw(&dc);
    std::vector<const CEditNode*> highlighted;
    for (const RecordedDrawCall& call : backend->CallsOf("Rectangle")) {
        const RECT& drawn = call.rect;
        if (call.state.rop2 != R2_NOT || drawn.left >= drawn.right || drawn.top >= drawn.bottom)
            continue;
        const CEditNode* found = nullptr;
        for (int i = 0; i < root.GetChildCount() && !found; ++i) {
            const CEditNode* child = root.GetEditChild(i);
            RECT box = child ? child->CanvasHit() : RECT{};
            view.GetMapper().LRectToDRect(&box);
            if (child && child->IsVisible() && box.left == drawn.left && box.top == drawn.top &&
                box.right == drawn.right && box.bottom == drawn.bottom)
                found = child;
        }
        highlighted.push_back(found);
    }
    return highlighted;
}

// A paragraph as the file keeps it: its part kind and its characters, the
// letter left out (what a key typed over the selection).
inline std::string ParagraphKey(const CEditNode& paragraph, char16_t left = 0)
{
    std::u16string text;
    opened_worksheets::CollectText(paragraph, text);
    text.erase(std::remove(text.begin(), text.end(), left), text.end());
    const auto* sentence = dynamic_cast<const CEditSentence*>(&paragraph);
    return std::to_string(sentence ? sentence->m_nPartKind : 0) + " " + edit_tree_dump::Utf8(CStringW(text));
}

// The paragraphs of root that are not hidden, as ParagraphKey gives them.
inline std::multiset<std::string> ShownParagraphs(const CEditPrint& root, char16_t left = 0)
{
    std::multiset<std::string> shown;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        if (const CEditNode* child = root.GetEditChild(i); child && !child->m_bHidden)
            shown.insert(ParagraphKey(*child, left));
    }
    return shown;
}

// A point in the margin 8 pixels before the closing line of paragraph
// starts (left of it, above it in vertical writing), in the view's window:
// where a drag over the paragraph's row starts or ends. past: that many
// pixels further on across the lines, where a drag goes past a row.
inline QPoint RowMargin(CTovikView& view, const CEditNode& paragraph, int past = 0)
{
    const CEditNode* closing = paragraph.GetEditChild(paragraph.GetChildCount() - 1);
    const RECT end = closing->CanvasBox();
    // The line's own edge: a paragraph may run on into the next column.
    LONG left = paragraph.CanvasBox().left;
    const auto* container = dynamic_cast<const CEditContainer*>(&paragraph);
    const CEditBox* box = container ? container->GetBox(closing->BoxIndex()) : nullptr;
    if (const CEditLine* line = box ? box->GetLine(closing->DisplayLine()) : nullptr)
        left = line->BoxRect().left;
    SIZE pixels{8, past};
    view.GetMapper().DSizeToLSize(&pixels);
    POINT at{left - std::abs(pixels.cx), (end.top + end.bottom) / 2 + std::abs(pixels.cy)};
    view.DocToClient(&at);
    return QPoint(at.x, at.y);
}

} // namespace highlighted_rows
