// The real devices behind the tone generator: the speaker-port model, the
// events sent to the PC-speaker driver, and ALSA playback captured through
// ALSA's file device.
#include "sound/AlsaToneOutput.h"
#include "sound/AlsaTonePlayer.h"
#include "sound/PcSpeakerDevice.h"
#include "sound/PortBus.h"
#include "sound/TickClock.h"
#include "sound/ToneDevices.h"
#include "sound/Tunes.h"
#include "sound/untPCSpeaker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

using namespace tavolim;

namespace {

// The log is held by pointer because the bus owns this object and destroys it, while the test goes
// on reading the list. The list must outlive the bus, whose destructor can still report a last
// tone.
class RecordingOutput final : public SpeakerOutput
{
public:
    explicit RecordingOutput(QStringList *log) : m_log(log) {}
    void setTone(int frequency) override { *m_log << QString::number(frequency); }

private:
    QStringList *m_log;
};

// "61:03 43:B6" → the writes, port and value in hex.
void writePorts(PortBus &bus, const QString &writes)
{
    for (const QString &write : writes.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = write.split(':');
        bus.writeByte(std::uint16_t(parts[0].toUInt(nullptr, 16)),
                      std::uint8_t(parts[1].toUInt(nullptr, 16)));
    }
}

// Reads headerless 16-bit samples in the machine's own byte order. A file that cannot be opened
// gives an empty list, and an odd last byte is dropped.
std::vector<std::int16_t> readSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<std::int16_t> samples(bytes.size() / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

// Sign changes between successive non-zero samples: twice the frequency per second.
int zeroCrossings(const std::int16_t *samples, std::size_t count)
{
    int crossings = 0;
    int lastSign = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int sign = (samples[i] > 0) - (samples[i] < 0);
        if (sign != 0 && lastSign != 0 && sign != lastSign)
            ++crossings;
        // Zero samples leave the last sign as it was, so 5, 0, -3 counts one crossing and 5, 0, 3
        // counts none.
        if (sign != 0)
            lastSign = sign;
    }
    return crossings;
}

int peak(const std::int16_t *samples, std::size_t count)
{
    int highest = 0;
    for (std::size_t i = 0; i < count; ++i)
        highest = std::max(highest, std::abs(int(samples[i])));
    return highest;
}

QString fileDevice(const QString &path)
{
    return QStringLiteral("file:'%1',raw").arg(path);
}

const std::shared_ptr<MonotonicTickClock> realClock = std::make_shared<MonotonicTickClock>();

constexpr int SamplesPerMs = AlsaToneOutput::SampleRate / 1000;
// What a device is given before a tune's tones: the silence it is started with when opened,
// and the tune's own lead.
constexpr int Lead = int(AlsaToneOutput::WarmUpMilliseconds + AlsaToneOutput::LeadMilliseconds);
const int FullLevel = int(AlsaToneOutput::Level * 32767.0 + 0.5);

} // namespace

// Ordinary files take the place of the speaker's event device, and ALSA is used through its file
// and null devices, so no sound hardware is needed. Unlike the fake clock's tests, the ALSA ones
// here take real time.
class TestSoundDevices : public QObject
{
    Q_OBJECT

private slots:
    void speakerModel_data()
    {
        QTest::addColumn<QString>("writes");
        QTest::addColumn<QString>("tones");

        // 0xB6 selects channel 2, low byte then high byte, square wave, binary count. The bytes 2F
        // and 15 make 0x152F, or 5423, and 1193182 / 5423 is 220 Hz once the fraction is dropped.
        QTest::newRow("220 Hz") << "61:03 43:B6 42:2F 42:15"
                                << "220";
        QTest::newRow("then off") << "61:03 43:B6 42:2F 42:15 61:00"
                                  << "220 0";
        QTest::newRow("880 Hz") << "61:03 43:B6 42:4B 42:05"
                                << "880";
        QTest::newRow("19 Hz") << "61:03 43:B6 42:4F 42:F5"
                               << "19";
        // The count is remembered while the gate is closed, so opening the speaker later starts
        // the tone without a new divisor.
        QTest::newRow("count before the gate") << "43:B6 42:2F 42:15 61:03"
                                               << "220";
        QTest::newRow("low byte alone") << "61:03 43:B6 42:2F"
                                        << "";
        // Sound needs both low bits of port 0x61: bit 0 lets the timer channel run and bit 1
        // passes its output to the speaker.
        QTest::newRow("gate without speaker data") << "61:01 43:B6 42:2F 42:15"
                                                   << "";
        QTest::newRow("speaker data without gate") << "61:02 43:B6 42:2F 42:15"
                                                   << "";
        QTest::newRow("speaker data switched off") << "61:03 43:B6 42:2F 42:15 61:01"
                                                   << "220 0";
        // The first byte of a new divisor changes nothing yet; the tone goes from 220 straight to
        // 880 when the second one arrives.
        QTest::newRow("new divisor while sounding") << "61:03 43:B6 42:2F 42:15 42:4B 42:05"
                                                    << "220 880";
        QTest::newRow("control byte stops the channel until its count")
            << "61:03 43:B6 42:2F 42:15 43:B6 42:4B 42:05"
            << "220 0 880";
        // 0x36 and 0x76 address channels 0 and 1, and 0x80 latches channel 2 for reading, so none
        // of them reprograms the speaker's channel.
        QTest::newRow("other channels and latching ignored")
            << "61:03 43:B6 42:2F 42:15 43:36 43:76 43:80"
            << "220";
        // 0xB0 selects mode 0, which counts down once and gives no repeating wave. 0xB4 in the
        // next row is mode 2, which does repeat and so has a pitch.
        QTest::newRow("one-shot mode is silent") << "61:03 43:B0 42:2F 42:15"
                                                 << "";
        QTest::newRow("rate generator") << "61:03 43:B4 42:2F 42:15"
                                        << "220";
        // 0x96 announces a low byte alone, so one write is enough to start the tone: 1193182 / 200
        // gives 5965. With 0xA6 the single byte is the high half, 0x0500 or 1280, which gives 932.
        QTest::newRow("low byte only") << "61:03 43:96 42:C8"
                                       << "5965";
        QTest::newRow("high byte only") << "61:03 43:A6 42:05"
                                        << "932";
        // The 16-bit counter treats 0 as its largest count, which gives the lowest tone: 1193182 /
        // 65536 is about 18.2.
        QTest::newRow("count 0 is 65536") << "61:03 43:B6 42:00 42:00"
                                          << "18";
        // The last bit of 0xB7 selects decimal digits, so 0x1000 means 1000 and not 4096; read as
        // binary it would give 291 Hz.
        QTest::newRow("BCD count") << "61:03 43:B7 42:00 42:10"
                                   << "1193";
        QTest::newRow("no control byte yet") << "61:03 42:2F 42:15"
                                             << "";
        QTest::newRow("other ports ignored") << "61:03 43:B6 42:2F 42:15 80:00 40:00"
                                             << "220";
    }

    void speakerModel()
    {
        QFETCH(QString, writes);
        QFETCH(QString, tones);

        QStringList heard;
        SpeakerPortBus bus(std::make_unique<RecordingOutput>(&heard));
        writePorts(bus, writes);
        // Compared while the bus is still alive, as its destructor switches a sounding tone off
        // and would add a 0 to the log.
        QCOMPARE(heard.join(' '), tones);
        QCOMPARE(QString::number(bus.tone()), heard.isEmpty() ? QStringLiteral("0") : heard.last());
    }

    void speakerModelPortB()
    {
        QStringList heard;
        {
            SpeakerPortBus bus(std::make_unique<RecordingOutput>(&heard));
            bus.writeByte(0x61, 0xA7);
            QCOMPARE(bus.readByte(0x61), std::uint8_t(0xA7));
            QCOMPARE(bus.readByte(0x42), std::uint8_t(0xFF));
            writePorts(bus, "43:B6 42:97 42:0A");
            QCOMPARE(heard.join(' '), QStringLiteral("440"));
        }
        QCOMPARE(heard.join(' '), QStringLiteral("440 0")); // not left sounding
    }

    void speakerDeviceEvents()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("event");
        QFile created(path);
        QVERIFY(created.open(QIODevice::WriteOnly));
        created.close();
        {
            PcSpeakerDevice device(path.toStdString());
            QVERIFY(device.isOpen());
            device.setTone(440);
            device.setTone(0);
            device.setTone(880);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The exact size shows that nothing but the four sound events is written. The block above
        // has to end first, since the fourth event comes from the device's destructor.
        QCOMPARE(bytes.size(), qsizetype(4 * sizeof(input_event)));
        const auto *events = reinterpret_cast<const input_event *>(bytes.constData());
        const int values[] = {440, 0, 880, 0}; // the last one on closing
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(events[i].type, std::uint16_t(EV_SND));
            QCOMPARE(events[i].code, std::uint16_t(SND_TONE));
            QCOMPARE(events[i].value, values[i]);
        }
    }

    // The speaker is told from the other input devices by what the kernel says of them
    // (name and sound capabilities), and only its own event device is opened. Each device
    // is "name;capabilities/snd;event", the capabilities absent when empty, the event
    // device's node absent when its name starts with "!".
    void speakerFoundByItsName_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("found");

        // The capabilities are a hex bit mask in which bit 2 stands for tones and bit 1 for the
        // bell: 6 has both, 2 has only the bell.
        QTest::newRow("the speaker among others")
            << QStringList{"AT Translated Set 2 keyboard;;event0", "PC Speaker;6;event4",
                           "HDA Intel PCH Headphone;;event7"}
            << "event4";
        QTest::newRow("another beeper offering tones is not the speaker")
            << QStringList{"HDA Digital PCBeep;6;event2", "PC Speaker;6;event9"} << "event9";
        // The kernel prints the highest word first, so the low bits are in the last one; 4 has bit
        // 2 set.
        QTest::newRow("tones in the last of several words")
            << QStringList{"PC Speaker;0 4;event3"} << "event3";
        QTest::newRow("no tone bit") << QStringList{"PC Speaker;2;event3"} << "";
        QTest::newRow("capabilities unreadable") << QStringList{"PC Speaker;;event3"} << "";
        QTest::newRow("other beeper only") << QStringList{"HDA Digital PCBeep;6;event2"} << "";
        QTest::newRow("no event device node") << QStringList{"PC Speaker;6;!event5"} << "";
        QTest::newRow("no input devices") << QStringList{} << "";
    }

    void speakerFoundByItsName()
    {
        QFETCH(QStringList, devices);
        QFETCH(QString, found);

        QTemporaryDir dir;
        QDir root(dir.path());
        root.mkpath("class");
        root.mkpath("dev");
        // The newline imitates sysfs, whose text attributes end with one, so a name has to match
        // with it there. Device nodes get the newline alone, as the test needs only that they
        // exist.
        auto write = [](const QString &path, const QString &text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8() + '\n');
        };
        int number = 0;
        for (const QString &device : devices) {
            const QStringList fields = device.split(';');
            const QString input = root.filePath(QStringLiteral("class/input%1").arg(number++));
            QString event = fields[2];
            // The event directory is made under the class either way. The mark only keeps the node
            // out of dev, which gives a speaker that is listed but has nothing to open.
            const bool node = !event.startsWith('!');
            event.remove('!');
            QDir().mkpath(input + "/capabilities");
            QDir().mkpath(input + '/' + event);
            write(input + "/name", fields[0]);
            if (!fields[1].isEmpty())
                write(input + "/capabilities/snd", fields[1]);
            if (node)
                write(root.filePath("dev/" + event), {});
        }

        const auto speaker = PcSpeakerDevice::find(root.filePath("class").toStdString(),
                                                   root.filePath("dev").toStdString());
        // The pointer is used in the rows without a speaker too, so find has to return an object
        // even then, one that is not open and has an empty path.
        QCOMPARE(speaker->isOpen(), !found.isEmpty());
        QCOMPARE(QString::fromStdString(speaker->path()),
                 found.isEmpty() ? QString() : root.filePath("dev/" + found));
    }

    void missingSpeakerDeviceIsSilent()
    {
        PcSpeakerDevice device("/nonexistent/tavolim-speaker");
        QVERIFY(!device.isOpen());
        device.setTone(440); // must not fail
    }

    void alsaOpenFailsQuietly()
    {
        QTemporaryDir dir;
        const QByteArray errPath = dir.filePath("stderr").toLocal8Bit();
        // ALSA's library reports errors on stderr by default, so the descriptor itself is pointed
        // at a file. Flushing first sends text that is already buffered to the real stderr and not
        // into the capture.
        std::fflush(stderr);
        const int saved = dup(STDERR_FILENO);
        const int capture = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(capture, STDERR_FILENO);
        // The result is only stored here, because a failed QVERIFY returns at once and would leave
        // stderr redirected.
        const bool opened = OpenAlsaTonePlayer("no-such-tavolim-device", realClock) != nullptr;
        // Pushes out what was buffered during the call while the capture is still in place; after
        // the switch back it would miss the file.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        ::close(saved);
        ::close(capture);

        QVERIFY(!opened);
        QFile err(QString::fromLocal8Bit(errPath));
        QVERIFY(err.open(QIODevice::ReadOnly));
        QCOMPARE(err.readAll(), QByteArray());
    }

    void alsaTone_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("duration");
        QTest::addColumn<bool>("audible");

        QTest::newRow("220 Hz, 100 ms") << 220 << 100 << true;
        QTest::newRow("880 Hz, 60 ms") << 880 << 60 << true;
        QTest::newRow("3000 Hz, 30 ms") << 3000 << 30 << true;
        QTest::newRow("0 Hz is silence") << 0 << 30 << false;
        QTest::newRow("negative is silence") << -440 << 30 << false;
        QTest::newRow("half the sample rate is silence") << 24000 << 30 << false;
        QTest::newRow("zero duration") << 440 << 0 << false;
    }

    void alsaTone()
    {
        QFETCH(int, frequency);
        QFETCH(int, duration);
        QFETCH(bool, audible);

        QTemporaryDir dir;
        const QString path = dir.filePath("tone.raw");
        QElapsedTimer timer;
        {
            auto player = OpenAlsaTonePlayer(fileDevice(path).toStdString(), realClock);
            QVERIFY(player);
            timer.start();
            player->play(frequency, duration);
            QVERIFY2(timer.nsecsElapsed() >= std::int64_t(duration) * 1000000,
                     qPrintable(QString::number(timer.nsecsElapsed())));
        }
        auto samples = readSamples(path);
        if (duration <= 0) { // the device's warm-up alone
            // The warm-up comes with opening the device and the lead with a tune's tones, so a
            // tone without length leaves no lead in the file.
            QCOMPARE(int(samples.size()), int(AlsaToneOutput::WarmUpMilliseconds) * SamplesPerMs);
            QCOMPARE(peak(samples.data(), samples.size()), 0);
            return;
        }
        // The silences before a tune, then the tone.
        QCOMPARE(int(samples.size()), (Lead + duration) * SamplesPerMs);
        QCOMPARE(peak(samples.data(), std::size_t(Lead * SamplesPerMs)), 0);
        // With the silence cut off, index 0 is the first sample of the tone, which the crossing
        // count and the fade checks below rely on.
        samples.erase(samples.begin(), samples.begin() + Lead * SamplesPerMs);
        if (!audible) {
            QCOMPARE(peak(samples.data(), samples.size()), 0);
            return;
        }
        // A tone crosses zero twice in each period: 220 Hz for 100 ms gives 2 * 220 * 100 / 1000 =
        // 44. The check below allows two crossings either way.
        const int expected = 2 * frequency * duration / 1000;
        const int crossings = zeroCrossings(samples.data(), samples.size());
        QVERIFY2(
            std::abs(crossings - expected) <= 2,
            qPrintable(QStringLiteral("%1 crossings, expected %2").arg(crossings).arg(expected)));
        // Full level in the middle, faded at both ends so the tone does not click.
        QVERIFY(std::abs(peak(samples.data(), samples.size()) - FullLevel) <= 1);
        QVERIFY(std::abs(samples.front()) <= 1 && std::abs(samples.back()) <= FullLevel / 100);
        QVERIFY(peak(samples.data(), SamplesPerMs) <= FullLevel / 4);
        QVERIFY(peak(samples.data() + samples.size() - SamplesPerMs, SamplesPerMs) <=
                FullLevel / 4);
    }

    void alsaTuneTonesFollowOneAnother()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tune.raw");
        {
            auto player = OpenAlsaTonePlayer(fileDevice(path).toStdString(), realClock);
            QVERIFY(player);
            for (const Tone &tone : WrongTune)
                player->play(tone.frequency, tone.duration);
        }
        auto samples = readSamples(path);
        // One stream: the silences before it once, the tones right after one another.
        QCOMPARE(int(samples.size()), (Lead + 600) * SamplesPerMs);
        // The length just checked leaves room for one lead and 200 + 400 ms of tones, so a pause
        // or a second lead would have made the file longer.
        QCOMPARE(peak(samples.data(), std::size_t(Lead * SamplesPerMs)), 0);
        samples.erase(samples.begin(), samples.begin() + Lead * SamplesPerMs);
        // Both tones should give 176 crossings, 2 * 440 * 200 / 1000 and 2 * 220 * 400 / 1000, so
        // the check depends on splitting exactly where the pitch changes.
        const std::size_t split = 200 * SamplesPerMs;
        QVERIFY(std::abs(zeroCrossings(samples.data(), split) - 2 * 440 * 200 / 1000) <= 2);
        QVERIFY(std::abs(zeroCrossings(samples.data() + split, samples.size() - split) -
                         2 * 220 * 400 / 1000) <= 2);
    }

    void startUpChoiceIsMadeOnce()
    {
        // ALSA's "null" device always opens and takes no time, so the hold alone gives the
        // tone its length.
        QCOMPARE(InitToneGenerator("null"), TonePath::Audio);
        // The first call in the process decides, so this one keeps the audio path although its
        // device cannot open. The tests above open their players directly; a call to
        // InitToneGenerator in one of them would settle the path too early.
        QCOMPARE(InitToneGenerator("no-such-tavolim-device"), TonePath::Audio);
        QCOMPARE(CurrentTonePath(), TonePath::Audio);
        QVERIFY(DescribeToneDevices().find("\"null\"") != std::string::npos);
        QElapsedTimer timer;
        timer.start();
        PlayTone(440, 40);
        QVERIFY(timer.nsecsElapsed() >= 40 * 1000000);
    }
};

QTEST_GUILESS_MAIN(TestSoundDevices)
#include "tst_sounddevices.moc"
