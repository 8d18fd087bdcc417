#include "search/wizard/WizardFrame.h"

#include "platform/Gdi.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Shell.h"
#include "search/MdbController.h"
#include "search/WizardDataStorage.h"
#include "search/wizard/MainDlgBase.h"
#include "search/wizard/RukoResourceIds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using vako::ui::ShowMessageBox;

namespace {
int g_testResolution = 0;
constexpr char kNoMemory[] = "動作に必要なメモリを確保できません。";
} // namespace

// ---- CChildDlgBase ----------------------------------------------------------

CChildDlgBase::CChildDlgBase(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_parentWindow(parent), m_childTemplateId(templateId)
{
}

CChildDlgBase::~CChildDlgBase() = default;

BOOL CChildDlgBase::Create() { return CDialog::Create(m_childTemplateId, m_parentWindow); }

CMainDlgBase* CChildDlgBase::GetMainDlg() const { return dynamic_cast<CMainDlgBase*>(m_parentWindow); }

void CChildDlgBase::PlaceInParent()
{
    if (m_placed)
        return;
    const RECT place = GetPlacementRect();
    MoveWindow(&place, TRUE);
    // Moving to the same size sends no size message: lay out all the same.
    LayoutControls();
    SetPlaced();
    Invalidate();
}

void CChildDlgBase::ShowMessage(LPCSTR text)
{
    ShowMessageBox(text, vako::ui::LoadResourceString(GetCaptionId()), MB_ICONEXCLAMATION);
}

RECT CChildDlgBase::GetParentClientRect()
{
    RECT client{};
    if (m_parentWindow)
        m_parentWindow->GetClientRect(&client);
    return client;
}

void CChildDlgBase::GrowControl(UINT id, int dx, int dy)
{
    RECT rect;
    if (!GetControlRect(id, rect))
        return;
    GetDlgItem(id)->MoveWindow(rect.left, rect.top, rect.right - rect.left + dx, rect.bottom - rect.top + dy);
}

void CChildDlgBase::MoveControl(UINT id, int dx, int dy)
{
    RECT rect;
    if (!GetControlRect(id, rect))
        return;
    GetDlgItem(id)->MoveWindow(rect.left + dx, rect.top + dy, rect.right - rect.left, rect.bottom - rect.top);
}

BOOL CChildDlgBase::GetControlRect(UINT id, RECT& rect)
{
    CWnd* control = id ? GetDlgItem(id) : nullptr;
    if (!control)
        return FALSE;
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return TRUE;
}

void CChildDlgBase::FatalMemoryError()
{
    ShowMessageBox(kNoMemory, vako::ui::LoadResourceString(GetCaptionId()), MB_ICONEXCLAMATION);
    throw CWizardFatalError();
}

BOOL CChildDlgBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    const RECT initial = GetInitialRect();
    MoveWindow(&initial, TRUE);
    return TRUE;
}

void CChildDlgBase::OnSize(UINT type, int cx, int cy)
{
    Default();
    LayoutControls();
    Invalidate();
    SetPlaced();
}

// ---- CSelectDlgBase ---------------------------------------------------------

CSelectDlgBase::CSelectDlgBase(UINT templateId, CWnd* parent) : CChildDlgBase(templateId, parent) {}

CSelectDlgBase::~CSelectDlgBase() = default;

RECT CSelectDlgBase::GetPlacementRect()
{
    const RECT parent = GetParentClientRect();
    return RECT{180, 0, parent.right, parent.bottom - 80};
}

BOOL CSelectDlgBase::OnInitDialog()
{
    CChildDlgBase::OnInitDialog();
    ScaleForScreen();
    SetComplete(0);
    m_storage.reset(CreateStorage());
    return TRUE;
}

void CSelectDlgBase::SetScreenResolutionForTesting(int dotsPerInch) { g_testResolution = dotsPerInch; }

void CSelectDlgBase::ScaleRect(RECT& rect, int resolution)
{
    rect.left = rect.left * 96 / resolution;
    rect.top = rect.top * 96 / resolution;
    rect.right = rect.right * 96 / resolution;
    rect.bottom = rect.bottom * 96 / resolution;
}

void CSelectDlgBase::ScaleForScreen()
{
    int resolution = g_testResolution;
    if (!resolution) {
        HDC screen = ::GetDC(nullptr);
        resolution = screen ? screen->GetDeviceCaps(LOGPIXELSX) : 96;
        if (screen)
            ::ReleaseDC(nullptr, screen);
    }
    if (resolution == 96 || resolution <= 0)
        return;
    const DialogTemplate* dialog = GetDialogTemplate();
    LOGFONTA font{};
    font.lfHeight = -MulDiv(dialog ? dialog->fontPoints : 9, 96, 72);
    font.lfHeight = font.lfHeight * 96 / resolution;
    font.lfCharSet = SHIFTJIS_CHARSET;
    std::strncpy(font.lfFaceName, dialog ? dialog->fontFace.c_str() : "MS UI Gothic", sizeof(font.lfFaceName) - 1);
    m_scaledFontHeight = font.lfHeight;
    SetWindowFont(font);
    for (CWnd* control : GetChildWindows()) {
        RECT rect;
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        ScaleRect(rect, resolution);
        control->MoveWindow(&rect, TRUE);
        control->SetWindowFont(font);
    }
}

int CSelectDlgBase::CheckNumberEdit(UINT id, int minimum, int maximum)
{
    return CheckNumberEditWindow(dynamic_cast<CEdit*>(GetDlgItem(id)), minimum, maximum);
}

int CSelectDlgBase::CheckNumberEditWindow(CEdit* edit, int minimum, int maximum)
{
    if (!edit)
        return 0;
    minimum = std::max(minimum, 0);
    maximum = std::min(maximum, 32767);
    if (maximum < minimum)
        maximum = minimum;
    const long value = std::strtol(edit->GetWindowText().str().c_str(), nullptr, 10);
    if (value >= minimum && value <= maximum)
        return 1;
    const int bound = value < minimum ? minimum : maximum;
    edit->SetWindowText(std::to_string(bound).c_str());
    edit->SetSel(0, -1);
    return 0;
}

UINT CSelectDlgConcreteBase::GetCaptionId() { return ruko::IDS_PRODUCT; }

BOOL CSelectDlgConcreteBase::OnInitDialog()
{
    CSelectDlgBase::OnInitDialog();
    m_database = CMdbController::GetInstance();
    return TRUE;
}

// ---- CWizardDlgBase ---------------------------------------------------------

CWizardDlgBase::CWizardDlgBase(UINT templateId, CWnd* parent) : CChildDlgBase(templateId, parent) {}

CWizardDlgBase::~CWizardDlgBase() = default;

BOOL CWizardDlgBase::OnInitDialog()
{
    CChildDlgBase::OnInitDialog();
    m_backColor = GetBackColor();
    AfxLoadPictureBitmap(GetBackBitmapId(), m_background);
    CreateButtons();
    PlaceButtons();
    return TRUE;
}

void CWizardDlgBase::CreateButtons()
{
    for (int number = 0; number < GetButtonCount(); ++number) {
        auto button = std::make_unique<CHoverBitmapButton>();
        if (!button->SubclassDlgItem(GetButtonId(number), this))
            continue;
        // A set that cannot be loaded leaves a plain button with its caption.
        button->Setup(GetButtonBitmaps(number));
        m_buttons.push_back(std::move(button));
    }
}

void CWizardDlgBase::DeleteButtons() { m_buttons.clear(); }

void CWizardDlgBase::OnDestroy() { DeleteButtons(); }

CHoverBitmapButton* CWizardDlgBase::GetButton(int number) const
{
    return number >= 0 && number < int(m_buttons.size()) ? m_buttons[size_t(number)].get() : nullptr;
}

void CWizardDlgBase::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_backColor);
    if (!m_background.GetSafeHandle())
        return;
    const RECT place = GetPlacementRect();
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_background);
    dc.BitBlt(0, 0, place.right - place.left, place.bottom - place.top, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CWizardDlgBase::SetStep()
{
    UnmarkStep();
    m_step = AskMainStep();
    MarkStep();
}

void CWizardDlgBase::SetReachable()
{
    m_reachable = AskMainReachable();
    RefreshEnabling();
}

void CWizardDlgBase::Help()
{
    if (CMainDlgBase* main = GetMainDlg())
        main->OpenHelp();
}

int CWizardDlgConcreteBase::AskMainStep()
{
    CMainDlgBase* main = GetMainDlg();
    return main ? main->GetCurrentStep() : 0;
}

int CWizardDlgConcreteBase::AskMainReachable()
{
    CMainDlgBase* main = GetMainDlg();
    return main ? main->GetReachableStep() : 0;
}

UINT CWizardDlgConcreteBase::GetCaptionId() { return ruko::IDS_PRODUCT; }
