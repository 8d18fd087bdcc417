#include "platform/ui/CPropertySheet.h"

#include "platform/ui/AfxIds.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtWndWidget.h"
#include "platform/ui/Resources.h"

#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

namespace {

// Dialog units around the pages and below them.
constexpr int kMargin = 4;
constexpr int kTabHeight = 14;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonRow = 22;

} // namespace

// ---- CPropertyPage ------------------------------------------------------

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId) {}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() { return TRUE; }

CString CPropertyPage::GetTitle() const
{
    const DialogTemplate* dialog = GetDialogTemplate();
    return dialog ? CString(dialog->title) : CString();
}

// ---- CPropertySheet -----------------------------------------------------

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT firstPage)
    : CDialog(0, parent), m_strCaption(vako::ui::LoadResourceString(captionId)), m_nFirstPage(firstPage)
{
}

// The pages' windows live inside the sheet's and go with it; the pages
// themselves may be gone already (members of a derived sheet).
CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* page)
{
    page->m_pSheet = this;
    m_pages.push_back(page);
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    m_pages[size_t(index)]->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + index);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

const DialogTemplate* CPropertySheet::GetDialogTemplate() const
{
    const_cast<CPropertySheet*>(this)->BuildTemplate();
    return &m_template;
}

void CPropertySheet::BuildTemplate()
{
    vako::ui::RegisterFrameworkStrings();
    // As large as the largest page, in the pages' own font.
    int width = 100, height = 60;
    m_template = DialogTemplate{};
    for (CPropertyPage* page : m_pages) {
        if (const DialogTemplate* dialog = vako::ui::FindDialogResource(page->GetTemplateId())) {
            width = std::max(width, dialog->cx);
            height = std::max(height, dialog->cy);
            m_template.fontFace = dialog->fontFace;
            m_template.fontPoints = dialog->fontPoints;
        }
    }
    m_template.title = m_strCaption.str();
    m_template.cx = width + 2 * kMargin + 4;
    m_template.cy = height + kTabHeight + kMargin + kButtonRow + 4;
    const int y = m_template.cy - kButtonHeight - kMargin;
    const int cancelX = m_template.cx - kMargin - kButtonWidth;
    m_template.controls = {
        DefPushButton("OK", IDOK, cancelX - 6 - kButtonWidth, y, kButtonWidth, kButtonHeight),
        PushButton(vako::ui::LoadResourceString(AFX_IDS_SHEET_CANCEL), IDCANCEL, cancelX, y, kButtonWidth,
                   kButtonHeight),
    };
}

BOOL CPropertySheet::OnInitDialog()
{
    m_hosts.clear();
    m_nActive = -1;
    const RECT area = MapDialogRect(RECT{kMargin, kMargin, m_template.cx - kMargin, m_template.cy - kButtonRow - 2});
    m_tabs = new QTabWidget(GetWidget());
    m_tabs->setGeometry(area.left, area.top, area.right - area.left, area.bottom - area.top);
    for (CPropertyPage* page : m_pages) {
        auto* host = new QWidget;
        m_hosts.push_back(host);
        m_tabs->addTab(host, vako::ui::FromAnsi(page->GetTitle()));
    }
    QObject::connect(m_tabs, &QTabWidget::currentChanged, m_tabs, [this](int index) {
        if (index != m_nActive)
            SetActivePage(index);
    });
    m_tabs->show();
    ShowPage(std::min<int>(int(m_nFirstPage), GetPageCount() - 1));
    return TRUE;
}

BOOL CPropertySheet::ShowPage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return FALSE;
    if (!page->GetWidget())
        page->CreateInHost(m_hosts[size_t(index)]);
    m_nActive = index;
    if (m_tabs && m_tabs->currentIndex() != index) {
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    page->OnSetActive();
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return FALSE;
    if (index == m_nActive)
        return TRUE;
    CPropertyPage* shown = GetActivePage();
    if (shown && shown->GetWidget() && !shown->OnKillActive()) {
        // The page refused: its tab stays in front.
        if (m_tabs) {
            QSignalBlocker block(m_tabs);
            m_tabs->setCurrentIndex(m_nActive);
        }
        return FALSE;
    }
    return ShowPage(index);
}

BOOL CPropertySheet::ApplyPages()
{
    CPropertyPage* shown = GetActivePage();
    if (shown && shown->GetWidget() && !shown->OnKillActive())
        return FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[size_t(i)];
        if (page->GetWidget() && !page->OnApply()) {
            if (i != m_nActive)
                ShowPage(i);
            return FALSE;
        }
    }
    return TRUE;
}

void CPropertySheet::OnOK() { EndSheet(IDOK); }

void CPropertySheet::EndSheet(int result)
{
    if (ApplyPages())
        EndDialog(result);
}
