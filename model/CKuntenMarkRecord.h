// CKuntenMarkRecord: the mark kind of a kunten mark part of a kanbun block,
// the number of characters the part takes when typed into (1 for brackets,
// the kanji and punctuation, 2 for the return mark). The kunten part class
// inherits it; the editing operations read the capacity through it.
#pragma once

#include "platform/WinTypes.h"

class CKuntenMarkRecord {
public:
    virtual ~CKuntenMarkRecord() = default;

    LONG m_nMarkKind = 1;
};
