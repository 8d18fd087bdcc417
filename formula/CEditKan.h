// CEditKan: a kanbun block, one kanji of classical Chinese with its reading
// aids, standing inline in a paragraph. It holds a fixed sequence of parts
// laid out on a grid three kanji high and two kanji wide around the kanji:
//
//   type A (kan type 0): opening bracket, kanji, right kana, left kana,
//                        punctuation, return mark, closing bracket;
//   type B (any other):  opening bracket, kanji, right kana, left kana,
//                        return mark; and a cell of its own beside the kanji.
//
// Every part ends with a CEditKanCR. The layout is computed unrotated: the
// top row is the right side and the bottom row the left side of a vertical
// column once the coordinate mapping turns the page.
//
// The operations answer null or do nothing on a block that is not whole
// (its children not its type's parts in order, each ending with its line
// end); the setters, the sizing and the type switch also do nothing on a
// locked block. Loading a block that is not whole fails the archive.
//
// Archive form: kan type (int32), the cell's CEditChar form, then the
// CEditContainer form.
#pragma once

#include "formula/CEditKanChar.h"
#include "model/CEditContainer.h"

class CEditCaret;
class CEditKunten;
class CEditOkurigana;
class CEditUndoRecord;

class CEditKan : public CEditContainer {
    DECLARE_SERIAL(CEditKan)
public:
    static constexpr int kPartCountA = 7;
    static constexpr int kPartCountB = 5;

    CEditKan();
    ~CEditKan() override;

    BOOL IsTypeB() const { return m_nKanType != 0; }
    // The type's parts in order, each ending with a kanbun line end.
    BOOL IsWhole() const;
    // The characters of the kanji part are no caret stops (LockParts).
    BOOL IsLocked() const;

    // The empty parts of the type, in order, replacing all children.
    BOOL CreateEmptyParts(BOOL typeB);
    // The same with the kanji copied from a character; in type B the cell
    // is then half as high.
    BOOL CreatePartsFromChar(const CEditChar* character, BOOL typeB);
    // The same with the kanji holding text, in font when one is given.
    BOOL CreatePartsFromText(const CStringW& text, BOOL typeB, const LOGFONTA* font);

    CEditKunten* GetOpenBracketPart() const;
    CEditKunten* GetKanjiPart() const;
    CEditOkurigana* GetRightKanaPart() const;
    CEditOkurigana* GetLeftKanaPart() const;
    CEditKunten* GetPunctuationPart() const;
    CEditKunten* GetReturnMarkPart() const;
    CEditKunten* GetCloseBracketPart() const;
    // The kanji: the kanji part's first character.
    CEditNode* GetKanji() const;

    // Sizes every part's characters from the kanji. undo may be null.
    void ApplyKanjiSize(CEditUndoRecord* undo);
    // Switches between type A and type B; undo and caret may be null. A
    // caret or selection anchor inside a part that type B drops goes to the
    // kanji, the selection cleared.
    void SetKanType(LONG type, CEditCaret* caret, CEditUndoRecord* undo);

    // A part's text up to its line end; the answer is 1 when one of its
    // characters is set in the external-character face, else 0 (also for
    // a part the type does not have).
    BOOL GetOpenBracketText(CStringW& text) const;
    BOOL GetCloseBracketText(CStringW& text) const;
    BOOL GetPunctuationText(CStringW& text) const;
    BOOL GetReturnMarkText(CStringW& text) const;
    // Replace a part's content with text, in the face of font (the default
    // vertical text face when null).
    void SetOpenBracketText(const CStringW& text, const LOGFONTA* font);
    void SetCloseBracketText(const CStringW& text, const LOGFONTA* font);
    void SetPunctuationText(const CStringW& text, const LOGFONTA* font);
    void SetReturnMarkText(const CStringW& text, const LOGFONTA* font);

    // A locked block keeps the caret out of its parts.
    void LockParts(BOOL lock);

    CEditNode* HitTest(int x, int y, int& side) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // The kanji part's first caret leaf.
    CEditNode* FirstCaretLeaf() override;
    void Serialize(CArchive& ar) override;

    LONG m_nKanType = 0;
    CEditKanChar m_cell;

private:
    enum class PartKind { kOpenBracket, kKanji, kRightKana, kLeftKana, kPunctuation, kReturnMark, kCloseBracket };
    static BOOL IsWholeAs(const CQVXMLNode& block, BOOL typeB);
    int IndexOf(PartKind part) const;
    CEditContainer* PartAt(PartKind part) const;
    BOOL BuildParts(BOOL typeB, CEditKanChar* kanji);
    void ReplacePartText(PartKind part, const CStringW& text, const LOGFONTA* font);
    BOOL PartText(PartKind part, CStringW& text) const;
    LONG KanjiHeight() const;
    void KeepCaretOutOfRemovedParts(CEditCaret* caret);
    // The label of the numbered-underline run the block starts.
    void DrawNumberLabel(CDC* dc, CEditMapper* mapper);
};
