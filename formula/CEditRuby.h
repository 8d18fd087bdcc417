// Ruby: a small reading text set directly above a run of base characters.
// CEditRuby holds exactly two children, the base (CEditRubyBase) and the
// ruby text (CEditRubyText), each a text flow of characters ending in a
// line end. The ruby is as wide as its base (a wider reading overhangs and
// takes no room in the line), stands the reading's height taller than the
// base, and hands the caret to the base. The layout is computed unrotated;
// vertical writing turns it through the coordinate mapping, which puts the
// reading to the right of a vertical base.
//
// Archive forms: the CEditContainer form for all three.
#pragma once

#include "model/CEditContainer.h"

class CQVXMLNode;

class CEditRuby : public CEditContainer {
    DECLARE_SERIAL(CEditRuby)
public:
    CEditRuby();
    ~CEditRuby() override;

    // The base, when the ruby has both children; else null.
    CEditNode* GetBase() const;
    // The border and numbered-underline groups, each whole, from a print
    // element to this node and back.
    void ApplyElementBorder(const CQVXMLNode* element);
    void StoreElementBorder(CQVXMLNode* element) const;
    // The same for any node that carries them as a whole (kanbun blocks).
    static void ApplyElementBorder(CEditNode& node, const CQVXMLNode* element);
    static void StoreElementBorder(const CEditNode& node, CQVXMLNode* element);

    CEditNode* HitTest(int x, int y, int& side) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // The base's first caret leaf: the caret never enters the reading first.
    CEditNode* FirstCaretLeaf() override;

private:
    CEditContainer* Part(int index) const;
};

// The base and the reading: text flows wrapped at their own area width when
// it is set, taking their ascent and centre from their first line. Neither
// is a caret stop itself.
class CEditRubyPart : public CEditContainer {
public:
    CEditNode* HitTest(int x, int y, int& side) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;

    // The node on the display line above (below) node, as a paragraph
    // finds it (CEditSentence::LineNodeAbove).
    virtual CEditNode* LineNodeAbove(CEditNode* node, BOOL trackX);
    virtual CEditNode* LineNodeBelow(CEditNode* node, BOOL trackX);

protected:
    explicit CEditRubyPart(DWORD kind);
};

class CEditRubyBase : public CEditRubyPart {
    DECLARE_SERIAL(CEditRubyBase)
public:
    CEditRubyBase();
    ~CEditRubyBase() override;
};

class CEditRubyText : public CEditRubyPart {
    DECLARE_SERIAL(CEditRubyText)
public:
    CEditRubyText();
    ~CEditRubyText() override;
};
