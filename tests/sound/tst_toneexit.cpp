// The process's way out with the tone generator's worker stuck inside the
// sound library. An ALSA file device whose file is a FIFO that nobody reads
// makes alsa-lib block in open(2) while it sets the device up, as a plugin
// blocks on a sound server that has gone away. The process must then end with
// its status, promptly, and without running its static destructors (nor the
// libraries' own clean-up) under that call; with a device that answers it
// exits normally, destructors and all. Each case runs in a child process: this
// same program, told by an environment variable to play the child's part.
#include "sound/ToneDevices.h"
#include "sound/untPCSpeaker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

using namespace tavolim;

namespace {

constexpr const char *ChildDevice = "TAVOLIM_TONE_EXIT_DEVICE";
constexpr int ChildStatus = 7;
const char *const DestructorsRan = "static destructors ran";

// Says so on standard error when the child's static destructors run.
struct DestructorWitness
{
    ~DestructorWitness()
    {
        if (std::getenv(ChildDevice)) {
            std::fputs(DestructorsRan, stderr);
            std::fputs("\n", stderr);
        }
    }
} witness;

// The child: a tone on the device, then the program's way out.
[[noreturn]] void child(const char *device)
{
    InitToneGenerator(device);
    PlayTone(440, 50);
    ExitAfterToneGenerator(ChildStatus);
}

} // namespace

class TestToneExit : public QObject
{
    Q_OBJECT

private slots:
    void endsWithoutDestructorsUnderAStuckCall_data()
    {
        QTest::addColumn<bool>("stuck");
        QTest::newRow("device answers") << false;
        QTest::newRow("device stuck in alsa-lib") << true;
    }
    void endsWithoutDestructorsUnderAStuckCall()
    {
        QFETCH(bool, stuck);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("tones"));
        if (stuck)
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(ChildDevice), QStringLiteral("file:'%1',raw").arg(file));
        process.setProcessEnvironment(env);
        QElapsedTimer took;
        took.start();
        process.start(QCoreApplication::applicationFilePath(), {});
        // A hang guard, not a timing: the child ends within about a second.
        const bool ended = process.waitForFinished(20000);
        if (!ended)
            process.kill();
        QVERIFY2(ended, "the process did not end");
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        qInfo("ended after %lld ms", took.elapsed());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), ChildStatus);
        QCOMPARE(errors.contains(QLatin1String(DestructorsRan)), !stuck);
    }
};

int main(int argc, char **argv)
{
    if (const char *device = std::getenv(ChildDevice))
        child(device);
    QCoreApplication app(argc, argv);
    TestToneExit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_toneexit.moc"
