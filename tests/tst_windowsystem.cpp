// Which window system the program asks Qt for: the session's own first
// (Wayland in a Wayland session, X in an X11 one, as Qt goes where the
// session does not say), the other where that cannot be had (no server, or
// Qt's Wayland platform missing), nothing with neither; Qt's own setting,
// when given, is kept and only checked. Servers that need not be asked are not (connecting to a
// compositor that handed over its socket would use the socket up).
#include "platform/WindowSystem.h"

#include <QtTest>

using namespace tavolim;

class TestWindowSystem : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QString>("qtTold");
        QTest::addColumn<QString>("session"); // XDG_SESSION_TYPE
        QTest::addColumn<bool>("named");      // WAYLAND_DISPLAY set
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<bool>("x");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("asked"); // w: compositor, p: plugin, x: X server

        // Sessions that say what they are.
        QTest::newRow("Wayland session with Xwayland")
            << ""
            << "wayland" << true << true << true << true << true << "wayland;xcb"
            << "wpx";
        QTest::newRow("Wayland session without X")
            << ""
            << "wayland" << true << true << true << false << true << "wayland"
            << "wpx";
        QTest::newRow("Wayland session, plugin missing")
            << ""
            << "wayland" << true << true << false << true << true << "xcb"
            << "wpx";
        QTest::newRow("Wayland session, compositor gone")
            << ""
            << "wayland" << true << false << true << true << true << "xcb"
            << "wx";
        QTest::newRow("Wayland session, plugin missing, no X")
            << ""
            << "wayland" << true << true << false << false << false << ""
            << "wpx";
        QTest::newRow("X11 session") << ""
                                     << "x11" << false << false << true << true << true << "xcb"
                                     << "x";
        QTest::newRow("X11 session, stray WAYLAND_DISPLAY")
            << ""
            << "x11" << true << true << true << true << true << "xcb"
            << "x";
        QTest::newRow("X11 session, X server gone")
            << ""
            << "x11" << true << true << true << false << true << "wayland"
            << "xwp";
        QTest::newRow("X11 session, neither")
            << ""
            << "x11" << false << false << true << false << false << ""
            << "xw";
        // Sessions that do not say (a console, a service): as Qt goes.
        QTest::newRow("console, compositor named")
            << ""
            << "tty" << true << true << true << true << true << "wayland;xcb"
            << "wpx";
        QTest::newRow("not told, compositor named")
            << ""
            << "" << true << true << true << true << true << "wayland;xcb"
            << "wpx";
        QTest::newRow("not told, X only") << ""
                                          << "" << false << false << true << true << true << "xcb"
                                          << "x";
        QTest::newRow("not told, no X display, default compositor")
            << ""
            << "" << false << true << true << false << true << "wayland"
            << "xwp";
        QTest::newRow("not told, neither") << ""
                                           << "" << false << false << false << false << false << ""
                                           << "xw";
        // Qt's own setting: kept, only checked.
        QTest::newRow("Qt told xcb, X there")
            << "xcb"
            << "wayland" << true << true << true << true << true << ""
            << "x";
        QTest::newRow("Qt told xcb, no X")
            << "xcb"
            << "wayland" << true << true << true << false << false << ""
            << "x";
        QTest::newRow("Qt told wayland, compositor gone")
            << "wayland"
            << "x11" << true << false << true << true << false << ""
            << "w";
        QTest::newRow("Qt told a list, falls back")
            << "wayland;xcb"
            << "" << true << false << true << true << true << ""
            << "wx";
        QTest::newRow("Qt told a platform with no server")
            << "offscreen"
            << "" << false << false << false << false << true << ""
            << "";
    }
    void choice()
    {
        QFETCH(QString, qtTold);
        QFETCH(QString, session);
        QFETCH(bool, named);
        QFETCH(bool, wayland);
        QFETCH(bool, plugin);
        QFETCH(bool, x);
        QFETCH(bool, reachable);
        QFETCH(QString, platform);
        QFETCH(QString, asked);

        QString seen;
        const DesktopProbe probe{[&] { return seen += 'w', wayland; },
                                 [&] { return seen += 'p', plugin; },
                                 [&] { return seen += 'x', x; }};
        const PlatformChoice c =
            ChoosePlatform(qtTold.toStdString(), {session.toStdString(), named}, probe);
        QCOMPARE(c.reachable, reachable);
        QCOMPARE(QString::fromStdString(c.qtPlatform), platform);
        QCOMPARE(seen, asked);
    }

    void argumentsCarryThePlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("handed");
        QTest::newRow("chosen") << "wayland;xcb"
                                << QStringList{"tavolim", "-platform", "wayland;xcb", "x"};
        QTest::newRow("Qt's own") << "" << QStringList{"tavolim", "x"};
    }
    void argumentsCarryThePlatform()
    {
        QFETCH(QString, platform);
        QFETCH(QStringList, handed);
        char name[] = "tavolim", arg[] = "x";
        char *argv[] = {name, arg, nullptr};
        QtArguments args(2, argv, platform.toStdString());
        QStringList seen;
        for (int i = 0; i < args.argc(); ++i)
            seen << QString::fromLocal8Bit(args.argv()[i]);
        QCOMPARE(seen, handed);
        QCOMPARE(args.argv()[args.argc()], nullptr);
    }
};

QTEST_GUILESS_MAIN(TestWindowSystem)
#include "tst_windowsystem.moc"
