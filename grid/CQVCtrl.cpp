#include "grid/CQVCtrl.h"

#include "grid/CQVGrid.h"
#include "grid/CQVHeadings.h"
#include "grid/CQVScrollBars.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/WinUser.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CQVCtrl, CWnd)

namespace {
constexpr int kMaxSheets = 1024;
constexpr int kMaxCols = 32000;
constexpr int kUniformRowLimit = 64000;
constexpr int kMaxBand = 1024;
constexpr UINT kChildId = 1;
} // namespace

CQVCtrl::CQVCtrl()
{
    try {
        m_pGrid = std::make_unique<CQVGrid>(this);
        m_pTopHdg = std::make_unique<CQVTopHdg>(this);
        m_pSideHdg = std::make_unique<CQVSideHdg>(this);
        m_pCorner = std::make_unique<CQVCnrBtn>(this);
        m_pVScroll = std::make_unique<CQVVScroll>(this);
        m_pHScroll = std::make_unique<CQVHScroll>(this);
    } catch (const std::bad_alloc&) {
        return;
    }
    SetSheetCount(1);
    m_nSheet = 0;
    m_pInfo = m_sheets[0].get();
    HandSheetToChildren();
    AddCellType(&m_normalType);
    AddCellType(&m_checkBoxType);
    m_bRedraw = 1;
    m_penWhite.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    m_penShadow.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    m_bConstructed = TRUE;
}

CQVCtrl::~CQVCtrl()
{
    // The children's windows go before the sheets they draw.
    m_pGrid.reset();
    m_pTopHdg.reset();
    m_pSideHdg.reset();
    m_pCorner.reset();
    m_pVScroll.reset();
    m_pHScroll.reset();
}

void CQVCtrl::HandSheetToChildren()
{
    m_pGrid->SetSheetInfo(m_pInfo);
    m_pTopHdg->SetSheetInfo(m_pInfo);
    m_pSideHdg->SetSheetInfo(m_pInfo);
    m_pCorner->SetSheetInfo(m_pInfo);
    m_pVScroll->SetSheetInfo(m_pInfo);
    m_pHScroll->SetSheetInfo(m_pInfo);
}

BOOL CQVCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, "", style | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    OnSetup();
    OnInitSheet(0);
    return TRUE;
}

BOOL CQVCtrl::CreateOnHost(DWORD style, const RECT& rect, QWidget* host, UINT id)
{
    if (!CWnd::CreateOnHost(style | WS_CLIPCHILDREN, rect, host, id))
        return FALSE;
    OnSetup();
    OnInitSheet(0);
    return TRUE;
}

// ---- counts and sizes -------------------------------------------------------

void CQVCtrl::RecalcLockedWidth()
{
    int width = 0;
    for (int c = 0; c < m_pInfo->m_nLockedCols && c < m_pInfo->m_nColCount; ++c)
        width += m_pInfo->ColWidth(c);
    m_pInfo->m_nLockedWidth = width;
}

void CQVCtrl::RecalcLockedHeight()
{
    int height = 0;
    for (int r = 0; r < m_pInfo->m_nLockedRows && r < m_pInfo->m_nRowCount; ++r)
        height += m_pInfo->RowHeight(r);
    m_pInfo->m_nLockedHeight = height;
}

int CQVCtrl::SetColCount(int count, int redraw)
{
    CQVGridInfo& info = *m_pInfo;
    if (count < 0 || count > kMaxCols)
        return 1;
    if (count > 0 && count <= info.m_nLockedCols)
        LockColumns(count - 1);
    // An emptied table keeps no locked columns to sum past its end.
    if (count == 0)
        info.m_nLockedCols = 0;
    const int old = info.m_nColCount;
    info.m_columns.resize(size_t(count));
    for (int c = old; c < count; ++c) {
        QVColumn& column = info.m_columns[size_t(c)];
        column.width = info.m_nDefColWidth;
        column.store = info.m_store.get();
        column.defaultCell = std::make_unique<CQVCell>(info.m_templateCell);
        column.storeCol = c;
    }
    info.m_nColCount = count;
    CalcMaxLeftCol();
    if (info.m_nCurCol >= count) {
        info.m_nCurCol = count - 1;
        info.m_nNotifiedCol = count - 1;
    }
    RecalcLockedWidth();
    if (info.m_nCurCol < 0 && count > 0)
        GotoCol(0);
    if (redraw)
        RedrawAll();
    return 0;
}

int CQVCtrl::SetRowCount(int count, int redraw)
{
    CQVGridInfo& info = *m_pInfo;
    if (count < 0)
        return 1;
    if (count > 0 && count <= info.m_nLockedRows)
        LockRows(count - 1);
    if (count == 0)
        info.m_nLockedRows = 0;
    if (count > kUniformRowLimit && !info.m_bUniformRowHeight)
        SetUniformRowHeight(1);
    info.m_nRowCount = count;
    if (!info.m_bUniformRowHeight)
        info.m_rowHeights.resize(size_t(count), info.m_nDefRowHeight);
    const int top = info.m_nTopRow;
    CalcMaxTopRow();
    if (info.m_nTopRow != top)
        ApplyMoves();
    if (info.m_nCurRow >= count) {
        info.m_nCurRow = count - 1;
        info.m_nNotifiedRow = count - 1;
    }
    RecalcLockedHeight();
    if (info.m_nCurRow < 0 && count > 0)
        GotoRow(0);
    if (redraw)
        RedrawAll();
    return 0;
}

int CQVCtrl::SetColWidth(int col, int width)
{
    if (col < 0) {
        SetSideHdgColWidth(col, width);
        return 1;
    }
    if (col >= m_pInfo->m_nColCount)
        return 1;
    m_pInfo->m_columns[size_t(col)].width = width;
    if (col < m_pInfo->m_nLockedCols)
        RecalcLockedWidth();
    return 0;
}

int CQVCtrl::GetColWidth(int col) const
{
    if (col < 0 || col >= m_pInfo->m_nColCount)
        return 1;
    return m_pInfo->m_columns[size_t(col)].width;
}

int CQVCtrl::SetDefColWidth(int width)
{
    if (width < 0)
        return 1;
    m_pInfo->m_nDefColWidth = width;
    return 0;
}

int CQVCtrl::SetDefRowHeight(int height)
{
    if (height < 1 || height > kMaxBand)
        return 1;
    m_pInfo->m_nDefRowHeight = height;
    return 0;
}

int CQVCtrl::SetUniformRowHeight(int on)
{
    CQVGridInfo& info = *m_pInfo;
    if (on) {
        info.m_rowHeights.clear();
        info.m_rowHeights.shrink_to_fit();
        info.m_bUniformRowHeight = 1;
    } else if (info.m_bUniformRowHeight && info.m_rowHeights.empty()) {
        info.m_rowHeights.assign(size_t(info.m_nRowCount), info.m_nDefRowHeight);
        info.m_bUniformRowHeight = 0;
    }
    return 0;
}

int CQVCtrl::SetRowHeight(int row, int height)
{
    CQVGridInfo& info = *m_pInfo;
    if (row < 0 || row >= info.m_nRowCount)
        return 0;
    if (info.m_bUniformRowHeight)
        info.m_nDefRowHeight = height;
    else
        info.m_rowHeights[size_t(row)] = height;
    RecalcLockedHeight();
    return 0;
}

int CQVCtrl::GetRowHeight(int row) const
{
    if (row < 0 || row >= m_pInfo->m_nRowCount)
        return 0;
    return m_pInfo->RowHeight(row);
}

void CQVCtrl::ScaleBand(std::vector<int>& sizes, int total)
{
    long long sum = 0;
    for (int size : sizes)
        sum += size;
    if (sum == 0) {
        // Nothing to scale by: the leading row or column takes the band.
        std::fill(sizes.begin(), sizes.end(), 0);
        if (!sizes.empty())
            sizes.back() = total;
        return;
    }
    for (int& size : sizes)
        size = int(std::floor(double(total) * size / double(sum) + 0.5));
}

int CQVCtrl::SetTopHdgHeight(int height)
{
    if (height < 0 || height > kMaxBand)
        return 1;
    m_pInfo->m_nTopHdgHeight = height;
    ScaleBand(m_pInfo->m_topHdgHeights, height);
    AdjustLayout();
    return 0;
}

int CQVCtrl::SetSideHdgWidth(int width)
{
    if (width < 0 || width > kMaxBand)
        return 1;
    m_pInfo->m_nSideHdgWidth = width;
    ScaleBand(m_pInfo->m_sideHdgWidths, width);
    AdjustLayout();
    return 0;
}

int CQVCtrl::SetTopHdgRowHeight(int row, int height)
{
    if (row >= 0 || -row > m_pInfo->TopHdgRowCount())
        return 1;
    if (height < 0 || height > kMaxBand)
        return 2;
    m_pInfo->m_topHdgHeights[size_t(-row - 1)] = height;
    return 0;
}

int CQVCtrl::SetSideHdgColWidth(int col, int width)
{
    if (col >= 0 || -col > m_pInfo->SideHdgColCount())
        return 1;
    if (width < 0 || width > kMaxBand)
        return 2;
    int& stored = m_pInfo->m_sideHdgWidths[size_t(-col - 1)];
    const bool changed = stored != width;
    stored = width;
    if (changed && m_pInfo->SideHdgColCount() == 1)
        SetSideHdgWidth(width);
    return 0;
}

int CQVCtrl::LockColumns(int count)
{
    CQVGridInfo& info = *m_pInfo;
    if (count < 0 || count > info.m_nColCount)
        return 1;
    if (count == info.m_nLockedCols)
        return 0;
    info.m_nLockedCols = count;
    RecalcLockedWidth();
    info.m_nLeftCol = info.m_nLeftColPrev = count;
    CalcMaxLeftCol();
    return 0;
}

int CQVCtrl::LockRows(int count)
{
    CQVGridInfo& info = *m_pInfo;
    if (count < 0 || count > info.m_nRowCount)
        return 1;
    if (count == info.m_nLockedRows)
        return 0;
    info.m_nLockedRows = count;
    RecalcLockedHeight();
    info.m_nTopRow = info.m_nTopRowPrev = count;
    CalcMaxTopRow();
    return 0;
}

int CQVCtrl::SetDefFont(CFont* font)
{
    if (!font)
        return 1;
    m_pInfo->m_pDefFont = font;
    return 0;
}

int CQVCtrl::EnableRedraw(int on)
{
    m_bRedraw = on;
    return 0;
}

void CQVCtrl::UpdateBars()
{
    m_pVScroll->UpdateBar();
    m_pHScroll->UpdateBar();
}

int CQVCtrl::RedrawAll()
{
    if (!m_bRedraw)
        return 0;
    m_pGrid->InvalidateAndUpdate();
    m_pCorner->Invalidate();
    m_pCorner->UpdateWindow();
    m_pSideHdg->FitLeadingHeading();
    m_pTopHdg->FitLeadingHeading();
    UpdateBars();
    return 0;
}

int CQVCtrl::RedrawCell(int col, int row)
{
    if (col < 0) {
        m_pSideHdg->Invalidate();
        m_pSideHdg->UpdateWindow();
    } else if (row < 0) {
        m_pTopHdg->Invalidate();
        m_pTopHdg->UpdateWindow();
    } else {
        m_pGrid->InvalidateCell(col, row);
    }
    return 0;
}

// ---- cells ------------------------------------------------------------------

int CQVCtrl::GetCell(int col, int row, CQVCell& cell)
{
    cell.Clear();
    if (col >= m_pInfo->m_nColCount)
        return 1;
    if (col >= 0) {
        const QVColumn& column = m_pInfo->m_columns[size_t(col)];
        return column.store->GetCell(column.storeCol, row, cell);
    }
    return m_pInfo->m_store->GetCell(col, row, cell);
}

int CQVCtrl::GetCellWithDefaults(int col, int row, CQVCell& cell)
{
    cell.Clear();
    const CQVGridInfo& info = *m_pInfo;
    if (col < 0 || row < 0 || col >= info.m_nColCount)
        cell.CopyFrom(info.m_headingCell);
    else
        cell.CopyFrom(*info.m_columns[size_t(col)].defaultCell);
    if (row >= info.m_nRowCount)
        return 0;
    if (col < info.m_nColCount) {
        if (col >= 0) {
            const QVColumn& column = info.m_columns[size_t(col)];
            column.store->GetCell(column.storeCol, row, cell);
        } else {
            info.m_store->GetCell(col, row, cell);
        }
    }
    if (CQVCell* linked = cell.GetLinkedCell())
        cell.MergeFrom(*linked);
    return 0;
}

int CQVCtrl::SetCell(int col, int row, const CQVCell& cell)
{
    // A column beyond the table has no store column to write to.
    if (col >= m_pInfo->m_nColCount)
        return 1;
    if (col >= 0) {
        const QVColumn& column = m_pInfo->m_columns[size_t(col)];
        return column.store->SetCell(column.storeCol, row, cell);
    }
    return m_pInfo->m_store->SetCell(col, row, cell);
}

int CQVCtrl::AddCellType(CQVCellType* type)
{
    if (!type)
        return -1;
    const int index = m_cellTypes.AddItem(type, 0);
    if (index >= 0)
        type->SetControl(this, index);
    return index;
}

CQVCellType* CQVCtrl::GetCellType(int index)
{
    if (index > 0)
        if (auto* type = static_cast<CQVCellType*>(m_cellTypes.GetItem(index)))
            return type;
    return &m_normalType;
}

CQVCellType* CQVCtrl::GetCellTypeAt(int col, int row)
{
    GetCellWithDefaults(col, row, m_scratch);
    return m_scratch.HasAttribute(QVCELL_CELLTYPE) ? GetCellType(m_scratch.GetCellTypeIndex()) : &m_normalType;
}

// ---- sheets -----------------------------------------------------------------

int CQVCtrl::SetSheetCount(int count)
{
    if (count < 1 || count > kMaxSheets)
        return 1;
    // Leave a sheet that is about to go before deleting it: switching
    // repaints through the current sheet.
    if (m_pInfo && m_nSheet >= count)
        SetSheet(count - 1, 1);
    const int old = int(m_sheets.size());
    if (count < old)
        m_sheets.resize(size_t(count));
    CQVGridInfo* current = m_pInfo;
    for (int i = old; i < count; ++i) {
        m_sheets.push_back(std::make_unique<CQVGridInfo>());
        CQVGridInfo* sheet = m_sheets.back().get();
        sheet->m_store->SetOwner(this);
        m_pInfo = sheet;
        OnInitSheet(i);
    }
    m_pInfo = current ? current : m_sheets[0].get();
    return 0;
}

int CQVCtrl::SetSheet(int index, int redraw)
{
    if (index < 0 || index >= int(m_sheets.size()))
        return 1;
    const int oldRedraw = m_bRedraw;
    if (!redraw)
        m_bRedraw = 0;
    if (m_pGrid->GetSafeHwnd())
        m_pGrid->SetFocus();
    m_nSheet = index;
    m_pInfo = m_sheets[size_t(index)].get();
    HandSheetToChildren();
    m_pInfo->m_nLeftColPrev = -1;
    m_pInfo->m_nTopRowPrev = -1;
    AdjustLayout();
    m_bRedraw = oldRedraw;
    return 0;
}

// ---- layout and window messages ---------------------------------------------

void CQVCtrl::AdjustLayout()
{
    if (!GetSafeHwnd() || m_nLayoutDepth > 2)
        return;
    ++m_nLayoutDepth;
    CQVGridInfo& info = *m_pInfo;
    if (m_pGrid->GetSafeHwnd() && CWnd::GetFocus() != m_pGrid.get())
        m_pGrid->SetFocus();
    // The configured bar sizes; a layout run from inside another one (a bar
    // appearing) reads them from the outer run, not the zeros it set.
    if (m_nLayoutDepth == 1) {
        m_nBarWidth = info.m_nVScrollWidth;
        m_nBarHeight = info.m_nHScrollHeight;
    }
    const int barWidth = m_nBarWidth, barHeight = m_nBarHeight;
    RECT client{};
    GetClientRect(&client);
    const int W = client.right, H = client.bottom;
    const int AW = W - info.m_nSideHdgWidth, AH = H - info.m_nTopHdgHeight;
    int d = 0;
    for (int c = 0; c < info.m_nColCount && d <= AW; ++c)
        d += info.ColWidth(c);
    int c = 0;
    for (int r = 0; r < info.m_nRowCount && c <= AH; ++r)
        c += info.RowHeight(r);
    const bool vHidden = c < AH && (d < AW || c < AH - barHeight);
    const bool hHidden = d < AW && (c < AH || d < AW - barWidth);
    const int V = vHidden ? 0 : barWidth, B = hHidden ? 0 : barHeight;
    info.m_nVScrollWidth = V;
    info.m_nHScrollHeight = B;
    const int side = info.m_nSideHdgWidth, top = info.m_nTopHdgHeight;
    info.m_rcVScroll = RECT{W - V, 0, W, H - B};
    info.m_rcHScroll = RECT{0, H - B, W - V, H};
    info.m_rcTopHdg = RECT{side, 0, W - V, top};
    info.m_rcSideHdg = RECT{0, top, side, H - B};
    info.m_rcCorner = RECT{0, 0, side, top};
    info.m_rcGrid = RECT{side, top, W - V, H - B};
    info.m_nGridWidth = std::max(0, W - V - side);
    info.m_nGridHeight = std::max(0, H - B - top);
    m_pGrid->MoveWindow(&info.m_rcGrid);
    m_pTopHdg->MoveWindow(&info.m_rcTopHdg);
    m_pSideHdg->MoveWindow(&info.m_rcSideHdg);
    m_pCorner->MoveWindow(&info.m_rcCorner);
    m_pVScroll->MoveWindow(&info.m_rcVScroll);
    m_pHScroll->MoveWindow(&info.m_rcHScroll);
    m_pVScroll->ShowWindow(V > 0 ? SW_SHOW : SW_HIDE);
    m_pHScroll->ShowWindow(B > 0 ? SW_SHOW : SW_HIDE);
    CalcMaxTopRow();
    CalcMaxLeftCol();
    RedrawAll();
    info.m_nVScrollWidth = barWidth;
    info.m_nHScrollHeight = barHeight;
    info.m_nTopRowPrev = info.m_nTopRow;
    info.m_nLeftColPrev = info.m_nLeftCol;
    --m_nLayoutDepth;
}

int CQVCtrl::OnCreate(LPCREATESTRUCT createStruct)
{
    m_pGrid->CreateArea(this);
    m_pTopHdg->CreateHeading(this, 2);
    m_pSideHdg->CreateHeading(this, 3);
    m_pCorner->CreateButton(this, 4);
    m_pVScroll->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{0, 0, 1, 1}, this, 5);
    m_pHScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, RECT{0, 0, 1, 1}, this, 6);
    // Every window of the control paints all of itself, so that painting
    // one never repaints the control beneath it (and, through its paint
    // handler, every other child).
    vako::ui::SetOpaquePainting(this, TRUE);
    vako::ui::SetOpaquePainting(m_pVScroll.get(), TRUE);
    vako::ui::SetOpaquePainting(m_pHScroll.get(), TRUE);
    AdjustLayout();
    return 0;
}

void CQVCtrl::OnSize(UINT type, int cx, int cy)
{
    Invalidate();
    const int oldRedraw = m_bRedraw;
    m_bRedraw = 0;
    AdjustLayout();
    m_bRedraw = oldRedraw;
    AdjustLayout();
}

void CQVCtrl::OnPaint()
{
    {
        CPaintDC dc(this);
        RECT client{};
        GetClientRect(&client);
        dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    }
    ValidateRect(nullptr);
    RedrawAll();
    UpdateBars();
}

void CQVCtrl::OnSetFocus(CWnd* oldWindow)
{
    if (m_pGrid->GetSafeHwnd())
        m_pGrid->SetFocus();
}

void CQVCtrl::OnSysColorChange()
{
    for (int i = 0; i < m_cellTypes.GetCapacity(); ++i)
        if (auto* type = static_cast<CQVCellType*>(m_cellTypes.GetItem(i)))
            type->OnSysColorChange();
}

void CQVCtrl::OnHScroll(UINT code, UINT position, CScrollBar* bar) { m_pHScroll->OnScroll(code, position); }
void CQVCtrl::OnVScroll(UINT code, UINT position, CScrollBar* bar) { m_pVScroll->OnScroll(code, position); }

COLORREF CQVCtrl::GetEmptyAreaColor(int area) { return GetSysColor(COLOR_BTNFACE); }

void CQVCtrl::DrawFocusFrame(CDC* dc, const RECT& rect) { dc->DrawFocusRect(&rect); }
