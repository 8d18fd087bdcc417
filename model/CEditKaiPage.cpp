#include "model/CEditKaiPage.h"

#include "model/CEditCR.h"
#include "model/CEditPrint.h"
#include "platform/CDC.h"

#include <memory>

IMPLEMENT_SERIAL(CEditKaiPage, CEditSentence, 1)

CEditKaiPage::CEditKaiPage()
{
    m_nKind = kKindEditKaiPage;
}

CEditKaiPage::~CEditKaiPage() = default;

CStringW CEditKaiPage::LabelText()
{
    return CStringW(u"----- 改ページ -----");
}

void CEditKaiPage::InitContent()
{
    try {
        auto label = std::make_unique<CEditCR>();
        label->SetText(LabelText());
        EditFormat format = label->Format();
        format.m_crColor = kLabelColor;
        format.m_logFont.lfHeight = kLabelHeight;
        label->SetFormat(format);
        if (AppendChild(label.get()) >= 0)
            label.release();
    } catch (...) {
        // The break stays empty.
    }
}

void CEditKaiPage::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (m_bHidden) {
        m_nWidth = m_nHeight = m_nAscent = m_nCentre = 0;
        DeleteBoxes();
        ForgetBreaking();
        return;
    }
    try {
        KeepOnlyLastChild();
    } catch (...) {
        // The break is measured as it stands.
    }
    CEditSentence::Measure(dc, mapper, params);
}

// Whatever was typed into the break goes; its line end stays. The nodes
// taken out may still be referred to by undo steps, so the root's history
// takes them when there is one.
void CEditKaiPage::KeepOnlyLastChild()
{
    if (GetChildCount() <= 1)
        return;
    CEditPrint* root = CEditPrint::RootOf(this);
    while (GetChildCount() > 1) {
        CQVXMLNode* node = GetChildAt(0);
        if (root && node->AsEditNode()) {
            root->DiscardNode(node->AsEditNode());
        } else {
            node->Detach();
            delete node;
        }
    }
    m_bDirty = TRUE;
}

void CEditKaiPage::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!dc || dc->IsPrinting())
        return;
    CEditSentence::Draw(dc, mapper, params);
}
