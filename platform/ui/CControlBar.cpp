#include "platform/ui/CControlBar.h"

#include "platform/qt/QPainterDCBackend.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/QtWndWidget.h"
#include "platform/ui/Resources.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

namespace {

QIcon DrawToolBarImage(const ToolBarTemplate& bar, UINT id, int image)
{
    QImage picture(bar.imageWidth, bar.imageHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    if (bar.drawImage) {
        QPainter painter(&picture);
        CDC dc(vako::qt::QPainterDCBackend::ForPainter(&painter));
        vako::ui::RegisterPainter(&dc, &painter);
        bar.drawImage(&dc, bar.ImageCommand(image, id), image, bar.imageWidth, bar.imageHeight);
        dc.Flush();
        vako::ui::UnregisterPainter(&dc);
    }
    return QIcon(QPixmap::fromImage(picture));
}

QAction* ActionOf(void* action) { return static_cast<QAction*>(action); }

// What shows one tool-bar button while its update handler runs.
class CToolCmdUI : public CCmdUI {
public:
    explicit CToolCmdUI(QAction* action) : m_action(action) {}
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_action->setEnabled(on != FALSE);
    }
    void SetCheck(int check) override
    {
        CCmdUI::SetCheck(check);
        m_action->setCheckable(true);
        m_action->setChecked(check != 0);
    }
    void SetText(LPCSTR) override {}

private:
    QAction* m_action;
};

} // namespace

// ---- CControlBar -----------------------------------------------------------

CControlBar::CControlBar() = default;
CControlBar::~CControlBar() = default;

QWidget* CControlBar::CreateWidget(QWidget* parent)
{
    auto* bar = new vako::ui::CWndWidget<QToolBar>(this, parent);
    bar->setFloatable(false);
    return bar;
}

BOOL CControlBar::CreateBar(CWnd* parent, DWORD style, UINT id, LPCSTR title)
{
    m_dwBarStyle = style;
    if (!CWnd::Create(nullptr, title, style | WS_CHILD, RECT{}, parent, id))
        return FALSE;
    GetWidget()->setObjectName(QStringLiteral("Bar-%1").arg(id));
    if (auto* main = qobject_cast<QMainWindow*>(parent ? parent->GetWidget() : nullptr)) {
        if (auto* bar = qobject_cast<QToolBar*>(GetWidget())) {
            Qt::ToolBarArea area = (style & CBRS_ALIGN_LEFT) && !(style & CBRS_ALIGN_TOP) ? Qt::LeftToolBarArea
                                                                                          : Qt::TopToolBarArea;
            main->addToolBar(area, bar);
            bar->setVisible((style & WS_VISIBLE) != 0);
        }
    }
    return TRUE;
}

void CControlBar::EnableDocking(DWORD style)
{
    auto* bar = qobject_cast<QToolBar*>(GetWidget());
    if (!bar)
        return;
    Qt::ToolBarAreas areas;
    if (style & CBRS_ALIGN_LEFT) areas |= Qt::LeftToolBarArea;
    if (style & CBRS_ALIGN_TOP) areas |= Qt::TopToolBarArea;
    if (style & CBRS_ALIGN_RIGHT) areas |= Qt::RightToolBarArea;
    if (style & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomToolBarArea;
    bar->setAllowedAreas(areas);
    bar->setMovable(areas != Qt::ToolBarAreas());
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    CWnd* owner = GetParent();
    return owner ? BOOL(owner->SendMessage(WM_COMMAND, wParam, lParam)) : FALSE;
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (CWnd::OnNotify(wParam, lParam, result))
        return TRUE;
    CWnd* owner = GetParent();
    if (!owner)
        return FALSE;
    *result = owner->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}

void CControlBar::SetFixedThickness(int pixels, BOOL vertical)
{
    if (QWidget* widget = GetWidget()) {
        if (vertical)
            widget->setFixedWidth(pixels);
        else
            widget->setFixedHeight(pixels);
    }
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return dynamic_cast<CFrameWnd*>(GetParent());
}

// ---- CToolBar --------------------------------------------------------------

CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

QToolBar* CToolBar::GetToolkitBar() const { return qobject_cast<QToolBar*>(GetWidget()); }

BOOL CToolBar::CreateEx(CWnd* parent, DWORD toolBarStyle, DWORD style, RECT, UINT id)
{
    return CreateBar(parent, style, id, nullptr);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, TBSTYLE_FLAT, style, RECT{}, id); }

BOOL CToolBar::LoadToolBar(UINT resourceId)
{
    const ToolBarTemplate* bar = vako::ui::FindToolBarResource(resourceId);
    QToolBar* toolBar = GetToolkitBar();
    if (!bar || !toolBar)
        return FALSE;
    while (!m_buttons.empty())
        DeleteButton(GetCount() - 1);
    m_nResourceId = m_nBitmapId = resourceId;
    toolBar->setIconSize(QSize(bar->imageWidth, bar->imageHeight));
    int image = 0;
    for (UINT id : bar->buttons) {
        Button button;
        button.id = id;
        if (id == 0) {
            button.style = TBBS_SEPARATOR;
            button.action = toolBar->addSeparator();
        } else {
            button.image = image++;
            QAction* action = toolBar->addAction(DrawToolBarImage(*bar, id, button.image), QString());
            action->setToolTip(vako::ui::FromAnsi(vako::ui::ResourceStringPart(id, 1)));
            action->setStatusTip(vako::ui::FromAnsi(vako::ui::ResourceStringPart(id, 0)));
            action->setData(id);
            QObject::connect(action, &QAction::triggered, action, [this, action] {
                CWnd* owner = GetParent();
                if (owner)
                    owner->PostMessage(WM_COMMAND, action->data().toUInt(), 0);
            });
            button.action = action;
        }
        m_buttons.push_back(button);
    }
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT resourceId)
{
    const ToolBarTemplate* bar = vako::ui::FindToolBarResource(resourceId);
    if (!bar)
        return FALSE;
    m_nBitmapId = resourceId;
    for (Button& button : m_buttons) {
        if (button.style == TBBS_BUTTON && button.image >= 0)
            ActionOf(button.action)->setIcon(DrawToolBarImage(*bar, button.id, button.image));
    }
    return TRUE;
}

void CToolBar::SetHeight(int height)
{
    m_nHeight = height;
    if (QToolBar* bar = GetToolkitBar())
        bar->setMinimumHeight(height);
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[size_t(index)].id : 0;
}

int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[size_t(i)].id == id)
            return i;
    }
    return -1;
}

void CToolBar::GetItemRect(int index, LPRECT rect) const
{
    *rect = RECT{};
    QToolBar* bar = GetToolkitBar();
    if (!bar || index < 0 || index >= GetCount())
        return;
    if (QWidget* item = bar->widgetForAction(ActionOf(m_buttons[size_t(index)].action))) {
        QRect area = item->geometry();
        *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    }
}

UINT CToolBar::GetButtonStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[size_t(index)].style : 0;
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    id = GetItemID(index);
    style = GetButtonStyle(index);
    image = index >= 0 && index < GetCount() ? m_buttons[size_t(index)].image : -1;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int imageOrWidth)
{
    QToolBar* bar = GetToolkitBar();
    if (!bar || index < 0 || index >= GetCount())
        return;
    Button& button = m_buttons[size_t(index)];
    QAction* action = ActionOf(button.action);
    if (style & TBBS_SEPARATOR) {
        // Room for a control: a holder of the given width in the button's
        // place.
        auto* holder = new QWidget(bar);
        holder->setFixedWidth(imageOrWidth);
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        QAction* placed = bar->insertWidget(action, holder);
        bar->removeAction(action);
        delete action;
        button.action = placed;
        button.id = id;
        button.style = TBBS_SEPARATOR;
        button.width = imageOrWidth;
        return;
    }
    button.id = id;
    button.style = style;
    action->setData(id);
    action->setToolTip(vako::ui::FromAnsi(vako::ui::ResourceStringPart(id, 1)));
    action->setStatusTip(vako::ui::FromAnsi(vako::ui::ResourceStringPart(id, 0)));
    if (imageOrWidth != button.image) {
        button.image = imageOrWidth;
        if (const ToolBarTemplate* images = vako::ui::FindToolBarResource(m_nBitmapId))
            action->setIcon(DrawToolBarImage(*images, id, imageOrWidth));
    }
}

void CToolBar::SetButtonControl(int index, CWnd* control)
{
    QToolBar* bar = GetToolkitBar();
    if (!bar || !control || !control->GetWidget() || index < 0 || index >= GetCount())
        return;
    QWidget* holder = bar->widgetForAction(ActionOf(m_buttons[size_t(index)].action));
    if (!holder || !holder->layout())
        return;
    holder->layout()->addWidget(control->GetWidget());
    // The button's tooltip shows over the whole control.
    control->GetWidget()->setToolTip(vako::ui::FromAnsi(vako::ui::ResourceStringPart(m_buttons[size_t(index)].id, 1)));
    control->GetWidget()->show();
}

BOOL CToolBar::DeleteButton(int index)
{
    QToolBar* bar = GetToolkitBar();
    if (!bar || index < 0 || index >= GetCount())
        return FALSE;
    QAction* action = ActionOf(m_buttons[size_t(index)].action);
    bar->removeAction(action);
    delete action;
    m_buttons.erase(m_buttons.begin() + index);
    return TRUE;
}

HICON CToolBar::ExtractIcon(int image) const
{
    const ToolBarTemplate* bar = vako::ui::FindToolBarResource(m_nBitmapId);
    if (!bar || image < 0)
        return nullptr;
    UINT id = 0;
    for (const Button& button : m_buttons) {
        if (button.image == image)
            id = button.id;
    }
    const ToolBarTemplate& images = *bar;
    return CreateDrawnIcon(images.imageWidth, images.imageHeight, [&](CDC* dc) {
        if (images.drawImage)
            images.drawImage(dc, images.ImageCommand(image, id), image, images.imageWidth, images.imageHeight);
    });
}

namespace {

// What shows a control placed on a bar while its update handler runs.
class CControlCmdUI : public CCmdUI {
public:
    explicit CControlCmdUI(CWnd* control) : m_control(control) {}
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_control->EnableWindow(on);
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR) override {}

private:
    CWnd* m_control;
};

} // namespace

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    // Controls on the bar follow their update handlers; without one they
    // stay as they are.
    if (QWidget* bar = GetWidget()) {
        for (QWidget* child : bar->findChildren<QWidget*>()) {
            CWnd* control = CWnd::FromWidget(child);
            if (!control || control == this || control->GetDlgCtrlID() == 0)
                continue;
            CControlCmdUI state(control);
            state.m_nID = UINT(control->GetDlgCtrlID());
            state.DoUpdate(target, FALSE);
        }
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& button = m_buttons[i];
        if (button.style & TBBS_SEPARATOR)
            continue;
        CToolCmdUI state(ActionOf(button.action));
        state.m_nID = button.id;
        state.m_nIndex = UINT(i);
        state.DoUpdate(target, disableIfNoHandler);
    }
}

// ---- CStatusBar ------------------------------------------------------------

namespace {

// What shows one status-bar pane while its update handler runs: a disabled
// pane keeps its text but shows none.
class CPaneCmdUI : public CCmdUI {
public:
    explicit CPaneCmdUI(std::function<void(BOOL)> enable, std::function<void(LPCSTR)> setText)
        : m_enable(std::move(enable)), m_setText(std::move(setText)) {}
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_enable(on);
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR text) override { m_setText(text); }

private:
    std::function<void(BOOL)> m_enable;
    std::function<void(LPCSTR)> m_setText;
};

} // namespace

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

QWidget* CStatusBar::CreateWidget(QWidget* parent) { return new vako::ui::CWndWidget<QStatusBar>(this, parent); }

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    m_dwBarStyle = style;
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, RECT{}, parent, id))
        return FALSE;
    if (auto* main = qobject_cast<QMainWindow*>(parent ? parent->GetWidget() : nullptr))
        main->setStatusBar(static_cast<QStatusBar*>(GetWidget()));
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    auto* bar = qobject_cast<QStatusBar*>(GetWidget());
    if (!bar)
        return FALSE;
    for (Pane& pane : m_panes)
        delete static_cast<QLabel*>(pane.label);
    m_panes.clear();
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(bar);
        Pane pane;
        pane.id = ids[i];
        pane.label = label;
        if (ids[i] == 0) {
            pane.text = vako::ui::ResourceStringPart(kIdleMessage, 0).str();
            bar->addWidget(label, 1);
        } else {
            pane.text = vako::ui::LoadResourceString(ids[i]).str();
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(vako::ui::FromAnsi(pane.text.c_str())) + 8);
            bar->addPermanentWidget(label);
        }
        label->setText(vako::ui::FromAnsi(pane.text.c_str()));
        m_panes.push_back(pane);
    }
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[size_t(i)].id == id)
            return i;
    }
    return -1;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[size_t(index)].id : 0;
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    Pane& pane = m_panes[size_t(index)];
    pane.text = text ? text : "";
    if (pane.enabled)
        static_cast<QLabel*>(pane.label)->setText(vako::ui::FromAnsi(pane.text.c_str()));
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    if (index < 0 || index >= GetCount())
        return CString();
    return CString(m_panes[size_t(index)].text);
}

BOOL CStatusBar::IsPaneEnabled(int index) const
{
    return index >= 0 && index < GetCount() && m_panes[size_t(index)].enabled;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    // A pane without an update handler stays as it is.
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].id == 0)
            continue;
        int index = int(i);
        CPaneCmdUI state([this, index](BOOL on) {
            Pane& pane = m_panes[size_t(index)];
            pane.enabled = on != FALSE;
            static_cast<QLabel*>(pane.label)->setText(on ? vako::ui::FromAnsi(pane.text.c_str()) : QString());
        }, [this, index](LPCSTR text) { SetPaneText(index, text); });
        state.m_nID = m_panes[i].id;
        state.m_nIndex = UINT(i);
        state.DoUpdate(target, FALSE);
    }
}
