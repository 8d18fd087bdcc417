// CEditMathContainer: the base of every formula construct (fraction, root,
// scripts, fence, matrix, long division, ...) and of the formula root.
//
// A construct keeps its arguments in its one child list: argument k is the
// run of children after the (k-1)-th formula line end (CEditMathCR) up to
// and including the k-th, so a construct of N arguments has exactly N line
// ends and the last child is one. Measure lays every argument out as one
// line record of layout box 0, and the construct reads argument k from
// line k-1.
//
// Lines break only after line ends: an argument is never wrapped at the
// available width (a formula wider than the column overflows like any
// unbreakable unit), so the line records always are the arguments.
//
// Formula containers take part in incremental layout (CEditContainer): an
// unchanged formula keeps its lines and its construct geometry, and a
// construct derives its own extents from the lines only when they were
// built anew (MeasureFormula answers TRUE).
//
// A construct whose lines do not match its arguments (a damaged archive, a
// matrix whose rows × columns is not its line count) keeps the generic
// measure and is placed as a plain formula container.
#pragma once

#include "model/CEditContainer.h"

class CEditUndoRecord;

class CEditMathContainer : public CEditContainer {
    DECLARE_SERIAL(CEditMathContainer)
public:
    // Half a point and a quarter point (one point is 35), pen widths of
    // the constructs' strokes.
    static constexpr LONG kHalfPointPen = 17;
    static constexpr LONG kQuarterPointPen = 8;
    // 1.5 pt and 0.5 pt by the points-to-units rule.
    static constexpr LONG kPoint15 = 53;
    static constexpr LONG kPoint05 = 18;
    static constexpr COLORREF kMarkerColor = 0x00FF00;

    CEditMathContainer();
    explicit CEditMathContainer(DWORD kind);
    ~CEditMathContainer() override;

    // The construct hit test: the children; then the margins of each line
    // left of its first and right of its last child.
    CEditNode* HitTest(int x, int y, int& side) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // Lines stacked from the record's pen x and line top, left-aligned.
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // Formula containers take a size push as their own SetFontSizeAll, which
    // keeps the script arguments small.
    BOOL SetFontSizeSubtree(SIZE size, BOOL applyToSelf, CEditUndoRecord* undo) override;

    // The first formula line end among the children (end of argument 1);
    // null when there is none or a null child comes first.
    virtual CEditNode* GetFirstLineEnd();
    // Gives every child this node's font height (script arguments 60/105 of
    // it) and pushes on into nested formula containers. undo may be null.
    virtual void SetFontSizeAll(CEditUndoRecord* undo);

    // Number of arguments of the construct; 0 when it has no fixed number.
    virtual int ArgumentCount() const { return 0; }
    // TRUE when argument index (from 0) is a script argument.
    virtual BOOL IsScriptArgument(int index) const { return FALSE; }
    // Appends the construct's default argument lines (ArgumentCount of them).
    BOOL CreateDefaultLines();
    // The line end closing argument index (from 0), or null.
    CEditNode* GetArgumentEnd(int index) const;
    // Inserts node as the last child of argument index, before its line
    // end; FALSE (node not taken) when there is no such argument.
    BOOL AppendToArgument(int index, CEditNode* node);

    // Script font height: lfHeight × 60 / 105, truncated toward zero.
    static LONG ScriptHeight(LONG height);

    // Line index of box 0, or null.
    CEditLine* ArgumentLine(int index) const;
    int LineCount() const;
    // TRUE when the last measure gave the construct its own shape.
    BOOL IsShaped() const { return m_bShaped; }

protected:
    // The formula measure: children measured with fresh records, lines
    // broken after line ends, extents of the generic container. TRUE when
    // the lines were built anew; FALSE when the last ones stand (or the
    // node is hidden or failed). checkVisible: hidden nodes measure empty.
    BOOL MeasureFormula(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params, BOOL checkVisible = TRUE);
    // The construct's own measure after new lines (the lines match the
    // arguments); the base keeps the generic extents.
    virtual void MeasureShape(CDC* dc, CEditMapper* mapper) {}
    // TRUE when the lines match the arguments and the construct may shape.
    virtual BOOL LinesMatchArguments() const;

    // Construct placement: the box from top, then PlaceShape, or the plain
    // stacked lines when the construct has no shape.
    void PlaceConstruct(CEditLayoutParams* params, BOOL vertical, LONG top);
    // The top of a shaped construct: on the enclosing line's centre line
    // unless the construct sits on the baseline.
    virtual LONG ShapeTop(const CEditLayoutParams& params) const { return CentredTop(params); }
    // Children and stroke geometry of a shaped construct whose box is set.
    virtual void PlaceShape(const CEditLayoutParams& params, BOOL vertical) {}
    // y of the construct's top on the enclosing line's centre line.
    LONG CentredTop(const CEditLayoutParams& params) const;
    // y of the construct's top on the enclosing line's baseline.
    LONG BaselineTop(const CEditLayoutParams& params) const;

    // Places a character held by the construct (no child) with its cell's
    // top at top: its own ascent and centre as the line's; hit rectangle
    // its cell, display line and index in line 0.
    static void PlaceEmbeddedCharacter(CEditNode& character, LONG x, LONG top, BOOL vertical);
    // Places the children of line index left to right from (x, lineTop)
    // with the line's ascent and centre; display line = index.
    void PlaceArgumentLine(int index, LONG x, LONG lineTop, const CEditLayoutParams& params, BOOL vertical);
    // Every line stacked from (x, top), left-aligned.
    void PlaceStackedLines(LONG x, LONG top, const CEditLayoutParams& params, BOOL vertical);

    // The container drawing and the after-edge border; FALSE when nothing
    // more is to be drawn (hidden, or no children).
    BOOL DrawFormula(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params);
    // Constructs whose markers and strokes are not drawn inside a hidden note.
    virtual BOOL HidesInHiddenNote() const { return FALSE; }
    // The strokes of a shaped construct.
    virtual void DrawShape(CDC* dc, CEditMapper* mapper) {}
    // On screen only: a green box over every empty argument.
    void DrawEmptyArgumentMarkers(CDC* dc, CEditMapper* mapper) const;
    // The same for one child, when it is the line end of an empty argument.
    static void DrawEmptyArgumentMarker(CDC* dc, CEditMapper* mapper, const CEditNode& child);
    // Constructs that rewrite the extents of a character standing alone in
    // a line (stretched characters) answer TRUE: the characters before the
    // line ends are then measured afresh whenever the lines are rebuilt.
    virtual BOOL RewritesLoneCharacters() const { return FALSE; }
    // Inside a note while the view does not show notes.
    BOOL IsInHiddenNote() const;

    // Strokes with a solid black pen of a width in logical units.
    static void DrawLogicalLine(CDC* dc, CEditMapper* mapper, LONG penWidth, POINT from, POINT to);
    static void DrawLogicalPolyline(CDC* dc, CEditMapper* mapper, LONG penWidth, const POINT* points, int count);
    static int DevicePenWidth(CEditMapper* mapper, LONG width);

    // Overhangs as the formula root takes them: left from the first child,
    // right from the child before the first line end.
    void TakeOverhangsFromChildren();
    // The same, and an italic d or f before the first line end leans out
    // by at least kItalicHookOverhang.
    void TakeOverhangsWithItalicHook();
    // The right overhang of the last node of argument index, at least
    // kItalicHookOverhang for an italic d or f; 0 for an empty argument.
    LONG RightOverhangOfArgument(int index) const;
    static constexpr LONG kItalicHookOverhang = 50;

    BOOL m_bShaped = FALSE;

private:
    void MeasureFormulaChildren(CDC* dc, CEditMapper* mapper, const CEditLayoutParams& record);
    void BreakArguments(CDC* dc, CEditMapper* mapper, const CEditLayoutParams& record);
    static void FitMathLineEnd(CEditNode& lineEnd, const CEditNode* previous);
    static void AddToLine(CEditLine& line, const CEditNode& child, const CEditNode* previous, int index);
    static void FinishLine(CEditLine& line);
};
