#include "model/CEditSentence.h"

#include "model/AnswerSheetArrangement.h"
#include "model/CDrawingResources.h"
#include "model/CEditCR.h"
#include "model/CEditHaiten.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "elements/CFoNode.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "model/ColumnRooms.h"
#include "model/KasenRenbanNumbering.h"
#include "elements/LoadedValueBounds.h"
#include "model/MovedRect.h"
#include "model/NarrowedBlanks.h"
#include "model/ProgramFlags.h"
#include "elements/Units.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

IMPLEMENT_SERIAL(CEditSentence, CEditContainer, 1)

namespace {

constexpr COLORREF kLabelBlue = 0xFF0000;
constexpr COLORREF kLabelRed = 0x0000FF;
constexpr COLORREF kLabelGrey = 0x808080;
constexpr COLORREF kBoxOutline = 0xC0C0C0;
constexpr LONG kNoLimit = std::numeric_limits<LONG>::max();

// The inputs a paragraph adds to the container's.
enum ExtraInput { kRemainingHeight, kBodyHeight, kStartIndent, kPartKindInput };

// The record's seventh integer: the body height of a column.
LONG BodyHeightOf(const CEditLayoutParams& params)
{
    return params.m_nReserved6;
}

// The points label opening a file puts before the first line end of every
// question that lacks one: no text, and nothing the layout may see, or the
// reopened worksheet would lay out otherwise than the screen that had none.
bool IsHiddenPointsLabel(const CEditNode* node)
{
    return node && node->m_nKind == kKindEditHaiten && node->m_bHidden;
}

bool SentenceIsNumber(const CEditNode& node)
{
    return HasKindFlag(node.m_nKind, kKindFlagNumber);
}

// A plain character or line end (the kinds of CEditChar and CEditCR), whose
// places are linear in the record's pen.
bool IsPlainTextLeaf(const CQVXMLNode& node)
{
    return node.m_nKind == kKindEditChar || node.m_nKind == kKindEditCR;
}

// A blank with a frame: the room of an answer field.
bool IsFieldBlank(const CEditNode* node)
{
    return node && CEditContainer::IsTextLeaf(*node) && CEditContainer::IsBlank(*node) &&
           node->Format().m_nBorderKind != 0;
}

bool SameField(const CEditNode& a, const CEditNode& b)
{
    return a.Format().m_nBorderKind == b.Format().m_nBorderKind &&
           a.Format().m_nBorderWidth == b.Format().m_nBorderWidth;
}

// A one-character text leaf that is part of an English word: an ASCII
// character that is not white space.
bool IsWordCharacter(const CEditNode* node)
{
    if (!node || !CEditContainer::IsTextLeaf(*node))
        return false;
    const std::u16string_view text = node->TextView();
    if (text.size() != 1)
        return false;
    const char16_t c = text[0];
    const bool space = c == u' ' || (c >= 0x09 && c <= 0x0D);
    return c < 0x80 && !space;
}

// Whether one code unit may not begin a line, as CStringW answers it for a
// text of that unit; each unit is asked once and remembered (breaking a
// large document asks twice for every character).
bool IsProhibitedUnit(char16_t unit)
{
    enum : uint8_t { kUnknown, kAllowed, kProhibited };
    static std::array<std::atomic<uint8_t>, 0x10000> known{};
    std::atomic<uint8_t>& entry = known[unit];
    uint8_t answer = entry.load(std::memory_order_relaxed);
    if (answer == kUnknown) {
        answer = CStringW(unit).IsLineStartProhibited() ? kProhibited : kAllowed;
        entry.store(answer, std::memory_order_relaxed);
    }
    return answer == kProhibited;
}

// A text leaf whose every character may not begin a line.
bool IsProhibitedAtLineStart(const CEditNode* node)
{
    if (!node || !CEditContainer::IsTextLeaf(*node))
        return false;
    const std::u16string_view text = node->TextView();
    if (text.size() == 1)
        return IsProhibitedUnit(text[0]);
    return !text.empty() && CStringW(text).IsLineStartProhibited();
}

// Numbered-underline run identity: a kanbun block's label pair is its
// before-edge line, any other node's its underline.
bool SameKasenRun(const CEditNode& a, const CEditNode& b)
{
    if (a.Format().m_nKasenStyle != b.Format().m_nKasenStyle)
        return false;
    auto pair = [](const CEditNode& n) {
        return n.m_nKind == kKindEditKan ? std::pair{n.Format().m_nBeforeEdgeKind, n.Format().m_nBeforeEdgeWidth}
                                          : std::pair{n.Format().m_nUnderlineKind, n.Format().m_nUnderlineWidth};
    };
    return pair(a) == pair(b);
}

bool HasKasenStyleBelow(const CQVXMLNode& node)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const CEditNode* child = CQVXMLNode::AsEditNode(node.GetChildAt(i));
        if (!child)
            continue;
        if (child->Format().m_nKasenStyle != 0 || HasKasenStyleBelow(*child))
            return true;
    }
    return false;
}

void OutlineRect(CDC* dc, RECT rect, COLORREF color)
{
    CGdiObject* previousBrush = dc->SelectStockObject(NULL_BRUSH);
    CPen* previousPen = dc->SelectObject(GetSolidPen(color));
    dc->Rectangle(&rect);
    if (previousPen)
        dc->SelectObject(previousPen);
    if (previousBrush)
        dc->SelectObject(previousBrush);
}

} // namespace

// The running state of one breaking of the paragraph into lines and boxes.
struct CEditSentence::BreakState {
    LONG avail = 0;
    LONG bodyHeight = kNoLimit;
    LONG remaining = kNoLimit;
    LONG lineSpacing = 0;
    LONG hanging = 0;
    int boxIndex = 0;
    CEditBox* box = nullptr;
    LONG y = 0;
    int lineNumber = 0;
    LONG floatWidth = 0;
    LONG floatBottom = 0;
    LONG floatSide = 0;
    CEditLine line;
    bool firstLine = true;
    bool hasFloats = false;
    // The children of a line stored in a new box get its place; the kept
    // lines dealt anew keep theirs in the line records.
    bool stampChildren = true;
    // What the root says of the columns the paragraph runs on into, and
    // the height each of those it went on into left for its lines.
    const ColumnRooms* columnRooms = nullptr;
    std::vector<LONG> laterRooms;
};

CEditSentence::CEditSentence() : CEditContainer(kKindEditSentence)
{
    m_bCaretStop = 0;
}

CEditSentence::~CEditSentence() = default;

const CHaiProperties& CEditSentence::PointsRecord() const
{
    static const CHaiProperties none;
    return m_pointsRecord ? *m_pointsRecord : none;
}

void CEditSentence::SetPointsRecord(const CHaiProperties& record)
{
    if (m_pointsRecord)
        *m_pointsRecord = record;
    else
        m_pointsRecord = std::make_unique<CHaiProperties>(record);
}

BOOL CEditSentence::EnsurePointsLabel()
{
    auto* label = dynamic_cast<CEditHaiten*>(FindDescendantByKind(kKindEditHaiten));
    if (!label) {
        CEditNode* lineEnd = FirstLineEnd();
        if (!lineEnd)
            return FALSE;
        auto fresh = std::make_unique<CEditHaiten>();
        fresh->m_bHidden = 2;
        fresh->m_bCaretStop = FALSE;
        InsertChildAt(lineEnd->GetIndexInParent(), fresh.get());
        if (fresh->GetParent() != this)
            return FALSE;
        label = fresh.release();
    }
    static_cast<CHaiProperties&>(*label) = PointsRecord();
    return TRUE;
}

// ---------------------------------------------------------------- content

void CEditSentence::InitContent()
{
    EditFormat format = Format();
    format.m_logFont = GetDefaultTextFont(IsVerticalWriting());
    format.m_logFont.lfHeight = -GetDefaultTextSize();
    SetFormat(format);
    try {
        AppendChild(new CEditCR);
    } catch (...) {
        // The paragraph stays empty.
    }
}

void CEditSentence::LoadContainerProperties(const CQVXMLNode* element)
{
    const auto* container = dynamic_cast<const CFoBlockContainer*>(element);
    if (!container || element->m_nKind != ElementKind::FoBlockContainer)
        return;
    m_bHidden = container->m_nVisibility;
    ChangeFormat()->m_nAreaWidth = container->m_nWidth;
    MarkLayoutChanged();
}

void CEditSentence::StoreContainerProperties(CQVXMLNode* element) const
{
    auto* container = dynamic_cast<CFoBlockContainer*>(element);
    if (!container || element->m_nKind != ElementKind::FoBlockContainer)
        return;
    container->m_nVisibility = m_bHidden ? 2 : 0;
    container->m_nWidth = Format().m_nAreaWidth;
}

BOOL CEditSentence::HasContent() const
{
    if (GetChildCount() <= 1)
        return 0;
    int lineEnds = 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        const CQVXMLNode* child = GetChildAt(i);
        if (!child || HasKindFlag(child->m_nKind, kKindFlagNumber))
            continue;
        if (!HasKindFlag(child->m_nKind, kKindFlagLineEnd) || ++lineEnds > 1)
            return 1;
    }
    return 0;
}

BOOL CEditSentence::GetQuestionPosition(LONG& mainNo, LONG& subNo, LONG& partKind) const
{
    mainNo = m_nMainQuestionNo;
    subNo = m_nSubQuestionNo;
    partKind = m_nPartKind;
    return TRUE;
}

// ---------------------------------------------------------------- label

CStringW CEditSentence::LabelTextOf(LONG partKind)
{
    switch (partKind) {
    case kPartQuestion:
        return CStringW(u"問題");
    case kPartAnswerField:
        return CStringW(u"解答欄");
    case kPartAnswer:
        return CStringW(u"解答");
    case kPartExplanation:
        return CStringW(u"解説");
    default:
        return CStringW();
    }
}

COLORREF CEditSentence::LabelColorOf(LONG partKind)
{
    switch (partKind) {
    case kPartQuestion:
        return kLabelBlue;
    case kPartAnswer:
        return kLabelRed;
    default:
        return kLabelGrey;
    }
}

void CEditSentence::SetupLabel(CEditChar& label, CEditMapper* mapper) const
{
    const CStringW text = LabelTextOf(m_nPartKind);
    if (text != label.GetText())
        label.SetText(text);

    LOGFONTA font;
    GetGuiLogFont(&font);
    font.lfHeight = -MulDiv(8, 2540, 72);
    // The face with "@" in vertical writing and without it in horizontal.
    char face[LF_FACESIZE + 1] = {};
    const bool vertical = mapper && mapper->IsVertical();
    const char* own = font.lfFaceName;
    const size_t ownLength = strnlen(own, LF_FACESIZE);
    const bool turned = ownLength > 0 && own[0] == '@';
    if (vertical && !turned) {
        face[0] = '@';
        std::memcpy(face + 1, own, std::min<size_t>(ownLength, LF_FACESIZE - 1));
    } else if (!vertical && turned) {
        std::memcpy(face, own + 1, ownLength - 1);
    } else {
        std::memcpy(face, own, ownLength);
    }
    // A face that is not installed leaves the GUI font's own face.
    FillLogFontFromFace(&font, face);
    if (std::memcmp(&font, &label.Format().m_logFont, sizeof font) != 0) {
        label.ChangeFormat()->m_logFont = font;
        label.m_bDirty = 1;
    }
}

void CEditSentence::NumberKasenRenbanRuns()
{
    // Numbering writes only nodes that carry a numbering style.
    if (HasKasenStyleBelow(*this))
        NumberAllKasenRenbanRuns(*this);
}

// ---------------------------------------------------------------- measure

CEditContainer::LayoutInputs CEditSentence::LayoutInputsOf(const CEditLayoutParams* params, CEditMapper* mapper,
                                                           LONG availWidth, LONG remaining,
                                                           LONG bodyHeight) const
{
    LayoutInputs inputs = InputsOf(params, mapper);
    inputs.availWidth = availWidth;
    inputs.extra[kRemainingHeight] = remaining;
    inputs.extra[kBodyHeight] = bodyHeight;
    inputs.extra[kStartIndent] = m_nPartKind == kPartQuestion ? 0 : m_nInheritedIndent;
    inputs.extra[kPartKindInput] = m_nPartKind;
    return inputs;
}

void CEditSentence::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    m_bLinesDealtAnew = false;
    try {
        if (m_bHidden) {
            m_nWidth = m_nHeight = m_nAscent = m_nCentre = 0;
            DeleteBoxes();
            ForgetBreaking();
            m_bKeptLinesValid = FALSE;
            m_laterColumnRooms.clear();
            return;
        }
        MeasureLabel(dc, mapper);

        InheritHangingIndent();
        const LONG availWidth = Format().m_nAreaWidth > 0 ? Format().m_nAreaWidth : (params ? params->m_nAvailWidth : 0);
        const LONG bodyHeight = params ? BodyHeightOf(*params) : 0;
        const LONG remaining = bodyHeight - (params ? params->m_nLineTop : 0);
        const LayoutInputs inputs = LayoutInputsOf(params, mapper, availWidth, remaining, bodyHeight);

        // The breaking into lines stands when everything but the height
        // left in the column is as before; the boxes then may be dealt anew.
        LayoutInputs breakingInputs = inputs;
        breakingInputs.extra[kRemainingHeight] = m_nLastRemaining;
        breakingInputs.extra[kBodyHeight] = m_nLastBodyHeight;
        if (BeginIncrementalMeasure(breakingInputs) && !IsChangedBelow()) {
            // Nothing below changed: the text leaves stand as measured;
            // only the other children may change by themselves (numbers).
            MeasureNonLeafChildren(dc, mapper, ChildRecord(inputs, remaining));
        } else {
            PrepareChildren(dc, mapper, inputs, remaining);
        }
        if (ChangedInLastMeasure())
            NumberKasenRenbanRuns();

        const ColumnRooms* columnRooms = params ? params->m_pColumnRooms : nullptr;
        const bool sameHeights = remaining == m_nLastRemaining && bodyHeight == m_nLastBodyHeight &&
                                 LaterColumnRoomsStand(columnRooms, bodyHeight);
        if (!MustBreak() && sameHeights) {
            KeepBreaking();
            KeepHangingIndent();
            return;
        }
        // Moved up or down the column, a paragraph whose lines stay in one
        // box above both the old and the new end of the column is dealt as
        // it was.
        if (!MustBreak() && m_bKeptLinesValid && bodyHeight == m_nLastBodyHeight &&
            KeptLinesFitAbove(std::min(remaining, m_nLastRemaining))) {
            m_nLastRemaining = remaining;
            KeepBreakingFor(inputs);
            KeepHangingIndent();
            return;
        }
        if (!MustBreak() && m_bKeptLinesValid) {
            DistributeKeptLines(inputs, columnRooms);
            CommitDealing(inputs);
            KeepHangingIndent();
            return;
        }

        RemeasureLineEnds(dc, mapper, ChildRecord(inputs, remaining));
        m_nWidth = m_nHeight = m_nAscent = m_nCentre = 0;
        DeleteBoxes();
        m_bKeptLinesValid = FALSE;
        BreakState state;
        state.avail = availWidth;
        state.bodyHeight = bodyHeight;
        state.remaining = remaining;
        state.lineSpacing = inputs.lineSpacing;
        state.columnRooms = columnRooms;
        state.hanging = m_nPartKind == kPartQuestion ? 0 : m_nInheritedIndent;
        if (m_nPartKind == kPartQuestion)
            m_nInheritedIndent = 0;
        m_nWidth = availWidth;
        BreakLines(state);
        m_laterColumnRooms = std::move(state.laterRooms);
        m_bKeptLinesValid = !state.hasFloats;
        if (m_bKeptLinesValid)
            StampKeptLines();
        NoteOtherChildren();
        m_nKeptLinesReach = KeptLinesReach();
        FinishMeasure(state);
        m_nLastRemaining = remaining;
        m_nLastBodyHeight = bodyHeight;
        CommitBreaking(inputs);
        KeepHangingIndent();
    } catch (...) {
        // What was built stays; the next measure breaks afresh.
        ForgetBreaking();
        m_bKeptLinesValid = FALSE;
    }
}

// The record every child is measured with: the width, the height left in
// the column as the pass-through integer, the spacings.
CEditLayoutParams CEditSentence::ChildRecord(const LayoutInputs& inputs, LONG remaining)
{
    CEditLayoutParams record;
    record.m_nAvailWidth = inputs.availWidth;
    record.m_nChildAvailWidth = inputs.availWidth;
    record.m_nPassThrough = remaining;
    record.m_nLineSpacing = inputs.lineSpacing;
    record.m_nLetterSpacing = inputs.letterSpacing;
    return record;
}

CEditChar& CEditSentence::SharedLabel(LONG partKind, LONG vertical)
{
    // Kinds 1 to 4 have a text of their own; the others an empty one. Made
    // once for the program and never deleted: paragraphs may be laid out
    // or drawn until its end.
    constexpr LONG kLabelKinds = kPartExplanation + 1;
    static CEditChar* const labels = new CEditChar[kLabelKinds * 2];
    const LONG kind = partKind >= kPartQuestion && partKind <= kPartExplanation ? partKind : kPartNone;
    return labels[kind * 2 + (vertical ? 1 : 0)];
}

CEditChar& CEditSentence::PlaceSharedLabel() const
{
    CEditChar& label = SharedLabel(m_nLabelPartKind, m_nLabelVertical);
    CEditLayoutParams record;
    record.m_nPenX = m_labelPlace.x;
    record.m_nLineTop = m_labelPlace.y;
    record.m_nLineAscent = label.m_nAscent;
    label.Place(&record, m_nLabelVertical);
    return label;
}

void CEditSentence::MeasureLabel(CDC* dc, CEditMapper* mapper)
{
    const LONG vertical = mapper && mapper->IsVertical() ? 1 : 0;
    if (m_bLabelReady && m_nLabelPartKind == m_nPartKind && m_nLabelVertical == vertical)
        return;
    CEditChar& label = SharedLabel(m_nPartKind, vertical);
    // The font is looked at again for each paragraph, as when each had its
    // own label; the label is measured again only when it changed.
    SetupLabel(label, mapper);
    if (label.m_bDirty) {
        CEditLayoutParams labelRecord;
        label.Measure(dc, mapper, &labelRecord);
    }
    m_bLabelReady = TRUE;
    m_nLabelPartKind = m_nPartKind;
    m_nLabelVertical = vertical;
}

// The first pass: shows or hides the question numbers, marks the numbered-
// underline runs and measures every child, text leaves with a font shared
// by neighbours of the same font.
void CEditSentence::PrepareChildren(CDC* dc, CEditMapper* mapper, const LayoutInputs& inputs, LONG remaining)
{
    const int count = GetChildCount();
    const CEditNode* parent = GetEditParent();
    const bool underRoot = parent && parent->m_nKind == kKindEditPrint;
    int numberHiddenValue = -1; // found on the first number that needs it

    // Fonts are needed only when a text leaf will really be measured.
    bool leafToMeasure = false;
    for (int i = 0; i < count && !leafToMeasure; ++i) {
        const CEditNode* child = EditChildAt(i);
        leafToMeasure = child && IsTextLeaf(*child) && child->m_bDirty;
    }
    CFont font;
    const CEditNode* fontLeaf = nullptr; // the text leaf the current font is made from
    bool fontMade = false;
    const CEditNode* lastLeaf = nullptr;

    const CEditLayoutParams childRecord = ChildRecord(inputs, remaining);
    CEditNode* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        PrefetchChild(i + kPrefetchDistance);
        CEditNode* child = EditChildAt(i);
        if (!child) {
            previous = nullptr;
            continue;
        }
        if (SentenceIsNumber(*child)) {
            if (m_nPartKind == kPartQuestion || !underRoot) {
                child->m_bHidden = 0;
            } else {
                if (numberHiddenValue < 0) {
                    const auto* arrangement = dynamic_cast<const CAnswerSheetArrangement*>(parent);
                    numberHiddenValue = arrangement && arrangement->GetArrangementMode() != 0 ? 0 : 2;
                }
                child->m_bHidden = numberHiddenValue;
            }
        }

        child->m_nEditReserved = 0;
        if (child->Format().m_nKasenStyle == 0) {
            if (previous && previous->Format().m_nKasenStyle != 0)
                previous->m_nEditReserved |= kRunEnd;
        } else if (!previous || previous->Format().m_nKasenStyle == 0) {
            child->m_nEditReserved |= kRunStart;
        } else if (!SameKasenRun(*previous, *child)) {
            previous->m_nEditReserved |= kRunEnd;
            child->m_nEditReserved |= kRunStart;
        }

        const bool leaf = IsTextLeaf(*child);
        if (leafToMeasure && leaf) {
            if (!lastLeaf || !child->IsSameFont(*lastLeaf)) {
                font.DeleteObject();
                fontLeaf = child;
                fontMade = false;
            }
            lastLeaf = child;
            if (child->m_bDirty && !fontMade)
                fontMade = fontLeaf->CreateLayoutFont(&font, mapper) != FALSE;
        }

        CEditLayoutParams record = childRecord;
        // Only text leaves take the shared font: it is made from a text
        // leaf's font and would mis-measure any other node.
        record.m_hReuseFont = leaf && fontMade ? static_cast<HFONT>(font) : nullptr;
        MeasureTrackedChild(child, dc, mapper, &record);
        previous = child;
    }
}

void CEditSentence::StartBox(BreakState& state, int index)
{
    auto* box = new CEditBox;
    SetBoxAtGrow(index, box);
    box->SetIndex(index);
    box->m_nWidth = state.avail;
    state.box = box;
    state.boxIndex = index;
}

void CEditSentence::BreakLines(BreakState& state)
{
    StartBox(state, 0);
    const int count = GetChildCount();
    int i = 0;
    while (i < count) {
        PrefetchChild(i + kPrefetchDistance);
        CEditNode* child = EditChildAt(i);
        if (!child) {
            ++i;
            continue;
        }
        CEditNode* previous = i > 0 ? EditChildAt(i - 1) : nullptr;
        const bool lineEnd = IsLineEnd(*child);
        const bool floating = IsFloatingBlock(*child);

        // Break test. A line that holds nothing takes its first child
        // whatever its width, so a node wider than the line never leaves an
        // empty line behind. A floating block ends the line it would
        // interrupt: the text after it continues on the next line, beside
        // it, as placing shows it.
        if (state.line.m_nChildCount > 0) {
            bool close = previous && IsLineEnd(*previous);
            bool byWidth = false;
            if (!close && floating) {
                close = true;
            } else if (!close && !lineEnd) {
                const LONG needed = state.line.m_nWidth + child->m_nWidth;
                const bool besideFloat = state.y < state.floatBottom;
                const LONG room = state.avail - (besideFloat ? state.floatWidth : 0);
                const bool besideEdge = needed > room;
                // A character may hang past the right edge, but not onto a
                // block that stands there.
                const bool ontoBlock = besideFloat && state.floatSide == kFloatSideRight;
                // A hidden points label takes no room: it never opens a line.
                byWidth = besideEdge && !IsHiddenPointsLabel(child) &&
                          (ontoBlock || !HangsPastEdge(*child, previous)) && !FieldStaysOnLine(state, i);
                // An answer field goes to the next line whole when it does
                // not fit in what is left of this one.
                if (!byWidth)
                    byWidth = FieldStartsNextLine(state, i, room);
                close = byWidth;
            }
            if (close) {
                state.line.m_bBrokenByWidth = byWidth ? 1 : 0;
                const int boundary = byWidth ? WordBoundaryBefore(i, state.line) : -1;
                if (boundary >= 0) {
                    // The word moves whole to the next line.
                    state.line.m_nLastChild = boundary;
                    state.line.m_bMovedToWordBoundary = 1;
                    FinishLine(state);
                    i = boundary + 1;
                    continue;
                }
                FinishLine(state);
            }
        }

        if (lineEnd)
            FitLineEnd(*child, MetricsBeforeLineEnd(i), state.line.m_nChildCount == 0);
        if (floating)
            TakeFloat(state, *child);
        else
            JoinLine(state, *child, i);
        ++i;
    }

    if (state.line.m_nChildCount > 0) {
        FinishLine(state);
    } else if (count > 0) {
        // The paragraph ends with a floating block: an empty last line.
        CEditLine& line = state.line;
        if (state.lineSpacing > 0)
            line.m_nHeight += 2 * state.lineSpacing;
        line.m_nFreeWidth = state.avail - line.m_nWidth;
        state.box->SetLineAtGrow(state.lineNumber, line);
        state.box->m_nHeight = std::max(state.y + line.m_nHeight, state.floatBottom);
    }
}

BOOL CEditSentence::HangsPastEdge(const CEditNode& child, const CEditNode* previous) const
{
    // One prohibited character may stand past the right edge instead of
    // opening a line; a second one in a row is tested as usual.
    return IsProhibitedAtLineStart(&child) && !IsProhibitedAtLineStart(previous);
}

std::pair<int, int> CEditSentence::FieldAround(int index, int first) const
{
    const CEditNode* at = EditChildAt(index);
    int start = index;
    while (start > first && IsFieldBlank(EditChildAt(start - 1)) && SameField(*EditChildAt(start - 1), *at))
        --start;
    int end = index;
    while (end + 1 < GetChildCount() && IsFieldBlank(EditChildAt(end + 1)) && SameField(*EditChildAt(end + 1), *at))
        ++end;
    return {start, end};
}

LONGLONG CEditSentence::FieldWidthFrom(int index) const
{
    const auto [start, end] = FieldAround(index, index);
    LONGLONG width = 0;
    for (int k = start; k <= end; ++k)
        width += EditChildAt(k)->m_nWidth;
    return width;
}

BOOL CEditSentence::StartsField(const BreakState& state, int index) const
{
    const CEditNode* child = EditChildAt(index);
    const CEditNode* previous = index > state.line.m_nFirstChild ? EditChildAt(index - 1) : nullptr;
    return IsFieldBlank(child) && !(IsFieldBlank(previous) && SameField(*previous, *child));
}

BOOL CEditSentence::OnlyIndentBefore(const BreakState& state, int index) const
{
    for (int k = std::max(state.line.m_nFirstChild, 0); k < index; ++k) {
        const CEditNode* node = EditChildAt(k);
        if (node && !(IsBlank(*node) && !IsFieldBlank(node)) && !SentenceIsNumber(*node) && !node->m_bHidden)
            return FALSE;
    }
    return TRUE;
}

BOOL CEditSentence::FieldStaysOnLine(const BreakState& state, int index) const
{
    if (!IsFieldBlank(EditChildAt(index)))
        return FALSE;
    // A blank that goes on a field begun on this line: the field began
    // there because it fit, or because nothing but the row's indent stood
    // before it.
    return !StartsField(state, index) || OnlyIndentBefore(state, index);
}

BOOL CEditSentence::FieldStartsNextLine(const BreakState& state, int index, LONG room) const
{
    return StartsField(state, index) && !OnlyIndentBefore(state, index) &&
           state.line.m_nWidth + FieldWidthFrom(index) > room;
}

BOOL CEditSentence::PlaceBoxWithinEdge(CEditLayoutParams* params, BOOL vertical, CEditBox& box)
{
    NarrowedBlanks narrowed;
    // A block floating at the side takes its width off the lines beside it,
    // as placing puts them. The blocks of a box stand just before the line
    // they stand beside, the last one's width counting.
    LONG top = 0;
    LONG floatWidth = 0;
    LONG floatBottom = 0;
    const auto takeFloatsBefore = [&](const CEditLine& line) {
        int first = line.m_nFirstChild;
        while (first > 0 && EditChildAt(first - 1) && IsFloatingBlock(*EditChildAt(first - 1)) &&
               EditChildAt(first - 1)->m_nBoxIndex == params->m_nBoxIndex)
            --first;
        for (int k = first; k < line.m_nFirstChild; ++k) {
            const CEditNode& block = *EditChildAt(k);
            const LONG side = FloatSideOf(block);
            if (side == kFloatSideLeft || side == kFloatSideRight) {
                floatWidth = block.m_nWidth;
                floatBottom = std::max(floatBottom, top + block.m_nHeight);
            }
        }
    };
    for (int n = 0; n < box.GetLineCount(); top += box.GetLine(n)->m_nHeight, ++n) {
        CEditLine& line = *box.GetLine(n);
        if (line.m_nFirstChild < 0)
            continue;
        takeFloatsBefore(line);
        const LONG room = box.m_nWidth - (top < floatBottom ? floatWidth : 0);
        const LONG excess = line.m_nStartX + line.m_nWidth - room;
        if (excess <= 0)
            continue;
        // The field runs to the line's end, at most a line end after it
        // and a closing mark that may stand past the edge.
        int last = line.m_nLastChild;
        if (last > line.m_nFirstChild && EditChildAt(last) && IsLineEnd(*EditChildAt(last)))
            --last;
        LONG hanging = 0;
        if (last > line.m_nFirstChild && IsProhibitedAtLineStart(EditChildAt(last)))
            hanging = EditChildAt(last--)->m_nWidth;
        if (!IsFieldBlank(EditChildAt(last)) || excess <= hanging)
            continue;
        const auto [start, end] = FieldAround(last, line.m_nFirstChild);
        std::vector<CEditNode*> blanks;
        for (int k = start; k <= std::min(end, last); ++k)
            blanks.push_back(EditChildAt(k));
        narrowed.Narrow(line, blanks, excess - hanging);
    }
    return PlaceBox(params, vertical, box);
}

const CEditNode* CEditSentence::MetricsBeforeLineEnd(int index) const
{
    // A hidden points label is passed over: a line end that copied it
    // would be as high as a label the screen may not have.
    for (int i = index - 1; i >= 0; --i) {
        const CEditNode* node = EditChildAt(i);
        if (!IsHiddenPointsLabel(node))
            return node;
    }
    return nullptr;
}

int CEditSentence::WordBoundaryBefore(int index, const CEditLine& line) const
{
    // A hidden points label is passed over: the word runs on across it, as
    // it does in the file read back, which holds no such label and puts a
    // new one where it likes.
    const auto shownBefore = [this](int j) {
        while (j >= 0 && IsHiddenPointsLabel(EditChildAt(j)))
            --j;
        return j;
    };
    const int previous = shownBefore(index - 1);
    if (previous < line.m_nFirstChild || !IsWordCharacter(EditChildAt(previous)) ||
        !IsWordCharacter(EditChildAt(index)))
        return -1;
    for (int j = shownBefore(previous - 1); j > line.m_nFirstChild; j = shownBefore(j - 1)) {
        if (!IsWordCharacter(EditChildAt(j)))
            return j;
    }
    return -1;
}

void CEditSentence::JoinLine(BreakState& state, CEditNode& child, int index)
{
    CEditLine& line = state.line;
    const bool number = SentenceIsNumber(child);
    if (number)
        state.hanging = child.m_nWidth;
    if (line.m_nChildCount == 0) {
        // Lines start at the hanging indent, except the question text's
        // first line, which carries the number.
        const bool numberedLine = state.firstLine && m_nPartKind == kPartQuestion;
        if (!numberedLine && !number) {
            line.m_nStartX = state.hanging;
            line.m_nWidth = state.hanging;
        }
    }
    if (line.m_nFirstChild < 0)
        line.m_nFirstChild = index;
    line.m_nLastChild = index;
    ++line.m_nChildCount;
    line.m_nWidth += child.m_nWidth;
    child.m_nBoxIndex = state.boxIndex;
    child.SetStoredDisplayLine(state.lineNumber);
    child.SetIndexInLine(line.m_nChildCount - 1);
}

void CEditSentence::FinishLine(BreakState& state)
{
    MeasureLine(state.line, state.avail, state.lineSpacing, state.boxIndex, state.lineNumber);
    StoreLine(state);
    state.line.Reset();
    state.firstLine = false;
}

// Stores a finished line in the current box, or in a new box when it does
// not fit the height left.
void CEditSentence::StoreLine(BreakState& state)
{
    CEditLine& line = state.line;
    if (state.remaining != kNoLimit && state.y + line.m_nHeight > state.remaining) {
        state.box->m_nHeight = std::max(state.box->m_nHeight, state.floatBottom);
        if (state.box->GetLineCount() > 0) {
            StartBox(state, state.boxIndex + 1);
            if (state.stampChildren)
                StampLine(line, state.boxIndex, 0);
        }
        state.y = 0;
        state.lineNumber = 0;
        state.floatBottom = 0;
        state.remaining = NextColumnRoom(state);
    }
    state.y += line.m_nHeight;
    ++state.lineNumber;
    state.box->m_nHeight = std::max(state.y, state.floatBottom);
    // The line is done with: it is dealt anew or reset after.
    state.box->SetLineAtGrow(state.lineNumber - 1, std::move(line));
}

LONG CEditSentence::NextColumnRoom(BreakState& state)
{
    const int later = static_cast<int>(state.laterRooms.size()) + 1;
    const LONG room = state.columnRooms ? state.columnRooms->RoomOfLaterColumn(later) : state.bodyHeight;
    state.laterRooms.push_back(room);
    return room;
}

BOOL CEditSentence::LaterColumnRoomsStand(const ColumnRooms* columnRooms, LONG bodyHeight) const
{
    for (size_t k = 0; k < m_laterColumnRooms.size(); ++k) {
        const LONG room = columnRooms ? columnRooms->RoomOfLaterColumn(static_cast<int>(k) + 1) : bodyHeight;
        if (room != m_laterColumnRooms[k])
            return FALSE;
    }
    return TRUE;
}

void CEditSentence::TakeFloat(BreakState& state, CEditNode& block)
{
    state.hasFloats = true;
    const LONG side = FloatSideOf(block);
    if (side == kFloatSideLeft || side == kFloatSideRight) {
        m_nWidth = std::max(m_nWidth, state.avail);
        state.floatWidth = block.m_nWidth;
        state.floatSide = side;
        state.floatBottom = std::max(state.floatBottom, state.y + block.m_nHeight);
        if (state.remaining != kNoLimit && state.floatBottom > state.remaining) {
            // The block opens a new box.
            if (state.line.m_nChildCount > 0) {
                MeasureLine(state.line, state.avail, state.lineSpacing, state.boxIndex, state.lineNumber);
                state.box->SetLineAtGrow(state.lineNumber, state.line);
            }
            if (state.box->GetLineCount() > 0)
                StartBox(state, state.boxIndex + 1);
            state.box->m_nWidth = state.avail;
            state.remaining = NextColumnRoom(state);
            state.y = 0;
            state.lineNumber = 0;
            state.floatBottom = block.m_nHeight;
            state.box->m_nHeight = block.m_nHeight;
            state.line.Reset();
        }
    }
    block.m_nBoxIndex = state.boxIndex;
}

void CEditSentence::MeasureLine(CEditLine& line, LONG availWidth, LONG lineSpacing, LONG boxIndex,
                                LONG lineNumber)
{
    CEditLine measured;
    measured.m_nFirstChild = line.m_nFirstChild;
    measured.m_nLastChild = line.m_nLastChild;
    measured.m_nStartX = line.m_nStartX;
    measured.m_bBrokenByWidth = line.m_bBrokenByWidth;
    measured.m_bMovedToWordBoundary = line.m_bMovedToWordBoundary;
    measured.m_nLineReserved = line.m_nLineReserved;
    LONGLONG width = 0;
    for (int k = line.m_nFirstChild; k >= 0 && k <= line.m_nLastChild; ++k) {
        CEditNode* child = EditChildAt(k);
        if (!child || IsFloatingBlock(*child))
            continue;
        width += child->m_nWidth;
        ++measured.m_nChildCount;
        if (!IsLineEnd(*child))
            ++measured.m_nContentCount;
        if (k != line.m_nLastChild && IsBlank(*child))
            ++measured.m_nBlankCount;
        // A hidden points label gives its line no height: the file does not
        // hold one without points, and the reader puts it back before the
        // first line end, which may be another line than the one it stood
        // on (a line broken ahead of it, say).
        if (!IsHiddenPointsLabel(child))
            measured.TrackChild(*child);
        child->SetStoredDisplayLine(lineNumber);
        child->SetIndexInLine(measured.m_nChildCount - 1);
        child->m_nBoxIndex = boxIndex;
    }
    measured.m_nWidth = loaded_bounds::ClampedSum(width);
    measured.m_nFreeWidth = loaded_bounds::ClampedSum(availWidth - width);
    if (lineSpacing > 0)
        measured.m_nHeight = loaded_bounds::ClampedSum(measured.m_nHeight, 2 * LONGLONG(lineSpacing));
    line = measured;
}

void CEditSentence::StampLine(const CEditLine& line, LONG boxIndex, LONG lineNumber)
{
    int indexInLine = 0;
    for (int k = line.m_nFirstChild; k >= 0 && k <= line.m_nLastChild; ++k) {
        CEditNode* child = EditChildAt(k);
        if (!child || IsFloatingBlock(*child))
            continue;
        child->SetStoredDisplayLine(lineNumber);
        child->SetIndexInLine(indexInLine++);
        child->m_nBoxIndex = boxIndex;
    }
}

// The children of the kept lines learn their line's number in the whole
// paragraph; the box and line within it are then read from the line
// records (LinePlaceOfChild), which a new dealing rewrites once per line.
void CEditSentence::StampKeptLines()
{
    LONG k = 0;
    for (int b = 0; b < GetBoxCount(); ++b) {
        const CEditBox* box = GetBox(b);
        for (int n = 0; box && n < box->GetLineCount(); ++n, ++k) {
            const CEditLine& line = *box->GetLine(n);
            for (int i = line.m_nFirstChild; i >= 0 && i <= line.m_nLastChild; ++i) {
                CEditNode* child = EditChildAt(i);
                if (!child)
                    continue;
                child->m_nBoxIndex = kBoxOfKeptLine;
                child->SetStoredDisplayLine(k);
            }
        }
    }
    NoteKeptLinePlaces();
}

void CEditSentence::NoteKeptLinePlaces()
{
    m_keptLinePlaces.clear();
    for (int b = 0; b < GetBoxCount(); ++b) {
        const CEditBox* box = GetBox(b);
        for (int n = 0; box && n < box->GetLineCount(); ++n)
            m_keptLinePlaces.push_back(LinePlace{b, n});
    }
}

CEditNode::LinePlace CEditSentence::LinePlaceOfChild(const CEditNode& child) const
{
    if (child.m_nBoxIndex != kBoxOfKeptLine)
        return CEditContainer::LinePlaceOfChild(child);
    const LONG k = child.StoredDisplayLine();
    if (k < 0 || static_cast<size_t>(k) >= m_keptLinePlaces.size())
        return LinePlace{0, k};
    return m_keptLinePlaces[static_cast<size_t>(k)];
}

LONG CEditSentence::PageOfPlacedChild(const CEditNode& child) const
{
    const CEditBox* box = GetBox(child.BoxIndex());
    return box ? box->m_nPage : child.m_nPage;
}

// Deals the kept lines into boxes for a new height left in the column; the
// lines themselves are those a new breaking would make.
BOOL CEditSentence::KeepsLinesWhenMoved(LONG remaining, LONG bodyHeight, LONG vertical) const
{
    return MoveStateFor(bodyHeight, vertical).Keeps(remaining);
}

ParagraphMoveState CEditSentence::MoveStateFor(LONG bodyHeight, LONG vertical) const
{
    // The last breaking stands for the height it was dealt with; one box
    // that fits there and in the new place is what a measure would deal
    // again, whatever the place it was last moved to.
    ParagraphMoveState state;
    // A box dealt into a later column was dealt for that column's room,
    // which a move to another column or page may change.
    state.ready = m_bKeptLinesValid && bodyHeight == m_nLastBodyHeight && !MustBreak() && !m_bHidden &&
                  m_bLabelReady && m_nLabelPartKind == m_nPartKind && m_nLabelVertical == vertical &&
                  m_laterColumnRooms.empty();
    state.oneBox = GetBoxCount() == 1;
    state.lastRemaining = m_nLastRemaining;
    state.reach = m_nKeptLinesReach;
    return state;
}

BOOL ParagraphMoveState::Keeps(LONG remaining) const
{
    if (!ready)
        return FALSE;
    if (remaining == lastRemaining)
        return TRUE;
    // KeptLinesFitAbove of the lower of the two ends.
    const LONG lower = std::min(remaining, lastRemaining);
    return oneBox && (lower == kNoLimit || reach <= lower);
}

BOOL CEditSentence::KeptLinesFitAbove(LONG remaining) const
{
    if (GetBoxCount() != 1)
        return FALSE;
    return remaining == kNoLimit || m_nKeptLinesReach <= remaining;
}

size_t CEditSentence::KeptLineCount() const
{
    size_t count = 0;
    for (int b = 0; b < GetBoxCount(); ++b)
        if (const CEditBox* box = GetBox(b))
            count += static_cast<size_t>(box->GetLineCount());
    return count;
}

LONG CEditSentence::KeptLinesReach() const
{
    LONG reach = std::numeric_limits<LONG>::min();
    LONG y = 0;
    for (int b = 0; b < GetBoxCount(); ++b) {
        const CEditBox* box = GetBox(b);
        for (int n = 0; box && n < box->GetLineCount(); ++n) {
            y += box->GetLine(n)->m_nHeight;
            reach = std::max(reach, y);
        }
    }
    return reach;
}

void CEditSentence::DistributeKeptLines(const LayoutInputs& inputs, const ColumnRooms* columnRooms)
{
    NoteLinePlacements();
    m_bLinesDealtAnew = true;
    // The boxes hold the kept lines: taken out before they go, without the
    // places they were last placed at, as the breaking left them.
    // Moved, not copied: a line far down keeps its placed position's record.
    std::vector<CEditLine> keptLines;
    keptLines.reserve(KeptLineCount());
    const CEditLine unplaced;
    for (int b = 0; b < GetBoxCount(); ++b) {
        CEditBox* box = GetBox(b);
        for (int n = 0; box && n < box->GetLineCount(); ++n) {
            keptLines.push_back(std::move(*box->GetLine(n)));
            keptLines.back().m_ptOrigin = unplaced.m_ptOrigin;
            keptLines.back().SetBoxRect(unplaced.BoxRect());
        }
    }
    DeleteBoxes();
    BreakState state;
    state.avail = inputs.availWidth;
    state.bodyHeight = inputs.extra[kBodyHeight];
    state.remaining = inputs.extra[kRemainingHeight];
    state.lineSpacing = inputs.lineSpacing;
    state.stampChildren = false;
    state.columnRooms = columnRooms;
    StartBox(state, 0);
    for (CEditLine& line : keptLines) {
        state.line = std::move(line);
        StoreLine(state);
    }
    m_laterColumnRooms = std::move(state.laterRooms);
    NoteKeptLinePlaces();
    m_nLastRemaining = inputs.extra[kRemainingHeight];
    m_nLastBodyHeight = inputs.extra[kBodyHeight];
    const CEditBox* first = GetBox(0);
    m_nHeight = first ? first->m_nHeight : 0;
}

void CEditSentence::FinishMeasure(const BreakState& state)
{
    const CEditBox* first = GetBox(0);
    m_nHeight = first ? first->m_nHeight : 0;
    m_nMarginLeft = state.hanging;
}

// A question text keeps its hanging indent as the indent its answer
// field, answer and explanation inherit.
void CEditSentence::KeepHangingIndent()
{
    if (m_nPartKind == kPartQuestion)
        m_nInheritedIndent = m_nMarginLeft;
}

// The question text of this part: a paragraph of part kind 1 with the same
// main- and sub-question numbers among the root's children, the nearest
// one before this paragraph first.
const CEditSentence* CEditSentence::FindQuestionText()
{
    const CEditNode* root = GetEditParent();
    if (!root || root->m_nKind != kKindEditPrint)
        return nullptr;
    auto matches = [this](const CQVXMLNode* node) -> const CEditSentence* {
        if (!node || node == this || !HasKindFlag(node->m_nKind, kKindFlagContainer))
            return nullptr;
        const auto* paragraph = dynamic_cast<const CEditSentence*>(node);
        if (!paragraph || paragraph->m_nPartKind != kPartQuestion ||
            paragraph->m_nMainQuestionNo != m_nMainQuestionNo || paragraph->m_nSubQuestionNo != m_nSubQuestionNo)
            return nullptr;
        return paragraph;
    };
    // The paragraph found last time, while it still stands where it stood
    // and still matches.
    if (m_pQuestionText && root->GetChildAt(m_nQuestionTextIndex) == m_pQuestionText) {
        if (const CEditSentence* found = matches(m_pQuestionText))
            return found;
    }
    m_pQuestionText = nullptr;
    const int own = root->IndexOfChild(this);
    const int count = root->GetChildCount();
    for (int step = 1; step < count; ++step) {
        for (const int index : {own - step, own + step}) {
            if (index < 0 || index >= count)
                continue;
            const CQVXMLNode* node = root->GetChildAt(index);
            if (const CEditSentence* found = matches(node)) {
                m_pQuestionText = node;
                m_nQuestionTextIndex = index;
                return found;
            }
        }
    }
    return nullptr;
}

// An answer field, answer or explanation takes the hanging indent its
// question text kept at its last measure, so that its lines start after the
// question number.
void CEditSentence::InheritHangingIndent()
{
    if (m_nKind != kKindEditSentence || m_nPartKind < kPartAnswerField || m_nPartKind > kPartExplanation)
        return;
    const CEditNode* root = GetEditParent();
    if (!root || root->m_nKind != kKindEditPrint)
        return;
    // A part renumbered away from its question text hangs from nothing, as
    // it does when the document is read anew: an indent kept from the text
    // it left would make the layout depend on the edits that led to it.
    const CEditSentence* question = FindQuestionText();
    m_nInheritedIndent = question ? question->m_nInheritedIndent : 0;
}

// ---------------------------------------------------------------- place

void CEditSentence::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (!params || m_bHidden)
        return;
    CEditBox* box = GetBox(params->m_nBoxIndex);
    if (!box)
        return;
    // The same record places everything where it stands.
    if (CanKeepPlacement(params, vertical))
        return;
    LONG dx = 0;
    LONG dy = 0;
    LONG movedPage = 0;
    const BOOL onlyMoved = PlacementMovedBy(params, vertical, dx, dy, movedPage);
    const LONG penX = params->m_nPenX;
    const LONG top = params->m_nLineTop;
    if (params->m_nBoxIndex == 0) {
        m_labelPlace = POINT{penX - kLabelDistance, top};
        SetBoxRect(RECT{penX, top, penX + m_nWidth, top + m_nHeight});
        SetHitRect(BoxRect());
    }
    box->SetBoxRect(RECT{penX, top, penX + box->m_nWidth, top + box->m_nHeight});
    box->SetHitRect(box->BoxRect());
    // The plain characters and line ends on it are on its page.
    box->m_nPage = params->m_nPage;
    try {
        // Kept lines dealt anew by the last measure stand where they were
        // placed before it; once placed here (or partly placed) they no
        // longer do.
        const KeptLineRun run = m_bLinesDealtAnew ? KeptLinesOf(*box) : KeptLineRun{};
        const bool placedLinesFound = !onlyMoved && FindLinePlacements(run, *params, vertical, box->m_nWidth);
        ForgetLinePlacements(run);
        if ((onlyMoved && MoveBox(dx, dy, movedPage, *box)) ||
            (placedLinesFound && MoveKeptLines(run, *params, *box)) || PlaceBoxWithinEdge(params, vertical, *box))
            CommitPlacement(params, vertical);
    } catch (...) {
        // What was placed stays.
    }
}

CEditSentence::KeptLineRun CEditSentence::KeptLinesOf(const CEditBox& box) const
{
    if (!m_bKeptLinesValid || m_linePlacements.size() != KeptLineCount())
        return KeptLineRun{};
    // Without floating blocks the boxes hold the kept lines in order.
    size_t first = 0;
    for (int b = 0; b < box.Index(); ++b) {
        const CEditBox* before = GetBox(b);
        if (!before)
            return KeptLineRun{};
        first += static_cast<size_t>(before->GetLineCount());
    }
    const size_t count = static_cast<size_t>(box.GetLineCount());
    if (count == 0 || first + count > m_linePlacements.size())
        return KeptLineRun{};
    return KeptLineRun{first, count};
}

BOOL CEditSentence::FindLinePlacements(const KeptLineRun& run, const CEditLayoutParams& params, BOOL vertical,
                                       LONG boxWidth) const
{
    if (run.count == 0)
        return FALSE;
    const LinePlacement wanted = PlacementKeyOf(params, vertical, boxWidth);
    for (size_t k = run.first; k < run.first + run.count; ++k) {
        const LinePlacement& placed = m_linePlacements[k];
        if (!placed.valid || placed.lineSpacing != wanted.lineSpacing ||
            placed.letterSpacing != wanted.letterSpacing || placed.vertical != wanted.vertical ||
            placed.boxWidth != wanted.boxWidth)
            return FALSE;
    }
    return TRUE;
}

CEditSentence::LinePlacement CEditSentence::PlacementKeyOf(const CEditLayoutParams& params, BOOL vertical,
                                                           LONG boxWidth)
{
    LinePlacement key;
    key.page = params.m_nPage;
    key.lineSpacing = params.m_nLineSpacing;
    key.letterSpacing = params.m_nLetterSpacing;
    key.vertical = vertical ? 1 : 0;
    key.boxWidth = boxWidth;
    key.valid = true;
    return key;
}

void CEditSentence::ForgetLinePlacements(const KeptLineRun& run)
{
    for (size_t k = run.first; k < run.first + run.count; ++k)
        m_linePlacements[k].valid = false;
}

// Before the kept lines are dealt anew: where each stands, from the boxes
// placed since the last breaking with nothing below changed since.
void CEditSentence::NoteLinePlacements()
{
    m_linePlacements.assign(KeptLineCount(), LinePlacement{});
    if (ChangedInLastMeasure())
        return;
    size_t k = 0;
    for (int b = 0; b < GetBoxCount(); ++b) {
        const CEditBox* box = GetBox(b);
        CEditLayoutParams record;
        BOOL vertical = FALSE;
        const bool placed = box && LastPlacementOf(b, record, vertical);
        for (int n = 0; box && n < box->GetLineCount() && k < m_linePlacements.size(); ++n, ++k) {
            if (!placed)
                continue;
            const CEditLine& line = *box->GetLine(n);
            LinePlacement& entry = m_linePlacements[k];
            entry = PlacementKeyOf(record, vertical, box->m_nWidth);
            entry.origin = line.m_ptOrigin;
            entry.rect = line.BoxRect();
        }
    }
}

// The kept lines of a box dealt anew, each moved from where it was last
// placed: the line's origin and rectangle written, the other nodes on it
// moved by themselves (the plain ones stand relative to the line, on the
// page of its box).
BOOL CEditSentence::MoveKeptLines(const KeptLineRun& run, const CEditLayoutParams& params, CEditBox& box)
{
    const POINT boxOrigin{params.m_nPenX, params.m_nLineTop};
    LONG y = boxOrigin.y;
    for (size_t n = 0; n < run.count; ++n) {
        CEditLine& line = *box.GetLine(static_cast<int>(n));
        const LinePlacement& placed = m_linePlacements[run.first + n];
        const LONG dx = boxOrigin.x - placed.origin.x;
        const LONG dy = y - placed.origin.y;
        const LONG page = placed.page == params.m_nPage ? 0 : params.m_nPage;
        if (!MoveLineNodes(line, dx, dy, page))
            return FALSE;
        line.m_ptOrigin = POINT{boxOrigin.x, y};
        RECT rect = placed.rect;
        MoveRect(rect, dx, dy);
        line.SetBoxRect(rect);
        y += line.m_nHeight;
    }
    return TRUE;
}

BOOL CEditSentence::MoveLineNodes(const CEditLine& line, LONG dx, LONG dy, LONG page)
{
    if (line.m_nLastChild - line.m_nFirstChild + 1 != line.m_nChildCount)
        return FALSE;
    return MoveOtherChildren(line.m_nFirstChild, line.m_nLastChild, dx, dy, page);
}

BOOL CEditSentence::MoveOtherChildren(int first, int last, LONG dx, LONG dy, LONG page)
{
    if (first < 0 || last >= GetChildCount())
        return FALSE;
    if (dx == 0 && dy == 0 && page <= 0)
        return TRUE;
    // The plain characters and line ends move with the line's origin and
    // are on the page of its box: only the others are moved.
    auto other = std::lower_bound(m_otherChildren.begin(), m_otherChildren.end(), first);
    for (; other != m_otherChildren.end() && *other <= last; ++other) {
        CEditNode* child = EditChildAt(*other);
        if (!child || !child->MovePlaced(dx, dy, page))
            return FALSE;
    }
    return TRUE;
}

BOOL CEditSentence::PlaceBox(CEditLayoutParams* params, BOOL vertical, CEditBox& box)
{
    const LONG boxIndex = params->m_nBoxIndex;
    const LONG penX = params->m_nPenX;
    const LONG spacing = params->m_nLineSpacing;
    LONG y = params->m_nLineTop;
    LONG relativeY = 0;
    LONG floatWidth = 0;
    LONG floatBottom = 0;
    LONG floatSide = 0;
    CEditLine* line = nullptr;
    int lineNumber = -1;
    int placedOnLine = 0;
    LONG x = penX;
    LONG blankGap = 0;
    LONG distributeGap = 0;

    // Start x and gaps of the current line by the alignment of its line end;
    // beside a floating block the line has the block's width less.
    auto align = [&](int childIndex) {
        const bool besideFloat = relativeY < floatBottom;
        const LONG floatPart = besideFloat ? floatWidth : 0;
        const LONG width = box.m_nWidth - floatPart;
        const LONG amount = line->m_nFreeWidth - line->m_nStartX - floatPart;
        blankGap = 0;
        distributeGap = 0;
        switch (AlignmentFrom(childIndex)) {
        case 1:
            x = penX + (width - line->m_nWidth + line->m_nStartX) / 2;
            break;
        case 2:
            x = penX + width - line->m_nWidth;
            break;
        case 3:
            x = penX + line->m_nStartX;
            if (line->m_bBrokenByWidth && amount > 0)
                blankGap = line->m_nBlankCount > 0 ? amount / line->m_nBlankCount : 0;
            break;
        case 4:
            x = penX + line->m_nStartX;
            if (line->m_nFreeWidth > 0 && amount > 0) {
                const LONG count = line->m_nContentCount;
                distributeGap = count >= 2 ? amount / (count - 1) : (count == 0 ? amount : 0);
                distributeGap = std::max<LONG>(distributeGap, 0);
            }
            break;
        default:
            x = penX + line->m_nStartX;
            break;
        }
    };
    auto loadLine = [&](int number, int childIndex) {
        line = box.GetLine(number);
        if (!line)
            return false;
        lineNumber = number;
        placedOnLine = 0;
        // Plain characters and line ends stand relative to their line.
        line->m_ptOrigin = POINT{penX, y};
        align(childIndex);
        return true;
    };
    auto nextLine = [&](int childIndex) {
        y += line->m_nHeight;
        relativeY += line->m_nHeight;
        return loadLine(lineNumber + 1, childIndex);
    };
    auto recordAt = [&](LONG penAt, LONG lineTop) {
        CEditLayoutParams record;
        record.m_nPenX = penAt;
        record.m_nLineTop = lineTop;
        record.m_nLineAscent = line->m_nAscent;
        record.m_nLineCentre = line->m_nCentre;
        record.m_nPage = params->m_nPage;
        record.m_nLineSpacing = spacing;
        record.m_nLetterSpacing = params->m_nLetterSpacing;
        return record;
    };

    const int count = GetChildCount();
    // Without floating blocks every node of the box stands on its lines, one
    // run of children: the boxes before and after it need not be walked.
    const CEditLine* firstLine = box.GetLine(0);
    const CEditLine* lastLine = box.GetLine(box.GetLineCount() - 1);
    const bool onRun = m_bKeptLinesValid && firstLine && lastLine;
    const int start = onRun ? std::max(firstLine->m_nFirstChild, 0) : 0;
    const int end = onRun ? std::min(count, lastLine->m_nLastChild + 1) : count;
    for (int i = start; i < end; ++i) {
        PrefetchChild(i + kPrefetchDistance);
        CEditNode* child = EditChildAt(i);
        if (!child || (!onRun && child->m_nBoxIndex < boxIndex))
            continue;
        if (!onRun && child->m_nBoxIndex > boxIndex)
            break;
        if (!line && !loadLine(0, i))
            return TRUE; // a box without lines
        if (IsFloatingBlock(*child)) {
            if (placedOnLine > 0 && !nextLine(i))
                return FALSE;
            const LONG side = FloatSideOf(*child);
            LONG blockX = x;
            if (side == kFloatSideLeft)
                blockX = penX + m_nMarginLeft;
            else if (side == kFloatSideRight)
                blockX = penX + box.m_nWidth - child->m_nWidth;
            if (side == kFloatSideLeft || side == kFloatSideRight) {
                floatWidth = child->m_nWidth;
                floatBottom = std::max(floatBottom, relativeY + child->m_nHeight);
                floatSide = side;
            }
            CEditLayoutParams record = recordAt(blockX, y);
            child->Place(&record, vertical);
            child->m_nPage = params->m_nPage;
            align(i);
            continue;
        }
        if (placedOnLine >= line->m_nChildCount && !nextLine(i))
            return FALSE;

        LONG childX = x;
        if (relativeY < floatBottom && floatSide != kFloatSideRight)
            childX += floatWidth;
        const LONG lineTop = spacing > 0 ? y + spacing : y;
        // A plain character is placed straight relative to its line (its
        // placing is linear in the pen): placed on the canvas first, one far
        // down the pages would not fit its node's 16-bit form on the way.
        const bool relative = IsPlainTextLeaf(*child);
        const POINT origin = relative ? line->m_ptOrigin : POINT{};
        CEditLayoutParams record = recordAt(childX - origin.x, lineTop - origin.y);
        child->Place(&record, vertical);
        child->m_nPage = params->m_nPage;
        child->SetHitRect(RECT{childX - origin.x, lineTop - origin.y, childX - origin.x + child->m_nWidth,
                               lineTop - origin.y + line->m_nHeight});
        if (relative)
            child->MarkPlacedRelative();
        if (placedOnLine == 0)
            line->SetBoxRect(RECT{childX, lineTop, childX + line->m_nWidth, lineTop + line->m_nHeight});
        if (SentenceIsNumber(*child))
            m_nMarginLeft = child->m_nWidth;
        x += child->m_nWidth;
        const CQVXMLNode* next = GetChildAt(i + 1);
        if (next && !HasKindFlag(next->m_nKind, kKindFlagLineEnd)) {
            if (distributeGap > 0)
                x += distributeGap;
            else if (line->m_bBrokenByWidth && IsBlank(*child))
                x += blankGap;
        }
        ++placedOnLine;
    }
    return TRUE;
}

void CEditSentence::NoteOtherChildren()
{
    m_otherChildren.clear();
    const int count = GetChildCount();
    for (int i = 0; i < count; ++i) {
        const CQVXMLNode* child = GetChildAt(i);
        if (!child || !IsPlainTextLeaf(*child))
            m_otherChildren.push_back(i);
    }
}

BOOL CEditSentence::MoveBox(LONG dx, LONG dy, LONG page, CEditBox& box)
{
    // Without floating blocks the box's nodes are those of its lines, one
    // run of children.
    const int lineCount = box.GetLineCount();
    if (lineCount > 0) {
        if (!m_bKeptLinesValid ||
            !MoveOtherChildren(box.GetLine(0)->m_nFirstChild, box.GetLine(lineCount - 1)->m_nLastChild, dx, dy,
                               page))
            return FALSE;
    }
    MoveLines(box, dx, dy);
    return TRUE;
}

void CEditSentence::MoveLines(CEditBox& box, LONG dx, LONG dy)
{
    const int lineCount = box.GetLineCount();
    for (int n = 0; n < lineCount; ++n) {
        CEditLine& line = *box.GetLine(n);
        line.m_ptOrigin.x += dx;
        line.m_ptOrigin.y += dy;
        if (line.m_nChildCount > 0)
            line.OffsetBoxRect(dx, dy);
    }
}

POINT CEditSentence::OriginOfPlacedChild(const CEditNode& child) const
{
    const LinePlace place = LinePlaceOfChild(child);
    const CEditBox* box = GetBox(place.box);
    const CEditLine* line = box ? box->GetLine(place.line) : nullptr;
    return line ? line->m_ptOrigin : POINT{};
}

// ---------------------------------------------------------------- draw

void CEditSentence::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!dc || m_bHidden || GetBoxCount() == 0)
        return;
    try {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextAlign(TA_BASELINE | TA_LEFT);
        const CEditBox* filter = params ? params->m_pBoxFilter : nullptr;
        const bool screen = !dc->IsPrinting();
        if (screen && (!filter || filter->Index() == 0))
            DrawLabel(dc, mapper);
        // The outlines go beneath the content: a table or a field that
        // fills the box has its frame on the outline's edge, and the ink
        // must show there as on paper.
        if (screen)
            DrawBoxOutlines(dc, mapper, filter);
        CEditContainer::Draw(dc, mapper, params);
    } catch (...) {
        // What was drawn stays.
    }
}

void CEditSentence::DrawLabel(CDC* dc, CEditMapper* mapper)
{
    const COLORREF color = LabelColorOf(m_nPartKind);
    // A main-question part frames its label; an empty label has nothing to
    // frame.
    CEditChar& label = PlaceSharedLabel();
    if (m_nSubQuestionNo <= 0 && !label.GetText().IsEmpty()) {
        RECT frame = label.BoxRect();
        if (mapper)
            mapper->LRectToDRect(&frame);
        frame.left -= 1;
        frame.top -= 1;
        OutlineRect(dc, frame, color);
    }
    label.ChangeFormat()->m_crColor = color;
    CEditLayoutParams record;
    label.Draw(dc, mapper, &record);
}

void CEditSentence::DrawBoxOutlines(CDC* dc, CEditMapper* mapper, const CEditBox* filter)
{
    for (int i = 0; i < GetBoxCount(); ++i) {
        const CEditBox* box = GetBox(i);
        if (!box || (filter && filter->Index() != box->Index()))
            continue;
        RECT rect = box->BoxRect();
        if (mapper)
            mapper->LRectToDRect(&rect);
        rect.right += 1;
        rect.bottom += 1;
        OutlineRect(dc, rect, kBoxOutline);
    }
}

// ---------------------------------------------------------------- hit test, lines

CEditNode* CEditSentence::HitTest(int x, int y, int& side)
{
    if (m_bHidden)
        return nullptr;
    if (CEditNode* hit = CEditContainer::HitTest(x, y, side)) {
        // Inside a kanbun block the block answers for its parts.
        auto* block = dynamic_cast<CEditNode*>(hit->FindAncestorByKind(kKindEditKan, TRUE));
        return block && IsAncestorOf(block) ? block : hit;
    }
    for (int b = 0; b < GetBoxCount(); ++b) {
        const CEditBox* box = GetBox(b);
        if (!box || x < box->BoxRect().left || x > box->BoxRect().right)
            continue;
        for (int l = 0; l < box->GetLineCount(); ++l) {
            const CEditLine* line = box->GetLine(l);
            if (y < line->BoxRect().top || y >= line->BoxRect().bottom)
                continue;
            CEditNode* first = EditChildAt(line->m_nFirstChild);
            if (first && first->CanvasHit().left >= x) {
                side = 0;
                return first;
            }
            CEditNode* last = EditChildAt(line->m_nLastChild);
            if (last && x >= last->CanvasHit().right) {
                side = 1;
                return last;
            }
        }
    }
    return nullptr;
}

CEditNode* CEditSentence::LineNodeAbove(CEditNode* node, BOOL trackX)
{
    return NodeOnNeighbourLine(node, trackX, -1);
}

CEditNode* CEditSentence::LineNodeBelow(CEditNode* node, BOOL trackX)
{
    return NodeOnNeighbourLine(node, trackX, 1);
}
