// The real program typed into through the X server's keyboard: accents made
// with dead keys are characters like any other and never reach the answer box;
// Delete, to which X gives a character of its own, deletes.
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
        typeAndRead({QStringLiteral("3"), QStringLiteral("dead_acute"), QStringLiteral("a"),
                     QStringLiteral("dead_tilde"), QStringLiteral("o"), QStringLiteral("4")},
                    QStringLiteral("34"));
    }

    // X sends Delete with the text "\x7f"; it is a key that makes no
    // character, and deletes the character after the cursor.
    void deleteDeletes()
    {
        typeAndRead({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                     QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Delete")},
                    QStringLiteral("13"));
    }

private:
    // Starts the program, clicks the splash away, presses \a keys into the
    // answer box, which "Novo Desenho" has given the focus, and compares what
    // the box then holds with \a box.
    void typeAndRead(const QStringList &keys, const QString &box)
    {
        ProgramRun run;
        run.start();
        QVERIFY(run.started());
        const std::optional<TopWindow> w =
            x.waitForWindow(QStringLiteral("Tavolim"), ClientSize, true, 15000);
        QVERIFY2(w, "the main window never mapped");
        const QString splash = passSplash(x, *w);
        QVERIFY2(splash.isEmpty(), qPrintable(splash));

        QVERIFY(xdotool(QStringList{QStringLiteral("key")} + keys));
        const std::optional<QString> read = readAnswerBox();
        QVERIFY2(read, "the box's text could not be copied");
        QCOMPARE(*read, box);

        x.closeByFrame(w->id);
        QVERIFY(run.waitForExit(10000));
        QCOMPARE(run.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2eTyping)
#include "tst_e2e_typing.moc"
