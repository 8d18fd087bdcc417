#include "search/preview/CMDlgPreview.h"

#include "platform/ui/DataExchange.h"
#include "search/PathManager.h"
#include "search/WizardDataStorage.h"
#include "search/preview/PreviewResourceIds.h"

#include <algorithm>

namespace {

constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr int kRightGap = 30;

} // namespace

CMDlgPreviewBase::CMDlgPreviewBase(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_dialogId(templateId), m_parent(parent)
{
}

CMDlgPreviewBase::~CMDlgPreviewBase()
{
    if (m_icon)
        DestroyIcon(m_icon);
}

void CMDlgPreviewBase::CreateStorage()
{
    if (!m_storage)
        m_storage = MakeStorage();
}

BOOL CMDlgPreviewBase::CreateModeless() { return Create(m_dialogId, m_parent); }

BOOL CMDlgPreviewBase::GetSavedPlacement(RECT& rect) const
{
    rect = m_placement;
    return m_placementSaved;
}

BOOL CMDlgPreviewBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_icon)
        m_icon = AfxLoadPictureIcon(IDI_PREVIEW);
    SetIcon(m_icon, TRUE);
    m_viewer.SetLibraryFolder(GetLibraryFolder());
    try {
        if (!m_viewer.GetSafeHwnd())
            m_viewer.Create(IDC_PREVIEW_VIEWER, CRect(0, 0, 10, 10), this);
        m_viewer.ShowFile(m_printPath);
    } catch (const QvpViewerException& failure) {
        failure.ReportError();
    }
    RECT rect{};
    if (m_placementSaved) {
        rect = m_placement;
    } else if (m_parent && m_parent->GetSafeHwnd()) {
        m_parent->GetWindowRect(&rect);
        rect.left += 10;
        rect.top += 10;
        rect.right -= 10;
        rect.bottom -= 10;
    } else {
        GetWindowRect(&rect);
    }
    rect.right = std::max<LONG>(rect.right, rect.left + kMinimumWidth);
    rect.bottom = std::max<LONG>(rect.bottom, rect.top + kMinimumHeight);
    MoveWindow(&rect);
    RECT client{};
    GetClientRect(&client);
    LayoutControls(client.right, client.bottom);
    return TRUE;
}

void CMDlgPreviewBase::OnGetMinMaxInfo(MINMAXINFO* info)
{
    info->ptMinTrackSize.x = kMinimumWidth;
    info->ptMinTrackSize.y = kMinimumHeight;
}

void CMDlgPreviewBase::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    LayoutControls(cx, cy);
}

void CMDlgPreviewBase::LayoutControls(int width, int height)
{
    CWnd* edit = GetDlgItem(IDC_PREVIEW_CONTENT);
    CWnd* close = GetDlgItem(IDOK);
    CWnd* frame = GetDlgItem(IDC_PREVIEW_FRAME);
    if (!edit || !close || !frame)
        return;
    // The edit keeps its left, top and height and ends 30 pixels from the
    // right edge.
    RECT rect{};
    edit->GetWindowRect(&rect);
    ScreenToClient(&rect);
    edit->MoveWindow(int(rect.left), int(rect.top), std::max(0, width - kRightGap - int(rect.left)),
                     int(rect.bottom - rect.top));
    // The close button 30 pixels from the right edge, 40 above the bottom.
    close->GetWindowRect(&rect);
    const int buttonWidth = int(rect.right - rect.left);
    const int buttonHeight = int(rect.bottom - rect.top);
    close->MoveWindow(width - kRightGap - buttonWidth, height - 40, buttonWidth, buttonHeight);
    // The viewer from the frame's top left to 30 pixels from the right and
    // 50 above the bottom.
    if (m_viewer.GetSafeHwnd()) {
        frame->GetWindowRect(&rect);
        ScreenToClient(&rect);
        m_viewer.MoveWindow(int(rect.left), int(rect.top), std::max(0, width - kRightGap - int(rect.left)),
                            std::max(0, height - 50 - int(rect.top)));
        m_viewer.SetFocus();
    }
}

void CMDlgPreviewBase::SavePlacement()
{
    if (!GetSafeHwnd())
        return;
    // Kept as the area a move places (the window without its frame), so
    // that showing it again gives the same window.
    GetClientRect(&m_placement);
    ClientToScreen(&m_placement);
    m_placementSaved = TRUE;
}

void CMDlgPreviewBase::OnOK()
{
    SavePlacement();
    CDialog::OnOK();
}

void CMDlgPreviewBase::OnCancel()
{
    SavePlacement();
    CDialog::OnCancel();
}

CString CMDlgPreview::GetLibraryFolder()
{
    CPathManager* paths = CPathManager::Existing();
    return paths ? paths->GetInstallFolder() : CString();
}

std::unique_ptr<CWizardDataStorageBase> CMDlgPreview::MakeStorage()
{
    return std::make_unique<CWDSSelectShomonManual>();
}

void CMDlgPreview::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PREVIEW_CONTENT, m_content);
}
