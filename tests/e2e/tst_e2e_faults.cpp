// The real program where something it needs is missing: no display at all,
// no OpenGL, no audio device. Each ends the way a pupil's teacher can
// understand, never with a crash. And a test that dies takes the program it
// started with it.
#include "XSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>

using namespace tavolim::e2e;

namespace {

// Run with this argument, the test starts the program, prints its process id
// and waits to be killed: a test that dies while the program runs.
constexpr char StartProgramAndWait[] = "--start-program-and-wait";

int startProgramAndWait(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ProgramRun run;
    run.start();
    if (!run.started())
        return 1;
    std::printf("%lld\n", static_cast<long long>(run.pid()));
    std::fflush(stdout);
    QTest::qSleep(60000);
    return 0;
}

// Whether process \a pid still runs (a zombie has ended).
bool runs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

} // namespace

class TestE2eFaults : public QObject
{
    Q_OBJECT

private:
    XSession x;

    // Clicks "Fechar" right after Enter has sent a wrong answer and returns
    // the time from Enter to the window's going: the answer's tune, if it
    // plays, holds the click until it is over, then the farewell second runs.
    // (The window, not the process: the end of a process takes a varying
    // time, long under sanitizers.)
    qint64 wrongAnswerThenFechar(bool soundOff)
    {
        // No configuration, so no device: "default" cannot be opened.
        QTemporaryDir home;
        ProgramRun run;
        run.start({}, {QStringLiteral("ALSA_CONFIG_PATH=/dev/null"),
                       QStringLiteral("HOME=") + home.path()});
        if (!run.started())
            return -1;
        const std::optional<TopWindow> w =
            x.waitForWindow(QStringLiteral("Tavolim"), ClientSize, true, 15000);
        if (!w)
            return -1;
        const QPoint origin = w->geometry.topLeft();
        if (!passSplash(x, *w).isEmpty())
            return -1;
        if (soundOff && !clickAt(origin + DesligarSomCentre))
            return -1;
        QElapsedTimer clock;
        clock.start();
        if (!pressKey(QStringLiteral("Return")) || !clickAt(origin + FecharCentre) ||
            !x.waitForWindowGone(w->id, 10000))
            return -1;
        const qint64 took = clock.elapsed();
        if (!run.waitForExit(10000))
            return -1;
        if (run.crashed() || run.exitCode() != 0 || !run.errors().isEmpty()) {
            qWarning("exit %d, errors: %s", run.exitCode(), qPrintable(run.errors()));
            return -1;
        }
        return took;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
        QVERIFY2(x.connected(), "needs an X display (run under xvfb-run)");
    }

    void noDisplay_data()
    {
        QTest::addColumn<QStringList>("unset");
        QTest::addColumn<QStringList>("set");
        QTest::newRow("DISPLAY unset")
            << QStringList{"DISPLAY", "WAYLAND_DISPLAY"} << QStringList{};
        QTest::newRow("DISPLAY names no server")
            << QStringList{"WAYLAND_DISPLAY"} << QStringList{"DISPLAY=:9999"};
    }
    void noDisplay()
    {
        QFETCH(QStringList, unset);
        QFETCH(QStringList, set);
        ProgramRun run;
        run.start(unset, set);
        QVERIFY(run.started());
        QVERIFY(run.waitForExit(10000));
        QVERIFY2(!run.crashed(), "crashed instead of saying why");
        QCOMPARE(run.exitCode(), 1);
        const QString errors = run.errors();
        QVERIFY2(errors.contains(QLatin1String("display")), qPrintable(errors));
        QVERIFY2(errors.contains(QLatin1String("Tavolim needs a graphical desktop")),
                 qPrintable(errors));
    }

    void openGlUnavailable()
    {
        ProgramRun run;
        run.start({}, {QStringLiteral("QT_XCB_GL_INTEGRATION=none")});
        QVERIFY(run.started());
        // An error box titled like the program, and never the main window.
        const std::optional<TopWindow> box =
            x.waitForWindow(QStringLiteral("Tavolim"), ClientSize, false, 15000);
        QVERIFY2(box, "no error box");
        QVERIFY(x.windowsNamed(QStringLiteral("Tavolim")).size() == 1);
        const PixelCensus shown = census(x.grab(box->geometry));
        QVERIFY2(shown.black > 50, "the box shows no message");
        QVERIFY(!run.waitForExit(300)); // it waits for the user

        QVERIFY(xdotool(
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(box->id)}));
        QVERIFY(pressKey(QStringLiteral("Return")));
        QVERIFY2(run.waitForExit(10000), "the box did not close on Enter");
        QVERIFY(!run.crashed());
        QCOMPARE(run.exitCode(), 1);
        // The same message goes to standard error, for logs.
        QVERIFY2(run.errors().contains(QLatin1String("tavolim: wglCreateContext failed")),
                 qPrintable(run.errors()));
    }

    // Without an audio device the tunes are silent but keep their length, so
    // the pauses a pupil sees are the same with or without sound.
    void noAudioDeviceKeepsTuneTiming()
    {
        const qint64 withSound = wrongAnswerThenFechar(false);
        QVERIFY2(withSound > 0, "the run with sound on failed");
        const qint64 withoutSound = wrongAnswerThenFechar(true);
        QVERIFY2(withoutSound > 0, "the run with sound off failed");
        const qint64 tune = withSound - withoutSound;
        qInfo("Enter to window gone: sound on %lld ms, off %lld ms", withSound, withoutSound);
        QVERIFY2(withoutSound >= 900, qPrintable(QString::number(withoutSound)));
        QVERIFY2(tune >= 450 && tune <= 1000,
                 qPrintable(
                     QStringLiteral("sound on %1 ms, off %2 ms").arg(withSound).arg(withoutSound)));
    }

    // A test killed while the program it started runs (by hand, by CTest's
    // timeout) leaves no program behind: the kernel ends it with the test.
    void programEndsWithItsTest()
    {
        QProcess test;
        endWithTheTest(test);
        test.start(QCoreApplication::applicationFilePath(), {QLatin1String(StartProgramAndWait)});
        QVERIFY(test.waitForStarted(5000));
        QVERIFY(test.waitForReadyRead(15000));
        const qint64 program = test.readLine().trimmed().toLongLong();
        QVERIFY(program > 0);
        QVERIFY2(x.waitForWindow(QStringLiteral("Tavolim"), ClientSize, true, 15000),
                 "the main window never mapped");
        ::kill(pid_t(test.processId()), SIGKILL);
        QVERIFY(test.waitForFinished(5000));
        const bool ended = QTest::qWaitFor([program] { return !runs(program); }, 5000);
        if (!ended)
            ::kill(pid_t(program), SIGKILL);
        QVERIFY2(ended, "the program outlived the test that started it");
    }
};

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], StartProgramAndWait) == 0)
        return startProgramAndWait(argc, argv);
    QCoreApplication app(argc, argv);
    TestE2eFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_e2e_faults.moc"
