// CEditChar: the leaf that holds text, normally one UTF-16 code unit, drawn
// in the node's own font. The formula character, the points label, the
// question numbers and the kanbun character derive from it and reuse its
// measuring, placing and drawing.
//
// Archive form: character kind (int32); 60 + LOGFONTA; 48 + font group;
// 4 + colour; 32 + border and background; then the CEditNode form, which
// carries the same blocks again and is the one that counts on loading.
#pragma once

#include "model/CEditNode.h"
#include "model/NodePool.h"

class CEditChar : public CEditNode {
    DECLARE_SERIAL(CEditChar)
public:
    // A worksheet holds one per character: they come from the node pool.
    VAKO_POOLED_NODE
    // Character kinds.
    static constexpr LONG kCharEmpty = 0;
    static constexpr LONG kCharText = 2;

    // An empty character.
    CEditChar();
    // One code unit.
    explicit CEditChar(WCHAR code);
    explicit CEditChar(const CStringW& text);
    ~CEditChar() override;

    // Empty text, every property group at its default, hit rectangle 0,
    // character kind 0, the default text font of the current writing
    // direction; marked changed (MarkLayoutChanged).
    void Reset();
    // An empty text resets the node; any other text is stored with
    // character kind 2 (a line end keeps 0). Marks the node changed
    // (MarkLayoutChanged).
    void SetText(const CStringW& text);
    // Stores one code unit, keeping the format; character kind 2 (a line
    // end keeps 0). Marks the node changed (MarkLayoutChanged).
    void SetCharCode(WCHAR code);
    // Stores text, keeping the format, with the kind of what it holds
    // (KindOfHeldText), and marks only the node itself dirty: for labels
    // that Measure makes from the document (question numbers, points),
    // whose container is measuring them as they change.
    void SetString(const CStringW& text);
    // Text, character kind and every format block; the kind settled as
    // on loading (SettleKind).
    void CopyFrom(const CEditChar& other);

    CEditNode* HitTest(int x, int y, int& side) override;
    // Only while dirty; clears the flag.
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    // Characters, line ends and points labels, whose places are all linear
    // in the record's pen; other kinds derived from it answer FALSE.
    BOOL MovePlaced(LONG dx, LONG dy, LONG page) override;
    // The rectangles and text origin moved, the page set (0: kept); what
    // MovePlaced does for the kinds it answers. Fields relative to the
    // line (m_bPlacedRelative) moved with its origin: only the page is
    // set.
    void MovePlacedFields(LONG dx, LONG dy, LONG page);
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    // Red inside a note, else the node's colour.
    COLORREF GetDrawColor() const;

    // A byte, in the room the node's last flags leave.
    NarrowLong<std::int8_t> m_nCharKind{kCharEmpty};

protected:
    // Subclasses pass their own kind.
    struct WithKind {
        DWORD kind;
    };
    explicit CEditChar(WithKind kind);

    // Outputs text at a logical point with the record's font to reuse, or
    // a drawing font made and deleted here.
    void DrawTextAt(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params, const WCHAR* text, int length,
                    POINT logicalOrigin, COLORREF color) const;

    // A label that Measure makes from the document is no typed text: it
    // stays of kind 0 whatever it shows, so that a click and a picture
    // treat it as they always have.
    virtual bool IsGeneratedLabel() const { return false; }

private:
    void MeasureWithFont(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params);
    // Kind 0 means no character: the kind of what the node holds now, 0
    // for an empty text, a line end or a generated label, else 2.
    LONG KindOfHeldText() const;
    // A kind that came from elsewhere (copied, or archived by a version
    // that left read and pasted text at kind 0): a kind 0 with text is
    // taken as text, and a line end is of none.
    void SettleKind();
};
