#include "officeexport/EditorLineIndent.h"

#include "model/CEditContainer.h"
#include "model/CEditSentence.h"
#include "model/EditKinds.h"
#include "officeexport/ExportNodeKinds.h"

namespace {

using namespace exportkinds;

bool IsQuestionNumber(const CEditNode& node)
{
    return node.m_nKind == kKindEditMonno || node.m_nKind == kKindEditDmonno;
}

// The hanging indent in force at the end of the children up to last, as the
// editor's line breaking carries it: a question text starts at none, any
// other part at what it inherits; every number hangs the lines after it.
LONG HangingThrough(const CEditNode& paragraph, int last)
{
    const auto* sentence = dynamic_cast<const CEditSentence*>(&paragraph);
    LONG hanging = 0;
    if (sentence && sentence->m_nPartKind != CEditSentence::kPartQuestion)
        hanging = sentence->m_nInheritedIndent;
    for (int i = 0; i <= last; ++i) {
        const CEditNode* child = paragraph.GetEditChild(i);
        if (child && IsQuestionNumber(*child))
            hanging = child->m_nWidth;
    }
    return hanging;
}

} // namespace

EditorLineIndent EditorLineIndentAt(const CEditNode& paragraph, int first)
{
    EditorLineIndent indent;
    const auto* container = dynamic_cast<const CEditContainer*>(&paragraph);
    const CEditNode* opener = paragraph.GetEditChild(first);
    if (!container || !opener)
        return indent;
    const CEditBox* box = container->GetBox(opener->BoxIndex());
    const CEditLine* line = box ? box->GetLine(opener->DisplayLine()) : nullptr;
    if (!line)
        return indent;
    int last = first;
    const int count = paragraph.GetChildCount();
    while (last + 1 < count) {
        const CEditNode* child = paragraph.GetEditChild(last);
        if (child && IsLineEnd(*child))
            break;
        ++last;
    }
    // Hidden children at the head of the line keep their room there while
    // the documents leave them out.
    LONG start = line->m_nStartX;
    for (int i = first; i < last; ++i) {
        const CEditNode* child = paragraph.GetEditChild(i);
        if (!child || child->IsVisible() || child->BoxIndex() != opener->BoxIndex() ||
            child->DisplayLine() != opener->DisplayLine())
            break;
        start += child->m_nWidth;
    }
    indent.known = true;
    indent.left = HangingThrough(paragraph, last);
    indent.firstLine = start - indent.left;
    return indent;
}
