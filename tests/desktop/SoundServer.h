// A desktop's sound stack, private to one test: a D-Bus session bus and a sound
// server with one null sink named SinkName, ALSA's "default" of programs started
// in the session routed to it, and a recorder of what reaches the sink. The
// server can be frozen, stopped and started again while the bus stays. Two
// servers: PipeWire here, PulseAudio in PulseAudioServer.h.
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

    explicit SoundServer(PrivateSession &session)
        : m_session(session), m_bus(QStringLiteral("dbus-daemon"))
    {}
    virtual ~SoundServer() { m_bus.stop(); }
    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;

    /// Starts the session bus and writes the session's ALSA configuration: what a program
    /// started from now on needs, whether the server runs yet or not.
    bool prepare(QString *why)
    {
        if (!writeConfiguration())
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
        return true;
    }

    /// prepare(), then the server: waits until the sink is the default one.
    bool start(QString *why) { return prepare(why) && startServer(why); }

    /// Starts the server (again), the bus already there.
    virtual bool startServer(QString *why) = 0;
    /// Stops the server, resumed first should it be frozen, and the recorder.
    virtual void stopServer() = 0;
    /// Freezes the sound server (SIGSTOP) and thaws it again (SIGCONT).
    virtual bool pause() = 0;
    virtual bool resume() = 0;
    /// Starts recording what reaches the sink into `wav` (mono, 16-bit, SampleRate), and
    /// waits until samples arrive.
    virtual bool startRecording(const QString &wav) = 0;
    /// Ends the recording (SIGINT lets the recorder finish its file), once the recorder has
    /// been sent what reached the sink until now: what it has not yet been sent at SIGINT is
    /// lost. PulseAudio's recorder, which asks for no latency, is sent the sound of an idle
    /// sink in blocks of 2 s, each when its time is up (seen: a tune's last 220 ms missing
    /// when stopped at once); so the file must first grow once more, 3 s at most. PipeWire's
    /// is sent every few milliseconds.
    void stopRecording()
    {
        if (!m_recorder)
            return;
        const qint64 size = QFileInfo(m_wav).size();
        waitUntil([&] { return QFileInfo(m_wav).size() > size; }, 3000, 20);
        m_recorder->stop(SIGINT);
    }
    virtual QString logs() const = 0;

protected:
    virtual bool writeConfiguration() = 0;

    static bool fail(QString *why, const QString &text)
    {
        if (why)
            *why = text;
        return false;
    }

    bool record(const QString &program, const QStringList &args, const QString &wav)
    {
        m_wav = wav;
        m_recorder = std::make_unique<Service>(program);
        return m_recorder->start(program, args, m_session.environment()) &&
               waitUntil([&] { return QFileInfo(wav).size() > 44 + 4800; }, 10000);
    }

    PrivateSession &m_session;
    Service m_bus;
    std::unique_ptr<Service> m_recorder;
    QString m_wav; // what m_recorder writes
};

/// PipeWire with one null sink, WirePlumber linking streams to it, and ALSA's "default"
/// routed to PipeWire by the pipewire-alsa plugin; recorded from the sink's monitor.
class PipeWireServer final : public SoundServer
{
public:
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

    explicit PipeWireServer(PrivateSession &session)
        : SoundServer(session), m_pipewire(QStringLiteral("pipewire")),
          m_wireplumber(QStringLiteral("wireplumber"))
    {}
    ~PipeWireServer() override { stopServer(); }

    bool startServer(QString *why) override
    {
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

    void stopServer() override
    {
        m_recorder.reset();
        m_wireplumber.stop();
        m_pipewire.stop();
    }

    bool pause() override { return m_pipewire.pause(); }
    bool resume() override { return m_pipewire.resume(); }

    bool startRecording(const QString &wav) override
    {
        return record(QStringLiteral("pw-record"),
                      {QStringLiteral("--target"), QLatin1String(SinkName), QStringLiteral("-P"),
                       QStringLiteral("{ stream.capture.sink = true }"), QStringLiteral("--rate"),
                       QString::number(SampleRate), QStringLiteral("--channels"),
                       QStringLiteral("1"), QStringLiteral("--format"), QStringLiteral("s16"), wav},
                      wav);
    }

    QString logs() const override
    {
        return m_pipewire.output() + QLatin1Char('\n') + m_wireplumber.output();
    }

protected:
    bool writeConfiguration() override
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
        return m_session.writeHomeFile(QStringLiteral(".config/pipewire/pipewire.conf.d/sink.conf"),
                                       sink) &&
               m_session.writeHomeFile(QStringLiteral(".asoundrc"), asoundrc);
    }

private:
    Service m_pipewire;
    Service m_wireplumber;
};

} // namespace tavolim::desktop
