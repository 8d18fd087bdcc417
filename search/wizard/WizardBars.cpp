#include "search/wizard/WizardBars.h"

#include "search/wizard/MainDlgBase.h"
#include "search/wizard/RukoResourceIds.h"

#include <algorithm>

using namespace ruko;

namespace {
constexpr UINT kNaviButtons[5] = {IDC_NAVI_BOOK, IDC_NAVI_JOKEN, IDC_NAVI_DAIMON, IDC_NAVI_SHOMON, IDC_NAVI_OUTPUT};
constexpr UINT kBottomButtons[4] = {IDC_BOTTOM_BACK, IDC_BOTTOM_NEXT, IDC_BOTTOM_HELP, IDC_BOTTOM_CLOSE};
constexpr int kLastStep = 4;
} // namespace

// ---- navigator --------------------------------------------------------------

CDlgWizardNavi::CDlgWizardNavi(CWnd* parent) : CWizardDlgConcreteBase(IDD_WIZARD_NAVI, parent)
{
    for (int i = 0; i < 5; ++i)
        MapCommand(kNaviButtons[i], [this, i] { JumpToStep(i); });
}

RECT CDlgWizardNavi::GetPlacementRect()
{
    const RECT parent = GetParentClientRect();
    return RECT{0, 0, 180, parent.bottom};
}

UINT CDlgWizardNavi::GetBackBitmapId() { return IDB_NAVI_BACKGROUND; }

UINT CDlgWizardNavi::GetButtonId(int number) { return number >= 0 && number < 5 ? kNaviButtons[number] : 0; }

HoverBitmapSet CDlgWizardNavi::GetButtonBitmaps(int i)
{
    const UINT base = IDB_NAVI_FIRST + 4 * UINT(i);
    return HoverBitmapSet{IDC_HAND_CURSOR, base + 1, base + 2, 0, base + 3, base, 1};
}

void CDlgWizardNavi::PlaceButtons()
{
    for (int i = 0; i < GetButtonCount(); ++i) {
        RECT rect;
        if (GetControlRect(GetButtonId(i), rect))
            GetDlgItem(GetButtonId(i))->MoveWindow(20, 100 + 66 * i, rect.right - rect.left, rect.bottom - rect.top);
    }
}

void CDlgWizardNavi::JumpToStep(int step)
{
    if (CMainDlgBase* main = GetMainDlg())
        main->GoToStep(step);
}

void CDlgWizardNavi::SetStepMark(BOOL mark)
{
    if (CHoverBitmapButton* button = GetButton(m_step))
        button->SetMarked(mark);
}

void CDlgWizardNavi::RefreshEnabling()
{
    for (int i = 0; i < GetButtonCount(); ++i) {
        if (CHoverBitmapButton* button = GetButton(i))
            button->EnableButton(FALSE);
    }
    for (int i = 0; i <= std::min(m_reachable, kLastStep); ++i) {
        if (CHoverBitmapButton* button = GetButton(i))
            button->EnableButton(TRUE);
    }
}

void CDlgWizardNavi::LayoutControls()
{
    // The logo control takes its picture's size, as a picture static does.
    RECT client;
    GetClientRect(&client);
    CBitmap logo;
    if (CWnd* control = GetDlgItem(IDC_NAVI_LOGO); control && AfxLoadPictureBitmap(IDB_NAVI_LOGO, logo)) {
        BITMAP size{};
        logo.GetBitmap(&size);
        control->MoveWindow(30, client.bottom - 50, size.bmWidth, size.bmHeight);
    }
}

// ---- button bar -------------------------------------------------------------

CDlgWizardBottom::CDlgWizardBottom(CWnd* parent) : CWizardDlgConcreteBase(IDD_WIZARD_BOTTOM, parent)
{
    MapCommand(IDC_BOTTOM_BACK, [this] {
        if (CMainDlgBase* main = GetMainDlg())
            main->GoToStep(main->GetCurrentStep() - 1);
    });
    MapCommand(IDC_BOTTOM_NEXT, [this] {
        if (CMainDlgBase* main = GetMainDlg())
            main->GoToStep(main->GetCurrentStep() + 1);
    });
    MapCommand(IDC_BOTTOM_HELP, [this] { Help(); });
    MapCommand(IDC_BOTTOM_CLOSE, [this] {
        if (CMainDlgBase* main = GetMainDlg())
            main->CloseWizard();
    });
}

RECT CDlgWizardBottom::GetPlacementRect()
{
    const RECT parent = GetParentClientRect();
    return RECT{180, parent.bottom - 80, parent.right, parent.bottom};
}

UINT CDlgWizardBottom::GetBackBitmapId() { return IDB_BOTTOM_BACKGROUND; }

UINT CDlgWizardBottom::GetButtonId(int number) { return number >= 0 && number < 4 ? kBottomButtons[number] : 0; }

HoverBitmapSet CDlgWizardBottom::NextSet() { return {IDC_HAND_CURSOR, 1004, 1005, 0, 0, 1003, 1}; }
HoverBitmapSet CDlgWizardBottom::NextOnLastStepSet() { return {IDC_HAND_CURSOR, 1004, 1005, 0, 0, 0, 1}; }

HoverBitmapSet CDlgWizardBottom::GetButtonBitmaps(int number)
{
    switch (number) {
    case 0: return {IDC_HAND_CURSOR, 1001, 1002, 0, 0, 0, 1};
    case 1: return NextSet();
    case 2: return {IDC_HAND_CURSOR, 1010, 1011, 0, 0, 0, 1};
    default: return {IDC_HAND_CURSOR, 1008, 1009, 0, 0, 0, 1};
    }
}

void CDlgWizardBottom::PlaceButtons()
{
    const POINT places[4] = {{39, 25}, {364, 25}, {489, 11}, {489, 43}};
    for (int i = 0; i < GetButtonCount(); ++i) {
        RECT rect;
        if (GetControlRect(GetButtonId(i), rect))
            GetDlgItem(GetButtonId(i))->MoveWindow(places[i].x, places[i].y, rect.right - rect.left,
                                                    rect.bottom - rect.top);
    }
}

void CDlgWizardBottom::MarkStep()
{
    if (CWnd* back = GetDlgItem(IDC_BOTTOM_BACK))
        back->ShowWindow(m_step == 0 ? SW_HIDE : SW_SHOW);
    if (CHoverBitmapButton* next = GetButton(1))
        next->LoadBitmapSet(m_step == kLastStep ? NextOnLastStepSet() : NextSet());
}

void CDlgWizardBottom::RefreshEnabling()
{
    if (CHoverBitmapButton* next = GetButton(1))
        next->EnableButton(m_step < m_reachable);
}

void CDlgWizardBottom::LayoutControls()
{
    RECT client, help;
    GetClientRect(&client);
    if (!GetControlRect(IDC_BOTTOM_HELP, help))
        return;
    const int dx = client.right - help.right - 10;
    for (UINT id : {IDC_BOTTOM_NEXT, IDC_BOTTOM_HELP, IDC_BOTTOM_CLOSE})
        MoveControl(id, dx, 0);
}
