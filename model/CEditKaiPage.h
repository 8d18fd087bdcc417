// CEditKaiPage: a manual page break. A paragraph whose only content is one
// line end labelled "----- 改ページ -----" in small grey type; the document
// root starts a new page after it. On screen it shows its label; on paper
// it draws nothing.
//
// Measure keeps only the last child: whatever was typed into the break is
// taken out again. The nodes taken out go to the document's deferred-
// deletion list when the root has an undo history (an undo step may still
// refer to them) and are deleted otherwise.
#pragma once

#include "model/CEditSentence.h"

class CEditKaiPage : public CEditSentence {
    DECLARE_SERIAL(CEditKaiPage)
public:
    static constexpr COLORREF kLabelColor = 0x808080;
    // 8 pt: -MulDiv(8, 2540, 72).
    static constexpr LONG kLabelHeight = -282;

    // A paragraph of kind 0x20001010.
    CEditKaiPage();
    ~CEditKaiPage() override;

    // The label text of the break's line end.
    static CStringW LabelText();

    // Appends the labelled line end; an allocation failure leaves the break
    // empty.
    void InitContent();

    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // Draws as a paragraph on screen; nothing when the device is printing.
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;

private:
    void KeepOnlyLastChild();
};
