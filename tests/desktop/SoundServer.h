// A desktop's sound stack, private to one test: a D-Bus session bus, PipeWire
// with one null sink, WirePlumber linking streams to it, and ALSA's "default"
// device of programs started in the session routed to PipeWire by the
// pipewire-alsa plugin. What reaches the sink is recorded from its monitor.
#pragma once

#include "DesktopServices.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <memory>

namespace tavolim::desktop {

class SoundServer
{
public:
    static constexpr const char *SinkName = "tavolim-test-sink";
    static constexpr int SampleRate = 48000;

    /// The programs this needs that are missing; empty when all are installed.
    static QStringList missingPrograms()
    {
        QStringList missing;
        for (const char *program : {"dbus-daemon", "pipewire", "wireplumber", "wpctl", "pw-record"})
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                missing << QLatin1String(program);
        if (!QFileInfo::exists(QStringLiteral("/usr/share/alsa/alsa.conf.d/50-pipewire.conf")))
            missing << QStringLiteral("pipewire-alsa");
        return missing;
    }

    explicit SoundServer(PrivateSession &session)
        : m_session(session), m_bus(QStringLiteral("dbus-daemon")),
          m_pipewire(QStringLiteral("pipewire")), m_wireplumber(QStringLiteral("wireplumber"))
    {}
    ~SoundServer() { stop(); }

    /// Starts the bus, the server and the session manager, and waits until the sink is the
    /// default one. On failure `why` says what went wrong.
    bool start(QString *why)
    {
        // The null sink runs on its own clock, as a sound card would.
        const QByteArray sink = QByteArrayLiteral("context.objects = [\n"
                                                  "  { factory = adapter\n"
                                                  "    args = {\n"
                                                  "      factory.name = support.null-audio-sink\n"
                                                  "      node.name = \"") +
                                SinkName +
                                QByteArrayLiteral("\"\n"
                                                  "      media.class = Audio/Sink\n"
                                                  "      audio.position = [ FL FR ]\n"
                                                  "      audio.rate = 48000\n"
                                                  "      node.driver = true\n"
                                                  "      object.linger = true\n"
                                                  "    }\n"
                                                  "  }\n"
                                                  "]\n");
        // ALSA's "default" of every program in the session goes to PipeWire, whatever the
        // machine's own ALSA configuration says.
        const QByteArray asoundrc =
            "pcm.!default { type pipewire }\nctl.!default { type pipewire }\n";
        if (!m_session.writeHomeFile(QStringLiteral(".config/pipewire/pipewire.conf.d/sink.conf"),
                                     sink) ||
            !m_session.writeHomeFile(QStringLiteral(".asoundrc"), asoundrc))
            return fail(why, QStringLiteral("cannot write the configuration"));

        const QString bus = m_session.runtimeDir() + QStringLiteral("/bus");
        if (!m_bus.start(QStringLiteral("dbus-daemon"),
                         {QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--nopidfile"),
                          QStringLiteral("--address=unix:path=") + bus},
                         m_session.environment()) ||
            !waitUntil([&] { return QFileInfo::exists(bus); }, 10000))
            return fail(why, m_bus.output());
        m_session.set(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                      QStringLiteral("unix:path=") + bus);

        const QString socket = m_session.runtimeDir() + QStringLiteral("/pipewire-0");
        if (!m_pipewire.start(QStringLiteral("pipewire"), {}, m_session.environment()) ||
            !waitUntil([&] { return QFileInfo::exists(socket); }, 10000))
            return fail(why, m_pipewire.output());

        if (!m_wireplumber.start(QStringLiteral("wireplumber"), {}, m_session.environment()) ||
            !waitUntil(
                [&] {
                    return toolOutput(
                               QStringLiteral("wpctl"),
                               {QStringLiteral("inspect"), QStringLiteral("@DEFAULT_AUDIO_SINK@")},
                               m_session.environment(), 5000)
                        .contains(QLatin1String(SinkName));
                },
                15000))
            return fail(why, m_pipewire.output() + QLatin1Char('\n') + m_wireplumber.output());
        return true;
    }

    /// Stops everything started, the server first resumed should it be stopped.
    void stop()
    {
        m_recorder.reset();
        m_wireplumber.stop();
        m_pipewire.stop();
        m_bus.stop();
    }

    /// Freezes the sound server (SIGSTOP) and thaws it again (SIGCONT).
    bool pause() { return m_pipewire.pause(); }
    bool resume() { return m_pipewire.resume(); }

    /// Starts recording the sink's monitor into `wav` (mono, 16-bit, SampleRate), and waits
    /// until samples arrive.
    bool startRecording(const QString &wav)
    {
        m_recorder = std::make_unique<Service>(QStringLiteral("pw-record"));
        const QStringList args{QStringLiteral("--target"),
                               QLatin1String(SinkName),
                               QStringLiteral("-P"),
                               QStringLiteral("{ stream.capture.sink = true }"),
                               QStringLiteral("--rate"),
                               QString::number(SampleRate),
                               QStringLiteral("--channels"),
                               QStringLiteral("1"),
                               QStringLiteral("--format"),
                               QStringLiteral("s16"),
                               wav};
        return m_recorder->start(QStringLiteral("pw-record"), args, m_session.environment()) &&
               waitUntil([&] { return QFileInfo(wav).size() > 44 + 4800; }, 10000);
    }

    /// Ends the recording (SIGINT lets the recorder finish its file).
    void stopRecording()
    {
        if (m_recorder)
            m_recorder->stop(SIGINT);
    }

    QString logs() const
    {
        return m_pipewire.output() + QLatin1Char('\n') + m_wireplumber.output();
    }

private:
    static bool fail(QString *why, const QString &text)
    {
        if (why)
            *why = text;
        return false;
    }

    PrivateSession &m_session;
    Service m_bus;
    Service m_pipewire;
    Service m_wireplumber;
    std::unique_ptr<Service> m_recorder;
};

} // namespace tavolim::desktop
