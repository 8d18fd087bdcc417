#include "formula/CEditMathContainer.h"

#include "formula/CEditMathChar.h"
#include "model/CDrawingResources.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/ProgramFlags.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

IMPLEMENT_SERIAL(CEditMathContainer, CEditContainer, 1)

namespace {

LONG AbsHeight(LONG height)
{
    if (height >= 0)
        return height;
    return height == std::numeric_limits<LONG>::min() ? std::numeric_limits<LONG>::max() : -height;
}

bool IsFormulaContainer(const CEditNode& node)
{
    return HasKindFlag(node.m_nKind, kKindFlagMath) && HasKindFlag(node.m_nKind, kKindFlagContainer);
}

} // namespace

CEditMathContainer::CEditMathContainer()
    : CEditContainer(kKindFlagContainer | kKindFlagMath | kKindFlagEditNode)
{
}

CEditMathContainer::CEditMathContainer(DWORD kind) : CEditContainer(kind) {}

CEditMathContainer::~CEditMathContainer() = default;

LONG CEditMathContainer::ScriptHeight(LONG height)
{
    return static_cast<LONG>(static_cast<LONGLONG>(height) * 60 / 105);
}

CEditLine* CEditMathContainer::ArgumentLine(int index) const
{
    CEditBox* box = GetBox(0);
    return box ? box->GetLine(index) : nullptr;
}

int CEditMathContainer::LineCount() const
{
    const CEditBox* box = GetBox(0);
    return box ? box->GetLineCount() : 0;
}

// ---------------------------------------------------------------- arguments

CEditNode* CEditMathContainer::GetFirstLineEnd()
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child)
            return nullptr;
        if (IsLineEnd(*child))
            return child;
    }
    return nullptr;
}

BOOL CEditMathContainer::CreateDefaultLines()
{
    for (int k = 0; k < ArgumentCount(); ++k) {
        auto* lineEnd = new (std::nothrow) CEditMathCR;
        if (!lineEnd)
            return FALSE;
        lineEnd->ChangeFormat()->m_logFont.lfHeight = IsScriptArgument(k) ? ScriptHeight(Format().m_logFont.lfHeight) : Format().m_logFont.lfHeight;
        AppendChild(lineEnd);
    }
    return TRUE;
}

CEditNode* CEditMathContainer::GetArgumentEnd(int index) const
{
    int seen = 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (child && IsLineEnd(*child) && seen++ == index)
            return child;
    }
    return nullptr;
}

BOOL CEditMathContainer::AppendToArgument(int index, CEditNode* node)
{
    CEditNode* lineEnd = GetArgumentEnd(index);
    if (!lineEnd || !node)
        return FALSE;
    InsertChildAt(IndexOfChild(lineEnd), node);
    return TRUE;
}

void CEditMathContainer::SetFontSizeAll(CEditUndoRecord* undo)
{
    const LONG height = Format().m_logFont.lfHeight;
    int argument = 0;
    try {
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = EditChildAt(i);
            if (!child)
                continue;
            const LONG childHeight = IsScriptArgument(argument) ? ScriptHeight(height) : height;
            child->SetFontSize(SIZE{0, childHeight}, undo);
            if (IsFormulaContainer(*child))
                static_cast<CEditMathContainer*>(child)->SetFontSizeAll(undo);
            if (IsLineEnd(*child))
                ++argument;
        }
    } catch (...) {
        // The push ends at the failing child.
    }
}

BOOL CEditMathContainer::SetFontSizeSubtree(SIZE size, BOOL applyToSelf, CEditUndoRecord* undo)
{
    try {
        if (applyToSelf)
            SetFontSize(size, undo);
        SetFontSizeAll(undo);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// ---------------------------------------------------------------- hit test

CEditNode* CEditMathContainer::HitTest(int x, int y, int& side)
{
    return HitTestWithLineMargins(x, y, side);
}

// ---------------------------------------------------------------- measure

void CEditMathContainer::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    // Kept lines keep the shape derived from them.
    if (!MeasureFormula(dc, mapper, params))
        return;
    m_bShaped = LinesMatchArguments();
    try {
        if (m_bShaped)
            MeasureShape(dc, mapper);
    } catch (...) {
        m_bShaped = FALSE;
        ForgetBreaking();
    }
}

BOOL CEditMathContainer::LinesMatchArguments() const
{
    return ArgumentCount() > 0 && LineCount() == ArgumentCount();
}

BOOL CEditMathContainer::MeasureFormula(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params, BOOL checkVisible)
{
    try {
        if (checkVisible && !IsShown()) {
            m_nWidth = m_nHeight = m_nAscent = m_nCentre = 0;
            DeleteBoxes();
            ForgetBreaking();
            m_bShaped = FALSE;
            return FALSE;
        }
        const LayoutInputs inputs = InputsOf(params, mapper);
        const CEditLayoutParams record = ChildRecord(inputs);
        if (BeginIncrementalMeasure(inputs) && !IsChangedBelow())
            MeasureNonLeafChildren(dc, mapper, record);
        else
            MeasureFormulaChildren(dc, mapper, record);
        if (!MustBreak()) {
            KeepBreaking();
            return FALSE;
        }
        BreakArguments(dc, mapper, record);
        CommitBreaking(inputs);
        return TRUE;
    } catch (...) {
        ForgetBreaking();
        m_bShaped = FALSE;
        return FALSE;
    }
}

void CEditMathContainer::MeasureFormulaChildren(CDC* dc, CEditMapper* mapper, const CEditLayoutParams& record)
{
    const int count = GetChildCount();
    for (int i = 0; i < count; ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child)
            continue;
        // A summation or integral sign takes the size of what follows it.
        if (HasKindFlag(child->m_nKind, kKindFlagBigOperator) && i + 1 < count) {
            const CEditNode* next = EditChildAt(i + 1);
            if (next && child->Format().m_logFont.lfHeight != next->Format().m_logFont.lfHeight) {
                child->ChangeFormat()->m_logFont.lfHeight = next->Format().m_logFont.lfHeight;
                child->m_bDirty = 1;
            }
        }
        CEditLayoutParams childRecord = record;
        MeasureTrackedChild(child, dc, mapper, &childRecord);
    }
}

void CEditMathContainer::FitMathLineEnd(CEditNode& lineEnd, const CEditNode* previous)
{
    if (!previous) {
        // An empty argument: one average character of its own font.
        lineEnd.m_nWidth = lineEnd.m_textMetric->tmAveCharWidth;
        return;
    }
    lineEnd.m_nWidth = 0;
    if (previous->m_nAscent <= 0)
        return;
    lineEnd.m_nHeight = previous->m_nHeight;
    lineEnd.m_nAscent = previous->m_nAscent;
    lineEnd.m_nCentre = previous->m_nCentre;
    if (IsTextLeaf(*previous)) {
        lineEnd.m_textMetric = previous->m_textMetric;
    } else {
        TEXTMETRICA metric{};
        metric.tmHeight = previous->m_nHeight;
        metric.tmAscent = previous->m_nAscent;
        metric.tmDescent = previous->m_nHeight - previous->m_nAscent;
        lineEnd.m_textMetric = metric;
    }
}

void CEditMathContainer::AddToLine(CEditLine& line, const CEditNode& child, const CEditNode* previous, int index)
{
    if (line.m_nFirstChild < 0)
        line.m_nFirstChild = index;
    ++line.m_nChildCount;
    line.m_nWidth += child.m_nWidth;
    line.m_nMaxFontHeight = std::max(line.m_nMaxFontHeight, AbsHeight(child.Format().m_logFont.lfHeight));
    line.m_nCentre = std::max(line.m_nCentre, child.m_nCentre);
    line.m_nMaxBelowCentre = std::max(line.m_nMaxBelowCentre, child.m_nHeight - child.m_nCentre);
    if (child.m_nAscent > 0) {
        // After a node without a baseline the character stands on the
        // line's centre line instead.
        LONG a = child.m_nAscent;
        if (previous && previous->m_nAscent <= 0)
            a = child.m_nAscent - child.m_nCentre + line.m_nCentre;
        line.m_nAscent = std::max<LONG>(line.m_nAscent, a);
        line.m_nMaxBelowBaseline = std::max(line.m_nMaxBelowBaseline, child.m_nHeight - child.m_nAscent);
        line.m_nMaxAboveCentre = std::max(line.m_nMaxAboveCentre, child.m_nAscent - child.m_nCentre);
    }
    line.m_nHeight = std::max(line.m_nHeight, child.m_nHeight);
}

void CEditMathContainer::FinishLine(CEditLine& line)
{
    if (line.m_nAscent <= line.m_nCentre)
        line.m_nAscent = line.m_nCentre + line.m_nMaxAboveCentre;
    line.m_nHeight = std::max(line.m_nCentre + line.m_nMaxBelowCentre, line.m_nAscent + line.m_nMaxBelowBaseline);
}

void CEditMathContainer::BreakArguments(CDC* dc, CEditMapper* mapper, const CEditLayoutParams& record)
{
    CEditBox* box = GetBox(0);
    if (!box) {
        box = new CEditBox;
        SetBoxAtGrow(0, box);
    }
    // Only box 0 is used: drop any others a loaded archive brought.
    for (int b = GetBoxCount() - 1; b > 0; --b)
        SetBoxAtGrow(b, nullptr);
    box->RemoveAllLines();
    box->SetIndex(0);
    box->m_nWidth = record.m_nAvailWidth;

    m_nWidth = m_nHeight = m_nAscent = m_nCentre = 0;
    int lineNumber = 0;
    CEditLine line;
    const CEditNode* previous = nullptr;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child)
            continue;
        if (previous && IsLineEnd(*previous)) {
            box->SetLineAtGrow(lineNumber++, line);
            line.Reset();
            previous = nullptr;
        }
        const CEditNode* next = EditChildAt(i + 1);
        if (RewritesLoneCharacters() && IsTextLeaf(*child) && !IsLineEnd(*child) && next && IsLineEnd(*next)) {
            CEditLayoutParams leafRecord = record;
            child->m_bDirty = 1;
            child->Measure(dc, mapper, &leafRecord);
        }
        if (IsLineEnd(*child)) {
            // A line end that keeps its own metrics measures afresh: an
            // earlier breaking may have given it those of a node that is
            // no longer before it.
            if (!previous || previous->m_nAscent <= 0) {
                CEditLayoutParams lineEndRecord = record;
                child->m_bDirty = 1;
                child->Measure(dc, mapper, &lineEndRecord);
            }
            FitMathLineEnd(*child, previous);
        }
        child->m_nBoxIndex = 0;
        child->SetStoredDisplayLine(lineNumber);
        child->SetIndexInLine(line.m_nChildCount);
        AddToLine(line, *child, previous, i);
        previous = child;
    }
    if (line.m_nChildCount > 0)
        box->SetLineAtGrow(lineNumber++, line);

    for (int l = 0; l < box->GetLineCount(); ++l) {
        CEditLine& stored = *box->GetLine(l);
        FinishLine(stored);
        m_nWidth = std::max(m_nWidth, stored.m_nWidth);
        m_nHeight += stored.m_nHeight;
        if (l == 0) {
            m_nAscent = stored.m_nAscent;
            m_nCentre = stored.m_nCentre;
        }
    }
    m_nHeight = std::max<LONG>(m_nHeight, 0);
    box->m_nHeight = m_nHeight;
}

void CEditMathContainer::TakeOverhangsFromChildren()
{
    LONG left = 0;
    LONG right = 0;
    if (const CEditNode* first = EditChildAt(0))
        left = first->LeftOverhang();
    for (int i = 1; i < GetChildCount(); ++i) {
        const CEditNode* child = EditChildAt(i);
        if (child && IsLineEnd(*child)) {
            if (const CEditNode* before = EditChildAt(i - 1))
                right = before->RightOverhang();
            break;
        }
    }
    SetOverhangs(left, right);
}

namespace {

// An italic d or f leans past its cell more than its C width says.
bool IsItalicHookLetter(const CEditNode& node)
{
    if (!HasKindFlag(node.m_nKind, kKindFlagTextLeaf) || !node.Format().m_logFont.lfItalic)
        return false;
    const CStringW& text = node.GetText();
    return !text.IsEmpty() && (text.GetString()[0] == u'd' || text.GetString()[0] == u'f');
}

} // namespace

LONG CEditMathContainer::RightOverhangOfArgument(int index) const
{
    const CEditNode* lineEnd = GetArgumentEnd(index);
    const int at = lineEnd ? IndexOfChild(lineEnd) : -1;
    const CEditNode* before = at > 0 ? EditChildAt(at - 1) : nullptr;
    if (!before || IsLineEnd(*before))
        return 0;
    if (IsItalicHookLetter(*before) && before->RightOverhang() < kItalicHookOverhang)
        return kItalicHookOverhang;
    return before->RightOverhang();
}

void CEditMathContainer::TakeOverhangsWithItalicHook()
{
    TakeOverhangsFromChildren();
    SetOverhangs(LeftOverhang(), RightOverhangOfArgument(0));
}

// ---------------------------------------------------------------- place

LONG CEditMathContainer::CentredTop(const CEditLayoutParams& params) const
{
    return params.m_nLineTop + params.m_nLineCentre - m_nCentre;
}

LONG CEditMathContainer::BaselineTop(const CEditLayoutParams& params) const
{
    return params.m_nLineTop + params.m_nLineAscent - m_nAscent;
}

void CEditMathContainer::PlaceEmbeddedCharacter(CEditNode& character, LONG x, LONG top, BOOL vertical)
{
    CEditLayoutParams record;
    record.m_nPenX = x;
    record.m_nLineTop = top;
    record.m_nLineAscent = character.m_nAscent;
    record.m_nLineCentre = character.m_nCentre;
    character.Place(&record, vertical);
    character.SetHitRect(RECT{x, top, x + character.m_nWidth, top + character.m_nHeight});
    character.SetStoredDisplayLine(0);
    character.SetIndexInLine(0);
}

void CEditMathContainer::PlaceArgumentLine(int index, LONG x, LONG lineTop, const CEditLayoutParams& params,
                                           BOOL vertical)
{
    CEditLine* line = ArgumentLine(index);
    if (!line)
        return;
    int placed = 0;
    for (int i = line->m_nFirstChild; i >= 0 && placed < line->m_nChildCount && i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child)
            continue;
        PlaceChildOnLine(*child, params, vertical, x, lineTop, lineTop, *line, index, placed);
        x += child->m_nWidth;
        ++placed;
    }
}

void CEditMathContainer::PlaceStackedLines(LONG x, LONG top, const CEditLayoutParams& params, BOOL vertical)
{
    for (int l = 0; l < LineCount(); ++l) {
        PlaceArgumentLine(l, x, top, params, vertical);
        top += ArgumentLine(l)->m_nHeight;
    }
}

void CEditMathContainer::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (!params || !IsShown())
        return;
    PlaceConstruct(params, vertical, m_bShaped ? ShapeTop(*params) : params->m_nLineTop);
}

void CEditMathContainer::PlaceConstruct(CEditLayoutParams* params, BOOL vertical, LONG top)
{
    const LONG x = params->m_nPenX;
    SetBoxRect(RECT{x, top, x + m_nWidth, top + m_nHeight});
    SetHitRect(BoxRect());
    if (CanKeepPlacement(params, vertical))
        return;
    try {
        if (GetChildCount() == 0 || !GetBox(0))
            return;
        if (m_bShaped)
            PlaceShape(*params, vertical);
        else
            PlaceStackedLines(x, top, *params, vertical);
        CommitPlacement(params, vertical);
    } catch (...) {
        // What was placed stays.
    }
}

// ---------------------------------------------------------------- draw

BOOL CEditMathContainer::DrawFormula(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!dc || m_bHidden || !IsShown())
        return FALSE;
    try {
        CEditContainer::Draw(dc, mapper, params);
        if (Format().m_nAfterEdgeKind != 0)
            DrawAfterEdgeLine(dc, mapper);
    } catch (...) {
        return FALSE;
    }
    return GetChildCount() > 0;
}

void CEditMathContainer::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!DrawFormula(dc, mapper, params))
        return;
    if (HidesInHiddenNote() && IsInHiddenNote())
        return;
    try {
        DrawEmptyArgumentMarkers(dc, mapper);
        if (m_bShaped)
            DrawShape(dc, mapper);
    } catch (...) {
    }
}

BOOL CEditMathContainer::IsInHiddenNote() const
{
    return !IsNoteDisplayOn() && FindAncestorByMask(kKindFlagNote, FALSE) != nullptr;
}

void CEditMathContainer::DrawEmptyArgumentMarker(CDC* dc, CEditMapper* mapper, const CEditNode& child)
{
    // The markers show where an argument is still to be typed: on screen
    // only, never on paper.
    if (!dc || dc->IsPrinting() || child.m_nKind != kKindEditMathCR || child.IndexInLine() != 0)
        return;
    CBrush* previousBrush = dc->SelectObject(GetSolidBrush(kMarkerColor));
    CGdiObject* previousPen = dc->SelectStockObject(NULL_PEN);
    RECT rect = child.BoxRect();
    if (mapper)
        mapper->LRectToDRect(&rect);
    dc->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    if (previousPen)
        dc->SelectObject(previousPen);
    if (previousBrush)
        dc->SelectObject(previousBrush);
}

void CEditMathContainer::DrawEmptyArgumentMarkers(CDC* dc, CEditMapper* mapper) const
{
    for (int i = 0; i < GetChildCount(); ++i) {
        if (const CEditNode* child = EditChildAt(i))
            DrawEmptyArgumentMarker(dc, mapper, *child);
    }
}

int CEditMathContainer::DevicePenWidth(CEditMapper* mapper, LONG width)
{
    SIZE size{width, width};
    if (mapper)
        mapper->LSizeToDSize(&size);
    return static_cast<int>(size.cx);
}

void CEditMathContainer::DrawLogicalLine(CDC* dc, CEditMapper* mapper, LONG penWidth, POINT from, POINT to)
{
    const POINT points[] = {from, to};
    DrawLogicalPolyline(dc, mapper, penWidth, points, 2);
}

void CEditMathContainer::DrawLogicalPolyline(CDC* dc, CEditMapper* mapper, LONG penWidth, const POINT* points,
                                             int count)
{
    if (!dc || count < 2)
        return;
    std::vector<POINT> mapped(points, points + count);
    if (mapper) {
        for (POINT& p : mapped)
            mapper->LPtoDP(&p);
    }
    CPen pen(PS_SOLID, DevicePenWidth(mapper, penWidth), 0x000000);
    CPen* previous = dc->SelectObject(&pen);
    dc->MoveTo(mapped[0]);
    if (count == 2)
        dc->LineTo(mapped[1]);
    else
        dc->Polyline(mapped.data(), count);
    if (previous)
        dc->SelectObject(previous);
}
