// The automatic number labels at the head of a question: CEditDmonno shows
// the main-question number (大問) and CEditMonno the question number (小問)
// of the paragraph that holds them. Both are character leaves whose text is
// not typed but built at every Measure from that number and one of sixteen
// numbering styles (bare or bracketed, ASCII or full-width digits, kanji,
// circled numbers), written differently in horizontal and vertical writing.
// On screen they are drawn magenta, on paper black (the node's own colour,
// which the document saves, is not changed by drawing); style 2 draws a
// frame around the label, leaving its padding spaces outside.
//
// Archive form: the numbering style (int32), then the CEditChar form.
// Loading sets the style only; the font comes back with the CEditChar part.
#pragma once

#include "model/CEditChar.h"

// What the two number classes share: style, frame and visible extents,
// Place, Draw and the archive form.
class CEditQuestionNumber : public CEditChar {
public:
    // Label forms.
    static constexpr LONG kStyleSquare = 0;        // [1]
    static constexpr LONG kStyleParen = 1;         // (1)
    static constexpr LONG kStyleFramed = 2;        // full-width digits in a frame
    static constexpr LONG kStyleFullWidth = 3;     // full-width digits
    static constexpr LONG kStyleCircled = 8;       // ①
    static constexpr LONG kStyleKanjiParen = 10;   // （一）
    static constexpr LONG kStyleKanji = 11;        // 一
    static constexpr LONG kStyleCount = 16;

    ~CEditQuestionNumber() override;

    LONG GetStyle() const { return m_nStyle; }
    // Stores the style, clears the offsets, the frame and the visible
    // extents, and sets the font of the style in the current writing
    // direction (see the .cpp); marks dirty.
    void SetStyle(LONG style);

    // The number the label shows: the paragraph's number of this kind;
    // -1 outside a paragraph.
    virtual LONG GetShownNumber() const = 0;
    // The label text of a style and number.
    virtual CStringW MakeLabelText(LONG style, LONG number, BOOL vertical) const = 0;

    // Builds the label text, then measures as a character when the text
    // changed or the node is dirty, and sets the visible extents and, for
    // style 2, the padding offset.
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // As a character; style 2 also places the frame.
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    BOOL MovePlaced(LONG dx, LONG dy, LONG page) override;
    // Nothing while hidden with the value 2. Draws the text and, for
    // style 2, the frame in magenta on screen and black on paper, leaving
    // the node's own colour as it is.
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    LONG m_nStyle = 0;
    LONG m_nLabelOffset = 0;   // width of the leading padding spaces (style 2)
    RECT m_rcFrame{};          // frame around the visible label (style 2)
    LONG m_nVisibleWidth = 0;  // extents less padding and letter spacing
    LONG m_nVisibleHeight = 0;

protected:
    explicit CEditQuestionNumber(DWORD kind);

    // Sets the style of every number of kind in root's subtree (root itself
    // excluded) and marks each dirty.
    static void SetStyleInTree(CEditNode& root, DWORD kind, LONG style);
    // The style of the first number of kind in document order; -1 when
    // there is none.
    static LONG FindStyleInTree(const CEditNode& root, DWORD kind);

    bool IsGeneratedLabel() const override { return true; }

private:
    BOOL MeasurePadding(CDC* dc, CEditMapper* mapper);

    // What the label text was last built from.
    BOOL m_bLabelBuilt = FALSE;
    LONG m_nBuiltStyle = 0;
    LONG m_nBuiltNumber = 0;
    BOOL m_bBuiltVertical = FALSE;
};

// The main-question number, showing the paragraph's main-question number.
class CEditDmonno : public CEditQuestionNumber {
    DECLARE_SERIAL(CEditDmonno)
public:
    explicit CEditDmonno(LONG style = 0);
    ~CEditDmonno() override;

    LONG GetShownNumber() const override;
    CStringW MakeLabelText(LONG style, LONG number, BOOL vertical) const override;
    static CStringW FormatLabel(LONG style, LONG number, BOOL vertical);

    // The document-wide style commands: every main-question number of the
    // tree gets the style; the style of the first one, -1 when none.
    static void SetStyleAll(CEditNode& root, LONG style);
    static LONG GetStyleOfFirst(const CEditNode& root);
};

// The question number, showing the paragraph's sub-question number after a
// separating full-width space.
class CEditMonno : public CEditQuestionNumber {
    DECLARE_SERIAL(CEditMonno)
public:
    explicit CEditMonno(LONG style = 0);
    ~CEditMonno() override;

    LONG GetShownNumber() const override;
    CStringW MakeLabelText(LONG style, LONG number, BOOL vertical) const override;
    static CStringW FormatLabel(LONG style, LONG number, BOOL vertical);

    static void SetStyleAll(CEditNode& root, LONG style);
    static LONG GetStyleOfFirst(const CEditNode& root);
};
