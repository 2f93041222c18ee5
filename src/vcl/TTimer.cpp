// See TTimer.h.
#include "vcl/TTimer.h"

#include "vcl/ExceptionHook.h"

namespace tavolim {

TTimer::TTimer(int interval, bool enabled, QObject *parent) : QObject(parent)
{
    m_timer.setInterval(interval);
    m_timer.setSingleShot(false);
    // Qt's default coarse timer may fire up to 5 % early; a pause must last its length.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { runHandler(this, [this] { Tick(); }); });
    setEnabled(enabled);
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled && !m_timer.isActive())
        m_timer.start();
    else if (!enabled)
        m_timer.stop();
}

void TTimer::Tick()
{
    if (OnTimer)
        OnTimer(this);
}

} // namespace tavolim
