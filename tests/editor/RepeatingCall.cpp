#include "RepeatingCall.h"

#include "platform/ui/CFrameWnd.h"

#include <QCoreApplication>
#include <QTimer>

struct CRepeatingCall::Impl {
    QTimer timer;
};

CRepeatingCall::CRepeatingCall(std::function<void()> call) : m_impl(std::make_unique<Impl>())
{
    m_impl->timer.setInterval(0);
    QObject::connect(&m_impl->timer, &QTimer::timeout, [call = std::move(call)] { call(); });
    m_impl->timer.start();
}

CRepeatingCall::~CRepeatingCall() { m_impl->timer.stop(); }

void ForgetQuitRequest()
{
    AfxClearQuitPending();
    // The application's own loop starts and ends with the request cleared.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
