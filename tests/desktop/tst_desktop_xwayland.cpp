// The real program on XWayland: weston with its headless back-end (pixman
// renderer, so that its output can be read) starts Xwayland, and the program
// runs on that X server, as it does on a Wayland desktop without Qt's Wayland
// platform (here it is given the X display alone). The window maps, a click on
// the splash takes it away, the figure is drawn (read back from the
// compositor's own output with weston-screenshooter), and "Fechar" ends it
// with status 0.
#include "DesktopServices.h"

#include <QFile>

using namespace tavolim::e2e;
using namespace tavolim::desktop;

namespace {

// A plain background, so that the drawing's grey is found only on the panel.
constexpr char WestonIni[] = "[core]\nidle-time=0\n"
                             "[shell]\nbackground-color=0xff203050\npanel-position=none\n";

// The bounding box of the pixels of the panel's grey (0.8) in \a image.
QRect greyArea(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && std::abs(qRed(p) - 204) <= 2)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

class TestDesktopXwayland : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime; // XDG_RUNTIME_DIR of the compositor, mode 0700
    Service m_weston{QStringLiteral("weston")};
    QProcessEnvironment m_env;
    QByteArray m_previousDisplay;

    // The compositor's output, as weston-screenshooter saves it.
    QImage screenshot()
    {
        QDir dir(m_runtime.filePath(QStringLiteral("shots")));
        dir.mkpath(QStringLiteral("."));
        for (const QString &old : dir.entryList({QStringLiteral("*.png")}))
            dir.remove(old);
        QProcess shooter;
        shooter.setProcessEnvironment(m_env);
        shooter.setWorkingDirectory(dir.path());
        endWithTheTest(shooter);
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
            return {};
        const QStringList shots = dir.entryList({QStringLiteral("*.png")});
        return shots.isEmpty() ? QImage() : QImage(dir.filePath(shots.first()));
    }

    // What X window \a id shows (Xwayland keeps each window's contents).
    QImage windowImage(const QString &id)
    {
        const QString file = m_runtime.filePath(QStringLiteral("window.png"));
        QFile::remove(file);
        runTool(QStringLiteral("import"), {QStringLiteral("-window"), id, file}, m_env);
        return QImage(file);
    }

    // The innermost native window under \a id with geometry \a geometry (the
    // scroll area, its viewport and the client area lie one in the other),
    // or \a id itself when there is none.
    QString innermostChild(const QString &id, const QString &geometry)
    {
        QString found = id;
        QString at = id;
        for (int depth = 0; depth < 8; ++depth) {
            const QString children =
                toolOutput(QStringLiteral("xwininfo"),
                           {QStringLiteral("-children"), QStringLiteral("-id"), at}, m_env);
            QString next;
            for (const QString &line : children.split(QLatin1Char('\n')))
                if (line.contains(QLatin1Char(' ') + geometry + QLatin1Char(' ')))
                    next = line.trimmed().section(QLatin1Char(' '), 0, 0);
            if (next.isEmpty())
                break;
            found = at = next;
        }
        return found;
    }

    // The program's top-level X window: the first window titled Tavolim with
    // the client size (its native children carry the title too).
    std::optional<std::pair<QString, QRect>> programWindow()
    {
        const QString ids = toolOutput(QStringLiteral("xdotool"),
                                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("^Tavolim$")},
                                       m_env);
        QList<int> sorted;
        for (const QString &id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            sorted << id.toInt();
        std::sort(sorted.begin(), sorted.end());
        for (int id : sorted) {
            const std::optional<QRect> g = windowGeometry(QString::number(id));
            if (g && g->size() == ClientSize)
                return std::make_pair(QString::number(id), *g);
        }
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
        QVERIFY(m_runtime.isValid());
        const QString ini = m_runtime.filePath(QStringLiteral("weston.ini"));
        const QString log = m_runtime.filePath(QStringLiteral("weston.log"));
        QFile config(ini);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(WestonIni);
        config.close();

        const QString socket = QStringLiteral("tavolim-%1").arg(QCoreApplication::applicationPid());
        m_env = toolEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        m_env.remove(QStringLiteral("DISPLAY"));
        QVERIFY(
            m_weston.start(QStringLiteral("weston"),
                           {QStringLiteral("--backend=headless-backend.so"),
                            QStringLiteral("--use-pixman"), QStringLiteral("--xwayland"),
                            QStringLiteral("--width=1280"), QStringLiteral("--height=1024"),
                            QStringLiteral("--socket=") + socket, QStringLiteral("--config=") + ini,
                            QStringLiteral("--debug"), QStringLiteral("--log=") + log},
                           m_env));
        // Weston names the X display it listens on for Xwayland.
        QString display;
        const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
        waitUntil(
            [&] {
                QFile f(log);
                if (f.open(QIODevice::ReadOnly))
                    display = listening.match(QString::fromUtf8(f.readAll())).captured(1);
                return !display.isEmpty() || !m_weston.running();
            },
            15000);
        QVERIFY2(!display.isEmpty(), qPrintable(m_weston.output()));
        m_env.insert(QStringLiteral("DISPLAY"), display);
        m_previousDisplay = qgetenv("DISPLAY");
        qputenv("DISPLAY", display.toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    void cleanupTestCase()
    {
        m_weston.stop();
        qputenv("DISPLAY", m_previousDisplay);
    }

    void splashFigureAndFechar()
    {
        Stopwatch time("splashFigureAndFechar");
        ProgramRun run;
        QElapsedTimer sinceStart;
        sinceStart.start();
        // Clicks can only be sent to the window itself here (see below), as
        // core X events, which Qt reads only with XInput 2 off.
        run.start({QStringLiteral("WAYLAND_DISPLAY")}, {QStringLiteral("QT_XCB_NO_XI2=1")});
        QVERIFY(run.started());
        std::optional<std::pair<QString, QRect>> w;
        QVERIFY2(waitUntil([&] { return (w = programWindow()).has_value(); }, 20000),
                 "the window never mapped on Xwayland");
        const QString id = w->first;

        // The splash covers the panel (read from the X server's copy of the window).
        QVERIFY2(
            waitUntil([&] { return showsSplash(census(windowImage(id).copy(PanelRect))); }, 5000),
            "no splash");
        // Xwayland here takes no XTEST clicks (it aborted on one) and no pointer
        // warps, so the click is sent to the window the splash is drawn on.
        // A pupil clicks once the compositor shows the window: its white
        // splash on the plain background.
        QVERIFY2(waitUntil([&] { return census(screenshot()).white > 150000; }, 10000),
                 "the compositor never showed the window");
        // The splash is drawn on the client area's window, the innermost
        // window of the client's size.
        const QString client = innermostChild(id, QStringLiteral("681x338+0+0"));
        // The click goes to the splash where "Fechar" lies beneath it. Taken
        // by the splash, it takes the splash away and the program goes on;
        // had the splash's own six seconds taken it away first (the test's
        // steps slowed by a busy machine), the click would press "Fechar" and
        // the program would end a second later. So the click is judged by
        // what it did, whenever it came.
        QVERIFY(sendClick(client.toUInt(nullptr, 0), FecharCentre));
        QElapsedTimer sinceClick;
        sinceClick.start();
        qInfo("window %s at %d,%d, client area %s, clicked %lld ms after the start", qPrintable(id),
              w->second.x(), w->second.y(), qPrintable(client), sinceStart.elapsed());
        QVERIFY2(
            waitUntil([&] { return showsFigure(census(windowImage(id).copy(PanelRect))); }, 10000),
            "no figure after the click");
        // "Fechar" closes a second after it is pressed: the program still runs
        // well past that.
        QVERIFY2(!run.waitForExit(int(std::max<qint64>(0, 2500 - sinceClick.elapsed()))),
                 "ended after the click: it pressed \"Fechar\", the splash had gone by itself");

        // The compositor's output shows the figure: the panel's grey fills an
        // area of the panel's size, with outlines and a fill on it.
        QImage shot;
        QRect panel;
        const bool drawn = waitUntil(
            [&] {
                shot = screenshot();
                // The panel is the top-left-most area of that grey (the
                // buttons' shading may show it too, further right).
                panel = QRect(greyArea(shot).topLeft(), PanelRect.size());
                return showsFigure(census(shot.copy(panel))) &&
                       greyArea(shot.copy(panel)).size() == PanelRect.size();
            },
            10000);
        if (!drawn && !shot.isNull())
            shot.save(m_runtime.filePath(QStringLiteral("last-shot.png")));
        QVERIFY2(drawn, qPrintable(QStringLiteral("grey area %1,%2 %3x%4; %5")
                                       .arg(panel.x())
                                       .arg(panel.y())
                                       .arg(panel.width())
                                       .arg(panel.height())
                                       .arg(describe(census(shot.copy(panel))))));
        QVERIFY(showsFigure(census(windowImage(id).copy(PanelRect))));

        QElapsedTimer clock;
        clock.start();
        // From the answer box, the fourth Tab reaches "Fechar"; Enter presses it.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("--window"), id,
                         QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                         QStringLiteral("Tab"), QStringLiteral("Return")}));
        QVERIFY2(run.waitForExit(10000), "still running after Fechar");
        QVERIFY(!run.crashed());
        QCOMPARE(run.exitCode(), 0);
        QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestDesktopXwayland)
#include "tst_desktop_xwayland.moc"
