// The real program under a window manager (openbox on a private Xvfb): its
// window gets a frame and the place it asks for, and closing it with the
// frame's close button ends it with status 0 during the splash, during a tune
// and during the pause after an answer.
#include "DesktopServices.h"

using namespace tavolim::e2e;
using namespace tavolim::desktop;

namespace {

struct ManagedWindow
{
    QString id;
    QRect client;       // root coordinates
    QList<int> extents; // frame: left, right, top, bottom
};

// The program's window among those the window manager manages.
std::optional<ManagedWindow> managedWindow(const QString &title)
{
    const QString clients = toolOutput(
        QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch &m : hex.globalMatch(clients)) {
        const QString id = m.captured(0);
        const QString props = toolOutput(QStringLiteral("xprop"),
                                         {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME"),
                                          QStringLiteral("_NET_FRAME_EXTENTS")});
        if (!props.contains(QStringLiteral("= \"%1\"").arg(title)))
            continue;
        const std::optional<QRect> client = windowGeometry(id);
        if (!client)
            continue;
        return ManagedWindow{id, *client,
                             numbersAfter(props, QStringLiteral("_NET_FRAME_EXTENTS(CARDINAL) ="))};
    }
    return std::nullopt;
}

} // namespace

class TestDesktopWm : public QObject
{
    Q_OBJECT

private:
    PrivateXServer m_x;
    Service m_wm{QStringLiteral("openbox")};
    std::unique_ptr<XSession> m_session;

    std::optional<ManagedWindow> startAndManage(ProgramRun &run)
    {
        run.start();
        if (!run.started())
            return std::nullopt;
        std::optional<ManagedWindow> w;
        waitUntil(
            [&] {
                w = managedWindow(QStringLiteral("Tavolim"));
                return w && w->client.size() == ClientSize && w->extents.size() == 4;
            },
            15000);
        return w;
    }

    // The close button sits at the right end of openbox's title bar.
    static QPoint closeButton(const ManagedWindow &w)
    {
        return {w.client.right() + w.extents[1] - 10, w.client.top() - w.extents[2] / 2};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
        QVERIFY(m_x.start());
        QVERIFY(m_wm.start(QStringLiteral("openbox"), {}));
        // The window manager is ready once it names itself on the root window.
        QVERIFY2(waitUntil(
                     [] {
                         return toolOutput(QStringLiteral("xprop"),
                                           {QStringLiteral("-root"),
                                            QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                             .contains(QStringLiteral("window id"));
                     },
                     15000),
                 qPrintable(m_wm.output()));
        m_session = std::make_unique<XSession>();
        QVERIFY(m_session->connected());
    }

    void decoratedAndPlaced()
    {
        Stopwatch time("decoratedAndPlaced");
        ProgramRun run;
        const std::optional<ManagedWindow> w = startAndManage(run);
        QVERIFY2(w, "the window manager never managed the window");
        // A frame all round, with a title bar on top.
        const QList<int> &e = w->extents;
        QVERIFY2(e[0] >= 1 && e[1] >= 1 && e[2] >= 10 && e[3] >= 1,
                 qPrintable(
                     QStringLiteral("frame %1,%2,%3,%4").arg(e[0]).arg(e[1]).arg(e[2]).arg(e[3])));
        // The frame's outer corner is where the program asked for, and the
        // whole window is on the screen.
        QCOMPARE(w->client.topLeft() - QPoint(e[0], e[2]), QPoint(192, 114));
        QVERIFY(QRect(QPoint(0, 0), m_session->screenSize()).contains(w->client));
        // The screen shows the splash in the frame's client area.
        QVERIFY(
            m_session->waitForScreen(PanelRect.translated(w->client.topLeft()), showsSplash, 5000));
        QVERIFY(clickAt(closeButton(*w)));
        QVERIFY(run.waitForExit(10000));
    }

    void closedByTheFrame_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::newRow("during the splash") << QStringLiteral("splash");
        QTest::newRow("during a tune") << QStringLiteral("tune");
        QTest::newRow("during the pause after an answer") << QStringLiteral("pause");
    }
    void closedByTheFrame()
    {
        QFETCH(QString, phase);
        Stopwatch time("closedByTheFrame");
        ProgramRun run;
        const std::optional<ManagedWindow> w = startAndManage(run);
        QVERIFY2(w, "the window manager never managed the window");
        const QPoint at = w->client.topLeft();
        QVERIFY(m_session->waitForScreen(PanelRect.translated(at), showsSplash, 5000));
        if (phase != QLatin1String("splash")) {
            QVERIFY(clickAt(SplashPoint + at));
            QVERIFY2(m_session->waitForScreen(PanelRect.translated(at), showsFigure, 5000),
                     "no figure after the splash was clicked");
            const QRect memo = QRect(336, 16, 200, 60).translated(at);
            const QImage question = m_session->grab(memo);
            // The empty answer box has the focus: Enter sends a wrong answer.
            QVERIFY(pressKey(QStringLiteral("Return")));
            if (phase == QLatin1String("tune")) {
                QTest::qSleep(100);
            } else {
                QVERIFY2(waitUntil([&] { return m_session->grab(memo) != question; }, 3000),
                         "the answer got no reply");
                QTest::qSleep(800); // the tune is over, the 4 s pause is not
            }
        }

        QVERIFY(clickAt(closeButton(*w)));
        QVERIFY2(run.waitForExit(10000), "still running after the frame's close button");
        QVERIFY(!run.crashed());
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.errors(), QString());
    }
};

QTEST_GUILESS_MAIN(TestDesktopWm)
#include "tst_desktop_wm.moc"
