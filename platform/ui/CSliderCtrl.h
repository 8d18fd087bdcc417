// A trackbar (the "msctls_trackbar32" control): a thumb on a horizontal
// scale over a range of whole positions, with tick marks at chosen
// positions (TBS_TOP: above the scale). Moving the thumb reaches the
// parent's OnHScroll as WM_HSCROLL would, with the control in place of the
// bar: TB_THUMBTRACK while dragged, TB_THUMBPOSITION when released, line
// and page steps for keys and clicks, then TB_ENDTRACK. SetPos tells
// nobody.
#pragma once

#include "platform/ui/CWnd.h"

#include <vector>

constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTH = 0x0008;

constexpr UINT TB_LINEUP = 0;
constexpr UINT TB_LINEDOWN = 1;
constexpr UINT TB_PAGEUP = 2;
constexpr UINT TB_PAGEDOWN = 3;
constexpr UINT TB_THUMBPOSITION = 4;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_TOP = 6;
constexpr UINT TB_BOTTOM = 7;
constexpr UINT TB_ENDTRACK = 8;

class CSliderCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    // Kept inside the range.
    void SetPos(int position);
    int GetPos() const { return m_nPos; }
    BOOL SetTic(int position);
    void ClearTics(BOOL redraw = FALSE);
    const std::vector<int>& GetTics() const { return m_tics; }
    // The scale's groove in client coordinates: its left and right ends
    // are the thumb's centre at the minimum and the maximum.
    void GetChannelRect(LPRECT rect) const;

    // What the user's moves send (tests and the widget): the position
    // becomes position and the parent hears code, then TB_ENDTRACK.
    void MoveThumb(int position, UINT code = TB_THUMBPOSITION);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    void Notify(UINT code, int position);
    void ShowTics();

    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
    std::vector<int> m_tics;
};
