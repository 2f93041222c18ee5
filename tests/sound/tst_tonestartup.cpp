// The start-up choice of the tone path when the audio player cannot have the
// thread it plays on: the program goes on with the speaker path, as it does
// when no audio device opens. Alone in its process, since only the first
// choice counts.
#include "sound/ToneDevices.h"

#include <QFile>
#include <QTest>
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
        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_AS, &saved) == 0);
        const rlim_t inUse = addressSpaceInUse();
        QVERIFY(inUse > 0);
        rlimit capped = saved;
        capped.rlim_cur = inUse + (2u << 20);
        QVERIFY(setrlimit(RLIMIT_AS, &capped) == 0);
        TonePath path = TonePath::Audio;
        bool threw = false;
        try {
            path = InitToneGenerator("null"); // ALSA's null device opens everywhere
        } catch (...) {
            threw = true;
        }
        setrlimit(RLIMIT_AS, &saved);
        QVERIFY(!threw);
        QCOMPARE(path, TonePath::Speaker);
        QCOMPARE(CurrentTonePath(), TonePath::Speaker); // chosen, not tried again
    }
};

QTEST_GUILESS_MAIN(TestToneStartUp)
#include "tst_tonestartup.moc"
