// Which window system the program asks Qt for, from what answers: Wayland
// where a compositor answers and Qt's Wayland platform is installed, X
// otherwise, nothing with neither; Qt's own setting, when given, is kept and
// only checked. Servers that need not be asked are not (connecting to a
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
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<bool>("x");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("asked"); // w: compositor, p: plugin, x: X server

        QTest::newRow("Wayland desktop with Xwayland")
            << "" << true << true << true << true << "wayland;xcb"
            << "wpx";
        QTest::newRow("Wayland desktop without X")
            << "" << true << true << false << true << "wayland"
            << "wpx";
        QTest::newRow("X11 desktop") << "" << false << true << true << true << "xcb"
                                     << "wx";
        QTest::newRow("Wayland plugin missing") << "" << true << false << true << true << "xcb"
                                                << "wpx";
        QTest::newRow("plugin missing, no X") << "" << true << false << false << false << ""
                                              << "wpx";
        QTest::newRow("neither") << "" << false << false << false << false << ""
                                 << "wx";
        QTest::newRow("Qt told xcb, X there") << "xcb" << true << true << true << true << ""
                                              << "x";
        QTest::newRow("Qt told xcb, no X") << "xcb" << true << true << false << false << ""
                                           << "x";
        QTest::newRow("Qt told wayland, compositor gone")
            << "wayland" << false << true << true << false << ""
            << "w";
        QTest::newRow("Qt told a list, falls back")
            << "wayland;xcb" << false << true << true << true << ""
            << "wx";
        QTest::newRow("Qt told a platform with no server")
            << "offscreen" << false << false << false << true << ""
            << "";
    }
    void choice()
    {
        QFETCH(QString, qtTold);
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
        const PlatformChoice c = ChoosePlatform(qtTold.toStdString(), probe);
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
