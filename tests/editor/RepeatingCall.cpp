#include "RepeatingCall.h"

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
