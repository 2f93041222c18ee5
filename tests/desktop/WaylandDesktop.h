// A Wayland compositor a desktop test starts for itself, headless, in a
// private runtime folder under a socket name of its own, and stops again:
// weston (pixman renderer, at a given output scale, its output read back with
// weston-screenshooter), GNOME's mutter, or sway (wlroots). The program runs
// on it as a native Wayland client: no X display is given to it.
#pragma once

#include "DesktopServices.h"

#include <sys/stat.h>
#include <unistd.h>
#include <wayland-client.h>

namespace tavolim::desktop {

class WaylandCompositor
{
public:
    enum class Kind { Weston, Mutter, Sway };

    explicit WaylandCompositor(Kind kind) : m_kind(kind), m_server(name(kind)) {}

    /// Starts the compositor with one output of \a size (logical pixels) at
    /// \a scale; \a extraConfig goes to the end of its configuration file.
    /// \a env: the session's environment (a session bus, say), or the private one.
    bool start(QSize size, int scale = 1, const QByteArray &extraConfig = {},
               std::optional<QProcessEnvironment> env = std::nullopt)
    {
        if (!m_session.isValid())
            return false;
        m_socket = QStringLiteral("tavolim-%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(QString::fromLatin1(name(m_kind)));
        m_env = env.value_or(m_session.environment());
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_session.runtimeDir());
        m_env.insert(QStringLiteral("HOME"), m_session.homeDir());
        m_env.remove(QStringLiteral("DISPLAY"));
        m_env.remove(QStringLiteral("WAYLAND_SOCKET"));
        m_env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        bool started = false;
        switch (m_kind) {
        case Kind::Weston:
            started = startWeston(size, scale, extraConfig);
            break;
        case Kind::Mutter:
            started = startMutter(size);
            break;
        case Kind::Sway:
            started = startSway(size, scale, extraConfig);
            break;
        }
        m_env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        if (!started)
            return false;
        if (!waitUntil([&] { return answers() || !m_server.running(); }, 30000) || !answers()) {
            qWarning("%s never answered on %s: %s", name(m_kind), qPrintable(m_socket),
                     qPrintable(m_server.output()));
            return false;
        }
        return true;
    }

    /// Weston starts Xwayland beside it, as a Wayland desktop does.
    void withXwayland() { m_xwayland = true; }

    /// The environment of a client of this compositor (and of its tools).
    const QProcessEnvironment &environment() const { return m_env; }
    QString runtimeDir() const { return m_session.runtimeDir(); }
    QString output() { return m_server.output() + logTail(); }
    bool running() { return m_server.running(); }
    /// The compositor's whole log (weston's).
    QString log() const
    {
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    void stop() { m_server.stop(); }

    /// The program's environment, as "NAME=value" pairs, and the variables it
    /// must not have: it runs on this compositor alone, in a Wayland session
    /// as a desktop's session manager describes it.
    QStringList programSettings() const
    {
        return {QStringLiteral("XDG_RUNTIME_DIR=") + m_session.runtimeDir(),
                QStringLiteral("WAYLAND_DISPLAY=") + m_socket,
                QStringLiteral("XDG_SESSION_TYPE=wayland")};
    }
    static QStringList programUnsets()
    {
        return {QStringLiteral("DISPLAY"), QStringLiteral("QT_QPA_PLATFORM"),
                QStringLiteral("WAYLAND_SOCKET"), QStringLiteral("QT_SCALE_FACTOR"),
                QStringLiteral("QT_SCREEN_SCALE_FACTORS")};
    }

    /// Weston's whole output in device pixels, as weston-screenshooter saves it.
    QImage screenshot()
    {
        QDir dir(m_session.path() + QStringLiteral("/shots"));
        dir.mkpath(QStringLiteral("."));
        for (const QString &old : dir.entryList({QStringLiteral("*.png")}))
            dir.remove(old);
        QProcess shooter;
        shooter.setProcessEnvironment(toolEnvironment(m_env));
        shooter.setWorkingDirectory(dir.path());
        e2e::endWithTheTest(shooter);
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(20000) || shooter.exitCode() != 0)
            return {};
        const QStringList shots = dir.entryList({QStringLiteral("*.png")});
        return shots.isEmpty()
                   ? QImage()
                   : QImage(dir.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
    }

private:
    static const char *name(Kind kind)
    {
        switch (kind) {
        case Kind::Weston:
            return "weston";
        case Kind::Mutter:
            return "mutter";
        case Kind::Sway:
            return "sway";
        }
        return "";
    }

    bool answers() const
    {
        const QByteArray path = QFile::encodeName(m_session.runtimeDir() + '/' + m_socket);
        wl_display *d = wl_display_connect(path.constData());
        if (!d)
            return false;
        const bool ok = wl_display_roundtrip(d) >= 0;
        wl_display_disconnect(d);
        return ok;
    }

    QString configFile() const { return m_session.path() + QStringLiteral("/compositor.ini"); }
    QString logFile() const { return m_session.path() + QStringLiteral("/compositor.log"); }
    QString logTail() const
    {
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(3000))
                                           : QString();
    }
    bool writeConfig(const QByteArray &text) const
    {
        QFile f(configFile());
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    }

    bool startWeston(QSize size, int scale, const QByteArray &extra)
    {
        // A plain background and no panel: only the program's window shows.
        const QByteArray ini = "[core]\nidle-time=0\n"
                               "[shell]\nbackground-color=0xff203050\npanel-position=none\n"
                               "[output]\nname=headless\nscale=" +
                               QByteArray::number(scale) + "\n" + extra;
        // --debug allows weston-screenshooter.
        QStringList args{QStringLiteral("--backend=headless-backend.so"),
                         QStringLiteral("--use-pixman"),
                         QStringLiteral("--width=%1").arg(size.width()),
                         QStringLiteral("--height=%1").arg(size.height()),
                         QStringLiteral("--socket=") + m_socket,
                         QStringLiteral("--config=") + configFile(),
                         QStringLiteral("--debug"),
                         QStringLiteral("--log=") + logFile()};
        if (m_xwayland)
            args << QStringLiteral("--xwayland");
        return writeConfig(ini) && m_server.start(QStringLiteral("weston"), args, m_env);
    }

    bool startMutter(QSize size)
    {
        return m_server.start(
            QStringLiteral("mutter"),
            {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
             QStringLiteral("--wayland-display=") + m_socket, QStringLiteral("--virtual-monitor"),
             QStringLiteral("%1x%2").arg(size.width()).arg(size.height())},
            m_env);
    }

    bool startSway(QSize size, int scale, const QByteArray &extra)
    {
        // wlroots' headless back-end with its software renderer, no input
        // devices of the machine's.
        m_env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        m_env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        m_env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        m_env.insert(QStringLiteral("WLR_HEADLESS_OUTPUTS"), QStringLiteral("1"));
        const QByteArray config = "xwayland disable\noutput HEADLESS-1 resolution " +
                                  QByteArray::number(size.width()) + "x" +
                                  QByteArray::number(size.height()) + " scale " +
                                  QByteArray::number(scale) + "\n" + extra;
        if (!writeConfig(config))
            return false;
        // sway refuses to run as root: there it runs as nobody, in folders
        // made over to nobody (root's clients reach its socket all the same).
        QString program = QStringLiteral("sway");
        QStringList args{QStringLiteral("--config"), configFile()};
        if (::geteuid() == 0) {
            ::chmod(QFile::encodeName(m_session.path()).constData(), 0755);
            for (const QString &dir : {m_session.runtimeDir(), m_session.homeDir(),
                                       m_session.homeDir() + QStringLiteral("/.config")})
                if (::chown(QFile::encodeName(dir).constData(), Nobody, Nobody) != 0)
                    return false;
            args.prepend(program);
            args = QStringList{QStringLiteral("--reuid=%1").arg(Nobody),
                               QStringLiteral("--regid=%1").arg(Nobody),
                               QStringLiteral("--clear-groups")} +
                   args;
            program = QStringLiteral("setpriv");
        }
        // sway names its socket itself (wayland-N): found in the runtime folder.
        if (!m_server.start(program, args, m_env))
            return false;
        return waitUntil(
                   [&] {
                       const QStringList sockets = QDir(m_session.runtimeDir())
                                                       .entryList({QStringLiteral("wayland-*")},
                                                                  QDir::System | QDir::Files);
                       for (const QString &s : sockets)
                           if (!s.endsWith(QLatin1String(".lock"))) {
                               m_socket = s;
                               return true;
                           }
                       return !m_server.running();
                   },
                   30000) &&
               m_server.running();
    }

    static constexpr uid_t Nobody = 65534;

    Kind m_kind;
    bool m_xwayland = false;
    PrivateSession m_session;
    Service m_server;
    QString m_socket;
    QProcessEnvironment m_env;
};

} // namespace tavolim::desktop
