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
        m_process.setProcessEnvironment(env);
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
