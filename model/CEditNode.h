// CEditNode: the base of every node of the edit tree, the tree that the
// editor lays out, draws and edits. It adds to the generic node its layout
// state (CEditProperties), the formatting property groups and one virtual
// interface that every node answers: hit testing, measure, place and draw,
// editing and caret movement at the caret, tree queries for the caret and
// font application to a subtree.
//
// In this base Measure, Place and Draw do nothing (the text leaves and
// containers replace them) and HitTest answers for the node's own hit
// rectangle. The caret, selection and editing slots are implemented here
// for every node (CEditNodeCaret.cpp, CEditNodeEditing.cpp): they act at
// the caret node of the caret they are given, whichever node they are
// called on; containers may replace the movements.
//
// The node's font is the LOGFONTA of its format record
// (Format().m_logFont); the record's font group (CFontProperties) is
// synchronised with it when formats are taken from or given to the export
// elements.
//
// Archive form, its own fields first, then the generic node's (all counts
// and integers 32-bit little-endian; each fixed-size block preceded by its
// byte count, which loading checks):
//   272 + CEditProperties, 48 + font group, 4 + colour, 32 + border and
//   background, 1 + one byte, 8 + area alignment, 8 + area dimension,
//   28 + character group, the numbered-underline group (forced number,
//   style, 32-byte face, size, label string), the left and right italic
//   overhangs, then the CQVXMLNode form with the text, kind and children.
// A loaded kind must equal the kind of the class being loaded. A failed
// load leaves the node as it was.
#pragma once

#include "model/CEditProperties.h"
#include "elements/CQVXMLNode.h"
#include "model/EditKinds.h"
#include "elements/PropertyGroups.h"

class CDC;
class CFont;
class CEditCaret;
class CEditMapper;
class CEditContainer;
class CEditUndoRecord;
class CFontDefaults;
struct CEditLayoutParams;

class CEditNode : public CQVXMLNode,
                  public CEditProperties,
                  public CInlineMarginProperties {
    DECLARE_SERIAL(CEditNode)
public:
    CEditNode();
    explicit CEditNode(DWORD kind);
    // Made in font's default format record from the start.
    CEditNode(DWORD kind, const LOGFONTA& font);
    ~CEditNode() override;

    void Serialize(CArchive& ar) override;
    using CQVXMLNode::AsEditNode;
    CEditNode* AsEditNode() override { return this; }
    const CEditNode* AsEditNode() const override { return this; }
    // Only the kind this node was made with.
    BOOL AcceptsKind(DWORD kind) const override { return kind == m_nKind; }
    // This node as a container, answered by its real class; null for every
    // node that is no CEditContainer.
    virtual CEditContainer* AsEditContainer() { return nullptr; }
    virtual const CEditContainer* AsEditContainer() const { return nullptr; }

    // ---- Virtual interface, in slot order

    // The node under the logical point, or null. side: 1 when x lies right
    // of the middle of the hit rectangle, else 0.
    virtual CEditNode* HitTest(int x, int y, int& side);

    virtual void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params);
    // vertical: the mapper's vertical-writing flag, handed down unchanged.
    virtual void Place(CEditLayoutParams* params, BOOL vertical);
    // Moves what the last Place put down by (dx, dy) onto page (0: the
    // page stays), exactly as placing it again with a record moved so
    // would; FALSE (nothing moved) when the node cannot tell, and the caller
    // places it. A moved paragraph then costs one pass over its nodes
    // instead of a placing.
    virtual BOOL MovePlaced(LONG dx, LONG dy, LONG page);
    virtual void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params);
    // The canvas point that the placed fields of child are relative to when
    // its m_bPlacedRelative is set: here (0, 0); a paragraph answers the
    // origin of the child's line.
    virtual POINT OriginOfPlacedChild(const CEditNode& child) const;
    // The box and line within it of a child whose m_nBoxIndex is
    // kBoxOfKeptLine, and the page of a child placed relative to its line:
    // here the child's own fields; a paragraph answers from its line and
    // box records.
    struct LinePlace {
        LONG box = 0;
        LONG line = 0;
    };
    virtual LinePlace LinePlaceOfChild(const CEditNode& child) const;
    virtual LONG PageOfPlacedChild(const CEditNode& child) const;

    virtual void DrawSelection(CDC* dc, CEditMapper* mapper, CEditCaret* caret);
    virtual void SetSelectionFont(CEditCaret* caret, const LOGFONTA& font);

    // Editing at the caret; each returns nonzero when it changed the tree.
    // undo may be null: nothing is recorded and removed nodes are deleted.
    // A character no print file can hold (a control code, U+FFFE, U+FFFF,
    // half a surrogate pair) is never inserted: InsertChar refuses it and
    // InsertString leaves it out.
    virtual BOOL InsertCharCode(CEditCaret* caret, WCHAR code, CEditUndoRecord* undo);
    virtual BOOL InsertChar(CEditCaret* caret, const CStringW& text, CEditUndoRecord* undo);
    virtual BOOL InsertString(CEditCaret* caret, const CStringW& text, CEditUndoRecord* undo);
    virtual BOOL BackSpace(CEditCaret* caret, CEditUndoRecord* undo);
    virtual BOOL Delete(CEditCaret* caret, CEditUndoRecord* undo);
    virtual BOOL InsertLineBreak(CEditCaret* caret, CEditUndoRecord* undo);

    // Caret movement: the new caret node, or null when the caret cannot move.
    virtual CEditNode* CaretLeft(CEditCaret* caret, BOOL extend);
    virtual CEditNode* CaretRight(CEditCaret* caret, BOOL extend);
    virtual CEditNode* CaretUp(CEditCaret* caret, BOOL extend);
    virtual CEditNode* CaretDown(CEditCaret* caret, BOOL extend);
    virtual CEditNode* CaretEnd(CEditCaret* caret, BOOL extend);
    virtual CEditNode* CaretHome(CEditCaret* caret, BOOL extend);

    // Tree queries used by caret movement.
    virtual CEditNode* FirstCaretLeaf();
    virtual CEditNode* LastCaretLeaf();
    virtual int CountLineEnds();
    virtual CEditNode* PrevLineEnd();
    virtual CEditNode* NextLineEnd();
    virtual CEditNode* PrevPosition(int& side);
    virtual CEditNode* NextPosition(int& side);
    virtual CEditNode* DisplayLineStart();
    virtual CEditNode* DisplayLineEnd();
    virtual CEditNode* PositionAbove(CEditCaret* caret);
    virtual CEditNode* PositionBelow(CEditCaret* caret);
    virtual CEditNode* FirstCaretStop();
    virtual CEditNode* LastCaretStop();

    // Font application to a subtree; size is (width, height).
    virtual BOOL SetFontSizeFormat(SIZE size, BOOL applyToSelf, CEditUndoRecord* undo);
    virtual BOOL SetFontFaceAll(const char* face, BOOL applyToSelf, BOOL spareGaiji, CEditUndoRecord* undo);
    virtual BOOL SetFontSizeSubtree(SIZE size, BOOL applyToSelf, CEditUndoRecord* undo);
    virtual BOOL ApplyDefaultFonts(const CFontDefaults& defaults, CEditUndoRecord* undo);
    virtual BOOL ApplyDefaultSizes(const CFontDefaults& defaults, CEditUndoRecord* undo);

    // Question position of a paragraph: paragraphs answer TRUE with their
    // main-question number, sub-question number and part kind; every other
    // node FALSE.
    virtual BOOL GetQuestionPosition(LONG& mainNo, LONG& subNo, LONG& partKind) const;

    // ---- Tree state

    // Neither this node nor an ancestor is hidden.
    BOOL IsVisible() const;
    // Caret-stop flag set and visible.
    BOOL IsCaretStop() const;
    // The topmost edit node above (or this node).
    CEditNode* GetDocumentRoot() const;
    // Of the nearest paragraph at or above this node; -1 when there is none.
    LONG GetMainQuestionNo() const;
    LONG GetSubQuestionNo() const;
    LONG GetPartKind() const;
    // The parent as an edit node; null for a root or a parent of another class.
    CEditNode* GetEditParent() const;
    CEditNode* GetEditChild(int index) const;

    void SetCaretStopAll(BOOL flag);
    // Sets the dirty flag of the node and its whole subtree; setting it
    // also notes the change on the ancestors (NoteChangeOnAncestors).
    void SetDirtyAll(BOOL flag);
    // Sets the modified flag of the nearest paragraph (kind 0x20001002) at
    // or above this node; nothing when there is none.
    void MarkParagraphModified(BOOL flag);

    // ---- Change marks of incremental layout
    //
    // Layout keeps what it computed for every subtree in which nothing
    // changed, and finds the changes through two marks: the dirty flag of a
    // node changed itself, and the changed-below flag of every node above
    // one (or above a node whose children changed). A container without
    // the changed-below flag need not look at its text leaves at all.
    // Every in-place change after layout goes through MarkLayoutChanged:
    // the property setters, the text setters of the characters, undo and
    // redo; code that writes a node's fields itself after layout (the
    // points of a points label, say) calls it too. Adding, removing and
    // moving children marks the parent by itself.

    // The node changed in place (text, font, a property that layout reads):
    // it is dirty and its ancestors note a change below them.
    void MarkLayoutChanged();
    // Sets the changed-below flag of every ancestor, and tells the topmost
    // one which of its children the change is in.
    void NoteChangeOnAncestors();
    // A change was noted in child, a direct child of this node (the whole
    // subtree when child is this node itself): a root that remembers what
    // its layout read of each child keeps a list of them.
    virtual void OnChangeNotedIn(CEditNode& child) { (void)child; }
    // Something below this node changed, or its children did, since the
    // last complete measure of the node.
    BOOL IsChangedBelow() const { return m_bChangedBelow; }
    // Asks the processor to fetch the dirty and changed-below flags: for
    // walks over many nodes that read little else of each.
    void PrefetchChangeMarks() const
    {
        // The flags are bits, a few bytes after the page.
        __builtin_prefetch(&m_nPage);
    }

    // ---- Place in the lines and on the pages
    //
    // A paragraph keeps the box, the line within the box and the page of
    // the nodes on its kept lines in its line and box records, so that
    // lines dealt into other boxes or onto another page are one write per
    // line: such a node's m_nBoxIndex is kBoxOfKeptLine and its
    // stored display line the number of its line in the whole paragraph.
    // Everything that reads where a node stands in the lines or pages reads
    // it through these.
    static constexpr LONG kBoxOfKeptLine = -2;
    LONG BoxIndex() const { return m_nBoxIndex == kBoxOfKeptLine ? KeptLinePlace().box : m_nBoxIndex; }
    LONG DisplayLine() const { return m_nBoxIndex == kBoxOfKeptLine ? KeptLinePlace().line : StoredDisplayLine(); }
    LONG PlacedPage() const;

    // ---- Placed position in canvas coordinates
    //
    // The plain characters and line ends of a paragraph keep their box, hit
    // rectangle and text origin relative to the origin of their line, so
    // that a paragraph box moved down the pages, or a line dealt into the
    // next box, is one origin moved per line instead of one write per
    // character, and so that they fit the node's 16-bit form. Everything
    // that reads where a node stands on the canvas reads it through these;
    // for every other node they are the stored values themselves.
    POINT PlacedOrigin() const;
    RECT CanvasBox() const;
    RECT CanvasHit() const;
    POINT CanvasTextOrigin() const;
    // The placed fields were placed relative to the parent's
    // OriginOfPlacedChild.
    void MarkPlacedRelative() { m_bPlacedRelative = TRUE; }
    // The layout fields with the placed ones in canvas coordinates and the
    // box, line and page read through the accessors: what the archive form
    // holds.
    CEditProperties PlacedProperties() const;

    // ---- Formats

    // LOGFONTA and the font, colour, border and background, area alignment,
    // character and numbered-underline groups; marks dirty.
    void CopyFormat(const CEditNode& other);
    // Every format of other, the area dimension too, taken as the record
    // other holds (no copy, no lookup); marks dirty. For runs of nodes made
    // in one format, such as the characters of one text element.
    void ShareFormatOf(const CEditNode& other);
    // Takes the format of an fo:block or fo:inline element (other elements
    // change nothing) and derives the LOGFONTA from the font group.
    void ApplyElementFormat(const CQVXMLNode* element);
    // Fills the font group from the LOGFONTA, then gives the groups to an
    // fo:block or fo:inline element.
    void StoreElementFormat(CQVXMLNode* element);
    // Face (only when installed), lfHeight = -size, weight, italic.
    void FontPropertiesToLogFont();
    // Face, size = -lfHeight, style, weight; lfUnderline and lfStrikeOut
    // become solid lines of width 1.
    void LogFontToFontProperties();
    // Same GDI font: height, width, weight, italic, face, the underline and
    // line-through kinds and widths, stretch, baseline shift and colour.
    BOOL IsSameFont(const CEditNode& other) const;
    // IsSameFont plus background colour and pattern, border kind and width
    // and numbering style.
    BOOL IsSameFormat(const CEditNode& other) const;
    // The font for measuring (logical units) and for drawing (device units,
    // turned for vertical writing), created into font. FALSE on failure.
    BOOL CreateLayoutFont(CFont* font, CEditMapper* mapper) const;
    BOOL CreateDrawFont(CFont* font, CEditMapper* mapper) const;
    // In vertical writing (the mapper's or the document's) the vertical
    // form of the face, but in formulas.
    void TakeWritingDirectionFace(LOGFONTA& logFont, const CEditMapper* mapper) const;
    // The node's LOGFONTA as laid out: stretch width, baseline-shift scaling,
    // no escapement.
    LOGFONTA GetLayoutLogFont() const;

    // ---- Property setters. Each records the old and new value in undo
    // when one is given. All but colour, background, pattern, borders and
    // line decorations mark the node changed (MarkLayoutChanged).
    void SetAreaWidth(LONG width, CEditUndoRecord* undo);
    // lfWidth = width, lfHeight = -|height|.
    void SetFontSize(SIZE size, CEditUndoRecord* undo);
    void SetBold(BOOL bold, CEditUndoRecord* undo);
    void SetItalic(BOOL italic, CEditUndoRecord* undo);
    // Changes the face only when it is installed: character set,
    // precisions, quality, pitch and family and the name come from the
    // installed-font list. Returns FALSE when the face is not installed.
    BOOL SetFontFace(const char* face, CEditUndoRecord* undo);
    void SetColor(COLORREF color, CEditUndoRecord* undo);
    void SetBackground(COLORREF color, CEditUndoRecord* undo);
    void SetBackgroundPattern(LONG pattern, CEditUndoRecord* undo);
    // Stretch 2 or 0, and 1 or 0.
    void SetExpanded(BOOL on, CEditUndoRecord* undo);
    void SetCondensed(BOOL on, CEditUndoRecord* undo);
    // Baseline shift 1 or 0, and 2 or 0.
    void SetSubscript(BOOL on, CEditUndoRecord* undo);
    void SetSuperscript(BOOL on, CEditUndoRecord* undo);
    void SetLogFont(const LOGFONTA& font, CEditUndoRecord* undo);
    void SetUnderlineKind(LONG kind, CEditUndoRecord* undo);
    void SetUnderlineWidth(LONG width, CEditUndoRecord* undo);
    void SetLineThroughKind(LONG kind, CEditUndoRecord* undo);
    void SetLineThroughWidth(LONG width, CEditUndoRecord* undo);
    void SetBorderKind(LONG kind, CEditUndoRecord* undo);
    void SetBorderWidth(LONG width, CEditUndoRecord* undo);
    void SetBeforeEdgeKind(LONG kind, CEditUndoRecord* undo);
    void SetBeforeEdgeWidth(LONG width, CEditUndoRecord* undo);
    void SetAfterEdgeKind(LONG kind, CEditUndoRecord* undo);
    void SetAfterEdgeWidth(LONG width, CEditUndoRecord* undo);
    void SetKasenStyle(LONG style, CEditUndoRecord* undo);
    void SetKasenFontSize(LONG size, CEditUndoRecord* undo);
    void SetKasenFaceName(const char* face, CEditUndoRecord* undo);
    void SetKasenForcedNumber(LONG number, CEditUndoRecord* undo);
    void SetKasenLabel(const CStringW& label, CEditUndoRecord* undo);

    // ---- Fields of the node itself
    // CEditSentence::kRunStart and kRunEnd of a numbered-underline run; the
    // first field, it takes bits of the byte after the layout flags.
    unsigned m_nEditReserved : 2 = 0;
private:
    // Not archived: a node is new to layout when it is loaded.
    bool m_bChangedBelow : 1 = true;
public:
    // Running number of a numbered underline (1 until numbered), and the
    // italic overhangs (archived), kept in the shared side record.
    LONG KasenNumber() const { return Side().kasenNumber; }
    void SetKasenNumber(LONG number);
    LONG LeftOverhang() const { return Side().leftOverhang; }
    LONG RightOverhang() const { return Side().rightOverhang; }
    void SetOverhangs(LONG left, LONG right);

protected:
    // Resets every property group to its defaults.
    void InitPropertyGroups();
    // Every property group at its defaults and font as the LOGFONTA: what
    // InitPropertyGroups and a change of the font give, taken from the
    // record kept at hand for a node's default font.
    void ResetFormat(const LOGFONTA& font);
    // The children changed: the node and its ancestors note a change below.
    void OnChildrenChanged() override;
    // Cleared by containers when a measure has looked at everything below.
    void ClearChangedBelow() { m_bChangedBelow = FALSE; }

private:
    // Records an integer change and stores the value.
    // FontPropertiesToLogFont on a copy of the formats that the caller
    // gives to the node once; TRUE when the face is installed.
    static BOOL FontPropertiesToLogFont(EditFormat& format);
    void SetRecorded(LONG EditFormat::*field, LONG value, DWORD undoId, CEditUndoRecord* undo, BOOL marksDirty);
    void SetDirtyInSubtree(BOOL flag);
    const CEditNode* FindQuestionHolder(LONG& mainNo, LONG& subNo, LONG& partKind) const;
    void StoreTo(CArchive& ar);
    LinePlace KeptLinePlace() const;
    void LoadFrom(CArchive& ar);
};
