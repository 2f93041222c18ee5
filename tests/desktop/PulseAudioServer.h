// PulseAudio 16 as a PulseAudio desktop runs it, private to one test: one null
// sink left idle (its latency then grows to about two seconds, the case where
// a stream stopped and made again between notes loses them), and ALSA's
// "default" sent to it by Debian's own hook, which looks for a running server
// when a program reads its ALSA configuration.
//
// Debian's pipewire-alsa, which the PipeWire tests need, conflicts with the
// pulseaudio package, so the two cannot be installed side by side. What does
// not conflict is installed (the ALSA pulse plugin and the hook's library in
// libasound2-plugins, the clients in pulseaudio-utils, the daemon's libraries),
// and the daemon itself is taken from the pulseaudio package unpacked into a
// folder of its own by tools/install-deps.sh; a machine that has the package
// installed uses its own. The hook is written into the session's ~/.asoundrc,
// as the package would install it system-wide.
#pragma once

#include "SoundServer.h"

namespace tavolim::desktop {

class PulseAudioServer final : public SoundServer
{
public:
    /// Where tools/install-deps.sh unpacks the daemon (TAVOLIM_PULSEAUDIO_ROOT to change it).
    static QString unpackedRoot()
    {
        const QString root = qEnvironmentVariable("TAVOLIM_PULSEAUDIO_ROOT");
        return root.isEmpty() ? QStringLiteral("/opt/tavolim-test/pulseaudio") : root;
    }

    /// The daemon: the installed one, else the unpacked one; empty when there is none.
    static QString daemon()
    {
        const QString installed = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (!installed.isEmpty())
            return installed;
        const QString unpacked = unpackedRoot() + QStringLiteral("/usr/bin/pulseaudio");
        return QFileInfo(unpacked).isExecutable() ? unpacked : QString();
    }

    static QStringList missingPrograms()
    {
        QStringList missing;
        if (daemon().isEmpty())
            missing << QStringLiteral("pulseaudio (the daemon, unpacked)");
        for (const char *program : {"dbus-daemon", "pactl", "parecord"})
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                missing << QLatin1String(program);
        for (const char *plugin :
             {"libasound_module_pcm_pulse.so", "libasound_module_conf_pulse.so"})
            if (!QFileInfo::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/alsa-lib/") +
                                   QLatin1String(plugin)))
                missing << QStringLiteral("libasound2-plugins");
        missing.removeDuplicates();
        return missing;
    }

    explicit PulseAudioServer(PrivateSession &session)
        : SoundServer(session), m_daemon(QStringLiteral("pulseaudio"))
    {
        // No client of the session may start a server of its own: a program that finds none
        // must go without, as it does on a desktop whose server has not started yet.
        const QString clientConf = session.homeDir() + QStringLiteral("/pulse-client.conf");
        session.writeHomeFile(QStringLiteral("pulse-client.conf"), "autospawn = no\n");
        session.set(QStringLiteral("PULSE_CLIENTCONFIG"), clientConf);
    }
    ~PulseAudioServer() override { stopServer(); }

    bool startServer(QString *why) override
    {
        const QString program = daemon();
        QProcessEnvironment env = m_session.environment();
        QStringList args{QStringLiteral("-n"),
                         QStringLiteral("--daemonize=no"),
                         QStringLiteral("--use-pid-file=no"),
                         QStringLiteral("--system=no"),
                         QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("--log-target=stderr"),
                         QStringLiteral("--load=module-null-sink sink_name=") +
                             QLatin1String(SinkName),
                         QStringLiteral("--load=module-native-protocol-unix")};
        if (program.startsWith(unpackedRoot())) {
            // The unpacked daemon finds its modules and libraries where they were unpacked.
            const QString modules = modulesFolder();
            env.insert(QStringLiteral("LD_LIBRARY_PATH"),
                       unpackedRoot() + QStringLiteral("/usr/lib/x86_64-linux-gnu/pulseaudio:") +
                           modules);
            args << QStringLiteral("--dl-search-path=") + modules;
        }
        if (!m_daemon.start(program, args, env) ||
            !waitUntil(
                [&] {
                    return toolOutput(QStringLiteral("pactl"), {QStringLiteral("info")},
                                      m_session.environment(), 5000)
                        .contains(QStringLiteral("Default Sink: ") + QLatin1String(SinkName));
                },
                15000))
            return fail(why, m_daemon.output());
        return true;
    }

    void stopServer() override
    {
        m_recorder.reset();
        m_daemon.stop();
    }

    bool pause() override { return m_daemon.pause(); }
    bool resume() override { return m_daemon.resume(); }

    bool startRecording(const QString &wav) override
    {
        return record(
            QStringLiteral("parecord"),
            {QStringLiteral("--device=") + QLatin1String(SinkName) + QStringLiteral(".monitor"),
             QStringLiteral("--rate=") + QString::number(SampleRate),
             QStringLiteral("--channels=1"), QStringLiteral("--format=s16le"),
             QStringLiteral("--file-format=wav"), wav},
            wav);
    }

    QString logs() const override { return m_daemon.output(); }

protected:
    bool writeConfiguration() override
    {
        // Debian's /etc/alsa/conf.d/99-pulse.conf and the file it loads, in the session.
        const QString routed = m_session.homeDir() + QStringLiteral("/pulse-alsa.conf");
        const QByteArray hook = "hook_func.pulse_load_if_running {\n"
                                "  lib \"libasound_module_conf_pulse.so\"\n"
                                "  func \"conf_pulse_hook_load_if_running\"\n"
                                "}\n"
                                "@hooks [ { func pulse_load_if_running files [ \"" +
                                routed.toUtf8() + "\" ] errors false } ]\n";
        return m_session.writeHomeFile(
                   QStringLiteral("pulse-alsa.conf"),
                   "pcm.!default { type pulse }\nctl.!default { type pulse }\n") &&
               m_session.writeHomeFile(QStringLiteral(".asoundrc"), hook);
    }

private:
    static QString modulesFolder()
    {
        const QDir lib(unpackedRoot() + QStringLiteral("/usr/lib"));
        const QStringList pulse = lib.entryList({QStringLiteral("pulse-*")}, QDir::Dirs);
        return pulse.isEmpty() ? QString()
                               : lib.filePath(pulse.first() + QStringLiteral("/modules"));
    }

    Service m_daemon;
};

} // namespace tavolim::desktop
