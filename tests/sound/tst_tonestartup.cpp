// The tone player when no thread is to be had (the address space capped, as
// when a system runs out of threads or memory): at start-up the program goes
// on with the speaker path, as it does when no audio device opens; and a
// worker stuck in its device that cannot be replaced is kept, the tones held
// silent, and the player still ends cleanly. Alone in its process, since only
// the first choice of the path counts.
#include "sound/ThreadedTonePlayer.h"
#include "sound/TickClock.h"
#include "sound/ToneDevices.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>

using namespace tavolim;

namespace {

// The process's address space now, in bytes.
rlim_t addressSpaceInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return rlim_t(statm.readAll().split(' ').value(0).toULongLong()) *
           rlim_t(sysconf(_SC_PAGESIZE));
}

// Caps the address space a little above what is in use for its lifetime: a new thread's
// stack (8 MB here) cannot be mapped then.
class AddressSpaceCap
{
public:
    AddressSpaceCap()
    {
        const rlim_t inUse = addressSpaceInUse();
        m_ok = inUse > 0 && getrlimit(RLIMIT_AS, &m_saved) == 0;
        rlimit capped = m_saved;
        capped.rlim_cur = inUse + (2u << 20);
        m_ok = m_ok && setrlimit(RLIMIT_AS, &capped) == 0;
    }
    ~AddressSpaceCap()
    {
        if (m_ok)
            setrlimit(RLIMIT_AS, &m_saved);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    bool m_ok = false;
};

// Fake time that moves only when slept on, and a wait for the worker that is not answered at
// once runs to its deadline, once `beforeRunningOut` has returned: the device here never
// answers until released.
class StepClock final : public TickClock
{
public:
    std::function<void()> beforeRunningOut = [] {};

    std::uint32_t tickCount() override { return std::uint32_t(m_now / 1000); }
    void sleep(std::uint32_t milliseconds) override { m_now += std::int64_t(milliseconds) * 1000; }
    std::int64_t microseconds() override { return m_now; }
    void sleepUntil(std::int64_t deadline) override
    {
        if (deadline > m_now)
            m_now = deadline;
    }
    bool waitUntil(std::int64_t deadline, std::unique_lock<std::mutex> &lock,
                   std::condition_variable &, const std::function<bool()> &ready) override
    {
        if (ready())
            return true;
        // The worker needs the lock to take its request.
        lock.unlock();
        beforeRunningOut();
        lock.lock();
        sleepUntil(deadline);
        return ready();
    }

private:
    std::atomic<std::int64_t> m_now{1000000};
};

// A device whose tones never end until released: a plugin wedged in a call.
struct WedgedDevice
{
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool released = false;

    class Output final : public ToneOutput
    {
    public:
        explicit Output(WedgedDevice &device) : m_device(device) {}
        ToneResult play(std::int32_t, std::int32_t, std::int64_t) override
        {
            std::unique_lock lock(m_device.mutex);
            m_device.inside = true;
            m_device.changed.notify_all();
            m_device.changed.wait(lock, [this] { return m_device.released; });
            return ToneResult::Late;
        }

    private:
        WedgedDevice &m_device;
    };

    bool waitUntilInside()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return inside; });
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
};

} // namespace

class TestToneStartUp : public QObject
{
    Q_OBJECT

private slots:
    // With the address space capped a little above what is in use, a new
    // thread's stack (8 MB here) cannot be mapped: thread creation fails as
    // it does when a system runs out of threads or memory.
    void noThreadForThePlayerLeavesTheSpeakerPath()
    {
        TonePath path = TonePath::Audio;
        bool threw = false;
        {
            AddressSpaceCap cap;
            QVERIFY(cap.ok());
            try {
                path = InitToneGenerator("null"); // ALSA's null device opens everywhere
            } catch (...) {
                threw = true;
            }
        }
        QVERIFY(!threw);
        QCOMPARE(path, TonePath::Speaker);
        QCOMPARE(CurrentTonePath(), TonePath::Speaker); // chosen, not tried again
    }

    // A worker stuck in its device is due to be replaced, but no thread is to be had: the
    // tone is held for its length all the same, the stuck worker stays, and the player ends
    // by leaving it behind, with no exception and no abort.
    void noThreadForAReplacementKeepsTheStuckWorker()
    {
        const auto clock = std::make_shared<StepClock>();
        WedgedDevice device;
        // The worker must be in the device before the tone's time runs out, or it drops it.
        clock->beforeRunningOut = [&device] { device.waitUntilInside(); };
        bool threw = false;
        {
            ThreadedTonePlayer player(
                [&device] { return std::make_unique<WedgedDevice::Output>(device); }, clock);
            player.play(440, 200);
            QVERIFY2(device.waitUntilInside(), "the worker never reached the device");
            clock->sleep(ThreadedTonePlayer::ReplaceAfter);
            const std::int64_t start = clock->microseconds();
            {
                AddressSpaceCap cap;
                QVERIFY(cap.ok());
                try {
                    player.play(880, 200);
                } catch (...) {
                    threw = true;
                }
            }
            QVERIFY(!threw);
            QCOMPARE(clock->microseconds() - start, std::int64_t(200000));
        } // ends the player, leaving the stuck worker behind
        device.release();
        MonotonicTickClock realClock;
        QVERIFY2(
            ThreadedTonePlayer::waitForAllWorkers(realClock, realClock.microseconds() + 10000000),
            "the worker left behind never ended");
    }
};

QTEST_GUILESS_MAIN(TestToneStartUp)
#include "tst_tonestartup.moc"
