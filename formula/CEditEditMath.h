// CEditEditMath: a formula area that lives outside the document, the root
// of a small edit tree holding one formula root and a line end. The HTML
// export fills one from a MathML math element and draws it into a picture.
// The area is no caret stop and no formula node itself; its formula is.
//
// Archive form: the CEditContainer form.
#pragma once

#include "formula/CEditMathContainer.h"
#include "platform/xml/IXMLDOMNodePtr.h"

class CBitmap;

class CEditEditMath : public CEditMathContainer {
    DECLARE_SERIAL(CEditEditMath)
public:
    CEditEditMath();
    ~CEditEditMath() override;

    // An empty formula (lfHeight -371) and a formula line end.
    void InitContent();
    // TRUE when there is no formula or it holds only its line end.
    BOOL IsEmpty() const;
    // Deletes the content and starts afresh with InitContent.
    void Clear();
    // Replaces the content with the formula of a MathML math element. The
    // new formula is built whole before the old content goes: FALSE, with
    // the content unchanged, for anything but a math element or when the
    // formula cannot be read.
    BOOL LoadMathML(const IXMLDOMNodePtr& node);
    // Lays the area out at the screen's width and draws it as for printing
    // (no markers of empty arguments) in colour on white into a new bitmap
    // as large as the area. With vertical set the formula is drawn as a
    // vertical page shows it, turned down its column. FALSE when nothing
    // could be drawn.
    BOOL RenderToBitmap(CBitmap& bitmap, BOOL vertical = FALSE);

    // The children in order; left of the first child its first caret leaf,
    // right of the last child its last caret leaf.
    CEditNode* HitTest(int x, int y, int& side) override;
    CEditNode* FirstCaretLeaf() override;
    CEditNode* LastCaretLeaf() override;
};
