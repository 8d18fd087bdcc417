#include "search/printsetup/CWidthSliderContainer.h"

#include "platform/ui/WinUser.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr UINT kCheckId = 101;
constexpr UINT kSliderId = 102;
constexpr int kInset = 4;
constexpr int kCaptionWidth = 50;
constexpr int kCheckRight = 70;
constexpr int kSliderTop = 21;
constexpr int kLabelHeight = 20;

void DefaultGuiFont(CFont& font)
{
    LOGFONTA face{};
    CFont::FromHandle(AsFont(GetStockObject(DEFAULT_GUI_FONT)))->GetLogFont(&face);
    font.DeleteObject();
    font.CreateFontIndirect(&face);
}

void ApplyFont(CWnd& window, CFont& font)
{
    LOGFONTA face{};
    font.GetLogFont(&face);
    window.SetWindowFont(face);
}

} // namespace

// ---- label -------------------------------------------------------------------

CWidthLabel::CWidthLabel(int edge) : m_textColor(GetSysColor(COLOR_WINDOWTEXT)), m_edge(edge)
{
    DefaultGuiFont(m_font);
    m_white.CreateSolidBrush(RGB(255, 255, 255));
}

CWidthLabel::~CWidthLabel()
{
    m_font.DeleteObject();
    m_white.DeleteObject();
}

void CWidthLabel::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    dc.FillRect(&client, &m_white);
    CFont* old = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(IsWindowEnabled() ? m_textColor : GetSysColor(COLOR_GRAYTEXT));
    const CString text = GetWindowText();
    dc.DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}

// ---- trackbar ------------------------------------------------------------------

int CWidthSlider::ScaleLength() const
{
    RECT channel{};
    GetChannelRect(&channel);
    return std::max<int>(0, channel.right - channel.left);
}

int CWidthSlider::ScaleLeft() const
{
    RECT channel{};
    GetChannelRect(&channel);
    return channel.left;
}

// ---- container -----------------------------------------------------------------

CWidthSliderContainer::CWidthSliderContainer() = default;

CWidthSliderContainer::~CWidthSliderContainer() { m_font.DeleteObject(); }

BOOL CWidthSliderContainer::Create(const RECT& rect, CWnd* parent, UINT id, int minimum, int maximum,
                                   const char* caption)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_captionText = caption ? caption : "";
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect,
                      parent, id))
        return FALSE;
    CreateFont();
    CreateControls();
    return TRUE;
}

void CWidthSliderContainer::CreateFont()
{
    DefaultGuiFont(m_font);
    ApplyFont(*this, m_font);
}

void CWidthSliderContainer::CreateControls()
{
    RECT client{};
    GetClientRect(&client);
    const RECT area{client.left + kInset, client.top + kInset, client.right - kInset, client.bottom - kInset};
    char caption[64];
    std::snprintf(caption, sizeof caption, "%s%2d", static_cast<const char*>(m_captionText), m_record.mainNo);
    m_caption.Create(caption, SS_LEFT | SS_CENTERIMAGE | WS_VISIBLE,
                     RECT{area.left, area.top, area.left + kCaptionWidth, area.bottom}, this);
    m_check.Create("", BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE,
                   RECT{area.left + kCaptionWidth, area.top, area.left + kCheckRight, area.bottom}, this, kCheckId);
    m_check.SetCheck(m_record.set ? BST_CHECKED : BST_UNCHECKED);
    m_slider.Create(TBS_HORZ | TBS_TOP | WS_TABSTOP | WS_VISIBLE,
                    RECT{area.left + kCheckRight, area.top + kSliderTop, area.right, area.bottom}, this, kSliderId);
    m_slider.SetRange(m_minimum / 10, m_maximum / 10);
    m_slider.SetTic(m_minimum / 10);
    m_slider.SetTic((m_minimum + m_maximum) / 2 / 10);
    m_slider.SetTic(m_maximum / 10);
    m_slider.SetPos(m_record.value / 10);
    for (CWnd* control : {static_cast<CWnd*>(&m_caption), static_cast<CWnd*>(&m_check)})
        ApplyFont(*control, m_font);

    const RECT scale = ScaleRect();
    const LONG middle = (scale.left + scale.right) / 2;
    const LONG labelTop = area.top;
    m_questionLabel.Create("問題", SS_CENTER | WS_VISIBLE, RECT{scale.left, labelTop, middle, labelTop + kLabelHeight},
                           this);
    m_answerLabel.Create("解答欄", SS_CENTER | WS_VISIBLE,
                         RECT{middle, labelTop, scale.right, labelTop + kLabelHeight}, this);
    m_notSetLabel.Create("配置を設定しない", SS_CENTER | WS_VISIBLE,
                         RECT{scale.left, labelTop, scale.right, labelTop + kLabelHeight}, this);
    m_notSetLabel.EnableWindow(FALSE);
    MapCommand(kCheckId, [this] { OnCheckClicked(); });
    OnValueChanged((m_minimum + m_maximum) / 2, m_record.value);
    EnableByCheck();
}

// The scale's ends in the container's client coordinates.
RECT CWidthSliderContainer::ScaleRect()
{
    RECT slider{};
    m_slider.GetWindowRect(&slider);
    ScreenToClient(&slider);
    const int left = int(slider.left) + m_slider.ScaleLeft();
    return RECT{left, slider.top, left + m_slider.ScaleLength(), slider.bottom};
}

void CWidthSliderContainer::OnValueChanged(int oldValue, int newValue)
{
    if (oldValue == newValue || !m_questionLabel.GetWidget())
        return;
    const RECT scale = ScaleRect();
    const int edge = int(scale.left) + int(scale.right - scale.left) * newValue / 100;
    RECT question{}, answer{};
    m_questionLabel.GetWindowRect(&question);
    ScreenToClient(&question);
    m_answerLabel.GetWindowRect(&answer);
    ScreenToClient(&answer);
    m_questionLabel.MoveWindow(int(scale.left), int(question.top), edge - int(scale.left),
                               int(question.bottom - question.top));
    m_answerLabel.MoveWindow(edge, int(answer.top), int(scale.right) - edge, int(answer.bottom - answer.top));
    m_questionLabel.Invalidate();
    m_answerLabel.Invalidate();
}

void CWidthSliderContainer::EnableByCheck()
{
    const BOOL on = m_check.GetCheck() == BST_CHECKED;
    m_slider.EnableWindow(on);
    m_questionLabel.EnableWindow(on);
    m_answerLabel.EnableWindow(on);
    m_notSetLabel.ShowWindow(on ? SW_HIDE : SW_SHOW);
}

void CWidthSliderContainer::OnCheckClicked()
{
    m_record.set = m_check.GetCheck() == BST_CHECKED;
    EnableByCheck();
}

void CWidthSliderContainer::OnHScroll(UINT, UINT, CScrollBar* bar)
{
    if (reinterpret_cast<CWnd*>(bar) != &m_slider)
        return;
    const int value = m_slider.GetPos() * 10;
    OnValueChanged(m_record.value, value);
    m_record.value = value;
}

void CWidthSliderContainer::ReadBack()
{
    m_record.set = m_check.GetCheck() == BST_CHECKED;
    m_record.value = m_slider.GetPos() * 10;
}

void CWidthSliderContainer::SetRecord(const WidthSliderRecord& record) { m_record = record; }

void CWidthSliderContainer::GetRecord(WidthSliderRecord& record)
{
    if (GetWidget())
        ReadBack();
    record = m_record;
}

void CWidthSliderContainer::SetChecked(BOOL checked)
{
    m_record.set = checked;
    if (m_check.GetWidget()) {
        m_check.SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
        EnableByCheck();
    }
}

void CWidthSliderContainer::EnableAll(BOOL enable)
{
    m_caption.EnableWindow(enable);
    m_check.EnableWindow(enable);
    if (enable) {
        EnableWindow(TRUE);
        EnableByCheck();
    } else {
        m_notSetLabel.ShowWindow(SW_SHOW);
        EnableWindow(FALSE);
    }
}

void CWidthSliderContainer::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
}

void CWidthSliderContForPack::CreateControls()
{
    CWidthSliderContainer::CreateControls();
    CheckBox().ShowWindow(SW_HIDE);
    Caption().SetWindowText("一括設定");
    SetChecked(TRUE);
}

// ---- the list ------------------------------------------------------------------

CWidthSliderGrid::CWidthSliderGrid() = default;

CWidthSliderGrid::~CWidthSliderGrid() = default;

BOOL CWidthSliderGrid::Create(const RECT& rect, CWnd* parent, UINT id, int minimum, int maximum, const char* caption,
                              int rowHeight)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_caption = caption ? caption : "";
    m_rowHeight = rowHeight;
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_CLIPCHILDREN, rect,
                      parent, id))
        return FALSE;
    SetupScroll();
    CreateRows();
    return TRUE;
}

void CWidthSliderGrid::SetRows(const WidthSliderRecord* records, int count)
{
    m_rows.clear();
    m_nRows = records ? std::max(count, 0) : 0;
    for (int i = 0; i < m_nRows; ++i) {
        m_rows.push_back(std::make_unique<CWidthSliderContainer>());
        m_rows.back()->SetRecord(records[i]);
    }
}

void CWidthSliderGrid::GetRows(WidthSliderRecord* records)
{
    if (!records)
        return;
    for (int i = 0; i < m_nRows; ++i)
        m_rows[size_t(i)]->GetRecord(records[i]);
}

void CWidthSliderGrid::SetAllChecked(BOOL checked)
{
    for (auto& row : m_rows)
        row->SetChecked(checked);
}

void CWidthSliderGrid::SetupScroll()
{
    m_scroll = std::make_unique<ScrollHelper>(this, 10, 10);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = (m_rowHeight - 1) * m_nRows + 1;
    info.nPos = 0;
    SetScrollInfo(SB_VERT, &info, TRUE);
    m_scroll->UpdateScrollBars();
}

void CWidthSliderGrid::CreateRows()
{
    RECT client{};
    GetClientRect(&client);
    for (int i = 0; i < m_nRows; ++i) {
        const int top = (m_rowHeight - 1) * i;
        m_rows[size_t(i)]->Create(RECT{0, top, client.right, top + m_rowHeight}, this, UINT(i), m_minimum, m_maximum,
                                  m_caption);
    }
}

CWidthSliderContainer* CWidthSliderGrid::GetRow(int index) const
{
    return index >= 0 && index < m_nRows ? m_rows[size_t(index)].get() : nullptr;
}

void CWidthSliderGrid::EnableAll(BOOL enable)
{
    for (auto& row : m_rows)
        row->EnableAll(enable);
    EnableWindow(enable);
}

void CWidthSliderGrid::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    if (!m_scroll || !m_scroll->OnVScroll(code, position))
        CWnd::OnVScroll(code, position, bar);
}

void CWidthSliderGrid::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    if (!m_scroll || !m_scroll->OnHScroll(code, position))
        CWnd::OnHScroll(code, position, bar);
}

BOOL CWidthSliderGrid::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (m_scroll && m_scroll->OnMouseWheel(flags, delta, point))
        return TRUE;
    return CWnd::OnMouseWheel(flags, delta, point);
}

void CWidthSliderGrid::OnKeyDown(UINT virtualKey, UINT repeat, UINT flags)
{
    if (!m_scroll || !m_scroll->OnKeyDown(virtualKey))
        CWnd::OnKeyDown(virtualKey, repeat, flags);
}

BOOL CWidthSliderGrid::PreTranslateMessage(MSG* message)
{
    if (m_scroll && m_scroll->PreTranslate(message))
        return TRUE;
    return CWnd::PreTranslateMessage(message);
}
