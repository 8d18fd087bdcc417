#include "platform/ui/CCmdTarget.h"

#include <QApplication>
#include <QCursor>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

void CCommandMap::AddCommand(UINT first, UINT last, Handler handler)
{
    m_commands.push_back({first, last, std::move(handler)});
}

void CCommandMap::AddUpdate(UINT first, UINT last, UpdateHandler handler)
{
    m_updates.push_back({first, last, std::move(handler)});
}

void CCommandMap::AddNotify(UINT id, int code, NotifyHandler handler)
{
    m_notifies.push_back({id, code, std::move(handler)});
}

const CCommandMap::NotifyHandler* CCommandMap::FindNotify(UINT id, int code) const
{
    for (auto it = m_notifies.rbegin(); it != m_notifies.rend(); ++it) {
        if (it->id == id && it->code == code)
            return &it->handler;
    }
    return nullptr;
}

const CCommandMap::Handler* CCommandMap::FindCommand(UINT id) const
{
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
        if (id >= it->first && id <= it->last)
            return &it->handler;
    }
    return nullptr;
}

const CCommandMap::UpdateHandler* CCommandMap::FindUpdate(UINT id) const
{
    for (auto it = m_updates.rbegin(); it != m_updates.rend(); ++it) {
        if (id >= it->first && id <= it->last)
            return &it->handler;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra)
{
    if (code == CN_UPDATE_COMMAND_UI) {
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        if (!cmdUI)
            return FALSE;
        if (const auto* update = m_commandMap.FindUpdate(id)) {
            cmdUI->m_bContinueRouting = FALSE;
            (*update)(cmdUI);
            return !cmdUI->m_bContinueRouting;
        }
        if (m_commandMap.FindCommand(id)) {
            // A handled command without an update handler is enabled.
            cmdUI->Enable(TRUE);
            return TRUE;
        }
        return FALSE;
    }
    if (code != CN_COMMAND) {
        const auto* notify = m_commandMap.FindNotify(id, code);
        if (!notify)
            return FALSE;
        auto* info = static_cast<AFX_NOTIFY*>(extra);
        (*notify)(info ? info->pNMHDR : nullptr, info ? info->pResult : nullptr);
        return TRUE;
    }
    if (const auto* handler = m_commandMap.FindCommand(id)) {
        (*handler)(id);
        return TRUE;
    }
    return FALSE;
}

void CCmdTarget::MapCommand(UINT id, std::function<void()> handler)
{
    m_commandMap.AddCommand(id, id, [handler = std::move(handler)](UINT) { handler(); });
}

void CCmdTarget::MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    m_commandMap.AddCommand(first, last, std::move(handler));
}

void CCmdTarget::MapUpdate(UINT id, std::function<void(CCmdUI*)> handler)
{
    m_commandMap.AddUpdate(id, id, std::move(handler));
}

void CCmdTarget::MapUpdateRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler)
{
    m_commandMap.AddUpdate(first, last, std::move(handler));
}

void CCmdTarget::MapControl(UINT id, int code, std::function<void()> handler)
{
    m_commandMap.AddNotify(id, code, [handler = std::move(handler)](NMHDR*, LRESULT*) { handler(); });
}

void CCmdTarget::MapNotify(UINT id, UINT code, std::function<void(NMHDR*, LRESULT*)> handler)
{
    m_commandMap.AddNotify(id, CN_NOTIFY | int(code & 0xFFFF), std::move(handler));
}

void CCmdTarget::BeginWaitCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void CCmdTarget::EndWaitCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void CCmdUI::Enable(BOOL on)
{
    m_bEnabled = on ? TRUE : FALSE;
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) { m_nCheck = check; }

void CCmdUI::SetText(LPCSTR text)
{
    m_text = text ? text : "";
    m_bTextSet = TRUE;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    m_bEnableChanged = FALSE;
    BOOL handled = target ? target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this) : FALSE;
    // Nobody on the route handles the command: it cannot be chosen.
    if (!handled && disableIfNoHandler && !m_bEnableChanged)
        Enable(FALSE);
    return handled;
}
