// The leaves of a kanbun block: CEditKanChar, a character set in the
// default vertical text font, and CEditKanCR, the line end closing each
// part of the block.
//
// Archive forms: CEditKanChar: the CEditChar form. CEditKanCR: 16 + the
// line block, then the CEditChar form.
#pragma once

#include "model/CEditChar.h"
#include "elements/PropertyGroups.h"

class CEditKanChar : public CEditChar {
    DECLARE_SERIAL(CEditKanChar)
public:
    CEditKanChar();
    explicit CEditKanChar(WCHAR code);
    explicit CEditKanChar(const CStringW& text);
    ~CEditKanChar() override;

protected:
    explicit CEditKanChar(WithKind kind);
};

class CEditKanCR : public CEditKanChar, public CBlockLineRelatedProperties {
    DECLARE_SERIAL(CEditKanCR)
public:
    CEditKanCR();
    ~CEditKanCR() override;
    void Serialize(CArchive& ar) override;
};
