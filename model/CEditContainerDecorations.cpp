// The run decorations of CEditContainer: after the children are drawn, the
// children are cut into runs of equal decoration and each run is drawn with
// one call, so that a decoration is one continuous line or frame.
#include "model/CDecorationPainter.h"
#include "model/CEditContainer.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CInstalledFontList.h"
#include "model/KasenRenbanNumbering.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

#include <algorithm>

namespace {

constexpr COLORREF kBlack = 0x000000;
// A formula whose depth below the baseline is smaller than this has its
// after-edge line drawn like an underline.
constexpr LONG kShallowFormulaDepth = 100;

// The decoration of a text leaf that a run pass compares.
struct Decoration {
    LONG kind;
    LONG width;
};

using DecorationOf = Decoration (*)(const CEditNode&);

Decoration UnderlineOf(const CEditNode& node)
{
    return {node.Format().m_nUnderlineKind, node.Format().m_nUnderlineWidth};
}

Decoration LineThroughOf(const CEditNode& node)
{
    return {node.Format().m_nLineThroughKind, node.Format().m_nLineThroughWidth};
}

Decoration BorderOf(const CEditNode& node)
{
    return {node.Format().m_nBorderKind, node.Format().m_nBorderWidth};
}

LONG Baseline(const CEditNode& node)
{
    return node.CanvasBox().top + node.m_nAscent;
}

// y of an underline below the text: half a point and a point below the
// lower baseline.
LONG UnderlineY(LONG baseline)
{
    return baseline + CDecorationPainter::kHalfPoint + CDecorationPainter::kPoint;
}

CDecorationPainter::Offsets UnderlineOffsets(BOOL vertical)
{
    CDecorationPainter::Offsets offsets;
    offsets.doubleFirst = 0;
    offsets.doubleSecond = vertical ? -50 : 50;
    offsets.waveUpper = 0;
    offsets.waveLower = vertical ? -50 : 50;
    offsets.thickShift = CDecorationPainter::kThickShift;
    return offsets;
}

CDecorationPainter::Offsets CentredOffsets()
{
    CDecorationPainter::Offsets offsets;
    offsets.doubleFirst = -25;
    offsets.doubleSecond = 25;
    offsets.waveUpper = -25;
    offsets.waveLower = 25;
    offsets.thickShift = 0;
    return offsets;
}

BOOL SameLabelRun(const CEditNode& a, const CEditNode& b)
{
    return a.Format().m_nKasenStyle == b.Format().m_nKasenStyle && a.Format().m_nUnderlineKind == b.Format().m_nUnderlineKind &&
           a.Format().m_nUnderlineWidth == b.Format().m_nUnderlineWidth;
}

} // namespace

// ---------------------------------------------------------------- cutting runs

void CEditContainer::DrawDecorations(CDC* dc, CEditMapper* mapper, const CEditLayoutParams* params,
                                     const CEditBox* filter)
{
    struct Pass {
        DecorationOf decorationOf;
        void (CEditContainer::*draw)(CDC*, CEditMapper*, CEditNode*, CEditNode*);
    };
    const Pass passes[] = {
        {UnderlineOf, &CEditContainer::DrawUnderlineRun},
        {LineThroughOf, &CEditContainer::DrawLineThroughRun},
        {BorderOf, &CEditContainer::DrawBorderRun},
    };
    for (const Pass& pass : passes) {
        CEditNode* first = nullptr;
        CEditNode* last = nullptr;
        // The run still open when the children end is drawn too: content
        // that does not end in a line end keeps its decoration.
        auto endRun = [&] {
            if (first)
                (this->*pass.draw)(dc, mapper, first, last);
            first = last = nullptr;
        };
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = EditChildAt(i);
            if (!child || !InFilter(*child, filter))
                continue;
            const BOOL member = IsTextLeaf(*child) && !IsLineEnd(*child) && pass.decorationOf(*child).kind != 0;
            if (first) {
                const Decoration runDecoration = pass.decorationOf(*first);
                const Decoration decoration = pass.decorationOf(*child);
                const BOOL continues = member && child->IndexInLine() != 0 &&
                                       decoration.kind == runDecoration.kind &&
                                       decoration.width == runDecoration.width;
                if (continues) {
                    last = child;
                    continue;
                }
                endRun();
            }
            if (member)
                first = last = child;
        }
        endRun();
    }
    DrawLabelRuns(dc, mapper, params, filter);
}

void CEditContainer::DrawLabelRuns(CDC* dc, CEditMapper* mapper, const CEditLayoutParams* params,
                                   const CEditBox* filter)
{
    // A numbered underline that continues from the previous box was
    // labelled there: its part in this box is not labelled again.
    const CEditNode* carried = nullptr;
    if (filter && params && params->m_pLastDrawn) {
        const CEditNode* previous = params->m_pLastDrawn;
        if (IsTextLeaf(*previous) && !IsLineEnd(*previous) && previous->Format().m_nKasenStyle != 0)
            carried = previous;
    }
    BOOL firstOfBox = TRUE;
    BOOL skipRun = FALSE;
    CEditNode* first = nullptr;
    CEditNode* last = nullptr;
    auto endRun = [&] {
        if (first && !skipRun)
            DrawKasenRenbanRun(dc, mapper, first, last);
        first = last = nullptr;
        skipRun = FALSE;
    };
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child || !InFilter(*child, filter))
            continue;
        const BOOL member = IsTextLeaf(*child) && !IsLineEnd(*child) && child->Format().m_nKasenStyle != 0;
        if (first && member && SameLabelRun(*first, *child)) {
            last = child;
            firstOfBox = FALSE;
            continue;
        }
        endRun();
        if (member) {
            first = last = child;
            skipRun = firstOfBox && carried && SameLabelRun(*carried, *child);
        }
        firstOfBox = FALSE;
    }
    endRun();
}

// ---------------------------------------------------------------- run drawing

void CEditContainer::DrawUnderlineRun(CDC* dc, CEditMapper* mapper, CEditNode* first, CEditNode* last)
{
    if (!dc || !first)
        return;
    if (!last)
        last = first;
    const BOOL vertical = mapper && mapper->IsVertical();
    POINT from{first->CanvasBox().left, Baseline(*first)};
    POINT to{last->CanvasBox().right, Baseline(*last)};
    if (vertical) {
        from.y = first->CanvasBox().top;
        to.y = last->CanvasBox().top;
    } else {
        from.y = to.y = UnderlineY(std::max(from.y, to.y));
    }
    CDecorationPainter painter(dc, mapper);
    painter.DrawLine(first->Format().m_nUnderlineKind, first->Format().m_nUnderlineWidth, from, to, UnderlineOffsets(vertical));
}

void CEditContainer::DrawLineThroughRun(CDC* dc, CEditMapper* mapper, CEditNode* first, CEditNode* last)
{
    if (!dc || !first)
        return;
    if (!last)
        last = first;
    const LONG y = std::max(first->CanvasBox().bottom - first->m_nHeight / 2, last->CanvasBox().bottom - last->m_nHeight / 2);
    CDecorationPainter painter(dc, mapper);
    painter.DrawLine(first->Format().m_nLineThroughKind, first->Format().m_nLineThroughWidth, POINT{first->CanvasBox().left, y},
                     POINT{last->CanvasBox().right, y}, CentredOffsets());
}

void CEditContainer::DrawBorderRun(CDC* dc, CEditMapper* mapper, CEditNode* first, CEditNode* last)
{
    if (!dc || !first)
        return;
    if (!last)
        last = first;
    const RECT firstBox = first->CanvasBox();
    const RECT rect{firstBox.left, firstBox.top, last->CanvasBox().right, firstBox.bottom};
    CDecorationPainter painter(dc, mapper);
    painter.DrawFrame(first->Format().m_nBorderKind, first->Format().m_nBorderWidth, rect);
}

void CEditContainer::DrawKasenRenbanRun(CDC* dc, CEditMapper* mapper, CEditNode* first, CEditNode*)
{
    if (!dc || !first)
        return;
    const BOOL vertical = mapper && mapper->IsVertical();
    LOGFONTA logFont{};
    FindInstalledFont(first->Format().m_szKasenFaceName, &logFont);
    LONG height = first->Format().m_nKasenFontSize;
    if (mapper)
        mapper->LFontSizeToDSize(&height, nullptr);
    logFont.lfHeight = height;
    logFont.lfWidth = 0;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfItalic = 0;
    logFont.lfEscapement = logFont.lfOrientation = vertical ? 2700 : 0;
    CFont font;
    if (!font.CreateFontIndirect(&logFont))
        return;

    const CStringW text = KasenRenbanLabelText(*first);
    const RECT firstBox = first->CanvasBox();
    POINT origin{firstBox.left, vertical ? firstBox.top : firstBox.bottom};
    if (mapper)
        mapper->LPtoDP(&origin);
    HGDIOBJ previousFont = dc->SelectObject(static_cast<HGDIOBJ>(static_cast<HFONT>(font)));
    const UINT previousAlign = dc->SetTextAlign(TA_BOTTOM | TA_LEFT);
    const COLORREF previousColor = dc->SetTextColor(kBlack);
    dc->TextOutW(origin.x, origin.y, text.GetString(), text.GetLength());
    dc->SetTextColor(previousColor);
    dc->SetTextAlign(previousAlign);
    if (previousFont)
        dc->SelectObject(previousFont);
}

void CEditContainer::DrawAfterEdgeLine(CDC* dc, CEditMapper* mapper)
{
    if (!dc)
        return;
    const BOOL vertical = mapper && mapper->IsVertical();
    POINT from{BoxRect().left, BoxRect().bottom};
    POINT to{BoxRect().right, BoxRect().bottom};
    if (m_nKind == kKindEditMath && m_nHeight - m_nAscent < kShallowFormulaDepth) {
        const LONG y = vertical ? BoxRect().top : UnderlineY(Baseline(*this));
        from.y = to.y = y;
    }
    CDecorationPainter::Offsets offsets = UnderlineOffsets(FALSE);
    CDecorationPainter painter(dc, mapper);
    painter.DrawLine(Format().m_nAfterEdgeKind, Format().m_nAfterEdgeWidth, from, to, offsets);
}

void CEditContainer::DrawBeforeEdgeLine(CDC* dc, CEditMapper* mapper)
{
    if (!dc)
        return;
    const LONG y = BoxRect().top + (BoxRect().bottom - BoxRect().top) / 3;
    const LONG shortening = (BoxRect().right - BoxRect().left) / 6;
    POINT from{BoxRect().left, y};
    POINT to{BoxRect().right, y};
    if (m_nKind & 1)
        from.x += shortening;
    if (m_nKind & 2)
        to.x -= shortening;
    CDecorationPainter::Offsets offsets = UnderlineOffsets(FALSE);
    offsets.doubleFirst = -25;
    offsets.doubleSecond = 25;
    offsets.keepDoublesApart = TRUE;
    CDecorationPainter painter(dc, mapper);
    painter.DrawLine(Format().m_nBeforeEdgeKind, Format().m_nBeforeEdgeWidth, from, to, offsets);
}
