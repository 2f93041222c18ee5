// The tone player's worker thread against fake devices that play at once,
// fail, never open or stall until released, on a fake clock: how long each
// tone holds its caller, whatever the device does, to the microsecond and
// without real waiting; that a broken device is opened again; and that a
// stuck device never holds up the player's end.
#include "sound/ThreadedTonePlayer.h"
#include "sound/TickClock.h"
#include "sound/Tunes.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

using namespace tavolim;

namespace {

// How a fake device takes its next tone.
enum class Does { Play, Lag, Fail, Stall };

// A door that threads wait at until the test opens it.
class Gate
{
public:
    void pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    /// True once a thread waits at the door (within 10 s).
    bool someoneWaits()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_waiting > 0; });
    }
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_open = false;
};

// Fake time moves only when the player sleeps, or when it waits for its worker and the
// test has said that the wait is to run out: once the device has stalled a given number of
// times, the wait lasts until its deadline, as with a device that never answers. Every
// other wait lasts until the worker has answered (real time, no fake time).
class FakeClock final : public TickClock
{
public:
    std::uint32_t tickCount() override { return std::uint32_t(microseconds() / 1000); }
    void sleep(std::uint32_t milliseconds) override { m_now += std::int64_t(milliseconds) * 1000; }
    std::int64_t microseconds() override
    {
        if (m_slowGate && std::this_thread::get_id() != m_owner)
            std::shared_ptr<Gate>(m_slowGate)->pass();
        return m_now;
    }
    void sleepUntil(std::int64_t deadline) override
    {
        if (deadline > m_now)
            m_now = deadline;
    }
    bool waitUntil(std::int64_t deadline, std::unique_lock<std::mutex> &lock,
                   std::condition_variable &wake, const std::function<bool()> &ready) override
    {
        QElapsedTimer guard;
        guard.start();
        for (;;) {
            if (ready())
                return true;
            {
                std::lock_guard plan(m_mutex);
                if (!m_timeOuts.empty() && stalls >= m_timeOuts.front()) {
                    m_timeOuts.pop_front();
                    sleepUntil(deadline);
                    return ready();
                }
            }
            // A wait the test did not plan to run out would hang: fail it instead.
            if (guard.elapsed() > 10000) {
                unplannedWaits = true;
                sleepUntil(deadline);
                return ready();
            }
            // The plan changes with no notification: look at it again now and then.
            wake.wait_for(lock, std::chrono::microseconds(100));
        }
    }

    /// The next wait that does not see its answer runs out, once the device has stalled
    /// `stallsBefore` times in all.
    void runOutNextWait(int stallsBefore)
    {
        std::lock_guard lock(m_mutex);
        m_timeOuts.push_back(stallsBefore);
    }

    /// From now on a thread other than the test's is answered only once it has passed `gate`.
    void answerOtherThreadsAfter(std::shared_ptr<Gate> gate) { m_slowGate = std::move(gate); }

    std::atomic<int> stalls{0};
    std::atomic<bool> unplannedWaits{false};

private:
    std::atomic<std::int64_t> m_now{0};
    std::mutex m_mutex;
    std::deque<int> m_timeOuts;
    const std::thread::id m_owner = std::this_thread::get_id();
    std::shared_ptr<Gate> m_slowGate;
};

// The devices a player opens, one after the other, and what each tone meets.
class FakeDevices
{
public:
    explicit FakeDevices(FakeClock &clock) : m_clock(clock) {}

    class Output final : public ToneOutput
    {
    public:
        Output(FakeDevices &devices, int number) : m_devices(devices), m_number(number) {}
        ~Output() override { ++m_devices.closes; }
        ToneResult play(std::int32_t frequency, std::int32_t duration, std::int64_t) override
        {
            return m_devices.take(m_number, frequency, duration);
        }

    private:
        FakeDevices &m_devices;
        int m_number;
    };

    ToneOutputOpener opener()
    {
        return [this]() -> std::unique_ptr<ToneOutput> {
            if (openFailures > 0) {
                --openFailures;
                return nullptr;
            }
            if (stallOpen) {
                stallOpen = false;
                waitForRelease();
            }
            return std::make_unique<Output>(*this, ++opens);
        };
    }

    /// What the coming tones meet, in order; Play once the list is used up.
    void script(std::initializer_list<Does> steps)
    {
        std::lock_guard lock(m_mutex);
        m_script.insert(m_script.end(), steps);
    }

    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
    }

    /// Tones as "device:frequency/duration", once the device has finished with them.
    QString heard()
    {
        std::lock_guard lock(m_mutex);
        return m_heard.join(QLatin1Char(' '));
    }

    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    std::atomic<int> openFailures{0};
    std::atomic<bool> stallOpen{false};

private:
    ToneResult take(int device, std::int32_t frequency, std::int32_t duration)
    {
        Does does = Does::Play;
        {
            std::lock_guard lock(m_mutex);
            if (!m_script.empty()) {
                does = m_script.front();
                m_script.pop_front();
            }
        }
        if (does == Does::Stall)
            waitForRelease();
        std::lock_guard lock(m_mutex);
        m_heard << QStringLiteral("%1:%2/%3%4")
                       .arg(device)
                       .arg(frequency)
                       .arg(duration)
                       .arg(does == Does::Play   ? ""
                            : does == Does::Fail ? "!"
                                                 : "~");
        return does == Does::Play   ? ToneResult::Played
               : does == Does::Fail ? ToneResult::Failed
                                    : ToneResult::Late;
    }

    void waitForRelease()
    {
        std::unique_lock lock(m_mutex);
        m_released = false;
        ++m_clock.stalls;
        m_wake.wait(lock, [this] { return m_released; });
    }

    FakeClock &m_clock;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Does> m_script;
    bool m_released = false;
    QStringList m_heard;
};

constexpr std::int64_t Margin = std::int64_t(ThreadedTonePlayer::FinishMargin) * 1000;

// Plays the tune and returns how long each tone held the caller, in fake microseconds.
QList<std::int64_t> playTune(ThreadedTonePlayer &player, FakeClock &clock, bool right)
{
    QList<std::int64_t> held;
    for (const Tone &tone : TuneFor(right)) {
        const std::int64_t start = clock.microseconds();
        player.play(tone.frequency, tone.duration);
        held << clock.microseconds() - start;
    }
    return held;
}

bool waitUntilIdle(const ThreadedTonePlayer &player)
{
    QElapsedTimer guard;
    guard.start();
    while (player.busy() && guard.elapsed() < 10000)
        QThread::usleep(100);
    return !player.busy();
}

} // namespace

class TestThreadedTonePlayer : public QObject
{
    Q_OBJECT

private slots:
    // Each tone holds the caller for exactly its length, and play() returns only once the
    // device has finished with it.
    void tonesKeepTheirTime()
    {
        const auto sharedClock = std::make_shared<FakeClock>();
        FakeClock &clock = *sharedClock;
        FakeDevices devices(clock);
        ThreadedTonePlayer player(devices.opener(), sharedClock);
        QCOMPARE(playTune(player, clock, true), (QList<std::int64_t>{200000, 200000, 200000}));
        QCOMPARE(devices.heard(), QStringLiteral("1:220/200 1:880/200 1:880/200"));
        QCOMPARE(playTune(player, clock, false), (QList<std::int64_t>{200000, 400000}));
        QCOMPARE(devices.heard(),
                 QStringLiteral("1:220/200 1:880/200 1:880/200 1:440/200 1:220/400"));
        QCOMPARE(devices.opens.load(), 1);

        // Nothing to play, nothing to wait for.
        player.play(440, 0);
        player.play(440, -5);
        QCOMPARE(clock.microseconds(), std::int64_t(1200000));
        QVERIFY(!clock.unplannedWaits);
    }

    // The device stalls in the middle of a tune (a sound server stopped): that tone holds
    // the caller for its length and the margin, no more; the tones after it hold only their
    // length and are dropped, however long the stall lasts. Released, the device is tried
    // again, and the next tune is heard from it.
    void stalledDeviceNeverHoldsTheCaller()
    {
        const auto sharedClock = std::make_shared<FakeClock>();
        FakeClock &clock = *sharedClock;
        FakeDevices devices(clock);
        ThreadedTonePlayer player(devices.opener(), sharedClock);
        devices.script({Does::Play, Does::Stall});
        clock.runOutNextWait(1); // the stalled tone
        clock.runOutNextWait(1); // the tone after it, handed to a worker still stuck
        QCOMPARE(playTune(player, clock, true),
                 (QList<std::int64_t>{200000, 200000 + Margin, 200000}));
        for (int i = 0; i < 2; ++i)
            clock.runOutNextWait(1);
        QCOMPARE(playTune(player, clock, false), (QList<std::int64_t>{200000, 400000}));
        QVERIFY(player.busy());
        QCOMPARE(devices.heard(), QStringLiteral("1:220/200"));

        // Thawed, the device ends its stalled tone late; the tone left waiting for it has had
        // its time, and is dropped rather than played late.
        devices.release();
        QVERIFY(waitUntilIdle(player));
        QCOMPARE(devices.heard(), QStringLiteral("1:220/200 1:880/200~"));
        QCOMPARE(playTune(player, clock, true), (QList<std::int64_t>{200000, 200000, 200000}));
        QCOMPARE(devices.heard(),
                 QStringLiteral("1:220/200 1:880/200~ 1:220/200 1:880/200 1:880/200"));
        QCOMPARE(devices.opens.load(), 1); // late, not broken: the same device again
        QVERIFY(!clock.unplannedWaits);
    }

    // A device that breaks, or does not open, costs only its own tones: each tone is held
    // for its length, and the next one opens the device afresh.
    void brokenDeviceIsOpenedAgain_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("breaks while playing") << true;
        QTest::newRow("does not open") << false;
    }
    void brokenDeviceIsOpenedAgain()
    {
        QFETCH(bool, opens);
        const auto sharedClock = std::make_shared<FakeClock>();
        FakeClock &clock = *sharedClock;
        FakeDevices devices(clock);
        ThreadedTonePlayer player(devices.opener(), sharedClock);
        if (opens)
            devices.script({Does::Fail});
        else
            devices.openFailures = 2;
        QCOMPARE(playTune(player, clock, false), (QList<std::int64_t>{200000, 400000}));
        QCOMPARE(playTune(player, clock, true), (QList<std::int64_t>{200000, 200000, 200000}));
        if (opens) {
            QCOMPARE(devices.heard(),
                     QStringLiteral("1:440/200! 2:220/400 2:220/200 2:880/200 2:880/200"));
            QCOMPARE(devices.opens.load(), 2);
            QCOMPARE(devices.closes.load(), 1);
        } else {
            QCOMPARE(devices.heard(), QStringLiteral("1:220/200 1:880/200 1:880/200"));
            QCOMPARE(devices.opens.load(), 1);
        }
        QVERIFY(!clock.unplannedWaits);
    }

    // A device that keeps coming back late, though it answers, is opened afresh after a few
    // tones: one played in time in between starts the count again.
    void deviceLateTimeAfterTimeIsOpenedAgain()
    {
        const auto sharedClock = std::make_shared<FakeClock>();
        FakeClock &clock = *sharedClock;
        FakeDevices devices(clock);
        ThreadedTonePlayer player(devices.opener(), sharedClock);
        devices.script({Does::Lag, Does::Lag, Does::Play, Does::Lag, Does::Lag, Does::Lag});
        for (int tune = 0; tune < 3; ++tune)
            QCOMPARE(playTune(player, clock, true), (QList<std::int64_t>{200000, 200000, 200000}));
        QCOMPARE(devices.heard(), QStringLiteral("1:220/200~ 1:880/200~ 1:880/200 "
                                                 "1:220/200~ 1:880/200~ 1:880/200~ "
                                                 "2:220/200 2:880/200 2:880/200"));
        QCOMPARE(devices.closes.load(), 1);
        QVERIFY(!clock.unplannedWaits);
    }

    // A worker stuck in one call into its device (a plugin wedged for good) is replaced at
    // the first tone a second later, with the device opened afresh; at most two are left
    // behind, and each closes its device once its call returns.
    void stuckWorkerIsReplaced()
    {
        const auto sharedClock = std::make_shared<FakeClock>();
        FakeClock &clock = *sharedClock;
        FakeDevices devices(clock);
        ThreadedTonePlayer player(devices.opener(), sharedClock);
        devices.script({Does::Stall, Does::Stall, Does::Stall});
        const std::int32_t frequencies[] = {440, 880, 660, 220};
        for (int tone = 0; tone < 4; ++tone) {
            clock.runOutNextWait(std::min(tone + 1, 3));
            const std::int64_t start = clock.microseconds();
            player.play(frequencies[tone], 200);
            QCOMPARE(clock.microseconds() - start, tone == 0 ? 200000 + Margin : 200000);
            clock.sleepUntil(clock.microseconds() + ThreadedTonePlayer::ReplaceAfter * 1000);
        }
        QCOMPARE(devices.opens.load(), 3); // the fourth tone found two left behind already
        QCOMPARE(devices.heard(), QString());

        devices.release();
        QElapsedTimer guard;
        guard.start();
        while ((devices.closes < 2 || player.busy()) && guard.elapsed() < 10000)
            QThread::usleep(100);
        QCOMPARE(devices.closes.load(), 2);
        QStringList stalled = devices.heard().split(' ');
        stalled.sort();
        QCOMPARE(stalled, (QStringList{"1:440/200~", "2:880/200~", "3:660/200~"}));
        player.play(220, 200);
        QVERIFY(devices.heard().endsWith(QLatin1String("~ 3:220/200")));
        QVERIFY(!clock.unplannedWaits);
    }

    // Opening at start-up waits no longer than asked; a device that has not answered by
    // then gets the tones once it has.
    void openWaitsNoLongerThanAsked_data()
    {
        QTest::addColumn<int>("openFailures");
        QTest::addColumn<bool>("stalls");
        QTest::addColumn<int>("result");
        QTest::newRow("opens") << 0 << false << int(ThreadedTonePlayer::OpenResult::Opened);
        QTest::newRow("refuses") << 1 << false << int(ThreadedTonePlayer::OpenResult::Failed);
        QTest::newRow("does not answer")
            << 0 << true << int(ThreadedTonePlayer::OpenResult::NoAnswer);
    }
    void openWaitsNoLongerThanAsked()
    {
        QFETCH(int, openFailures);
        QFETCH(bool, stalls);
        QFETCH(int, result);
        const auto sharedClock = std::make_shared<FakeClock>();
        FakeClock &clock = *sharedClock;
        FakeDevices devices(clock);
        devices.openFailures = openFailures;
        devices.stallOpen = stalls;
        ThreadedTonePlayer player(devices.opener(), sharedClock);
        if (stalls)
            clock.runOutNextWait(1);
        QCOMPARE(int(player.open(500)), result);
        QCOMPARE(clock.microseconds(), std::int64_t(stalls ? 500000 : 0));
        if (stalls) {
            clock.runOutNextWait(1);
            player.play(440, 200); // still opening: held for its length, not heard
            QCOMPARE(clock.microseconds(), std::int64_t(700000));
            devices.release();
            QVERIFY(waitUntilIdle(player));
        }
        player.play(880, 200);
        QCOMPARE(devices.heard(), QStringLiteral("1:880/200"));
        QVERIFY(!clock.unplannedWaits);
    }

    // A player whose device never comes back from a call ends all the same, after a short
    // wait; the worker left behind closes the device once the call returns.
    void stuckWorkerIsLeftBehind()
    {
        const auto sharedClock = std::make_shared<FakeClock>();
        FakeClock &clock = *sharedClock;
        FakeDevices devices(clock);
        {
            ThreadedTonePlayer player(devices.opener(), sharedClock);
            devices.script({Does::Stall});
            clock.runOutNextWait(1);
            player.play(440, 200);
            QCOMPARE(clock.microseconds(), 200000 + Margin);
            clock.runOutNextWait(1);
        }
        QCOMPARE(clock.microseconds(),
                 200000 + Margin + std::int64_t(ThreadedTonePlayer::ExitWait) * 1000);
        QCOMPARE(devices.closes.load(), 0);
        // The process's way out sees it still inside the device...
        clock.runOutNextWait(1);
        QVERIFY(!ThreadedTonePlayer::waitForAllWorkers(clock, clock.microseconds() + 250000));
        devices.release();
        // ...and gone once its call has returned and it has closed the device.
        QVERIFY(ThreadedTonePlayer::waitForAllWorkers(clock, clock.microseconds() + 250000));
        QCOMPARE(devices.closes.load(), 1);
        QVERIFY(!clock.unplannedWaits);
    }

    // A worker left behind while the clock is slow to answer it gets its answer after the
    // player and the test have let go of the clock: it still reads a clock that is there,
    // and lets go of it when it ends.
    void workerLeftBehindOwnsTheClock()
    {
        // Allocated apart from its count, so that its memory is freed once nobody owns it,
        // watched or not, and a late reading is a use after free under AddressSanitizer.
        std::shared_ptr<FakeClock> clock(new FakeClock);
        FakeDevices devices(*clock);
        const auto gate = std::make_shared<Gate>();
        clock->answerOtherThreadsAfter(gate);
        {
            ThreadedTonePlayer player(devices.opener(), clock);
            clock->runOutNextWait(0);
            player.play(440, 200);
            QVERIFY2(gate->someoneWaits(), "the worker never asked the clock");
            clock->runOutNextWait(0);
        }
        const std::weak_ptr<FakeClock> watch = clock;
        clock.reset();
        QVERIFY(!watch.expired());
        gate->open(); // the worker reads the clock now (use after free, were it gone)
        QElapsedTimer guard;
        guard.start();
        while (!watch.expired() && guard.elapsed() < 10000)
            QThread::usleep(100);
        QVERIFY2(watch.expired(), "the worker kept the clock after it ended");
        QCOMPARE(devices.heard(), QString()); // the tone's time had passed: dropped
        QCOMPARE(devices.closes.load(), 1);
    }

    // A caller whose tone the device has taken returns at the tone's end, woken by the worker:
    // on a clock whose wait ends only when it is notified (no polling, no deadline), a wake-up
    // the worker does not send leaves the caller waiting until the guard gives up, and the
    // wait then runs out its margin, holding the tone FinishMargin too long. The device takes
    // real time over each tone, so the caller is waiting when the worker finishes.
    void callerWakesAtTheToneEnd()
    {
        class NotifiedClock final : public TickClock
        {
        public:
            std::uint32_t tickCount() override { return std::uint32_t(m_now / 1000); }
            void sleep(std::uint32_t milliseconds) override
            {
                m_now += std::int64_t(milliseconds) * 1000;
            }
            std::int64_t microseconds() override { return m_now; }
            void sleepUntil(std::int64_t deadline) override
            {
                if (deadline > m_now)
                    m_now = deadline;
            }
            bool waitUntil(std::int64_t deadline, std::unique_lock<std::mutex> &lock,
                           std::condition_variable &wake,
                           const std::function<bool()> &ready) override
            {
                // A wait that runs out means no notification came, whatever `ready` says now.
                while (!ready()) {
                    if (wake.wait_for(lock, std::chrono::seconds(5)) == std::cv_status::timeout) {
                        missed = true;
                        sleepUntil(deadline);
                        return ready();
                    }
                }
                return true;
            }
            std::atomic<bool> missed{false};

        private:
            std::atomic<std::int64_t> m_now{0};
        };
        class SlowOutput final : public ToneOutput
        {
        public:
            ToneResult play(std::int32_t, std::int32_t, std::int64_t) override
            {
                QThread::msleep(30);
                return ToneResult::Played;
            }
        };
        const auto clock = std::make_shared<NotifiedClock>();
        ThreadedTonePlayer player([] { return std::make_unique<SlowOutput>(); }, clock);
        QCOMPARE(player.open(5000), ThreadedTonePlayer::OpenResult::Opened);
        for (int tone = 0; tone < 3; ++tone) {
            const std::int64_t start = clock->microseconds();
            player.play(440, 60);
            QCOMPARE(clock->microseconds() - start, std::int64_t(60000));
        }
        QVERIFY(!clock->missed);
    }

    // The system clock blocks in its wait, asking `ready` only when woken (by a notification
    // or the deadline), never polling it; it never returns before the deadline unless ready.
    void monotonicClockWaitsWithoutPolling()
    {
        MonotonicTickClock clock;
        std::mutex mutex;
        std::condition_variable wake;
        int asked = 0;
        bool set = false;
        std::unique_lock lock(mutex);
        const std::int64_t deadline = clock.microseconds() + 50000;
        QVERIFY(!clock.waitUntil(deadline, lock, wake, [&] {
            ++asked;
            return set;
        }));
        QVERIFY(clock.microseconds() >= deadline);
        // Once on entry and once at the deadline; polling every millisecond asks ~50 times.
        QVERIFY2(asked <= 4, qPrintable(QStringLiteral("asked %1 times").arg(asked)));

        std::thread setter([&] {
            QThread::msleep(20);
            {
                std::lock_guard setLock(mutex);
                set = true;
            }
            wake.notify_one();
        });
        const std::int64_t far = clock.microseconds() + 10000000;
        asked = 0;
        const bool ready = clock.waitUntil(far, lock, wake, [&] {
            ++asked;
            return set;
        });
        lock.unlock();
        setter.join();
        QVERIFY(ready);
        QVERIFY(clock.microseconds() < far);
        QVERIFY2(asked <= 4, qPrintable(QStringLiteral("asked %1 times").arg(asked)));
    }
};

QTEST_GUILESS_MAIN(TestThreadedTonePlayer)
#include "tst_threadedtoneplayer.moc"
