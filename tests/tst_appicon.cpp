// The window's icon and the screens: a screen of twice the density attached
// while the program runs, or one the window moves to, gets the icon's larger
// sizes. Run on Qt's offscreen platform, whose screens a test can add and
// change at run time as a desktop does when a monitor is plugged in.
#include "AppIcon.h"
#include "WindowFixture.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <qpa/qplatformnativeinterface.h>

using namespace tavolim;
using namespace tavolim::test;

namespace {

const QList<QSize> PlainSizes{QSize(32, 32), QSize(48, 48)};
const QList<QSize> AllSizes{QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(96, 96),
                            QSize(128, 128)};

// The offscreen platform's own first screen, as it starts.
QJsonObject screen(const QString &name = QString(), int x = 0, double ratio = 1.0)
{
    return QJsonObject{{"name", name},         {"x", x},        {"y", 0},
                       {"width", 800},         {"height", 800}, {"logicalDpi", 96},
                       {"logicalBaseDpi", 96}, {"dpr", ratio}};
}

// Tells the platform which screens there are now: new names are screens
// attached, missing ones screens detached.
bool setScreens(const QJsonArray &screens)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    using SetConfiguration = void (*)(const QJsonObject &, QPlatformNativeInterface *);
    void *set = native->nativeResourceForIntegration("setConfiguration");
    if (!set)
        return false;
    reinterpret_cast<SetConfiguration>(set)(QJsonObject{{"screens", screens}}, native);
    return true;
}

QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

} // namespace

class TestAppIcon : public QObject
{
    Q_OBJECT

    WindowFixture m;

private slots:
    void init()
    {
        QVERIFY(setScreens({screen()}));
        QCOMPARE(QGuiApplication::screens().size(), 1);
        QGuiApplication::setWindowIcon(TavolimIcon());
    }
    void cleanup()
    {
        m.destroy();
        setScreens({screen()});
        QGuiApplication::setWindowIcon(QIcon());
    }

    // Plugged in while the program runs: the window and the application
    // take the larger sizes at once, still one icon between them.
    void denseScreenAttached()
    {
        TForm1 &f = m.build();
        QCOMPARE(f.windowIcon().availableSizes(), PlainSizes);
        QVERIFY(setScreens({screen(), screen("plain", 800)}));
        QCOMPARE(f.windowIcon().availableSizes(), PlainSizes);
        QVERIFY(setScreens({screen(), screen("plain", 800), screen("dense", 1600, 2.0)}));
        QCOMPARE(f.windowIcon().availableSizes(), AllSizes);
        QCOMPARE(QGuiApplication::windowIcon().cacheKey(), f.windowIcon().cacheKey());
    }

    // A screen that became dense without a word from the platform (as a
    // changed scale is on some): the window moving onto it is the cue.
    void windowMovesToADenseScreen()
    {
        TForm1 &f = m.build();
        QVERIFY(setScreens({screen(), screen("other", 800)}));
        QVERIFY(setScreens({screen(), screen("other", 800, 2.0)})); // warns: not notified
        QCOMPARE(f.windowIcon().availableSizes(), PlainSizes);
        QScreen *other = screenNamed("other");
        QVERIFY(other);
        QCOMPARE(other->devicePixelRatio(), 2.0);
        f.setScreen(other);
        QCOMPARE(f.windowIcon().availableSizes(), AllSizes);
    }
};

int main(int argc, char **argv)
{
    // Screens that come and go: the offscreen platform's, set by the test.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestAppIcon test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appicon.moc"
