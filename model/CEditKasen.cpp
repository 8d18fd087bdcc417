#include "model/CEditKasen.h"

#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/Numbering.h"
#include "elements/Units.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

IMPLEMENT_SERIAL(CEditKasen, CEditContainer, 1)

namespace {
constexpr COLORREF kKasenBlack = 0x000000;
// The label is 5 pt: -MulDiv(5, 2540, 72).
constexpr LONG kKasenLabelHeight = -176;
}

CEditKasen::CEditKasen() : CEditContainer(kKindEditKasen) {}

CEditKasen::~CEditKasen() = default;

const char* CEditKasen::LabelFace(BOOL vertical)
{
    return vertical ? "@ＭＳ Ｐ明朝" : "ＭＳ Ｐ明朝";
}

void CEditKasen::PrepareLabel(BOOL vertical)
{
    CStringW text;
    if (vertical)
        FormatCircledIdeograph(m_nNumber, text);
    else
        FormatCircledNumber(m_nNumber, text);
    m_label.SetFontFace(LabelFace(vertical), nullptr);
    m_label.SetText(text);
    EditFormat format = m_label.Format();
    format.m_logFont.lfHeight = kKasenLabelHeight;
    format.m_logFont.lfItalic = 0;
    m_label.SetFormat(format);
    m_label.m_bDirty = 1;
}

// ---------------------------------------------------------------- measure

void CEditKasen::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    const BOOL vertical = mapper && mapper->IsVertical();
    PrepareLabel(vertical);
    CEditLayoutParams labelRecord = params ? *params : CEditLayoutParams{};
    labelRecord.m_nLineSpacing = 0;
    labelRecord.m_hReuseFont = nullptr;
    m_label.Measure(dc, mapper, &labelRecord);

    CEditLayoutParams contentRecord = params ? *params : CEditLayoutParams{};
    contentRecord.m_nLineSpacing = 0;
    CEditContainer::Measure(dc, mapper, &contentRecord);

    m_nWidth = m_nHeight = 0;
    const CEditBox* box = GetBox(0);
    const CEditLine* first = box ? box->GetLine(0) : nullptr;
    if (!first)
        return;
    LONG width = 0;
    LONG linesHeight = 0;
    for (int i = 0; i < box->GetLineCount(); ++i) {
        width = std::max(width, box->GetLine(i)->m_nWidth);
        linesHeight += box->GetLine(i)->m_nHeight;
    }
    const LONG labelHeight = m_label.m_nHeight;
    m_nWidth = width;
    m_nHeight = labelHeight + linesHeight;
    m_nAscent = vertical ? labelHeight + first->m_nAscent : first->m_nAscent;
    m_nCentre = vertical ? labelHeight + first->m_nCentre : first->m_nCentre;
}

// ---------------------------------------------------------------- place

LONG CEditKasen::LineOffset(const CEditBox& box, int index, BOOL vertical) const
{
    LONG offset = (vertical || index > 0) ? m_label.m_nHeight : 0;
    for (int i = 0; i < index; ++i)
        offset += box.GetLine(i)->m_nHeight;
    return offset;
}

void CEditKasen::PlaceLabel(LONG x, LONG top)
{
    m_nLabelTop = top;
    CEditLayoutParams record;
    record.m_nPenX = x;
    record.m_nLineTop = top;
    record.m_nLineAscent = m_label.m_nAscent;
    record.m_nLineCentre = m_label.m_nCentre;
    m_label.Place(&record, FALSE);
    m_label.SetHitRect(RECT{x, top, x + m_label.m_nWidth, top + m_label.m_nHeight});
    m_label.SetStoredDisplayLine(0);
    m_label.SetIndexInLine(0);
}

void CEditKasen::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (!params || m_bHidden)
        return;
    const LONG x0 = params->m_nPenX;
    const LONG top = params->m_nLineTop + params->m_nLineCentre - m_nCentre;
    CEditBox* box = GetBox(0);
    const CEditLine* first = box ? box->GetLine(0) : nullptr;
    // The label is placed from the line record's top: there in vertical
    // writing (before the text), below the first line in horizontal.
    const LONG labelTop = vertical ? params->m_nLineTop : params->m_nLineTop + (first ? first->m_nHeight : 0);
    PlaceLabel(x0, labelTop);
    if (GetChildCount() == 0 || !first)
        return;
    SetBoxRect(RECT{x0, top, x0 + m_nWidth, top + m_nHeight});
    PlaceLines(params, vertical, top);
}

void CEditKasen::PlaceLines(const CEditLayoutParams* params, BOOL vertical, LONG blockTop)
{
    CEditBox& box = *GetBox(0);
    int lineNumber = 0;
    CEditLine* line = box.GetLine(0);
    LONG lineTop = blockTop + LineOffset(box, 0, vertical);
    LONG x = params->m_nPenX;
    int placedOnLine = 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child || IsFloatingBlock(*child))
            continue;
        if (placedOnLine >= line->m_nChildCount) {
            line = box.GetLine(++lineNumber);
            if (!line)
                return;
            lineTop = blockTop + LineOffset(box, lineNumber, vertical);
            x = params->m_nPenX;
            placedOnLine = 0;
        }
        PlaceChildOnLine(*child, *params, vertical, x, lineTop, lineTop, *line, lineNumber, placedOnLine);
        x += child->m_nWidth;
        ++placedOnLine;
    }
}

// ---------------------------------------------------------------- draw

void CEditKasen::DrawRule(CDC* dc, CEditMapper* mapper, POINT from, POINT to) const
{
    SIZE width{PointsToUnits(0, 5), PointsToUnits(0, 5)};
    if (mapper) {
        mapper->LPtoDP(&from);
        mapper->LPtoDP(&to);
        mapper->LSizeToDSize(&width);
    }
    CPen pen(PS_SOLID, width.cx, kKasenBlack);
    HGDIOBJ previous = dc->SelectObject(static_cast<HGDIOBJ>(static_cast<HPEN>(pen)));
    dc->MoveTo(from);
    dc->LineTo(to);
    if (previous)
        dc->SelectObject(previous);
}

void CEditKasen::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!dc || m_bHidden)
        return;
    CEditContainer::Draw(dc, mapper, params);
    if (GetChildCount() == 0)
        return;
    CEditLayoutParams record;
    m_label.Draw(dc, mapper, &record);

    const BOOL vertical = mapper && mapper->IsVertical();
    const LONG firstRuleY = vertical ? m_nLabelTop + m_label.m_nHeight : m_nLabelTop;
    DrawRule(dc, mapper, POINT{BoxRect().left, firstRuleY}, POINT{BoxRect().right, firstRuleY});
    const CEditBox* box = GetBox(0);
    for (int i = 1; box && i < box->GetLineCount(); ++i) {
        const RECT& r = box->GetLine(i)->BoxRect();
        const LONG y = vertical ? r.top : r.bottom;
        DrawRule(dc, mapper, POINT{r.left, y}, POINT{r.right, y});
    }
}

// ---------------------------------------------------------------- hit test

CEditNode* CEditKasen::HitLineEdge(const CEditLine& line, int x, int& side)
{
    if (line.m_nFirstChild < 0 || line.m_nChildCount <= 0)
        return nullptr;
    CEditNode* first = EditChildAt(line.m_nFirstChild);
    CEditNode* last = EditChildAt(line.m_nFirstChild + line.m_nChildCount - 1);
    if (first && x >= line.BoxRect().left && x < first->CanvasBox().left) {
        side = 0;
        return first;
    }
    if (last && x >= last->CanvasBox().right && x < line.BoxRect().right) {
        side = 1;
        return last;
    }
    return nullptr;
}

CEditNode* CEditKasen::HitTest(int x, int y, int& side)
{
    if (CEditNode* hit = CEditContainer::HitTest(x, y, side))
        return hit;
    for (int b = 0; b < GetBoxCount(); ++b) {
        const CEditBox* box = GetBox(b);
        for (int i = 0; box && i < box->GetLineCount(); ++i) {
            const CEditLine& line = *box->GetLine(i);
            if (y < line.BoxRect().top || y >= line.BoxRect().bottom)
                continue;
            if (CEditNode* hit = HitLineEdge(line, x, side))
                return hit;
        }
    }
    return nullptr;
}
