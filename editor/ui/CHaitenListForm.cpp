#include "editor/ui/CHaitenListForm.h"

#include "editor/resources/DialogIds.h"
#include "platform/CDC.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CEdit.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRadios = 4;
constexpr int kEdits = 7;
constexpr int kLabels = 11;
constexpr int kSlotShift = 10;  // pixels the slots sit right of the template's place
constexpr int kRadio = 0, kEdit = 1, kLabel = 2;

HaitenControl KindOf(int kind)
{
    return kind == kRadio ? HaitenControl::Radio : kind == kEdit ? HaitenControl::Edit : HaitenControl::Label;
}

int CountOf(int kind) { return kind == kRadio ? kRadios : kind == kEdit ? kEdits : kLabels; }

// An edit's text as an unsigned whole number; anything else is 0.
int UnsignedNumber(const CString& text)
{
    const std::string value = text.str();
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::atoi(value.c_str());
}

} // namespace

CHaitenListForm::CHaitenListForm() : CDialog(IDD_HAITEN_LIST)
{
    for (int slot = 1; slot <= kSlots; ++slot) {
        for (int position = 1; position <= kRadios; ++position)
            MapCommand(Id(kRadio, slot, position), [this, slot] { OnTypeClicked(slot); });
        for (int position = 1; position <= kEdits; ++position)
            MapControl(Id(kEdit, slot, position), EN_CHANGE, [this, slot] { OnPointsEdited(slot); });
    }
}

UINT CHaitenListForm::Id(int kind, int slot, int position) const
{
    return HaitenControlId(KindOf(kind), slot, position);
}

BOOL CHaitenListForm::PreTranslateMessage(MSG* message)
{
    if (message->message != WM_KEYDOWN || (message->wParam != VK_RETURN && message->wParam != VK_ESCAPE))
        return CDialog::PreTranslateMessage(message);
    NextDlgCtrl(message->wParam == VK_ESCAPE);
    return TRUE;
}

BOOL CHaitenListForm::CreateForm(CWnd* parent, const RECT& rect)
{
    // A screen finer than 96 dots per inch takes the taller form.
    CClientDC screen(nullptr);
    const bool fine = screen.GetDeviceCaps(LOGPIXELSX) > 96 || screen.GetDeviceCaps(LOGPIXELSY) > 96;
    if (!Create(fine ? IDD_HAITEN_LIST_HIGH_DPI : IDD_HAITEN_LIST, parent))
        return FALSE;
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    ResizeWindow(rect.right - rect.left, rect.bottom - rect.top);
    PlaceSlots();
    SetUpScrollBar();
    FillSlots();
    return TRUE;
}

BOOL CHaitenListForm::OnInitDialog()
{
    m_bPainted = FALSE;
    m_nFirst = 1;
    return TRUE;
}

void CHaitenListForm::PlaceSlots()
{
    RECT client{};
    GetClientRect(&client);
    m_nSlotHeight = std::max(1, int((client.bottom - client.top) / kSlots));
    // Slot 1's places, then every slot moved to them, a slot height apart.
    m_slotOne.clear();
    for (int kind : {kRadio, kEdit, kLabel}) {
        for (int position = 1; position <= CountOf(kind); ++position) {
            RECT place{};
            if (CWnd* control = GetDlgItem(Id(kind, 1, position))) {
                control->GetWindowRect(&place);
                ScreenToClient(&place);
            }
            m_slotOne.push_back(place);
        }
    }
    for (int slot = 1; slot <= kSlots; ++slot) {
        size_t index = 0;
        for (int kind : {kRadio, kEdit, kLabel}) {
            for (int position = 1; position <= CountOf(kind); ++position, ++index) {
                const RECT& place = m_slotOne[index];
                if (CWnd* control = GetDlgItem(Id(kind, slot, position)))
                    control->MoveWindow(place.left + kSlotShift, place.top + (slot - 1) * m_nSlotHeight,
                                        place.right - place.left, place.bottom - place.top);
            }
        }
    }
    m_columns.clear();
    for (int position = 1; position <= kRadios; ++position)
        m_columns.push_back(int(m_slotOne[size_t(position - 1)].left) + kSlotShift - 3);
}

void CHaitenListForm::SetUpScrollBar()
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, m_nSlotHeight * int(m_rows.size()) - 1);
    info.nPage = UINT(kSlots * m_nSlotHeight);
    info.nPos = (m_nFirst - 1) * m_nSlotHeight;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void CHaitenListForm::SetRows(const HAITEN_ROW* rows, int count)
{
    if (count > 0 && rows)
        m_rows.assign(rows, rows + count);
    else
        m_rows.clear();
    m_nFirst = 1;
    if (GetWidget()) {
        SetUpScrollBar();
        FillSlots();
    }
}

int CHaitenListForm::GetRows(HAITEN_ROW* rows, int count) const
{
    if (count <= 0 || !rows || m_rows.empty())
        return 0;
    std::copy_n(m_rows.begin(), std::min<size_t>(size_t(count), m_rows.size()), rows);
    return 1;
}

void CHaitenListForm::SetShowPoints(int flag)
{
    m_nShowPoints = flag;
    // An empty table has no row to take the flag.
    for (HAITEN_ROW& row : m_rows)
        row.show = flag;
    if (GetWidget())
        FillSlots();
}

void CHaitenListForm::SetBracketStyle(int style)
{
    m_nBracketStyle = style;
    if (GetWidget())
        FillSlots();
}

int CHaitenListForm::RowOfSlot(int slot) const
{
    const int row = m_nFirst - 1 + slot - 1;
    return row >= 0 && row < int(m_rows.size()) ? row : -1;
}

void CHaitenListForm::FillSlots()
{
    for (int slot = 1; slot <= kSlots; ++slot)
        FillSlot(slot, RowOfSlot(slot));
    Invalidate();
    UpdateTotal();
}

void CHaitenListForm::FillSlot(int slot, int row)
{
    if (m_nBusy)
        return;
    ++m_nBusy;
    auto show = [&](int kind, int first, int last, BOOL visible) {
        for (int p = first; p <= last; ++p) {
            if (CWnd* control = GetDlgItem(Id(kind, slot, p)))
                control->ShowWindow(visible ? SW_SHOW : SW_HIDE);
        }
    };
    auto enable = [&](int kind, int first, int last, BOOL on) {
        for (int p = first; p <= last; ++p)
            EnableDlgItem(int(Id(kind, slot, p)), on);
    };
    auto label = [&](int position, const std::string& text) {
        SetDlgItemText(int(Id(kLabel, slot, position)), text.c_str());
    };
    if (row < 0) {
        show(kRadio, 1, kRadios, FALSE);
        show(kEdit, 1, kEdits, FALSE);
        show(kLabel, 1, kLabels, FALSE);
        --m_nBusy;
        return;
    }
    const HAITEN_ROW& r = m_rows[size_t(row)];
    const std::string open = m_nBracketStyle == 1 ? "[" : "(";
    const std::string close = (m_nBracketStyle == 1 ? std::string("点]") : std::string("点)"));
    const bool main = r.subNo == 0;
    if (main) {
        label(1, open);
        label(2, close);
        label(3, open + "各");
        label(6, close);
        label(7, open + "各");
        label(9, close);
        label(10, open + "計");
        label(11, close);
    } else {
        label(10, open);
        label(11, close);
    }
    show(kRadio, 1, kRadios, main);
    show(kEdit, 1, 6, main);
    show(kLabel, 1, 9, main);
    show(kEdit, 7, 7, TRUE);
    show(kLabel, 10, 11, TRUE);
    enable(kEdit, 1, kEdits, FALSE);
    enable(kLabel, 1, kLabels, FALSE);
    for (int p = 1; p <= kEdits; ++p)
        SetDlgItemText(int(Id(kEdit, slot, p)), "");
    for (int p = 1; p <= kRadios; ++p)
        CheckDlgButton(int(Id(kRadio, slot, p)), p == r.type ? BST_CHECKED : BST_UNCHECKED);
    switch (r.type) {
    case 1:
        enable(kEdit, 1, 1, TRUE);
        enable(kLabel, 1, 2, TRUE);
        ShowNumber(slot, 1, r.total);
        break;
    case 2:
        enable(kEdit, 2, 4, TRUE);
        enable(kLabel, 3, 6, TRUE);
        ShowNumber(slot, 2, r.each);
        ShowNumber(slot, 3, r.count);
        ShowNumber(slot, 4, r.total);
        break;
    case 3:
        enable(kEdit, 5, 6, TRUE);
        enable(kLabel, 7, 9, TRUE);
        ShowNumber(slot, 5, r.each);
        ShowNumber(slot, 6, r.total);
        break;
    case 4:
        enable(kEdit, 7, 7, TRUE);
        enable(kLabel, 10, 11, TRUE);
        ShowNumber(slot, 7, r.total);
        break;
    default: break;
    }
    if (r.show) {
        enable(kRadio, 1, kRadios, TRUE);
    } else {
        enable(kRadio, 1, kRadios, FALSE);
        enable(kEdit, 1, kEdits, FALSE);
    }
    --m_nBusy;
}

void CHaitenListForm::ShowNumber(int slot, int edit, int value)
{
    CString text;
    text.Format("%d", value);
    SetDlgItemText(int(Id(kEdit, slot, edit)), text);
}

int CHaitenListForm::ReadNumber(int slot, int edit) const
{
    CString text;
    GetDlgItemText(int(Id(kEdit, slot, edit)), text);
    return UnsignedNumber(text);
}

int CHaitenListForm::CheckedType(int slot) const
{
    for (int p = 1; p <= kRadios; ++p) {
        if (IsDlgButtonChecked(int(Id(kRadio, slot, p))) == BST_CHECKED)
            return p;
    }
    return 0;
}

void CHaitenListForm::UpdateTotal()
{
    long long sum = 0;
    for (const HAITEN_ROW& row : m_rows) {
        if (row.subNo == 0)
            sum += row.total;
    }
    CDialog* owner = dynamic_cast<CDialog*>(GetParent());
    if (!owner)
        return;
    CString text;
    text.Format("%lld", sum);
    owner->SetDlgItemText(IDC_POINTS_TOTAL, text);
}

void CHaitenListForm::OnTypeClicked(int slot)
{
    if (m_bScrolling || !m_bPainted)
        return;
    const int index = RowOfSlot(slot);
    if (index < 0)
        return;
    HAITEN_ROW& r = m_rows[size_t(index)];
    const int type = CheckedType(slot);
    if (type == r.type)
        return;
    r.type = type;
    const int n = r.subCount;
    if (type == 2) {
        r.count = n;
        r.each = n ? r.total / n : r.total;
    } else if (type == 3) {
        r.each = n ? r.total / n : r.total;
    }
    for (int i = 1; i <= n && index + i < int(m_rows.size()); ++i) {
        HAITEN_ROW& sub = m_rows[size_t(index + i)];
        sub.type = type;
        if (type == 4 || type == 0) {
            sub.show = r.show;
            if (n > 0)
                sub.total = r.total / n;
        } else {
            sub.show = 0;
            sub.each = sub.count = sub.total = 0;
        }
    }
    FillSlots();
}

void CHaitenListForm::OnPointsEdited(int slot)
{
    if (m_nBusy || m_bScrolling || !m_bPainted)
        return;
    const int index = RowOfSlot(slot);
    if (index < 0)
        return;
    ++m_nBusy;
    HAITEN_ROW& r = m_rows[size_t(index)];
    const int n = r.subCount;
    switch (CheckedType(slot)) {
    case 1:
        r.total = ReadNumber(slot, 1);
        r.count = n;
        r.each = n ? r.total / n : r.total;
        break;
    case 2: {
        r.each = ReadNumber(slot, 2);
        const int count = ReadNumber(slot, 3);
        r.count = count > 0 ? count : n;
        r.total = r.count * r.each;
        ShowNumber(slot, 4, r.total);
        break;
    }
    case 3:
        r.each = ReadNumber(slot, 5);
        r.count = n;
        r.total = n ? n * r.each : r.each;
        ShowNumber(slot, 6, r.total);
        break;
    case 4:
        r.each = r.count = 0;
        r.total = ReadNumber(slot, 7);
        if (r.subNo != 0) {
            // The main row above sums its sub-questions.
            int main = index;
            while (main > 0 && m_rows[size_t(main)].subNo != 0)
                --main;
            HAITEN_ROW& head = m_rows[size_t(main)];
            int sum = 0;
            for (int i = main + 1; i < int(m_rows.size()) && m_rows[size_t(i)].subNo != 0; ++i)
                sum += m_rows[size_t(i)].total;
            head.total = sum;
            const int headSlot = main - (m_nFirst - 1) + 1;
            if (headSlot >= 1 && headSlot <= kSlots && ReadNumber(headSlot, 7) != sum)
                ShowNumber(headSlot, 7, sum);
        } else if (n > 0) {
            for (int i = 1; i <= n && index + i < int(m_rows.size()); ++i) {
                m_rows[size_t(index + i)].total = r.total / n;
                const int subSlot = slot + i;
                if (subSlot <= kSlots && ReadNumber(subSlot, 7) != r.total / n)
                    ShowNumber(subSlot, 7, r.total / n);
            }
        }
        break;
    default: break;
    }
    --m_nBusy;
    UpdateTotal();
}

void CHaitenListForm::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    if (code == SB_ENDSCROLL || m_nSlotHeight <= 0)
        return;
    SetFocus();
    m_bScrolling = TRUE;
    const int h = m_nSlotHeight;
    const int rows = int(m_rows.size());
    const int pos = GetScrollPos(SB_VERT);
    const int range = h * rows;
    int amount = 0;
    switch (code) {
    case SB_LINEUP: amount = pos > 0 ? h : 0; break;
    case SB_LINEDOWN: amount = pos < range - kSlots * h ? -h : 0; break;
    case SB_PAGEUP: amount = m_nFirst < 8 ? h * (m_nFirst - 1) : kSlots * h; break;
    case SB_PAGEDOWN: amount = m_nFirst + 7 < rows - 6 ? -kSlots * h : h * (m_nFirst - rows + 6); break;
    case SB_TOP: amount = h * (m_nFirst - 1); break;
    case SB_BOTTOM: amount = rows > kSlots ? h * (m_nFirst - rows + 6) : 0; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: amount = h * (m_nFirst - (int(position) / h + 1)); break;
    default: break;
    }
    if (amount != 0)
        ScrollBy(amount);
    m_bScrolling = FALSE;
}

void CHaitenListForm::ScrollBy(int amount)
{
    // Moving every control by the amount and the picture with it leaves the
    // controls in their slots: only the rows they show change.
    const int pos = GetScrollPos(SB_VERT) - amount;
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = std::max(0, pos);
    SetScrollInfo(SB_VERT, &info, TRUE);
    m_nFirst = info.nPos / m_nSlotHeight + 1;
    FillSlots();
}

BOOL CHaitenListForm::OnMouseWheel(UINT, short delta, CPoint)
{
    OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    return TRUE;
}

void CHaitenListForm::DrawSlotLines(CDC* dc, int slot, const HAITEN_ROW& row, int width)
{
    const int top = (slot - 1) * m_nSlotHeight;
    const int subColumn = m_columns.empty() ? 0 : m_columns[0] / 2;
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen plain(PS_SOLID, 1, RGB(0, 0, 0));
    auto etched = [&](int x1, int y1, int x2, int y2) {
        CPen* old = dc->SelectObject(&shadow);
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
        dc->SelectObject(&light);
        dc->MoveTo(x1 + (x1 == x2), y1 + (y1 == y2));
        dc->LineTo(x2 + (x1 == x2), y2 + (y1 == y2));
        dc->SelectObject(old);
    };
    for (int x : m_columns)
        etched(x, top, x, top + m_nSlotHeight);
    CString number;
    if (row.subNo == 0) {
        etched(0, top, width, top);
        CPen* old = dc->SelectObject(&plain);
        dc->MoveTo(0, top - 2);
        dc->LineTo(width, top - 2);
        dc->SelectObject(old);
        number.Format("%4d", row.mainNo);
        dc->TextOutA(2, top + 4, number, number.GetLength());
    } else {
        etched(subColumn - 3, top, subColumn - 3, top + m_nSlotHeight);
        etched(subColumn, top, width, top);
        number.Format("%4d", row.subNo);
        dc->TextOutA(subColumn, top + 4, number, number.GetLength());
    }
}

void CHaitenListForm::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    dc.SetBkMode(TRANSPARENT);
    int last = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const int row = RowOfSlot(slot);
        if (row < 0)
            continue;
        DrawSlotLines(&dc, slot, m_rows[size_t(row)], client.right);
        last = slot;
    }
    if (last > 0) {
        const int bottom = last * m_nSlotHeight - 1;
        CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        CPen* old = dc.SelectObject(&shadow);
        dc.MoveTo(0, bottom);
        dc.LineTo(client.right, bottom);
        dc.SelectObject(old);
    }
    if (!m_bPainted) {
        m_bPainted = TRUE;
        FillSlots();
    }
}
