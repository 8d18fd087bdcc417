#include "model/CEditCyukai.h"

#include "model/CEditCR.h"
#include "model/CEditCaret.h"
#include "model/CEditLayoutParams.h"
#include "model/CFontDefaults.h"
#include "model/ProgramFlags.h"

#include <algorithm>
#include <new>

IMPLEMENT_SERIAL(CEditCyukai, CEditContainer, 1)

CEditCyukai::CEditCyukai() : CEditContainer(kKindEditCyukai) {}

CEditCyukai::~CEditCyukai() = default;

void CEditCyukai::InitContent()
{
    auto* lineEnd = new (std::nothrow) CEditCR;
    if (!lineEnd)
        return;
    AppendChild(lineEnd);
    EditFormat format = Format();
    format.m_logFont = GetDefaultTextFont(IsVerticalWriting());
    format.m_logFont.lfHeight = -GetDefaultTextSize();
    SetFormat(format);
}

CEditNode* CEditCyukai::HitTest(int x, int y, int& side)
{
    return HitTestWithLineMargins(x, y, side);
}

void SizeNoteByLines(CEditContainer& note)
{
    const CEditBox* box = note.GetBox(0);
    if (!box || box->GetLineCount() == 0)
        return;
    LONG width = 0;
    LONG height = 0;
    for (int l = 0; l < box->GetLineCount(); ++l) {
        width = std::max(width, box->GetLine(l)->m_nWidth);
        height += box->GetLine(l)->m_nHeight;
    }
    note.m_nWidth = width;
    note.m_nHeight = height;
    note.m_nAscent = box->GetLine(0)->m_nAscent;
    note.m_nCentre = box->GetLine(0)->m_nCentre;
}

void CEditCyukai::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    try {
        CEditLayoutParams record = params ? *params : CEditLayoutParams{};
        record.m_nLineSpacing = 0;
        CEditContainer::Measure(dc, mapper, &record);
        SizeNoteByLines(*this);
    } catch (...) {
    }
}

void CEditCyukai::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (!params)
        return;
    // The note's lines stand from its own top; the line's spacing was
    // added by the line that holds it.
    CEditLayoutParams record = *params;
    record.m_nLineTop = params->m_nLineTop + params->m_nLineCentre - m_nCentre;
    record.m_nLineSpacing = 0;
    CEditContainer::Place(&record, vertical);
}

void CEditCyukai::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!IsNoteDisplayOn())
        return;
    CEditContainer::Draw(dc, mapper, params);
}

CEditNode* CEditCyukai::CaretLeft(CEditCaret* caret, BOOL extend)
{
    return CaretLeftOutOfBlock(*this, caret, extend);
}

CEditNode* CaretLeftOutOfBlock(CEditNode& block, CEditCaret* caret, BOOL extend)
{
    try {
        if (!caret || !caret->GetNode())
            return nullptr;
        if (CEditNode* moved = block.CEditNode::CaretLeft(caret, extend))
            return moved;
        CEditNode* target = nullptr;
        for (CQVXMLNode* s = block.GetPrevSibling(); s && !target; s = s->GetPrevSibling()) {
            auto* sibling = dynamic_cast<CEditNode*>(s);
            if (!sibling || !sibling->IsVisible())
                continue;
            target = sibling;
            if (HasKindFlag(sibling->m_nKind, kKindFlagContainer) && sibling->GetChildCount() > 0)
                target = sibling->GetEditChild(sibling->GetChildCount() - 1);
        }
        if (!target)
            return nullptr;
        return caret->MoveTo(target, extend, TRUE);
    } catch (...) {
        return nullptr;
    }
}
