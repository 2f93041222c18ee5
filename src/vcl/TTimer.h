// A message timer that behaves as the program expects: while enabled it fires
// every interval, the first time one interval after it was enabled; enabling
// it again while it runs does not restart the period (QTimer::start would),
// and a busy thread gets one tick afterwards, not a pile of them.
#pragma once

#include "vcl/Events.h"

#include <QObject>
#include <QTimer>

namespace tavolim {

class TTimer : public QObject
{
    Q_OBJECT
public:
    TTimer(int interval, bool enabled, QObject *parent = nullptr);

    bool Enabled() const { return m_timer.isActive(); }
    void setEnabled(bool enabled);
    int Interval() const { return m_timer.interval(); }
    /// Milliseconds left in the running period; -1 when stopped.
    int remainingTime() const { return m_timer.remainingTime(); }

    TNotifyEvent OnTimer;

    /// Runs the handler as a tick would (for tests, which never wait).
    void Tick();

private:
    QTimer m_timer;
};

} // namespace tavolim
