// What the editing view highlights among a worksheet's paragraphs, read from
// what it draws, and the paragraphs a worksheet shows, for the tests that
// hold a selection's highlight against what a key then takes. Qt's headers
// need the compiler's own character set: the files that include this one
// are compiled with it.
#pragma once

#include "OpenedWorksheets.h"

#include "editor/CTovikView.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "platform/CDC.h"
#include "platform/RecordingDCBackend.h"
#include "tests/printfile/EditTreeDump.h"

#include <QPoint>

#include <algorithm>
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

// A point in the left margin beside the closing line of paragraph, in the
// view's window: where a drag over the paragraph's row starts or ends.
inline QPoint RowMargin(const CTovikView& view, const CEditNode& paragraph)
{
    RECT box = paragraph.CanvasBox();
    RECT end = paragraph.GetEditChild(paragraph.GetChildCount() - 1)->CanvasBox();
    view.DocRectToClient(&box);
    view.DocRectToClient(&end);
    return QPoint(box.left - 8, (end.top + end.bottom) / 2);
}

} // namespace highlighted_rows
