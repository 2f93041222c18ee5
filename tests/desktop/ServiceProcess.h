// Background programs that a desktop test starts for itself (a message bus, a
// sound server, a session manager, a recorder...) in a private session folder,
// and stops again when the test ends, whatever happened: the destructors stop
// them, and the kernel kills them should the test itself die.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace tavolim::desktop {

/// Polls `ready` every 20 ms until it holds or `timeoutMs` have passed.
template<typename Ready>
bool waitUntil(Ready ready, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QTest::qSleep(20);
    }
    return true;
}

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
        m_env = QProcessEnvironment::systemEnvironment();
        // Libraries preloaded for the program under test (a sanitizer run's) are not the
        // services' business.
        m_env.remove(QStringLiteral("LD_PRELOAD"));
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

/// Runs a short command to its end and returns what it printed; empty when it failed.
inline QString runCommand(const QString &program, const QStringList &args,
                          const QProcessEnvironment &env, int timeoutMs = 5000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAll());
}

/// One background program. Its output goes to a log file in the session folder (a pipe
/// nobody reads would fill up and stall it).
class ServiceProcess
{
public:
    ServiceProcess(const PrivateSession &session, const QString &name)
        : m_name(name), m_log(session.path() + QLatin1Char('/') + name + QStringLiteral(".log"))
    {}
    ~ServiceProcess() { stop(); }
    ServiceProcess(const ServiceProcess &) = delete;
    ServiceProcess &operator=(const ServiceProcess &) = delete;

    bool start(const QString &program, const QStringList &args, const QProcessEnvironment &env)
    {
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(m_log);
        m_process.setStandardErrorFile(m_log, QIODevice::Append);
        // Should the test die, the kernel ends the service with it.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start(program, args);
        return m_process.waitForStarted(5000);
    }

    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    const QString &name() const { return m_name; }

    /// Stops the process where it stands (SIGSTOP), as a debugger or a frozen server would.
    bool pause() { return running() && ::kill(pid_t(pid()), SIGSTOP) == 0; }
    bool resume() { return running() && ::kill(pid_t(pid()), SIGCONT) == 0; }

    /// Asks the process to end (after resuming it), and kills it if it has not within
    /// `graceMs`. `signal` is the polite request: SIGTERM, or SIGINT for a recorder that
    /// finishes its file on it.
    void stop(int signal = SIGTERM, int graceMs = 3000)
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(pid()), SIGCONT);
        ::kill(pid_t(pid()), signal);
        if (!m_process.waitForFinished(graceMs)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    /// What the process has printed so far, for failure messages.
    QString log() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return m_name + QStringLiteral(": ") + QString::fromLocal8Bit(file.readAll().right(4000));
    }

private:
    QString m_name;
    QString m_log;
    QProcess m_process;
};

} // namespace tavolim::desktop
