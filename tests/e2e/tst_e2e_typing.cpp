// The real program typed into through the X server's keyboard: accents made
// with dead keys are characters like any other and never reach the answer box.
#include "AnswerBox.h"

using namespace tavolim::e2e;

class TestE2eTyping : public QObject
{
    Q_OBJECT

    XSession x;

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
        QVERIFY2(x.connected(), "needs an X display (run under xvfb-run)");
        QVERIFY2(x.depth() == 24, "the screen reading expects a 24-bit screen");
    }

    // xdotool gives the dead keys spare key codes of the server's layout; Qt
    // composes them with the next letter, so "á" and "õ" arrive composed.
    void deadKeysLeaveOnlyDigits()
    {
        ProgramRun run;
        run.start();
        QVERIFY(run.started());
        const std::optional<TopWindow> w =
            x.waitForWindow(QStringLiteral("Tavolim"), ClientSize, true, 15000);
        QVERIFY2(w, "the main window never mapped");
        const QString splash = passSplash(x, *w);
        QVERIFY2(splash.isEmpty(), qPrintable(splash));

        // "Novo Desenho" has given the box the focus.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("3"), QStringLiteral("dead_acute"),
                         QStringLiteral("a"), QStringLiteral("dead_tilde"), QStringLiteral("o"),
                         QStringLiteral("4")}));
        const std::optional<QString> box = readAnswerBox();
        QVERIFY2(box, "the box's text could not be copied");
        QCOMPARE(*box, QStringLiteral("34"));

        x.closeByFrame(w->id);
        QVERIFY(run.waitForExit(10000));
        QCOMPARE(run.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2eTyping)
#include "tst_e2e_typing.moc"
