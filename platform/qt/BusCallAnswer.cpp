#include "platform/qt/BusCallAnswer.h"

#include <QDBusPendingCallWatcher>

namespace vako::qt {

CBusCallAnswer::CBusCallAnswer(const QDBusPendingCall& call, Told told, QObject* parent)
    : QObject(parent), m_call(call), m_told(std::move(told))
{
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this] { Tell(); });
    // Made as the answer came or after, the watcher may never be told. The
    // answer is there now, and a message queued now comes after those that
    // tell the watchers made before.
    if (watcher->isFinished())
        QMetaObject::invokeMethod(this, [this] { Tell(); }, Qt::QueuedConnection);
}

void CBusCallAnswer::Tell()
{
    if (m_toldAlready)
        return;
    m_toldAlready = true;
    m_told(*this);
}

}
