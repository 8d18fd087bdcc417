#include "editor/ui/CGlyphGridWnd.h"

#include "editor/resources/GlyphTables.h"
#include "editor/resources/ResourceIds.h"
#include "platform/CDC.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Resources.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kFacePointTenths = 140;

LOGFONTA MakeFace(const char* name, BYTE charset, BYTE pitchAndFamily)
{
    LOGFONTA face{};
    face.lfHeight = 14;
    face.lfWeight = 400;
    face.lfCharSet = charset;
    face.lfOutPrecision = 3;
    face.lfClipPrecision = 2;
    face.lfQuality = 1;
    face.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(face.lfFaceName, name, sizeof(face.lfFaceName) - 1);
    return face;
}

WCHAR UnitAt(const BYTE* record, int unit)
{
    return WCHAR(record[2 * unit] | (record[2 * unit + 1] << 8));
}

} // namespace

CGlyphGridWnd::CGlyphGridWnd()
{
    m_faces[0] = MakeFace("ＭＳ 明朝", 128, 0x11);
    m_faces[1] = MakeFace("ＭＳ Ｐ明朝", 128, 0x11);
    m_faces[2] = MakeFace("Korvane Gaiji", 128, 0x01);
    m_faces[3] = MakeFace("Times New Roman", 0, 0x12);
    for (size_t i = 0; i < m_faces.size(); ++i) {
        LOGFONTA drawing = m_faces[i];
        drawing.lfHeight = -MulDiv(kFacePointTenths, 96, 720);
        m_drawingFonts[i].CreateFontIndirect(&drawing);
    }
    m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
    m_greyBrush.CreateSolidBrush(RGB(128, 128, 128));
}

CGlyphGridWnd::~CGlyphGridWnd() = default;

BOOL CGlyphGridWnd::Create(const RECT& rect, CWnd* parent)
{
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, 1);
}

int CGlyphGridWnd::LoadTable(UINT resourceId)
{
    const std::vector<BYTE>* bytes = vako::ui::FindTextResource(resourceId);
    if (!bytes || bytes->size() < 2 || m_nTables >= kMaxTables)
        return 0;
    // The byte-order mark is skipped unread; a trailing part record is
    // not counted.
    Table& table = m_tables[size_t(m_nTables++)];
    table.first = bytes->data() + 2;
    table.count = int((bytes->size() - 2) / vako::editor::kGlyphRecordBytes);
    return 1;
}

void CGlyphGridWnd::ShowPage(int index)
{
    m_nPage = index;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

int CGlyphGridWnd::GetRecordCount(int page) const
{
    return page >= 0 && page < m_nTables ? m_tables[size_t(page)].count : 0;
}

CGlyphGridWnd::GlyphRecord CGlyphGridWnd::GetRecord(int page, int index) const
{
    GlyphRecord record;
    if (index < 0 || index >= GetRecordCount(page))
        return record;
    const BYTE* data = m_tables[size_t(page)].first + size_t(index) * vako::editor::kGlyphRecordBytes;
    record.active = UnitAt(data, 0);
    record.font = UnitAt(data, 1);
    record.glyphCount = UnitAt(data, 2) == u'2' ? 2 : 1;
    record.glyphs[0] = UnitAt(data, 3);
    record.glyphs[1] = UnitAt(data, 4);
    return record;
}

int CGlyphGridWnd::FaceIndex(WCHAR selector)
{
    switch (selector) {
    case u'1':
        return 2;
    case u'2':
        return 3;
    case u'3':
        return 0;
    default:
        return 1;
    }
}

const LOGFONTA& CGlyphGridWnd::FaceOfSelector(WCHAR selector) const { return m_faces[size_t(FaceIndex(selector))]; }

int CGlyphGridWnd::HitTest(POINT point, int width, int height) const
{
    if (width <= 0 || height <= 0 || point.x < 0 || point.y < 0)
        return -1;
    const int column = int(point.x / (width * 0.1));
    const int row = int(point.y / (height * 0.125));
    if (column >= kColumns || row >= kRows)
        return -1;
    const int index = column + kColumns * row + 1;
    return index > GetRecordCount(m_nPage) ? -1 : index;
}

BOOL CGlyphGridWnd::OnEraseBkgnd(CDC* dc)
{
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}

void CGlyphGridWnd::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    OnEraseBkgnd(&dc);
    DrawPage(&dc, client.right, client.bottom);
    // The frame under the pointer stays until the pointer moves on.
    if (m_rcHover.right > m_rcHover.left)
        dc.FrameRect(&m_rcHover, &m_greyBrush);
}

void CGlyphGridWnd::DrawPage(CDC* dc, int width, int height)
{
    const int cellWidth = width / kColumns;
    const int cellHeight = height / kRows;
    const UINT oldAlign = dc->SetTextAlign(TA_CENTER | TA_BASELINE);
    CFont* oldFont = dc->SelectObject(&m_drawingFonts[1]);
    TEXTMETRICA metrics{};
    dc->GetTextMetrics(&metrics);
    const int count = GetRecordCount(m_nPage);
    for (int i = 0; i < count; ++i) {
        const GlyphRecord record = GetRecord(m_nPage, i);
        const int left = MulDiv(width, i % kColumns, kColumns) + 1;
        const int top = MulDiv(height, i / kColumns, kRows) + 1;
        dc->SelectObject(&m_drawingFonts[size_t(FaceIndex(record.font))]);
        const COLORREF oldColor = dc->SetTextColor(record.active == u'0' ? kInactiveColor : RGB(0, 0, 0));
        const int baseline = top + cellHeight / 2 + metrics.tmHeight / 2 - metrics.tmDescent;
        if (record.glyphCount == 2) {
            const int quarter = cellWidth / 4;
            dc->TextOutW(left + quarter, baseline, &record.glyphs[0], 1);
            dc->TextOutW(left + 2 * quarter, baseline, &record.glyphs[1], 1);
        } else {
            dc->TextOutW(left + cellWidth / 2, baseline, &record.glyphs[0], 1);
        }
        dc->SetTextColor(oldColor);
    }
    dc->SelectObject(oldFont);
    dc->SetTextAlign(oldAlign);
}

void CGlyphGridWnd::OnMouseMove(UINT flags, CPoint point)
{
    RECT client{};
    GetClientRect(&client);
    CClientDC dc(this);
    if (m_rcHover.right > m_rcHover.left)
        dc.FrameRect(&m_rcHover, &m_whiteBrush);
    m_rcHover = RECT{};
    const int index = HitTest(point, client.right, client.bottom);
    if (index < 1)
        return;
    const int column = (index - 1) % kColumns;
    const int row = (index - 1) / kColumns;
    const double cellWidth = client.right * 0.1;
    const double cellHeight = client.bottom * 0.125;
    m_rcHover.left = LONG(column * cellWidth);
    m_rcHover.right = LONG(cellWidth + m_rcHover.left);
    m_rcHover.top = LONG(row * cellHeight);
    m_rcHover.bottom = LONG(cellHeight + m_rcHover.top);
    dc.FrameRect(&m_rcHover, &m_greyBrush);
}

void CGlyphGridWnd::OnLButtonDown(UINT flags, CPoint point)
{
    RECT client{};
    GetClientRect(&client);
    const int index = HitTest(point, client.right, client.bottom);
    if (index >= 1) {
        const GlyphRecord record = GetRecord(m_nPage, index - 1);
        if (record.active == u'1') {
            for (int unit = 0; unit < record.glyphCount; ++unit) {
                LOGFONTA face = FaceOfSelector(record.font);
                SendGlyph(record.glyphs[unit], face);
            }
        }
    }
    Default();
}

void CGlyphGridWnd::SendGlyph(WCHAR unit, const LOGFONTA& recordFace)
{
    LOGFONTA face = recordFace;
    if (m_bVertical) {
        face.lfEscapement = 2700;
        face.lfOrientation = 2700;
        if (!std::strchr(face.lfFaceName, '@')) {
            std::string name = std::string("@") + face.lfFaceName;
            name.resize(std::min<size_t>(name.size(), LF_FACESIZE - 1));
            std::memset(face.lfFaceName, 0, LF_FACESIZE);
            std::memcpy(face.lfFaceName, name.data(), name.size());
        }
    }
    CWnd* target = m_pTarget ? m_pTarget : AfxGetMainWnd();
    if (target)
        target->SendMessage(WM_PALETTE_CHAR, WPARAM(unit), reinterpret_cast<LPARAM>(&face));
}
