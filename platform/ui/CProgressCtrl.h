// Progress bars (the "msctls_progress32" control): a range, a position and
// a step; the bar shows the position's share of the range.
#pragma once

#include "platform/ui/CWnd.h"

class CProgressCtrl : public CWnd {
public:
    CProgressCtrl();
    ~CProgressCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    // The previous position.
    int SetPos(int position);
    int GetPos() const;
    int SetStep(int step);
    // Advances by the step, wrapping to the lower end past the upper one;
    // the previous position.
    int StepIt();

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    int m_nStep = 10;
};
