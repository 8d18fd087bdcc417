#include "model/CEditGai.h"

#include "model/CEditCR.h"

IMPLEMENT_SERIAL(CEditGai, CEditSentence, 1)

CEditGai::CEditGai()
{
    m_nKind = kKindEditGai;
}

CEditGai::~CEditGai() = default;

void CEditGai::InitContent()
{
    try {
        AppendChild(new CEditCR);
    } catch (...) {
        // The box stays empty.
    }
}
