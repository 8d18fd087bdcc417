// Helpers of the undo tests: characters that count their live objects, a
// paragraph of one-letter characters, and edits that record themselves in
// an undo step the way the editing commands do.
#pragma once

#include "model/CEditChar.h"
#include "model/CEditUndoRecord.h"

#include <string>

namespace undo_test {

class CountedChar : public CEditChar {
public:
    explicit CountedChar(WCHAR code) : CEditChar(code) { ++live; }
    ~CountedChar() override { --live; }
    static inline int live = 0;
};

// The letters of the character children, in order.
inline std::string Letters(const CQVXMLNode& parent)
{
    std::string letters;
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        const CStringW& text = parent.GetChildAt(i)->GetText();
        letters += text.IsEmpty() ? '?' : char(text.GetAt(0));
    }
    return letters;
}

inline CountedChar* AppendLetter(CEditNode& parent, char letter)
{
    auto* ch = new CountedChar(WCHAR(letter));
    parent.AppendChild(ch);
    return ch;
}

// Inserts a new letter before next (recorded as an insertion before it).
inline CountedChar* InsertLetter(CEditNode* next, char letter, CEditUndoRecord& step)
{
    auto* ch = new CountedChar(WCHAR(letter));
    next->InsertBefore(ch);
    step.AddNodeChange(UndoId::InsertBefore, ch, next, 0, nullptr);
    return ch;
}

// Takes node out of its parent as deleting a character does.
inline void RemoveNode(CEditNode* node, CEditUndoRecord& step)
{
    auto* next = static_cast<CEditNode*>(node->GetNextSibling());
    node->Detach();
    step.AddNodeChange(UndoId::RemoveDeleted, node, next, 0, nullptr);
}

} // namespace undo_test
