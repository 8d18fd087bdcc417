// The wizard's two bars: the step navigator on the left and the button bar
// at the bottom.
#pragma once

#include "search/wizard/WizardFrame.h"

class CDlgWizardNavi : public CWizardDlgConcreteBase, public CWizardSingleton<CDlgWizardNavi> {
public:
    explicit CDlgWizardNavi(CWnd* parent);

    virtual void JumpToStep(int step);
    virtual void SetStepMark(BOOL mark);

    RECT GetPlacementRect() override;
    COLORREF GetBackColor() override { return RGB(222, 150, 66); }
    UINT GetBackBitmapId() override;
    int GetButtonCount() override { return 5; }
    UINT GetButtonId(int number) override;
    HoverBitmapSet GetButtonBitmaps(int number) override;
    void PlaceButtons() override;
    void MarkStep() override { SetStepMark(TRUE); }
    void UnmarkStep() override { SetStepMark(FALSE); }
    void RefreshEnabling() override;
    void LayoutControls() override;
};

class CDlgWizardBottom : public CWizardDlgConcreteBase, public CWizardSingleton<CDlgWizardBottom> {
public:
    explicit CDlgWizardBottom(CWnd* parent);

    // The sets of the Next button on the steps before the last and on it.
    static HoverBitmapSet NextSet();
    static HoverBitmapSet NextOnLastStepSet();

    RECT GetPlacementRect() override;
    COLORREF GetBackColor() override { return RGB(222, 150, 66); }
    UINT GetBackBitmapId() override;
    int GetButtonCount() override { return 4; }
    UINT GetButtonId(int number) override;
    HoverBitmapSet GetButtonBitmaps(int number) override;
    void PlaceButtons() override;
    void MarkStep() override;
    void UnmarkStep() override {}
    void RefreshEnabling() override;
    void LayoutControls() override;
};
