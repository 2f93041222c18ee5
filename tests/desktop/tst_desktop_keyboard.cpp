// The real program on a Brazilian keyboard, whose accents are dead keys, on an
// X server of the test's own: once with Qt's own input context composing the
// accents, once with IBus (its plain Brazilian keyboard engine, on a D-Bus
// session of the test's own). Accented letters typed that way never reach the
// answer box; the digit typed after them does.
#include "../e2e/AnswerBox.h"
#include "DesktopServices.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tavolim::e2e;
using namespace tavolim::desktop;

namespace {

// The keyboard tools and IBus's command line, slow on a busy machine.
constexpr int ToolTimeout = 20000;

const QStringList InputMethodVariables{"QT_IM_MODULE", "XMODIFIERS", "GTK_IM_MODULE",
                                       "IBUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"};

} // namespace

class TestDesktopKeyboard : public QObject
{
    Q_OBJECT

    PrivateXServer m_x;
    QTemporaryDir m_home; // the desktop's configuration and cache folders
    QElapsedTimer m_clock;

    /// Loads the Brazilian layout and checks that its accents are dead keys of
    /// the layout, so that xdotool presses those keys.
    void loadBrazilianLayout()
    {
        QString seen;
        const bool loaded = waitUntil(
            [&] {
                if (!runTool(QStringLiteral("setxkbmap"), {QStringLiteral("br")},
                             QProcessEnvironment::systemEnvironment(), ToolTimeout))
                    return false;
                seen = toolOutput(QStringLiteral("setxkbmap"), {"-query"},
                                  QProcessEnvironment::systemEnvironment(), ToolTimeout) +
                       toolOutput(QStringLiteral("xmodmap"), {"-pke"},
                                  QProcessEnvironment::systemEnvironment(), ToolTimeout);
                return seen.contains(QRegularExpression(QStringLiteral("layout:\\s+br\\b"))) &&
                       seen.contains(QLatin1String("dead_acute")) &&
                       seen.contains(QLatin1String("dead_tilde")) &&
                       seen.contains(QLatin1String("dead_circumflex"));
            },
            5000);
        QVERIFY2(loaded, qPrintable(QStringLiteral("no Brazilian layout: ") + seen.left(300)));
    }

private slots:
    void initTestCase()
    {
        m_clock.start();
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
        QVERIFY(m_home.isValid());
        // An X server of our own: its keyboard layout is ours to change. It
        // must not reset when its last client leaves, which would bring back
        // its own layout after every setxkbmap.
        QVERIFY(m_x.start({QStringLiteral("-noreset"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1280x1024x24")}));
        for (const QString &name : InputMethodVariables)
            qunsetenv(name.toLatin1());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", m_home.filePath(QStringLiteral("cache")).toLocal8Bit());
        loadBrazilianLayout();
        if (QTest::currentTestFailed())
            return;
        qInfo("X server %s with the Brazilian layout after %lld ms", qPrintable(m_x.display()),
              m_clock.elapsed());
    }

    void cleanupTestCase() { qInfo("all done after %lld ms", m_clock.elapsed()); }

    void deadKeysLeaveOnlyTheDigit_data()
    {
        QTest::addColumn<bool>("ibus");
        QTest::newRow("Qt's own input context") << false;
        QTest::newRow("IBus, Brazilian keyboard engine") << true;
    }

    void deadKeysLeaveOnlyTheDigit()
    {
        QFETCH(bool, ibus);
        QElapsedTimer clock;
        clock.start();
        Service bus(QStringLiteral("dbus-daemon"));
        Service ibusDaemon(QStringLiteral("ibus-daemon"));
        QStringList programEnv;
        if (ibus) {
            QProcessEnvironment env = toolEnvironment();
            QVERIFY2(bus.start(QStringLiteral("dbus-daemon"),
                               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")},
                               env),
                     "dbus-daemon did not start");
            const QString address =
                bus.waitForLine(QRegularExpression(QStringLiteral("^(unix:.*)$")), 10000);
            QVERIFY2(!address.isEmpty(), qPrintable(bus.output()));
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
            // No panel, no settings service: the daemon and its engines only.
            QVERIFY2(
                ibusDaemon.start(QStringLiteral("ibus-daemon"),
                                 {QStringLiteral("--single"), QStringLiteral("--panel=disable"),
                                  QStringLiteral("--emoji-extension=disable"),
                                  QStringLiteral("--config=disable")},
                                 env),
                "ibus-daemon did not start");
            // Programs find the daemon through the address file it writes.
            const QDir busFiles(m_home.filePath(QStringLiteral("config/ibus/bus")));
            QVERIFY2(waitUntil([&] { return !busFiles.entryList(QDir::Files).isEmpty(); }, 30000),
                     qPrintable(ibusDaemon.output()));
            const QString engine = QStringLiteral("xkb:br::por");
            QVERIFY2(waitUntil(
                         [&] {
                             return runTool(QStringLiteral("ibus"), {"engine", engine}, env,
                                            ToolTimeout) &&
                                    toolOutput(QStringLiteral("ibus"), {"engine"}, env, ToolTimeout)
                                            .trimmed() == engine;
                         },
                         20000),
                     "IBus did not take the Brazilian engine");
            // Choosing the engine loads its layout too (the same one), in the
            // background: load it here as well and check that it holds.
            loadBrazilianLayout();
            if (QTest::currentTestFailed())
                return;
            // Qt's IBus client logs each key it hands to IBus: the proof below
            // that the keys went that way and not through Qt's own composing.
            programEnv << QStringLiteral("QT_IM_MODULE=ibus")
                       << QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address
                       << QStringLiteral("QT_LOGGING_RULES=qt.qpa.input.methods.debug=true");
            qInfo("IBus ready after %lld ms", clock.elapsed());
        }

        XSession x;
        QVERIFY2(x.connected(), "cannot reach our X server");
        ProgramRun program;
        program.start(InputMethodVariables, programEnv);
        QVERIFY(program.started());
        const std::optional<TopWindow> w =
            x.waitForWindow(QStringLiteral("Tavolim"), ClientSize, true, 15000);
        QVERIFY2(w, "the main window never mapped");
        const QString splash = passSplash(x, *w);
        QVERIFY2(splash.isEmpty(), qPrintable(splash));

        // "Novo Desenho" has given the answer box the focus: ´ a, ~ o, ^ e, 7.
        QVERIFY(
            xdotool({QStringLiteral("key"), QStringLiteral("dead_acute"), QStringLiteral("a"),
                     QStringLiteral("dead_tilde"), QStringLiteral("o"),
                     QStringLiteral("dead_circumflex"), QStringLiteral("e"), QStringLiteral("7")}));
        const std::optional<QString> box = readAnswerBox();
        QVERIFY2(box, "the box's text could not be copied");
        QCOMPARE(*box, QStringLiteral("7"));
        x.closeByFrame(w->id);
        QVERIFY2(program.waitForExit(10000), "still running after the close");
        QCOMPARE(program.exitCode(), 0);
        if (ibus) { // IBus took the dead keys itself (its answer for them: true, handled)
            const QRegularExpression handed(
                QStringLiteral("filterEventFinished return \\d+ %1 \\d+ true").arg(0xfe51));
            QVERIFY2(program.errors().contains(handed), "the keys did not go through IBus");
        }
        qInfo("%s: %lld ms", QTest::currentDataTag(), clock.elapsed());
    }
};

QTEST_GUILESS_MAIN(TestDesktopKeyboard)
#include "tst_desktop_keyboard.moc"
