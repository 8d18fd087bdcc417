// CEditContainer: the edit node that holds a flow of children (characters,
// line ends, nested nodes) and lays it out in lines. Measure measures every
// child and breaks the flow into lines inside the available width, Place
// puts the lines down with the alignment of their line ends and sets
// floating blocks beside the text, Draw paints backgrounds, the children and
// the run decorations (underline, line-through, border, numbered-underline
// labels). Paragraphs, the document root, cells, notes, ruby, kanbun parts
// and the formula constructs derive from it and replace some of the steps.
//
// The result of a Measure is held in layout boxes (CEditBox) of line
// records (CEditLine). Boxes exist from one Measure to the next; Place
// writes the placed line rectangles back into them.
//
// Incremental layout. Measure keeps its boxes instead of breaking the flow
// again when nothing it depends on changed since the last breaking: the
// container is not dirty, its children are the same objects in the same
// order, the layout inputs of the record (LayoutInputs) are equal and no
// nested child changed its extents. While nothing below it was marked
// changed (CEditNode::MarkLayoutChanged, which every setter calls, and the
// marks a change of children leaves) it visits only the children that are
// not text leaves. Place returns at once when nothing below was measured
// again and the record places the box exactly as last time. The results
// are those of a full layout. Subclasses that replace Measure or Place use
// the protected helpers below to take part (see "Incremental layout").
//
// Archive form, the container's own fields first:
//   16 + CBlockMarginProperties, 16 + CBlockLineRelatedProperties,
//   the box count (int32), then for each box the framework's array form of
//   its lines: the element count (16-bit, or 0xFFFF and a 32-bit count) and
//   the 328-byte line records written field by field; a box's own
//   CEditProperties block is not archived. Then the CEditNode form.
#pragma once

#include "model/CEditNode.h"
#include "elements/PropertyGroups.h"

#include <atomic>
#include <memory>
#include <cstdint>
#include <vector>

class CArchive;
class CDC;
class CEditMapper;
struct CEditLayoutParams;

// One line of a layout box. A fixed 328-byte record; archived field by
// field (CEditProperties block, then the fourteen integers in order).
class CEditLine : public CEditProperties {
public:
    static constexpr DWORD kArchiveSize = 328;

    // Properties reset, child indexes -1, counts and the tail 0.
    CEditLine();
    void Reset();

    void Store(CArchive& ar) const;
    // Reads the whole record before it changes anything.
    void Load(CArchive& ar);

    // The CEditProperties block: width = sum of child widths, height = line
    // height, ascent = greatest child ascent, centre = greatest child
    // centre, box = the line's placed rectangle.
    LONG m_nFirstChild = -1;        // index of the first child in the container; -1 empty
    LONG m_nLastChild = -1;         // set by paragraph layout; -1 otherwise
    LONG m_nChildCount = 0;         // children on the line, floating blocks excluded
    LONG m_nContentCount = 0;       // paragraph layout: children that are not line ends
    LONG m_nMaxAboveCentre = 0;     // formula containers: greatest (ascent - centre)
    LONG m_nMaxBelowCentre = 0;     // greatest (height - centre)
    LONG m_nMaxBelowBaseline = 0;   // greatest (height - ascent)
    LONG m_nStartX = 0;             // paragraph layout: the line's indent
    LONG m_nBlankCount = 0;         // paragraph layout: blanks for justification
    LONG m_nFreeWidth = 0;          // paragraph layout: available width - line width
    LONG m_bBrokenByWidth = 0;      // paragraph layout: next child did not fit
    LONG m_bMovedToWordBoundary = 0; // paragraph layout: break moved back to a word start
    LONG m_nLineReserved = 0;
    LONG m_nMaxFontHeight = 0;      // greatest |lfHeight| of the children
    // Not archived: paragraph layout places the plain characters and line
    // ends of the line relative to this canvas point (the box's left edge at
    // the line's top), so that the line is moved by moving it.
    POINT m_ptOrigin{};

    // Takes a child into the running maxima (font height, ascent, centre,
    // height - centre, height - ascent) and recomputes the line height as
    // the greater of (centre + below centre) and (ascent + below baseline).
    // Width and counts are left to the caller.
    void TrackChild(const CEditNode& child);
    // Line height from the running maxima.
    void UpdateHeight();
};

// One layout box of a container (a column or page part of its flow). Not a
// node: an archivable object that owns its line records by value. Of its
// CEditProperties it uses the index (the box number that children carry),
// the width (the available width the box was measured in) and the height.
class CEditBox : public CObject, public CEditProperties {
    DECLARE_SERIAL(CEditBox)
public:
    CEditBox();
    ~CEditBox() override;

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // Null when index is outside the lines.
    CEditLine* GetLine(int index);
    const CEditLine* GetLine(int index) const;
    // Replaces an existing line; FALSE when index is outside the lines.
    BOOL SetLine(int index, const CEditLine& line);
    // Stores the line, growing the array with reset records as needed.
    void SetLineAtGrow(int index, const CEditLine& line);
    void SetLineAtGrow(int index, CEditLine&& line);
    void RemoveAllLines() { m_lines.clear(); }

    // The lines in the framework's array form (see the file comment).
    // Loading checks the count against the bytes that remain.
    void Serialize(CArchive& ar) override;

private:
    std::vector<CEditLine> m_lines;
};

class CEditContainer : public CEditNode, public CBlockMarginProperties, public CBlockLineRelatedProperties {
    DECLARE_SERIAL(CEditContainer)
public:
    // Floating blocks (CEditFloat) stand beside the text on these sides.
    static constexpr LONG kFloatSideLeft = 1;
    static constexpr LONG kFloatSideRight = 2;

    CEditContainer();
    // Subclasses construct with their own kind.
    explicit CEditContainer(DWORD kind);
    ~CEditContainer() override;

    // ---- Boxes
    void DeleteBoxes();
    int GetBoxCount() const { return static_cast<int>(m_boxes.size()); }
    // Null when index is outside the boxes.
    CEditBox* GetBox(int index) const
    {
        return index >= 0 && index < GetBoxCount() ? m_boxes[static_cast<size_t>(index)].get() : nullptr;
    }
    // Stores an owned box at index (the former box there is deleted),
    // growing the array with nulls as needed.
    void SetBoxAtGrow(int index, CEditBox* box);

    // ---- Slots replaced
    // The first visible child, in order, whose own HitTest answers.
    CEditNode* HitTest(int x, int y, int& side) override;
    // For a line of any box with top <= y <= bottom: its first child with
    // side 0 when x lies between the line's left and that child's left, its
    // last child with side 1 when x lies between that child's right and the
    // line's right. Null otherwise.
    CEditNode* HitLineMargins(int x, int y, int& side) const;
    // The children first (HitTest), then the line margins; null on failure.
    CEditNode* HitTestWithLineMargins(int x, int y, int& side);
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // Lays out the box params->m_nBoxIndex.
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;
    // The first child whose kind has the edit-node bit.
    CEditNode* FirstCaretLeaf() override;

    // ---- Slots added, in order
    // From the child forward, the first child with the line-end bit (the
    // child itself when it is one); null when none or not a child here.
    virtual CEditNode* LineEndOf(CEditNode* child);
    // The first child with the line-end bit, or null.
    virtual CEditNode* FirstLineEnd();
    // Run decorations: first and last are text leaves of this container; a
    // null last means the run is first alone.
    virtual void DrawUnderlineRun(CDC* dc, CEditMapper* mapper, CEditNode* first, CEditNode* last);
    virtual void DrawLineThroughRun(CDC* dc, CEditMapper* mapper, CEditNode* first, CEditNode* last);
    virtual void DrawBorderRun(CDC* dc, CEditMapper* mapper, CEditNode* first, CEditNode* last);
    virtual void DrawKasenRenbanRun(CDC* dc, CEditMapper* mapper, CEditNode* first, CEditNode* last);
    // A line along this node's own bottom edge (formula containers).
    virtual void DrawAfterEdgeLine(CDC* dc, CEditMapper* mapper);
    // A line one third down this node (kanbun blocks).
    virtual void DrawBeforeEdgeLine(CDC* dc, CEditMapper* mapper);

    // The side of a floating block: its CFloatSideRecord's side (the
    // floating block class inherits model/CFloatSideRecord.h); 0 for a node
    // without the record.
    static LONG FloatSideOf(const CEditNode& node);
    static BOOL IsFloatingBlock(const CEditNode& node) { return node.m_nKind == kKindEditFloat; }

    // The line-node operations of paragraphs, ruby parts and kunten parts:
    // on the display line step lines away from node's in the first box, the
    // first child whose [left, right) holds node's left edge when trackX is
    // set, else that line's last child; node itself when there is no such
    // line (or the line holds no child).
    CEditNode* NodeOnNeighbourLine(CEditNode* node, BOOL trackX, LONG step);
    // The child of line whose [left, right) holds targetX, else its last
    // child; floating blocks are passed over.
    CEditNode* NodeOnLine(const CEditLine& line, LONG targetX);
    static BOOL IsLineEnd(const CEditNode& node) { return HasKindFlag(node.m_nKind, kKindFlagLineEnd); }
    static BOOL IsTextLeaf(const CEditNode& node) { return HasKindFlag(node.m_nKind, kKindFlagTextLeaf); }
    // A node whose text is one blank, " " or "　" (U+3000): the room left
    // to write in, which justification widens and a narrow line narrows.
    static BOOL IsBlank(const CEditNode& node)
    {
        const std::u16string_view text = node.TextView();
        return text.size() == 1 && (text[0] == u' ' || text[0] == u'\u3000');
    }

    // Marks a node changed in place: node->MarkLayoutChanged() (the
    // setters do it themselves; see "Incremental layout").
    static void MarkLayoutDirty(CEditNode* node);

    // node as a container (by its real class), or null.
    static CEditContainer* FromNode(CQVXMLNode* node);
    CEditContainer* AsEditContainer() override { return this; }
    const CEditContainer* AsEditContainer() const override { return this; }

    // TRUE when the last Measure broke the lines again or something below
    // was measured again: whoever holds the container places it again.
    BOOL ChangedInLastMeasure() const { return m_bChangedInMeasure; }

    // A count that grows whenever any container anywhere breaks its lines
    // anew, forgets them or places a box anew. A holder that remembers what
    // its containers measured and placed compares it with the count it saw
    // after its own last layout: a difference means something was laid out
    // past it.
    static unsigned long LayoutGeneration() { return s_layoutGeneration.load(std::memory_order_relaxed); }

protected:
    // The record a child of a line is placed with: pen x, line top, the
    // line's ascent and centre, and the caller's page, line spacing and
    // letter spacing.
    static CEditLayoutParams LinePlacement(const CEditLayoutParams& params, LONG penX, LONG lineTop,
                                           const CEditLine& line);
    // Places child at x as the placedOnLine-th child of line lineNumber,
    // whose top is lineTop (textTop is the line top handed to the child):
    // sets the child's page, hit rectangle, display line and index in the
    // line, and the line's rectangle when the child is its first.
    static void PlaceChildOnLine(CEditNode& child, const CEditLayoutParams& params, BOOL vertical, LONG x,
                                 LONG lineTop, LONG textTop, CEditLine& line, int lineNumber, int placedOnLine);

    // ---- Pieces of the layout that subclasses reuse

    // The child at index as an edit node (null when it is none).
    CEditNode* EditChildAt(int index) const;
    // node as a container, or null.
    static const CEditContainer* AsContainer(const CEditNode* node);
    // IsVisible for this container, answered from the kinds where it can.
    BOOL IsShown() const;
    // Asks the processor to fetch the child at index (nothing outside the
    // children): loops over many children fetch a few children ahead.
    void PrefetchChild(int index) const;
    static constexpr int kPrefetchDistance = 2;

    // A line-end child's measure on its line: width 0, or its average
    // character width when it is the first node of the line; when the node
    // before it on the line is a text leaf, it takes that node's metrics,
    // height, ascent and centre.
    static void FitLineEnd(CEditNode& lineEnd, const CEditNode* previousOnLine, BOOL firstOnLine);
    // Gives every line end its own measure back before the lines are broken
    // again: what FitLineEnd copied belongs to the last breaking, and the
    // node it came from may have gone since (an undo, a deletion).
    void RemeasureLineEnds(CDC* dc, CEditMapper* mapper, const CEditLayoutParams& record);
    // The alignment of the line that child belongs to: the alignment of
    // LineEndOf(child) when that is a CEditCR; 0 otherwise.
    LONG AlignmentOfLine(CEditNode* child);
    // Draw passes of Draw, for subclasses that draw around them.
    void DrawBackgrounds(CDC* dc, CEditMapper* mapper, const CEditBox* filter);
    void DrawChildren(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params, const CEditBox* filter);
    // Underline, line-through and border runs, then the label runs.
    void DrawDecorations(CDC* dc, CEditMapper* mapper, const CEditLayoutParams* params, const CEditBox* filter);
    // The numbered-underline label runs (a pass of DrawDecorations).
    void DrawLabelRuns(CDC* dc, CEditMapper* mapper, const CEditLayoutParams* params, const CEditBox* filter);
    // TRUE when child takes part in a pass filtered by box (no filter: all).
    static BOOL InFilter(const CEditNode& child, const CEditBox* filter);

    // ---- Incremental layout
    //
    // A container keeps its line breaking while it is not dirty, its layout
    // inputs are equal and its children are the same objects in the same
    // order. While nothing below it changed (CEditNode::IsChangedBelow) its
    // text leaves are taken to be unchanged and are not visited at all
    // (walking every character of a large document costs more than laying
    // out one paragraph), and the children are not compared: only its other
    // children (nested containers, numbers, pictures, ...) are measured
    // again, since they may depend on more than themselves. The rule that
    // makes this sound: every change in place marks the changed node and
    // its ancestors (CEditNode::MarkLayoutChanged, called by the setters),
    // and every change of the children marks the container and its
    // ancestors by itself. A container marked so compares its children with
    // those of its last breaking and measures every child that is dirty.
    // SetDirtyAll on a container re-lays out its subtree.
    //
    // A subclass that replaces Measure takes part this way:
    //   LayoutInputs inputs = InputsOf(params, mapper);   // plus its own extras
    //   if (BeginIncrementalMeasure(inputs) && !IsChangedBelow())
    //       MeasureNonLeafChildren(dc, mapper, record);    // record for the children
    //   else
    //       for each child: MeasureTrackedChild(child, dc, mapper, &record);
    //   if (!MustBreak()) { KeepBreaking(); return; }      // boxes and extents stay
    //   ... zero the extents, break the lines, fill the boxes ...
    //   CommitBreaking(inputs);
    // (Calling MeasureTrackedChild for every child is correct too, only
    // slower.) Every complete Measure ends in KeepBreaking or CommitBreaking,
    // which clear the change marks. A hidden container deletes its boxes and
    // calls ForgetBreaking; a failure inside Measure calls ForgetBreaking.
    // A subclass that replaces Place begins with
    //   if (CanKeepPlacement(params, vertical)) return;
    // and ends a complete placing of the box with CommitPlacement.

    // What a breaking depends on besides the children. extra holds inputs
    // of subclasses (a paragraph's remaining height or inherited indent,
    // say); zero here.
    struct LayoutInputs {
        LONG availWidth = 0;
        LONG passThrough = 0;
        LONG lineSpacing = 0;
        LONG letterSpacing = 0;
        LONG vertical = 0;
        LONG extra[4] = {};
        bool operator==(const LayoutInputs&) const = default;
    };
    static LayoutInputs InputsOf(const CEditLayoutParams* params, const CEditMapper* mapper);
    // A fresh record for measuring a child: the inputs' available width (in
    // both fields), pass-through, line spacing and letter spacing.
    static CEditLayoutParams ChildRecord(const LayoutInputs& inputs);

    // Starts a measure; TRUE when the last breaking may stand so far: a
    // completed breaking exists, the container is not dirty, the inputs are
    // equal and the children are the same objects in the same order. With
    // TRUE and IsChangedBelow() the caller measures every child (the dirty
    // text leaves among them), else only the other children.
    BOOL BeginIncrementalMeasure(const LayoutInputs& inputs);
    // After a TRUE answer: measures, with copies of record, the children
    // that are not text leaves, noting how they changed.
    void MeasureNonLeafChildren(CDC* dc, CEditMapper* mapper, const CEditLayoutParams& record);
    // Measures child with record and notes how it changed: dirty before, or
    // other extents or metrics after, means the lines must be broken again;
    // a container child that changed inside means only placing again.
    void MeasureTrackedChild(CEditNode* child, CDC* dc, CEditMapper* mapper, CEditLayoutParams* record);
    BOOL MustBreak() const { return m_bMustBreak; }
    // Fetches the boxes and the breaking flags, for walks over many
    // containers that read little else of each.
    void PrefetchBreakState() const { __builtin_prefetch(&m_bMustBreak); }
    BOOL CanKeepBreaking(const LayoutInputs& inputs) const;
    void OnChildrenChanged() override;
    // Measure ends without breaking again: boxes, extents and the
    // children's line positions stay; the changes below were seen.
    void KeepBreaking();
    // The same, for new inputs known to give the same lines and boxes: the
    // next measure compares with these.
    void KeepBreakingFor(const LayoutInputs& inputs);
    // The same, when only extra input n changed (to value) and nothing was
    // measured: what a measure that found nothing changed leaves.
    void KeepBreakingForExtra(int n, LONG value);
    // A new breaking is complete: remembers the inputs and the children,
    // clears the dirty and changed-below flags and invalidates every
    // remembered placement.
    void CommitBreaking(const LayoutInputs& inputs);
    // The same for the lines of the last breaking dealt into boxes anew,
    // after BeginIncrementalMeasure found the same children: those noted
    // by the last breaking stay.
    void CommitDealing(const LayoutInputs& inputs);
    // The next Measure breaks again and the next Place places again.
    void ForgetBreaking();
    // The breaking stands; the next Place places every box again.
    void ForgetPlacements() { m_placeKeys.clear(); }

    // TRUE when box params->m_nBoxIndex was placed with an equal record and
    // vertical flag since the last breaking and nothing below changed (an
    // alignment set on a line end after layout is a change in place that
    // breaks the lines again). FALSE counts as layout work
    // (LayoutGeneration): the caller places the box anew.
    BOOL CanKeepPlacement(const CEditLayoutParams* params, BOOL vertical) const;
    void CommitPlacement(const CEditLayoutParams* params, BOOL vertical);
    // After CanKeepPlacement said FALSE: TRUE when box params->m_nBoxIndex
    // was placed since the last breaking with a record that differs only in
    // pen x, line top and page, with (dx, dy) the pen's move since and page
    // the new page (0 when it is the same). FALSE forgets that placement,
    // so that a placing that fails half way never leaves one behind.
    BOOL PlacementMovedBy(const CEditLayoutParams* params, BOOL vertical, LONG& dx, LONG& dy, LONG& page);
    // The record (pen, line top, page, line ascent and centre, spacings)
    // and vertical flag box was last placed with since the last breaking;
    // FALSE when it was not, or must be placed again.
    BOOL LastPlacementOf(int box, CEditLayoutParams& record, BOOL& vertical) const;

    // Alignment of the first line end at or after the child index (0 when
    // there is none or it carries no line properties).
    LONG AlignmentFrom(int childIndex) const;
    // x of a line of lineWidth in width starting at left: centre (1) and
    // right (2) move it; every other alignment keeps left.
    static LONG AlignedX(LONG left, LONG width, LONG lineWidth, LONG alignment);

private:
    struct PlaceKey {
        LONG penX, lineTop, lineAscent, lineCentre, page, lineSpacing, letterSpacing, vertical;
        bool operator==(const PlaceKey&) const = default;
    };
    struct PlacedBox {
        PlaceKey key{};
        bool valid = false;
    };
    static PlaceKey PlaceKeyOf(const CEditLayoutParams* params, BOOL vertical);

    void MeasureAllChildren(CDC* dc, CEditMapper* mapper, const LayoutInputs& inputs);
    void BreakIntoLines(const LayoutInputs& inputs);
    static void CloseLine(CEditBox& box, CEditLine& line, int& lineNumber, LONG& totalHeight, LONG lineSpacing);
    // FALSE when the lines ran out before the children.
    BOOL PlaceBox(CEditLayoutParams* params, BOOL vertical);

    void StoreContainer(CArchive& ar);
    void LoadContainer(CArchive& ar);

    static void NoteLayoutWork() { s_layoutGeneration.fetch_add(1, std::memory_order_relaxed); }

    static std::atomic<unsigned long> s_layoutGeneration;

    std::vector<std::unique_ptr<CEditBox>> m_boxes;

    // State of the last completed breaking.
    BOOL m_bHasBreaking = FALSE;
    BOOL m_bMustBreak = TRUE;
    BOOL m_bChangedInMeasure = TRUE;
    LayoutInputs m_lastInputs;
    // Changes of the child array so far, and their count at the last
    // breaking: equal counts mean the children are those it broke (a copy
    // of the array would hold a pointer per character of the document).
    std::uint32_t m_nChildArrayChanges = 0;
    std::uint32_t m_nChildArrayChangesBroken = 0;
    std::vector<int> m_nonLeafChildren; // indexes of the children that are not text leaves
    std::vector<PlacedBox> m_placeKeys;

    // The last line-end search of AlignmentFrom: from index from, the line
    // end found at index found (count when none), among count children.
    struct AlignmentScan {
        int count = -1;
        int from = 0;
        int found = 0;
        const CQVXMLNode* lineEnd = nullptr;
        const CBlockLineRelatedProperties* lineProps = nullptr; // of lineEnd
    };
    mutable AlignmentScan m_alignScan;
};
