// The desktop services a desktop test starts for itself and stops again,
// also when it fails: a private X server, a window manager, a compositor, a
// session bus, the accessibility bus. Each is a child process owned by an
// object whose destructor ends it (SIGTERM, then SIGKILL).
#pragma once

#include "../e2e/XSession.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace tavolim::desktop {

/// One background program, ended with its owner.
class Service
{
public:
    explicit Service(QString name) : m_name(std::move(name)) {}
    ~Service() { stop(); }
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    /// Starts \a program with \a args in \a env; false (with a warning) when
    /// it is not installed or does not start.
    bool start(const QString &program, const QStringList &args,
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        const QString path = program.startsWith(QLatin1Char('/'))
                                 ? program
                                 : QStandardPaths::findExecutable(program);
        if (path.isEmpty()) {
            qWarning("%s: %s is not installed", qPrintable(m_name), qPrintable(program));
            return false;
        }
        // Libraries preloaded for the program under test (a sanitizer run's)
        // are not the services' business.
        QProcessEnvironment clean = env;
        clean.remove(QStringLiteral("LD_PRELOAD"));
        m_process.setProcessEnvironment(clean);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(path, args);
        if (!m_process.waitForStarted(5000)) {
            qWarning("%s: %s did not start", qPrintable(m_name), qPrintable(path));
            return false;
        }
        return true;
    }

    bool running() const { return m_process.state() == QProcess::Running; }

    /// Waits for a line of standard output matching \a pattern and returns
    /// its first capture (or the whole line); empty on timeout.
    QString waitForLine(const QRegularExpression &pattern, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
                m_seen += line + QLatin1Char('\n');
                const QRegularExpressionMatch m = pattern.match(line);
                if (m.hasMatch())
                    return m.lastCapturedIndex() >= 1 ? m.captured(1) : line;
            }
            if (!running() && !m_process.bytesAvailable())
                break;
            m_process.waitForReadyRead(100);
        }
        return {};
    }

    /// What the service wrote, for a failure message.
    QString output()
    {
        m_seen += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_seen + QString::fromLocal8Bit(m_process.readAllStandardError());
    }

    qint64 pid() const { return m_process.processId(); }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    QString m_name;
    QProcess m_process;
    QString m_seen;
};

/// Runs a short command to its end; its standard output, or nothing on failure.
inline QString runTool(const QString &program, const QStringList &args,
                       const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                       int timeoutMs = 10000)
{
    QProcess p;
    QProcessEnvironment clean = env;
    clean.remove(QStringLiteral("LD_PRELOAD")); // a sanitizer run's, not the tools'
    p.setProcessEnvironment(clean);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

/// The numbers on the line of \a text that follows \a marker (decimal or 0x hex).
inline QList<int> numbersAfter(const QString &text, const QString &marker)
{
    QList<int> numbers;
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return numbers;
    const QString rest = text.mid(at + marker.size()).section(QLatin1Char('\n'), 0, 0);
    static const QRegularExpression number(QStringLiteral("(0x[0-9a-fA-F]+|-?\\d+)"));
    for (const QRegularExpressionMatch &m : number.globalMatch(rest))
        numbers << m.captured(1).toInt(nullptr, 0);
    return numbers;
}

/// Where X window \a id lies on its root window, as xwininfo tells it.
inline std::optional<QRect> windowGeometry(const QString &id)
{
    const QString info = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QList<int> x = numbersAfter(info, QStringLiteral("Absolute upper-left X:"));
    const QList<int> y = numbersAfter(info, QStringLiteral("Absolute upper-left Y:"));
    const QList<int> w = numbersAfter(info, QStringLiteral("Width:"));
    const QList<int> h = numbersAfter(info, QStringLiteral("Height:"));
    if (x.isEmpty() || y.isEmpty() || w.isEmpty() || h.isEmpty())
        return std::nullopt;
    return QRect(x[0], y[0], w[0], h[0]);
}

/// Sends a left click at \a at (window coordinates) straight to X window
/// \a window, for X servers that take no XTEST input and no pointer warps.
inline bool sendClick(quint32 window, QPoint at)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Qt places a click by its root position as much as by its window's.
    auto *onRoot = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, int16_t(at.x()), int16_t(at.y())), nullptr);
    if (!onRoot) {
        xcb_disconnect(c);
        return false;
    }
    const QPoint rootAt(onRoot->dst_x, onRoot->dst_y);
    free(onRoot);
    for (const auto type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
        xcb_button_press_event_t e{};
        e.response_type = type;
        e.detail = 1;
        e.time = XCB_CURRENT_TIME;
        e.root = root;
        e.event = window;
        e.child = XCB_NONE;
        e.event_x = static_cast<int16_t>(at.x());
        e.event_y = static_cast<int16_t>(at.y());
        e.root_x = static_cast<int16_t>(rootAt.x());
        e.root_y = static_cast<int16_t>(rootAt.y());
        e.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
        e.same_screen = 1;
        xcb_send_event(c, false, window,
                       type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS
                                                : XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char *>(&e));
        xcb_flush(c);
        QTest::qSleep(50); // a press and its release, as a hand makes them
    }
    const bool ok = xcb_flush(c) > 0;
    xcb_disconnect(c);
    return ok;
}

/// A private Xvfb on a display number it picks itself (-displayfd), made the
/// test's own DISPLAY for as long as it runs.
class PrivateXServer
{
public:
    /// \a screens: Xvfb's screen arguments, by default one 1280x1024 screen.
    bool start(const QStringList &screens = {QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("1280x1024x24")})
    {
        QStringList args{QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")};
        args += screens;
        if (!m_server.start(QStringLiteral("Xvfb"), args))
            return false;
        const QString number =
            m_server.waitForLine(QRegularExpression(QStringLiteral("^(\\d+)$")), 15000);
        if (number.isEmpty()) {
            qWarning("Xvfb gave no display number: %s", qPrintable(m_server.output()));
            return false;
        }
        m_display = QStringLiteral(":") + number;
        m_previous = qgetenv("DISPLAY");
        qputenv("DISPLAY", m_display.toLocal8Bit());
        return true;
    }
    ~PrivateXServer()
    {
        if (!m_display.isEmpty())
            qputenv("DISPLAY", m_previous);
    }
    QString display() const { return m_display; }

private:
    Service m_server{QStringLiteral("Xvfb")};
    QString m_display;
    QByteArray m_previous;
};

/// Polls \a ready every 50 ms until it holds or \a timeoutMs pass.
template<typename Ready>
bool waitUntil(Ready ready, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    do {
        if (ready())
            return true;
        QTest::qSleep(50);
    } while (clock.elapsed() < timeoutMs);
    return ready();
}

/// The test's wall-clock time, printed at its end for the README's table.
class Stopwatch
{
public:
    explicit Stopwatch(const char *what) : m_what(what) { m_clock.start(); }
    ~Stopwatch() { qInfo("%s took %lld ms", m_what, m_clock.elapsed()); }

private:
    const char *m_what;
    QElapsedTimer m_clock;
};

} // namespace tavolim::desktop
