// The desktop services a desktop test starts for itself and stops again,
// also when it fails: a private X server, a window manager, a compositor, a
// session bus, an input method, a sound server, the accessibility bus. Each is
// a child process owned by an object whose destructor ends it (SIGTERM, then
// SIGKILL), and which the kernel kills should the test itself die. Helpers run
// without the libraries preloaded for the program under test.
#pragma once

#include "../e2e/XSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace tavolim::desktop {

using e2e::toolEnvironment;

/// Polls \a ready every \a pollMs until it holds or \a timeoutMs have passed.
template<typename Ready>
bool waitUntil(Ready ready, int timeoutMs, int pollMs = 50)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QTest::qSleep(pollMs);
    }
    return true;
}

/// One background program, ended with its owner. Its standard output and
/// error go to files of its own (a pipe nobody reads would fill up and stall
/// it), read back for a line it announces itself with and for failure messages.
class Service
{
public:
    explicit Service(QString name) : m_name(std::move(name)) {}
    ~Service() { stop(); }
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    /// Starts \a program (a name on the PATH or a full path) with \a args in
    /// \a env; false (with a warning) when it is not installed or does not start.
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
        if (!m_logs.isValid()) {
            qWarning("%s: no folder for its output", qPrintable(m_name));
            return false;
        }
        m_process.setProcessEnvironment(toolEnvironment(env));
        m_process.setStandardOutputFile(outFile());
        m_process.setStandardErrorFile(errFile());
        e2e::endWithTheTest(m_process);
        m_process.start(path, args);
        if (!m_process.waitForStarted(5000)) {
            qWarning("%s: %s did not start", qPrintable(m_name), qPrintable(path));
            return false;
        }
        return true;
    }

    /// Whether it still runs (asked of the process itself: no event loop
    /// runs in these tests to tell QProcess).
    bool running()
    {
        return m_process.state() == QProcess::Running && !m_process.waitForFinished(0);
    }
    qint64 pid() const { return m_process.processId(); }

    /// Waits for a line of standard output matching \a pattern and returns its
    /// first capture (or the whole line); empty on timeout or when it ended.
    QString waitForLine(const QRegularExpression &pattern, int timeoutMs)
    {
        QString found;
        waitUntil(
            [&] {
                const bool ended = !running(); // before reading: nothing can follow
                QFile out(outFile());
                if (out.open(QIODevice::ReadOnly)) {
                    const QString text = QString::fromLocal8Bit(out.readAll());
                    // Only whole lines: the rest may still be being written.
                    const QStringList lines = text.left(text.lastIndexOf(QLatin1Char('\n')) + 1)
                                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                    for (const QString &line : lines) {
                        const QRegularExpressionMatch m = pattern.match(line.trimmed());
                        if (m.hasMatch()) {
                            found = m.lastCapturedIndex() >= 1 ? m.captured(1) : line.trimmed();
                            return true;
                        }
                    }
                }
                return ended;
            },
            timeoutMs, 20);
        return found;
    }

    /// What the service has written so far (the end of it), for failure messages.
    QString output() const
    {
        return m_name + QStringLiteral(": ") + tail(outFile()) + tail(errFile());
    }

    /// Stops the process where it stands (SIGSTOP), as a debugger or a frozen server would.
    bool pause() { return running() && ::kill(pid_t(pid()), SIGSTOP) == 0; }
    bool resume() { return running() && ::kill(pid_t(pid()), SIGCONT) == 0; }

    /// Asks the process to end (after resuming it), and kills it if it has not
    /// within \a graceMs. \a signal is the polite request: SIGTERM, or SIGINT
    /// for a recorder that finishes its file on it.
    void stop(int signal = SIGTERM, int graceMs = 5000)
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(pid()), SIGCONT);
        ::kill(pid_t(pid()), signal);
        if (!m_process.waitForFinished(graceMs)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QString outFile() const { return m_logs.filePath(QStringLiteral("out")); }
    QString errFile() const { return m_logs.filePath(QStringLiteral("err")); }
    static QString tail(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(4000))
                                           : QString();
    }

    QString m_name;
    QTemporaryDir m_logs;
    QProcess m_process;
};

/// A private folder for one test's services: the runtime folder (XDG_RUNTIME_DIR, where
/// their sockets go) and a home whose configuration they read instead of the user's.
class PrivateSession
{
public:
    PrivateSession()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("run"));
        QDir(m_dir.path()).mkpath(QStringLiteral("home/.config"));
        ::chmod(QFile::encodeName(runtimeDir()).constData(), 0700);
        m_env = toolEnvironment();
        m_env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        m_env.insert(QStringLiteral("HOME"), homeDir());
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), homeDir() + QStringLiteral("/.config"));
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString runtimeDir() const { return m_dir.filePath(QStringLiteral("run")); }
    QString homeDir() const { return m_dir.filePath(QStringLiteral("home")); }

    /// The environment the services and the program under test run in.
    const QProcessEnvironment &environment() const { return m_env; }
    void set(const QString &name, const QString &value) { m_env.insert(name, value); }
    void unset(const QString &name) { m_env.remove(name); }

    /// Writes `text` to `relative` under the home folder, making its folders.
    bool writeHomeFile(const QString &relative, const QByteArray &text) const
    {
        const QString file = homeDir() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

/// Runs a short command to its end: its standard output, nothing when it
/// failed or took longer than \a timeoutMs.
inline std::optional<QString>
runTool(const QString &program, const QStringList &args,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 10000)
{
    QProcess p;
    p.setProcessEnvironment(toolEnvironment(env));
    e2e::endWithTheTest(p);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

/// What a short command printed; empty when it failed.
inline QString toolOutput(const QString &program, const QStringList &args,
                          const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                          int timeoutMs = 10000)
{
    return runTool(program, args, env, timeoutMs).value_or(QString());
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
    const QString info = toolOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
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
    /// \a options: Xvfb's own (its screens...), by default one 1280x1024 screen.
    bool start(const QStringList &options = {QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("1280x1024x24")})
    {
        QStringList args{QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")};
        args += options;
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
