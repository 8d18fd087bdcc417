// CEditSentence: the paragraph of a worksheet. A container of text, line
// ends and inline nodes standing directly under the document root, carrying
// the question structure: the main-question number (大問) it belongs to,
// the sub-question number (小問, 0 for the main question itself) and its
// part kind (question text, answer field, answer, explanation).
//
// Its layout replaces the container's: it breaks lines by the Japanese
// line-start rules (a prohibited character may hang past the right edge,
// though not onto a floating block standing there) with English word wrap,
// indents its lines under the question number (hanging indent), splits
// itself into layout boxes where it runs over the remaining height of a
// column, aligns, justifies and distributes its lines, and on screen shows
// a small coloured part label in the left margin. Answer fields, answers
// and explanations inherit the hanging indent of their question text so
// that they line up after its number.
//
// Incremental layout, by the containers' rule (CEditContainer): a paragraph
// that is not dirty, holds the same children and gets equal layout inputs
// (width, spacing, indent, part kind) keeps its line breaking; while
// nothing below it was marked changed (CEditNode::MarkLayoutChanged) only
// its children that are not text leaves (numbers, notes, floating blocks
// ...) are measured again. When only the height left in the column
// changed, the kept lines are dealt into boxes again without being broken
// anew (unless floating blocks make the breaking depend on it). The root
// does not measure at all a paragraph in which nothing changed
// (CEditPrint).
//
// The numbers, part kind, label, points record, identity and inherited
// indent are no part of the archive form: a paragraph is archived as a
// container; those fields travel through the print file.
#pragma once

#include "model/CEditChar.h"
#include "model/CEditContainer.h"
#include "model/CMondaiInfo.h"
#include "model/ParagraphMoveState.h"
#include "elements/PropertyGroups.h"

#include <memory>
#include <utility>
#include <vector>

class ColumnRooms;

class CEditSentence : public CEditContainer {
    DECLARE_SERIAL(CEditSentence)
public:
    // Part kinds.
    static constexpr LONG kPartNone = 0;
    static constexpr LONG kPartQuestion = 1;     // question text (dai)
    static constexpr LONG kPartAnswerField = 2;  // answer field (ran)
    static constexpr LONG kPartAnswer = 3;       // answer (kai)
    static constexpr LONG kPartExplanation = 4;  // explanation (setsu)
    static constexpr LONG kPartGai = 5;          // text box
    static constexpr LONG kPartPageBreak = 6;    // page break entry of the question template

    // The part label stands this far left of the paragraph.
    static constexpr LONG kLabelDistance = 1000;
    // Run marks of the numbered-underline runs, kept in each child's
    // m_nEditReserved by Measure.
    static constexpr LONG kRunStart = 1;
    static constexpr LONG kRunEnd = 2;

    // Kind 0x20001002, numbers and part kind 0; not a caret stop itself.
    CEditSentence();
    ~CEditSentence() override;

    // The first line end and the paragraph's own font: the default text
    // font of the current writing direction in the default text size.
    void InitContent();

    // Hidden flag and fixed width from an fo:block-container element, and
    // back; other elements are left alone.
    void LoadContainerProperties(const CQVXMLNode* element);
    void StoreContainerProperties(CQVXMLNode* element) const;

    // 1 as soon as the paragraph holds a second line end or any node other
    // than question numbers and line ends; else 0.
    BOOL HasContent() const;

    // Prepares the margin label of this paragraph's part kind: the GUI font
    // at 8 pt, its face turned for the writing direction of the mapper.
    // Changes (and dirties) the label only where it differs.
    void SetupLabel(CEditChar& label, CEditMapper* mapper) const;
    // Numbers the numbered-underline runs of the subtree, every kind from 1.
    void NumberKasenRenbanRuns();
    // Completes a line record from its first and last child: width, counts,
    // blanks (the last node not counted), metrics, free width, height with
    // the line spacing; stamps the children with their place.
    void MeasureLine(CEditLine& line, LONG availWidth, LONG lineSpacing, LONG boxIndex, LONG lineNumber);

    BOOL GetQuestionPosition(LONG& mainNo, LONG& subNo, LONG& partKind) const override;

    CEditNode* HitTest(int x, int y, int& side) override;
    // Breaks the lines and splits them into boxes. The record's seventh
    // integer is the body height of a column (0 or less: no limit), its
    // line top the y at which the paragraph is expected to start, and its
    // column rooms (when given) the heights of the columns it runs on into.
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // Lays out box params->m_nBoxIndex.
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // The origin of the child's line: the placed fields of the plain
    // characters and line ends are relative to it.
    POINT OriginOfPlacedChild(const CEditNode& child) const override;
    // The box and line of a node on a kept line, from the line records; the
    // page of a node placed relative to its line, from its box.
    LinePlace LinePlaceOfChild(const CEditNode& child) const override;
    LONG PageOfPlacedChild(const CEditNode& child) const override;

    // The node on the display line above (below) node in the first box:
    // the first child whose [left, right) holds node's left edge when
    // trackX is set, else the line's last child; node itself on the first
    // (last) line. trackX is the caret's column-tracking flag.
    virtual CEditNode* LineNodeAbove(CEditNode* node, BOOL trackX);
    virtual CEditNode* LineNodeBelow(CEditNode* node, BOOL trackX);

    // "問題", "解答欄", "解答", "解説" for kinds 1 to 4; empty otherwise.
    static CStringW LabelTextOf(LONG partKind);
    // Blue, grey, red, grey for kinds 1 to 4; grey otherwise.
    static COLORREF LabelColorOf(LONG partKind);

    LONG m_nMainQuestionNo = 0;
    LONG m_nSubQuestionNo = 0;
    LONG m_nPartKind = kPartNone;

private:
    // What KeepsLinesWhenMoved reads, beside the question fields: the
    // root's pass over every paragraph below an edit reads these and
    // little else of each, so they share a cache line.
    BOOL m_bKeptLinesValid = FALSE;
    LONG m_nKeptLinesReach = 0; // KeptLinesReach()
    // Heights the last breaking was dealt into boxes with.
    LONG m_nLastRemaining = 0;
    LONG m_nLastBodyHeight = 0;
    // What the label was last prepared for.
    BOOL m_bLabelReady = FALSE;
    LONG m_nLabelPartKind = 0;
    LONG m_nLabelVertical = 0;

public:
    // The margin label, placed where this paragraph last placed it; never a
    // child. The label of a part kind and writing direction is one node
    // shared by every paragraph (its text, font and measure are the same
    // for all of them), placed for the paragraph that reads it.
    const CEditChar& PlacedLabel() const { return PlaceSharedLabel(); }
    // The question's points display record: the default record until one
    // is set.
    const CHaiProperties& PointsRecord() const;
    void SetPointsRecord(const CHaiProperties& record);
    // Gives a question text the points label every question text read from
    // a file has: hidden and no caret stop, before the first line end, when
    // there is none; the label then shows this paragraph's record. FALSE
    // when there is no label (no line end to put one before).
    BOOL EnsurePointsLabel();
    // The question identity of this part (unregistered until set).
    CMondaiInfo m_identity{1};
    // The identity's changed flag was set from the question's modified
    // marks (CEditPrint::UpdateQuestionIds), not read with the record: it
    // goes again once the marks do (an undo back to the text as read).
    BOOL m_bChangedByMarks = FALSE;
    // Hanging indent of the question text of the same question.
    LONG m_nInheritedIndent = 0;

private:
    struct BreakState;
    // Set on the question texts that carry points (a fifth of a worksheet's
    // paragraphs at most), so it is kept apart from the paragraph.
    std::unique_ptr<CHaiProperties> m_pointsRecord;

    LayoutInputs LayoutInputsOf(const CEditLayoutParams* params, CEditMapper* mapper, LONG availWidth,
                                LONG remaining, LONG bodyHeight) const;
    static CEditLayoutParams ChildRecord(const LayoutInputs& inputs, LONG remaining);
    void MeasureLabel(CDC* dc, CEditMapper* mapper);
    void PrepareChildren(CDC* dc, CEditMapper* mapper, const LayoutInputs& inputs, LONG remaining);
    void BreakLines(BreakState& state);
    void JoinLine(BreakState& state, CEditNode& child, int index);
    void FinishLine(BreakState& state);
    void StoreLine(BreakState& state);
    // Goes on into the next column: the height it leaves for lines, noted
    // in the state.
    static LONG NextColumnRoom(BreakState& state);
    // The columns the last dealing went on into leave the same heights.
    BOOL LaterColumnRoomsStand(const ColumnRooms* columnRooms, LONG bodyHeight) const;
    void StartBox(BreakState& state, int index);
    void TakeFloat(BreakState& state, CEditNode& block);
    // The node whose metrics the line end at index takes, or null.
    const CEditNode* MetricsBeforeLineEnd(int index) const;
    // Index of the node a line broken inside an English word ends at, or -1.
    int WordBoundaryBefore(int index, const CEditLine& line) const;
    BOOL HangsPastEdge(const CEditNode& child, const CEditNode* previous) const;
    // An answer field (a run of framed blanks) is one box. It stays on the
    // line it begins on where nothing but the row's indent (blanks, the
    // question number, hidden nodes) stands before it, else it goes to the
    // next line whole when it does not fit in what is left; one wider than
    // the room it gets is placed narrower, ending at the line's edge.
    // FieldStaysOnLine: the blank at index does not open a line although it
    // runs past the edge. FieldStartsNextLine: the field beginning at index
    // opens a line, the state's line having room for its width (less a
    // floating block's beside it).
    BOOL FieldStaysOnLine(const BreakState& state, int index) const;
    BOOL FieldStartsNextLine(const BreakState& state, int index, LONG room) const;
    // The blank at index begins a field on the state's line.
    BOOL StartsField(const BreakState& state, int index) const;
    // Nothing but the row's indent stands on the state's line before index.
    BOOL OnlyIndentBefore(const BreakState& state, int index) const;
    // The width of the field from the blank at index to its end.
    LONGLONG FieldWidthFrom(int index) const;
    // The framed blanks of the same field as the one at index, from the
    // field's start (not before first) to its end.
    std::pair<int, int> FieldAround(int index, int first) const;
    void StampLine(const CEditLine& line, LONG boxIndex, LONG lineNumber);
    void StampKeptLines();
    void NoteKeptLinePlaces();
    void DistributeKeptLines(const LayoutInputs& inputs, const ColumnRooms* columnRooms);
    // Whether the kept lines stand in one box, none below remaining.
    BOOL KeptLinesFitAbove(LONG remaining) const;
public:
    // Moved up or down its column (remaining: the height left below its
    // top), with nothing of its own or below it changed, a paragraph of
    // one box keeps its lines and that box when they stand above both the
    // end of the column its breaking was dealt for and the new one: what
    // Measure would find. FALSE when it must be measured.
    BOOL KeepsLinesWhenMoved(LONG remaining, LONG bodyHeight, LONG vertical) const;
    // What KeepsLinesWhenMoved reads, for any remaining height.
    ParagraphMoveState MoveStateFor(LONG bodyHeight, LONG vertical) const;
    // Fetches what KeepsLinesWhenMoved reads ahead of the pass reaching it
    // (the question fields and the move state share a line).
    void PrefetchMoveState() const
    {
        __builtin_prefetch(&m_nMainQuestionNo);
        PrefetchBreakState();
    }
private:
    void FinishMeasure(const BreakState& state);
    void KeepHangingIndent();
    void InheritHangingIndent();
    const CEditSentence* FindQuestionText();

    BOOL PlaceBox(CEditLayoutParams* params, BOOL vertical, CEditBox& box);
    // PlaceBox with each answer field that runs past its line's edge placed
    // narrower, as one box that ends at the edge.
    BOOL PlaceBoxWithinEdge(CEditLayoutParams* params, BOOL vertical, CEditBox& box);
    // The box placed as it was, moved by (dx, dy) onto page (0: the same
    // page): its lines and the nodes on them. FALSE when a node cannot be
    // moved so (it is then placed by PlaceBox with the rest).
    BOOL MoveBox(LONG dx, LONG dy, LONG page, CEditBox& box);
    static void MoveLines(CEditBox& box, LONG dx, LONG dy);
    // The nodes of one line moved by (dx, dy) onto page (0: the same page):
    // the plain characters and line ends stand relative to the line and on
    // its box's page; the others move themselves. FALSE when one cannot be
    // moved so.
    BOOL MoveLineNodes(const CEditLine& line, LONG dx, LONG dy, LONG page);
    // The same for children first to last.
    BOOL MoveOtherChildren(int first, int last, LONG dx, LONG dy, LONG page);

    // Where a kept line was last placed while its nodes still stand there,
    // with what that placing depended on besides the place: a paragraph
    // whose kept lines are dealt into boxes anew (one line more or less
    // before a page end) moves each line instead of placing its nodes.
    struct LinePlacement {
        POINT origin{};
        RECT rect{};
        LONG page = 0;
        LONG lineSpacing = 0;
        LONG letterSpacing = 0;
        LONG vertical = 0;
        LONG boxWidth = 0;
        bool valid = false;
    };
    // The kept lines a box holds: [first, first + count); count 0 when
    // they are not known.
    struct KeptLineRun {
        size_t first = 0;
        size_t count = 0;
    };
    KeptLineRun KeptLinesOf(const CEditBox& box) const;
    static LinePlacement PlacementKeyOf(const CEditLayoutParams& params, BOOL vertical, LONG boxWidth);
    // Every line of run was placed with what params asks besides the place.
    BOOL FindLinePlacements(const KeptLineRun& run, const CEditLayoutParams& params, BOOL vertical,
                            LONG boxWidth) const;
    BOOL MoveKeptLines(const KeptLineRun& run, const CEditLayoutParams& params, CEditBox& box);
    void NoteLinePlacements();
    void ForgetLinePlacements(const KeptLineRun& run);
    // One per kept line, noted when the last measure dealt them anew
    // (m_bLinesDealtAnew).
    std::vector<LinePlacement> m_linePlacements;
    // The box and the line within it each kept line is dealt into.
    std::vector<LinePlace> m_keptLinePlaces;
    void DrawLabel(CDC* dc, CEditMapper* mapper);
    // The shared label of a part kind (kinds without a label share one) in
    // a writing direction.
    static CEditChar& SharedLabel(LONG partKind, LONG vertical);
    // The shared label this paragraph was last measured with, placed where
    // the paragraph placed it.
    CEditChar& PlaceSharedLabel() const;
    // Where this paragraph last placed its label: its pen and line top.
    POINT m_labelPlace{};
    void DrawBoxOutlines(CDC* dc, CEditMapper* mapper, const CEditBox* filter);

    // The lines of the last breaking are kept (m_bKeptLinesValid) only when
    // no floating block took part: the boxes then hold them all, in order,
    // and no copy of them is needed to deal them into boxes anew. Their
    // number, and the lowest point they reach stacked from the top of one
    // box.
    size_t KeptLineCount() const;
    LONG KeptLinesReach() const;
    // While the kept lines are valid: the indexes of the children that are
    // no plain character or line end, which a moved box asks to move
    // themselves; the others it moves without looking at them first.
    std::vector<int> m_otherChildren;
    void NoteOtherChildren();
    // The question text found last time and its index under the root; only
    // compared with the root's child there before it is used.
    const CQVXMLNode* m_pQuestionText = nullptr;
    int m_nQuestionTextIndex = -1;
    // Beside m_linePlacements by meaning; here it fills the padding.
    bool m_bLinesDealtAnew = false;
    // The height each column after the first the last dealing went on into
    // left for lines, in order: the dealing stands only while they do.
    std::vector<LONG> m_laterColumnRooms;
};
