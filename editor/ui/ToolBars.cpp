#include "editor/ui/ToolBars.h"

#include <algorithm>

#include "editor/resources/ResourceIds.h"
#include "editor/ui/DialogLengthRules.h"
#include "model/CDrawingResources.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "elements/Units.h"
#include "platform/ui/CFrameWnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                            CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE;

BOOL CreateToolBar(CToolBar& bar, CWnd* frame, UINT windowId, UINT resourceId, const char* title, int height)
{
    if (!bar.CreateEx(frame, TBSTYLE_FLAT, kBarStyle, RECT{}, windowId) || !bar.LoadToolBar(resourceId))
        return FALSE;
    bar.SetWindowText(title);
    if (height > 0)
        bar.SetHeight(height);
    return TRUE;
}

// The screen's logical resolution.
int LogPixels()
{
    CClientDC screen(nullptr);
    return screen.GetDeviceCaps(LOGPIXELSY);
}

// The GUI font at 10 points for the bars' combos.
LOGFONTA ComboFont(int logPixels)
{
    LOGFONTA font{};
    GetGuiLogFont(&font);
    font.lfHeight = -MulDiv(10, logPixels, 72);
    font.lfWidth = 0;
    return font;
}

// Sends a notification from a combo to the bar's owner.
void NotifyOwner(CToolBar& bar, UINT id, UINT code, CWnd* from)
{
    CWnd* owner = bar.GetParent();
    if (!owner)
        return;
    NMHDR header;
    header.hwndFrom = from;
    header.idFrom = id;
    header.code = code;
    owner->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}

} // namespace

void ReplaceToolBarButtonId(CToolBar* bar, UINT oldId, UINT newId)
{
    int index = bar->CommandToIndex(oldId);
    if (index < 0)
        return;
    UINT id = 0, style = 0;
    int image = 0;
    bar->GetButtonInfo(index, id, style, image);
    bar->SetButtonInfo(index, newId, style, image);
}

// ---- standard tool bar ---------------------------------------------------------

BOOL CStandardToolBar::Create(CWnd* frame)
{
    if (!CreateToolBar(*this, frame, AFX_IDW_TOOLBAR, IDR_MAINFRAME, "標準", 30))
        return FALSE;
    MapControl(ID_ZOOM_COMBO, CBN_SETFOCUS, [this] {
        m_nFocusId = ID_ZOOM_COMBO;
        m_zoom.SetWindowText(std::to_string(GetZoom()).c_str());
        m_zoom.SetEditSel(0, -1);
    });
    MapControl(ID_ZOOM_COMBO, CBN_KILLFOCUS, [this] {
        m_nFocusId = 0;
        m_zoom.SetWindowText((std::to_string(GetZoom()) + "%").c_str());
    });
    return TRUE;
}

int CStandardToolBar::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CToolBar::OnCreate(createStruct) == -1)
        return -1;
    if (!m_other.Create("", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, RECT{0, 0, 10, 10}, this, ID_OTHER_FORMATS))
        return -1;
    if (!m_zoom.Create(WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, RECT{0, 0, 64, 200}, this,
                       ID_ZOOM_COMBO))
        return -1;
    return 0;
}

void CStandardToolBar::PlaceControls()
{
    int index = CommandToIndex(ID_OTHER_FORMATS);
    if (index >= 0) {
        SetButtonInfo(index, ID_OTHER_FORMATS, TBBS_SEPARATOR, 100);
        m_other.SetBitmaps(IDB_OTHER_NORMAL, IDB_OTHER_PRESSED, IDB_OTHER_HOVER, IDB_OTHER_DISABLED);
        m_other.MoveWindow(0, 0, 100, m_other.GetBitmapSize().cy);
        SetButtonControl(index, &m_other);
    }
    int logPixels = LogPixels();
    index = CommandToIndex(ID_ZOOM_COMBO);
    if (index >= 0) {
        SetButtonInfo(index, ID_ZOOM_COMBO, TBBS_SEPARATOR, logPixels > 96 ? 72 : 64);
        SetButtonControl(index, &m_zoom);
    }
    m_zoom.SetDroppedHeight(200);
    m_zoom.LimitText(3);
    m_zoom.SetFont(ComboFont(logPixels));
    for (const char* item : {"200%", "150%", "100%", "75%", "50%"})
        m_zoom.AddString(item);
    for (int i = 0; i < m_zoom.GetCount(); ++i) {
        CString text;
        m_zoom.GetLBText(i, text);
        if (std::strncmp(text, "100", 3) == 0) {
            m_zoom.SetCurSel(i);
            break;
        }
    }
}

int CStandardToolBar::GetZoom() const
{
    CString text;
    int selected = m_zoom.GetCurSel();
    if (selected >= 0)
        m_zoom.GetLBText(selected, text);
    else
        text = m_zoom.GetWindowText();
    int zoom = std::atoi(text);
    return zoom < 50 ? 50 : zoom > 500 ? 500 : zoom;
}

void CStandardToolBar::SetZoom(int percent)
{
    // The text shown is the zoom from now on: an item chosen earlier would
    // otherwise answer GetZoom with the old value.
    m_zoom.SetCurSel(-1);
    m_zoom.SetWindowText((std::to_string(percent) + "%").c_str());
}

BOOL CStandardToolBar::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN && m_nFocusId != 0) {
        NotifyOwner(*this, m_nFocusId, NM_BAR_ENTER, &m_zoom);
        return TRUE;
    }
    return CToolBar::PreTranslateMessage(message);
}

// ---- format bar ------------------------------------------------------------------

BOOL CFormatBar::Create(CWnd* frame)
{
    if (!CreateToolBar(*this, frame, IDR_FORMATBAR, IDR_FORMATBAR, "書式設定", 30))
        return FALSE;
    int logPixels = LogPixels();
    LOGFONTA comboFont = ComboFont(logPixels);

    int index = CommandToIndex(ID_FONT_NAME);
    SetButtonInfo(index, ID_FONT_NAME, TBBS_SEPARATOR, 200);
    if (!m_fontName.Create(WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{0, 0, 200, 208}, this,
                           ID_FONT_NAME))
        return FALSE;
    SetButtonControl(index, &m_fontName);
    m_fontName.SetItemHeight(0, 16);
    m_fontName.SetFont(comboFont);
    HICON other = AfxLoadPictureIcon(IDI_FONT_OTHER);
    HICON openType = AfxLoadPictureIcon(IDI_FONT_OPENTYPE);
    for (int i = 0; i < GetInstalledFontCount(); ++i)
        m_fontName.InsertItem(-1, GetInstalledFontFace(i), (GetInstalledFontFlags(i) & 0x40000) ? openType : other);
    DestroyIcon(other);
    DestroyIcon(openType);
    LOGFONTA defaultFont = GetDefaultTextFont(FALSE);
    int selected = m_fontName.FindStringExact(-1, defaultFont.lfFaceName);
    m_fontName.SetCurSel(selected >= 0 ? selected : 0);

    index = CommandToIndex(ID_FONT_SIZE);
    if (!m_fontSize.Create(WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, RECT{0, 0, 48, 200}, this,
                           ID_FONT_SIZE))
        return FALSE;
    m_fontSize.LimitText(4);
    m_fontSize.SetFont(comboFont);
    // 48 pixels (64 above 96 dpi), or what the installed face needs to
    // show "10.5" whole when its digits run wider.
    const int sizeWidth = std::max(logPixels > 96 ? 64 : 48, m_fontSize.GetWidthToShow("10.5"));
    SetButtonInfo(index, ID_FONT_SIZE, TBBS_SEPARATOR, sizeWidth);
    SetButtonControl(index, &m_fontSize);
    for (const char* item : FontSizeList())
        m_fontSize.AddString(item);
    m_fontSize.SetCurSel(m_fontSize.FindStringExact(-1, "10.5"));

    for (UINT id : {ID_FONT_NAME, ID_FONT_SIZE}) {
        MapControl(id, CBN_SETFOCUS, [this, id] { m_nFocusId = id; });
        MapControl(id, CBN_KILLFOCUS, [this] { m_nFocusId = 0; });
    }
    return TRUE;
}

int CFormatBar::SelectFontName(const char* face)
{
    for (int i = 0; i < m_fontName.GetCount(); ++i) {
        CString text;
        m_fontName.GetLBText(i, text);
        if (std::strcmp(text, face) == 0) {
            if (m_fontName.GetCurSel() != i)
                m_fontName.SetCurSel(i);
            return i;
        }
    }
    m_fontName.SetWindowText(face);
    return -1;
}

BOOL CFormatBar::GetFontSize(int& size) const { return m_fontSize.GetSize(size); }

int CFormatBar::SetFontSize(int size) { return m_fontSize.SetSize(size); }

int CFormatBar::GetSelectedFont(LOGFONTA& font) const
{
    int selected = m_fontName.GetCurSel();
    if (selected < 0)
        return -1;
    int size = 0;
    if (!GetFontSize(size))
        size = 0;
    if (GetInstalledFont(selected, &font) < 0)
        return -1;
    font.lfHeight = size;
    font.lfWidth = 0;
    return selected;
}

void CFormatBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CToolBar::OnUpdateCmdUI(target, disableIfNoHandler);
    if (m_nFocusId == 0)
        NotifyOwner(*this, ID_FONT_SIZE, NM_FORMAT_SHOW_SIZE, &m_fontSize);
}

BOOL CFormatBar::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN && m_nFocusId != 0) {
        CWnd* from = m_nFocusId == ID_FONT_NAME ? static_cast<CWnd*>(&m_fontName) : &m_fontSize;
        NotifyOwner(*this, m_nFocusId, NM_FORMAT_ENTER, from);
        return TRUE;
    }
    return CToolBar::PreTranslateMessage(message);
}

// ---- math and question bars --------------------------------------------------------

BOOL CMathToolBar::Create(CWnd* frame) { return CreateToolBar(*this, frame, IDR_MATHBAR, IDR_MATHBAR, "数式", 0); }

BOOL CQuestionToolBar::Create(CWnd* frame)
{
    if (!CreateToolBar(*this, frame, IDR_QUESTIONBAR, IDR_QUESTIONBAR, "問題ツール", 30))
        return FALSE;
    int index = CommandToIndex(ID_RESEARCH);
    if (index < 0)
        return TRUE;
    SetButtonInfo(index, ID_RESEARCH, TBBS_SEPARATOR, 38);
    if (!m_search.Create("", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, RECT{0, 0, 38, 22}, this, ID_RESEARCH))
        return FALSE;
    m_search.SetBitmaps(IDB_SEARCH_NORMAL, IDB_SEARCH_PRESSED, IDB_SEARCH_HOVER, IDB_SEARCH_DISABLED);
    SetButtonControl(index, &m_search);
    return TRUE;
}
