// The tone generator's routines and the answer tunes, run against a fake port
// bus, a fake clock and a recording player so that no time passes and every
// port access can be checked.
#include "sound/PortBus.h"
#include "sound/TickClock.h"
#include "sound/ToneDevices.h"
#include "sound/TonePlayer.h"
#include "sound/Tunes.h"
#include "sound/untPCSpeaker.h"

#include <QStringList>
#include <QTest>

using namespace tavolim;

namespace {

// Time advances only when the code under test sleeps. The precise clock starts `phase`
// microseconds into the first tick, as a real wait starts somewhere inside a tick.
class FakeClock final : public TickClock
{
public:
    // Time begins at the phase, not at zero, so ticks and microseconds are out of step by that
    // part of a tick. With phase 900 the first new tick comes after 100 µs, and with sleepLength
    // 15625 a sleep of 1 ms moves time on by 15.625 ms.
    explicit FakeClock(std::uint32_t startTick = 1000, std::int64_t phase = 0,
                       std::int64_t sleepLength = 1000)
        : m_startTick(startTick), m_phase(phase), m_now(phase), m_sleepLength(sleepLength)
    {}

    // Unsigned arithmetic makes the count wrap like a 32-bit tick counter: from a start of
    // 0xFFFFFFFF it reads 0 once 1000 µs have passed.
    std::uint32_t tickCount() override { return m_startTick + std::uint32_t(m_now / 1000); }
    void sleep(std::uint32_t milliseconds) override
    {
        ++sleeps;
        // Requests for anything but 1 ms are counted apart, so the wait test can check the length
        // of the sleeps as well as their number.
        if (milliseconds != 1)
            ++otherSleeps;
        m_now += std::int64_t(milliseconds) * m_sleepLength;
    }
    std::int64_t microseconds() override { return m_now; }
    // Lands exactly on the deadline, leaves the sleep counters alone and never turns time back
    // when the deadline has already passed.
    void sleepUntil(std::int64_t deadline) override { m_now = std::max(m_now, deadline); }
    // Nothing here waits on another thread: what is not ready now never will be.
    bool waitUntil(std::int64_t deadline, std::unique_lock<std::mutex> &, std::condition_variable &,
                   const std::function<bool()> &ready) override
    {
        if (!ready())
            sleepUntil(deadline);
        return ready();
    }

    std::int64_t elapsed() const { return m_now - m_phase; }

    int sleeps = 0;
    int otherSleeps = 0;

private:
    std::uint32_t m_startTick;
    std::int64_t m_phase;
    std::int64_t m_now;
    std::int64_t m_sleepLength; // microseconds a sleep of 1 ms really takes
};

// Port 0x61 holds what was last written to it; every write is logged as "port:value" in hex,
// with the fake time it happened at.
class FakePortBus final : public PortBus
{
public:
    // The clock may be null in tests that do not look at times; each write is then stamped 0. A
    // clock that is given must outlive the bus.
    FakePortBus(std::uint8_t port61, const FakeClock *clock) : port61(port61), m_clock(clock) {}

    void writeByte(std::uint16_t port, std::uint8_t value) override
    {
        writes << QStringLiteral("%1:%2")
                      .arg(port, 2, 16, QLatin1Char('0'))
                      .arg(value, 2, 16, QLatin1Char('0'))
                      .toUpper();
        writeTimes.push_back(m_clock ? m_clock->elapsed() : 0);
        if (port == 0x61)
            port61 = value;
    }
    std::uint8_t readByte(std::uint16_t port) override { return port == 0x61 ? port61 : 0xFF; }

    std::uint8_t port61;
    QStringList writes;
    std::vector<std::int64_t> writeTimes;

private:
    const FakeClock *m_clock;
};

class RecordingPlayer final : public TonePlayer
{
public:
    void play(std::int32_t frequency, std::int32_t duration) override
    {
        tones << QStringLiteral("%1/%2").arg(frequency).arg(duration);
    }
    QStringList tones;
};

// Builds the full write sequence for one tone from a speaker whose port 0x61 starts at 0x00. The
// divisor is four hex digits, high byte first, while the port takes the low byte first: "152F"
// gives 42:2F and then 42:15.
QString speakerTone(const char *divisor)
{
    return QStringLiteral("61:03 43:B6 42:%1 42:%2 61:00")
        .arg(QLatin1String(divisor + 2, 2), QLatin1String(divisor, 2));
}

} // namespace

// Qt Test calls a test once for each row added by the slot of the same name ending in _data. The
// fakes live inside each test, so no row sees the writes or the time of another.
class TestPcSpeaker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A device that cannot open leaves the speaker path; the tests below install their
        // own devices over whatever was chosen.
        QCOMPARE(InitToneGenerator("no-such-tavolim-device"), TonePath::Speaker);
        QCOMPARE(InitToneGenerator("null"), TonePath::Speaker);
    }

    void playToneOnSpeaker_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("port61");
        QTest::addColumn<QString>("writes");

        QTest::newRow("220 Hz from a silent speaker") << 220 << 200 << 0x00 << speakerTone("152F");
        // The timer divides a clock of about 1193182 Hz by a 16-bit count. At 19 Hz the divisor is
        // 62799, or 0xF54F, while 18 Hz would need 66287, which does not fit.
        QTest::newRow("19 Hz, the lowest") << 19 << 200 << 0x00 << speakerTone("F54F");
        QTest::newRow("18 Hz plays nothing") << 18 << 200 << 0x00 << "61:00";
        QTest::newRow("0 Hz plays nothing") << 0 << 100 << 0x00 << "61:00";
        QTest::newRow("18 Hz keeps bits 2-7") << 18 << 200 << 0xA4 << "61:A4";
        // One of the two low bits already set is enough to skip both the write that opens the
        // speaker and the control byte 0xB6; only the divisor is sent before the switch-off. 440
        // Hz gives 2711, or 0x0A97, so 97 goes first.
        QTest::newRow("gate already open") << 440 << 200 << 0x01 << "42:97 42:0A 61:00";
        QTest::newRow("speaker data already on") << 440 << 200 << 0x02 << "42:97 42:0A 61:00";
        QTest::newRow("both already on, bits 2-7 set") << 880 << 200 << 0xFF << "42:4B 42:05 61:FC";
        // 0xFC has both low bits clear, so the full sequence runs: setting them gives 0xFF, and
        // clearing them at the end brings 0xFC back.
        QTest::newRow("bits 2-7 kept") << 880 << 200 << 0xFC << "61:FF 43:B6 42:4B 42:05 61:FC";
        QTest::newRow("other bits kept") << 880 << 50 << 0x54 << "61:57 43:B6 42:4B 42:05 61:54";
        QTest::newRow("only the low 16 bits of the frequency")
            << 65536 + 440 << 200 << 0x00 << speakerTone("0A97");
        QTest::newRow("negative frequency, low 16 bits")
            << -65536 + 440 << 200 << 0x00 << speakerTone("0A97");
        QTest::newRow("zero duration") << 440 << 0 << 0x00 << speakerTone("0A97");
    }

    void playToneOnSpeaker()
    {
        QFETCH(int, frequency);
        QFETCH(int, duration);
        QFETCH(int, port61);
        QFETCH(QString, writes);

        FakeClock clock;
        FakePortBus bus(std::uint8_t(port61), &clock);
        // A null player selects the speaker path. The devices are declared after the bus and the
        // clock, so they are taken out again before the objects they point to are destroyed.
        ScopedToneDevices devices(nullptr, &bus, &clock);
        PlayTone(frequency, duration);

        QCOMPARE(bus.writes.join(' '), writes);
        QCOMPARE(bus.port61, std::uint8_t(port61 & 0xFC));
        // The tone starts at once and the speaker goes off only after the whole wait.
        const std::int64_t waited = std::max(duration, 1) * 1000;
        QCOMPARE(clock.elapsed(), waited);
        // Stops short of the last write, the one that turns the speaker off. Rows that play
        // nothing have that write alone, so the loop does not run and back() still finds an
        // element.
        for (std::size_t i = 0; i + 1 < bus.writeTimes.size(); ++i)
            QCOMPARE(bus.writeTimes[i], std::int64_t(0));
        QCOMPARE(bus.writeTimes.back(), waited);
    }

    void divisors_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("divisor");

        QTest::newRow("19 Hz") << 19 << 62799;
        QTest::newRow("220 Hz") << 220 << 5423;
        // The quotient is cut off, not rounded: 1193182 / 440 is about 2711.8 and the divisor is
        // 2711.
        QTest::newRow("440 Hz") << 440 << 2711;
        QTest::newRow("880 Hz") << 880 << 1355;
        QTest::newRow("1000 Hz") << 1000 << 1193;
        QTest::newRow("65535 Hz") << 65535 << 18;
    }

    void divisors()
    {
        QFETCH(int, frequency);
        QFETCH(int, divisor);

        // Starting with both low bits set leaves only the two divisor bytes to be written, as the
        // opening write and the control byte are skipped.
        FakePortBus bus(0x03, nullptr);
        ScopedToneDevices devices(nullptr, &bus, nullptr);
        StartSpeakerTone(std::uint16_t(frequency));

        QCOMPARE(bus.writes.size(), 2);
        QVERIFY(bus.writes[0].startsWith("42:") && bus.writes[1].startsWith("42:"));
        const int low = bus.writes[0].mid(3).toInt(nullptr, 16);
        const int high = bus.writes[1].mid(3).toInt(nullptr, 16);
        QCOMPARE(low | high << 8, divisor);
    }

    void lowFrequenciesTouchNoPort_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("port61");
        QTest::newRow("18 Hz, speaker off") << 18 << 0x00;
        // A frequency too low to play does not silence a speaker that is already on: port 0x61
        // stays at 0x03. The closing write seen after PlayTone therefore does not come from
        // StartSpeakerTone.
        QTest::newRow("18 Hz, speaker on") << 18 << 0x03;
        QTest::newRow("1 Hz") << 1 << 0x00;
        QTest::newRow("0 Hz") << 0 << 0x00;
    }

    void lowFrequenciesTouchNoPort()
    {
        QFETCH(int, frequency);
        QFETCH(int, port61);

        FakePortBus bus(std::uint8_t(port61), nullptr);
        ScopedToneDevices devices(nullptr, &bus, nullptr);
        StartSpeakerTone(std::uint16_t(frequency));
        QVERIFY2(bus.writes.isEmpty(), qPrintable(bus.writes.join(' ')));
        QCOMPARE(bus.port61, std::uint8_t(port61));
    }

    void wait_data()
    {
        QTest::addColumn<uint>("startTick");
        QTest::addColumn<int>("phase");       // µs into the first tick
        QTest::addColumn<int>("sleepLength"); // µs a 1 ms sleep really takes
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("sleeps");
        QTest::addColumn<int>("elapsed"); // µs

        QTest::newRow("200 ms") << 1000u << 0 << 1000 << 200 << 200 << 200000;
        // Read as signed numbers, counts from 2^31 up are negative. This row starts among them and
        // the next one crosses into them after its first tick, so a signed comparison would show.
        QTest::newRow("count above 2^31") << 0x80000010u << 0 << 1000 << 200 << 200 << 200000;
        QTest::newRow("count at 2^31 - 1") << 0x7FFFFFFFu << 0 << 1000 << 50 << 50 << 50000;
        // 0xFFFFFF9C lies 100 below the wrap, so the count passes zero halfway through. An end
        // tick found by addition would be 100, which is smaller than the start.
        QTest::newRow("across the wrap") << 0xFFFFFF9Cu << 0 << 1000 << 200 << 200 << 200000;
        QTest::newRow("from the last count") << 0xFFFFFFFFu << 0 << 1000 << 5 << 5 << 5000;
        QTest::newRow("0 sleeps once") << 1000u << 0 << 1000 << 0 << 1 << 1000;
        QTest::newRow("0 across the wrap sleeps once")
            << 0xFFFFFFFFu << 0 << 1000 << 0 << 1 << 1000;
        QTest::newRow("negative sleeps once") << 1000u << 0 << 1000 << -5 << 1 << 1000;
        QTest::newRow("most negative sleeps once")
            << 0xFFFFFFF0u << 0 << 1000 << std::numeric_limits<int>::min() << 1 << 1000;
        // Twelve sleeps of 15.625 ms make 187.5 ms, which is too short, so a thirteenth is needed
        // and the wait ends at 203.125 ms.
        QTest::newRow("coarse 15.625 ms sleeps") << 1000u << 0 << 15625 << 200 << 13 << 203125;
        // Sleeps a little longer than asked reach the 200th tick after 199.28 ms of a wait
        // begun 0.9 ms into a tick: the wait must still last 200 ms.
        QTest::newRow("begun late in a tick") << 1000u << 900 << 1060 << 200 << 188 << 200000;
    }

    void wait()
    {
        QFETCH(uint, startTick);
        QFETCH(int, phase);
        QFETCH(int, sleepLength);
        QFETCH(int, duration);
        QFETCH(int, sleeps);
        QFETCH(int, elapsed);

        FakeClock clock(startTick, phase, sleepLength);
        ScopedToneDevices devices(nullptr, nullptr, &clock);
        WaitMilliseconds(duration);
        // In the row begun 900 µs into a tick, 188 sleeps of 1060 µs bring the clock to 200180 µs
        // and so to the 200th tick, with 199280 µs waited. The missing 720 µs are made up without
        // another call to sleep, so the count stays at 188.
        QCOMPARE(clock.sleeps, sleeps);
        QCOMPARE(clock.otherSleeps, 0);
        QCOMPARE(clock.elapsed(), std::int64_t(elapsed));
    }

    void portRoutines()
    {
        FakePortBus bus(0x5A, nullptr);
        ScopedToneDevices devices(nullptr, &bus, nullptr);
        QCOMPARE(ReadPortByte(0x61), std::uint8_t(0x5A));
        WritePortByte(0x61, 0x1A5); // only the low byte reaches the port
        WritePortByte(0x43, 0xFF00);
        QCOMPARE(bus.writes.join(' '), QStringLiteral("61:A5 43:00"));
        QCOMPARE(ReadPortByte(0x61), std::uint8_t(0xA5));
    }

    void tunes_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("tones");
        QTest::addColumn<QString>("speakerWrites");

        // Each tone ends with both low bits of port 0x61 clear, so the next one has to open the
        // speaker and program the timer again. That is why whole sequences can simply be joined.
        QTest::newRow("right tune")
            << true << "220/200 880/200 880/200"
            << QStringList{speakerTone("152F"), speakerTone("054B"), speakerTone("054B")}.join(' ');
        QTest::newRow("wrong tune")
            << false << "440/200 220/400"
            << QStringList{speakerTone("0A97"), speakerTone("152F")}.join(' ');
    }

    void tunes()
    {
        QFETCH(bool, right);
        QFETCH(QString, tones);
        QFETCH(QString, speakerWrites);

        {
            // Where a player is installed the tones go to it whole, and no port is touched.
            RecordingPlayer player;
            FakeClock clock;
            FakePortBus bus(0x00, &clock);
            ScopedToneDevices devices(&player, &bus, &clock);
            QCOMPARE(CurrentTonePath(), TonePath::Audio);
            PlayTune(right);
            QCOMPARE(player.tones.join(' '), tones);
            QVERIFY(bus.writes.isEmpty());
            QCOMPARE(clock.sleeps, 0);
        }
        {
            FakeClock clock;
            FakePortBus bus(0x00, &clock);
            ScopedToneDevices devices(nullptr, &bus, &clock);
            QCOMPARE(CurrentTonePath(), TonePath::Speaker);
            PlayTune(right);
            QCOMPARE(bus.writes.join(' '), speakerWrites);
            // Both tunes last 600 ms: 200 + 200 + 200 for the right one and 200 + 400 for the
            // wrong one.
            QCOMPARE(clock.elapsed(), std::int64_t(600000));
        }
    }

    void devicesRestoredInOrder()
    {
        RecordingPlayer outer;
        RecordingPlayer inner;
        {
            ScopedToneDevices outerDevices(&outer);
            PlayTone(440, 1);
            {
                // The inner scope replaces the outer player and puts it back when it ends, so the
                // third tone goes to the outer player again.
                ScopedToneDevices innerDevices(&inner);
                PlayTone(880, 2);
            }
            PlayTone(220, 3);
        }
        QCOMPARE(outer.tones.join(' '), QStringLiteral("440/1 220/3"));
        QCOMPARE(inner.tones.join(' '), QStringLiteral("880/2"));
        QCOMPARE(CurrentTonePath(), TonePath::Speaker); // the start-up choice is back
    }
};

QTEST_GUILESS_MAIN(TestPcSpeaker)
#include "tst_pcspeaker.moc"
