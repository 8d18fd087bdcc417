// CEditFloat: a floating block inside a paragraph, a small container that
// stands at the left (side 1) or right (side 2) edge of the paragraph while
// the paragraph's lines flow beside it; a block of side 0 occupies no line
// and stands at the pen position. It is read from and written to an
// fo:float element, whose side record it carries (CFloatSideRecord). Its
// measure, place and draw are the container's; the paragraph's layout
// places it.
//
// Archive form: the int32 8, the two integers of the side record, then the
// container form. A stored count other than 8 is not a valid record and
// fails the load (the archive exception) before anything changes.
#pragma once

#include "model/CEditContainer.h"
#include "model/CFloatSideRecord.h"

class CEditCaret;

class CEditFloat : public CEditContainer, public CFloatSideRecord {
    DECLARE_SERIAL(CEditFloat)
public:
    static constexpr LONG kSideNone = 0;
    static constexpr LONG kSideLeft = 1;
    static constexpr LONG kSideRight = 2;

    // A container of kind 0x20001006 with side 0.
    CEditFloat();
    explicit CEditFloat(LONG side);
    ~CEditFloat() override;

    // Takes the side record of an fo:float element; other elements change
    // nothing.
    void LoadFloatProperties(const CQVXMLNode* element);
    // Gives the side record to an fo:float element; other elements are left
    // alone.
    void StoreFloatProperties(CQVXMLNode* element) const;

    // The first child, in order, whose own hit test answers.
    CEditNode* HitTest(int x, int y, int& side) override;
    // The common caret step first; when it finds no place, the caret leaves
    // the block to the left: onto the nearest earlier visible sibling of the
    // block (its last child when that is a container). Null, the caret
    // unmoved, when there is none.
    CEditNode* CaretLeft(CEditCaret* caret, BOOL extend) override;
    void Serialize(CArchive& ar) override;
};
