// What both document writers ask of the edit tree's nodes: character and
// line-end leaves, the containers whose children are written, those whose
// line ends make no paragraph, and the default character format.
#pragma once

#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditFloat.h"
#include "model/CEditPrint.h"
#include "model/EditKinds.h"

#include <algorithm>

namespace exportkinds {

constexpr DWORD kKindKanbunBlock = 0xa0001011;
constexpr DWORD kKindKuntenPart = 0xa0001014;
constexpr DWORD kKindOkurigana = 0xa0001016;

inline bool IsCharacterLeaf(const CEditNode& node) { return (node.m_nKind & kKindFlagTextLeaf) != 0; }

inline bool IsLineEnd(const CEditNode& node)
{
    return (node.m_nKind & (kKindFlagTextLeaf | kKindFlagLineEnd)) == (kKindFlagTextLeaf | kKindFlagLineEnd);
}

// Containers whose children are written.
inline bool IsContainerKind(DWORD kind)
{
    switch (kind) {
    case kKindEditSentence:
    case kKindEditKimeiran:
    case kKindEditGai:
    case kKindEditCell:
    case kKindEditFloat:
    case kKindEditRubyText:
    case kKindEditRubyBase:
    case kKindEditKasen:
    case kKindEditCyukai:
    case kKindKuntenPart:
    case kKindOkurigana: return true;
    default: return false;
    }
}

// Containers whose line ends make no paragraph.
inline bool KeepsLineEndsInline(DWORD kind)
{
    switch (kind) {
    case kKindEditFloat:
    case kKindEditRubyText:
    case kKindEditRubyBase:
    case kKindEditKasen:
    case kKindEditCyukai:
    case kKindKuntenPart:
    case kKindOkurigana: return true;
    default: return false;
    }
}

// The line end of the line that starts at child index first: the editor
// aligns each line of a paragraph by its own line end. Null when none
// follows.
inline const CEditCR* LineEndFrom(const CEditNode& container, int first)
{
    for (int i = std::max(first, 0); i < container.GetChildCount(); ++i) {
        const CEditNode* child = container.GetEditChild(i);
        if (child && IsLineEnd(*child))
            return dynamic_cast<const CEditCR*>(child);
    }
    return nullptr;
}

// Whether the lines of a container are paragraphs of the page, each
// aligned as the editor aligns it.
inline bool AlignsItsLines(const CEditNode& container, const CEditPrint& root)
{
    return container.GetParent() == &root &&
           (container.m_nKind == kKindEditSentence || container.m_nKind == kKindEditGai);
}

// The colour the editor draws a node's text in: a character of an
// in-sentence answer is drawn red whatever its own colour.
inline COLORREF DrawnTextColor(const CEditNode& node)
{
    if (const auto* character = dynamic_cast<const CEditChar*>(&node))
        return character->GetDrawColor();
    return node.Format().m_crColor;
}

// A space in the default character format.
inline const CEditNode& DefaultSpace()
{
    static const CEditChar space(u' ');
    return space;
}

// The page the editor's layout placed the first visible child of a
// paragraph on; 0 when it has none that was placed. The documents break
// their pages where the editor's pages break.
inline LONG FirstPlacedPage(const CEditNode& paragraph)
{
    for (int i = 0; i < paragraph.GetChildCount(); ++i) {
        const CEditNode* child = paragraph.GetEditChild(i);
        if (child && child->IsVisible())
            return child->PlacedPage();
    }
    return 0;
}

// Whether a shown paragraph or text box follows the top-level child at
// index.
inline bool VisibleParagraphFollows(const CEditPrint& root, int index)
{
    for (int i = index + 1; i < root.GetChildCount(); ++i) {
        const CEditNode* child = root.GetEditChild(i);
        if (child && child->IsVisible() &&
            (child->m_nKind == kKindEditSentence || child->m_nKind == kKindEditGai))
            return true;
    }
    return false;
}

// Whether the manual page break at index begins a page, as the editor lays
// it out: it closes a page that holds shown text (the shown block before
// it is a paragraph or a text box, not another break) and shown text
// follows. A break first, last, after another or around parts all hidden
// begins none, and leaves no page empty.
inline bool PageBreakBeginsPage(const CEditPrint& root, int index)
{
    for (int i = index - 1; i >= 0; --i) {
        const CEditNode* child = root.GetEditChild(i);
        if (!child || !child->IsVisible())
            continue;
        if (child->m_nKind == kKindEditKaiPage)
            return false;
        if (child->m_nKind == kKindEditSentence || child->m_nKind == kKindEditGai)
            return VisibleParagraphFollows(root, index);
    }
    return false;
}

// A float the editor stands at the right edge of its paragraph: it comes
// after the rest of its line, where the documents write it (they write
// floats in the line), so that what stands beside it keeps its side.
inline bool FloatsRight(const CEditNode& node)
{
    const auto* floating = dynamic_cast<const CEditFloat*>(&node);
    return floating && floating->m_nFloatSide == CEditFloat::kSideRight;
}

// The last page that can carry a name box: the last page of the laid-out
// worksheet. A flag of a page the worksheet does not reach shows nothing in
// the editor and writes nothing.
inline LONG LastNameBoxPage(const CEditPrint& root)
{
    return std::min<LONG>(CEditPrint::kMaxPages, root.GetPageCount());
}

// Gives a question number its own formats back once it has been written
// (a boxed number is written with a border it does not keep).
struct BorderRestore {
    CEditNode& node;
    SharedEditFormat format;
    ~BorderRestore() { node.m_format = format; }
};

} // namespace exportkinds
