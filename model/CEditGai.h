// CEditGai: the paragraph of a gai part of the print file, a text box that
// stands directly under the document root outside the numbered questions.
// It lays out, draws and archives as a paragraph; its part kind becomes 5
// when the question template is read.
#pragma once

#include "model/CEditSentence.h"

class CEditGai : public CEditSentence {
    DECLARE_SERIAL(CEditGai)
public:
    // A paragraph of kind 0x2000100e.
    CEditGai();
    ~CEditGai() override;

    // Appends one text line end; an allocation failure leaves the box empty.
    void InitContent();
};
