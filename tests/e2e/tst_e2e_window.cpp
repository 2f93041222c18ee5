// The real program on the test's X display, used as a pupil uses it: the
// window maps where it should, the splash covers it, a click brings the first
// figure onto the screen, "Fechar" ends it a second later, and closing the
// window by its frame ends it at once in every phase.
#include "XSession.h"

using namespace tavolim::e2e;

class TestE2eWindow : public QObject
{
    Q_OBJECT

private:
    XSession x;

    QRect onScreen(const TopWindow &w, const QRect &client) const
    {
        return client.translated(w.geometry.topLeft());
    }
    QPoint onScreen(const TopWindow &w, QPoint client) const
    {
        return client + w.geometry.topLeft();
    }

    std::optional<TopWindow> startAndMap(ProgramRun &run)
    {
        run.start();
        if (!run.started())
            return std::nullopt;
        return x.waitForWindow(QStringLiteral("Tavolim"), ClientSize, true, 15000);
    }

    void dismissSplash(const TopWindow &w)
    {
        const QString failed = passSplash(x, w);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
        QVERIFY2(x.connected(), "needs an X display (run under xvfb-run)");
        QVERIFY2(x.depth() == 24, "the screen reading expects a 24-bit screen");
        QVERIFY(x.screenSize().width() >= 900 && x.screenSize().height() >= 500);
    }

    void splashFigureAndFechar()
    {
        ProgramRun run;
        const std::optional<TopWindow> w = startAndMap(run);
        QVERIFY2(w, "the main window never mapped");
        QCOMPARE(w->geometry.topLeft(), QPoint(192, 114));

        // The splash lies over the drawing panel (a native window): its white
        // and its title, not the panel's grey, are what the screen shows.
        QVERIFY(x.waitForScreen(onScreen(*w, PanelRect), showsSplash, 5000));
        QVERIFY(census(x.grab(onScreen(*w, QRect(40, 48, 260, 80)))).black > 1000);

        QVERIFY(clickAt(onScreen(*w, SplashPoint)));
        QVERIFY2(x.waitForScreen(onScreen(*w, PanelRect), showsFigure, 5000),
                 "no figure on screen after the splash was clicked");
        // A face shows beside the question.
        const PixelCensus face = census(x.grab(onScreen(*w, FacePanelRect)));
        QVERIFY(face.total - face.white > 1000);

        // Qt's coarse timers may fire up to 5 % early; the clock starts
        // before the click, so 950 ms is the least it can read.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(clickAt(onScreen(*w, FecharCentre)));
        QVERIFY2(run.waitForExit(10000), "still running after Fechar");
        const qint64 took = clock.elapsed();
        QVERIFY(!run.crashed());
        QCOMPARE(run.exitCode(), 0);
        QVERIFY2(took >= 950, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));
        QCOMPARE(run.errors(), QString());
    }

    void closedByFrame_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::newRow("during the splash") << QStringLiteral("splash");
        QTest::newRow("during a tune") << QStringLiteral("tune");
        QTest::newRow("during the pause after an answer") << QStringLiteral("pause");
    }
    void closedByFrame()
    {
        QFETCH(QString, phase);
        ProgramRun run;
        const std::optional<TopWindow> w = startAndMap(run);
        QVERIFY2(w, "the main window never mapped");
        if (phase == QLatin1String("splash")) {
            QVERIFY(x.waitForScreen(onScreen(*w, PanelRect), showsSplash, 5000));
        } else {
            dismissSplash(*w);
            if (QTest::currentTestFailed())
                return;
            const QRect memo = onScreen(*w, QRect(336, 16, 200, 60));
            const QImage question = x.grab(memo);
            // The box is empty and has the focus: Enter sends a wrong answer,
            // whose tune holds the program for about 600 ms.
            QVERIFY(pressKey(QStringLiteral("Return")));
            if (phase == QLatin1String("tune")) {
                QTest::qSleep(100);
            } else {
                QTest::qSleep(1200); // the tune is over, the 4 s pause is not
                QVERIFY2(x.grab(memo) != question, "the answer got no reply");
            }
        }

        // Timed to the window's going, not the process's end, which takes a
        // varying time (the OpenGL driver's teardown, a loaded machine).
        QElapsedTimer clock;
        clock.start();
        x.closeByFrame(w->id);
        QVERIFY2(x.waitForWindowGone(w->id, 10000), "the window stayed after the close");
        const qint64 took = clock.elapsed();
        QVERIFY2(run.waitForExit(10000), "still running after the close");
        QVERIFY(!run.crashed());
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.errors(), QString());
        if (phase == QLatin1String("tune")) // the close waits for the tune's end
            QVERIFY2(took >= 250, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));
        else // no farewell second
            QVERIFY2(took < 900, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));
    }
};

QTEST_GUILESS_MAIN(TestE2eWindow)
#include "tst_e2e_window.moc"
