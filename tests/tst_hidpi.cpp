// The window on a screen of twice the density (QT_SCALE_FACTOR=2), read back
// from the screen: the faces are the pictures drawn at 2x, pixel for pixel,
// at the size and place of the 1x ones, and the figure's outlines are as wide
// in the window's pixels as at 1x.
#include "AppIcon.h"
#include "FigureDrawing.h"
#include "OGLPanel.h"
#include "WindowFixture.h"
#include "untPrincipal.h"
#include "vcl/Controls.h"
#include "vcl/TForm.h"

#include <GL/gl.h>
#include <QApplication>
#include <QImageReader>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QtTest>

using namespace tavolim;
using namespace tavolim::test;

namespace {

constexpr int Ratio = 2;

// The whole screen in device pixels, as the X server holds it.
QImage screenImage()
{
    QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

// The device pixels of a widget's rectangle on the screen.
QImage onScreen(const QWidget *widget, const QRect &rect)
{
    const QPoint topLeft = widget->mapToGlobal(rect.topLeft()) * Ratio;
    return screenImage().copy(QRect(topLeft, rect.size() * Ratio));
}

// A picture as the face panel shows it: over white.
QImage overWhite(const QImage &picture)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter{&out};
    painter.drawImage(0, 0, picture);
    return out;
}

QImage firstFrame(const QString &path)
{
    QImageReader reader{path};
    QImage frame = reader.read();
    frame.setDevicePixelRatio(1);
    return frame;
}

// A picture control on a screen whose ratio the test sets.
class RatioImage : public TImage
{
public:
    using TImage::TImage;
    qreal ratio = 1;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        if (metric == PdmDevicePixelRatio)
            return int(ratio);
        if (metric == PdmDevicePixelRatioScaled)
            return int(ratio * devicePixelRatioFScale());
        return TImage::metric(metric);
    }
};

bool isBlack(QRgb p)
{
    return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40;
}

} // namespace

class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void init() { QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), qreal(Ratio)); }

    void facesAreTheTwinsDrawnAt2x_data();
    void facesAreTheTwinsDrawnAt2x();
    void outlinesKeepTheirWidth();
    void picturesFollowTheRatio();
    void iconHasItsOwnPixelsAt2x_data();
    void iconHasItsOwnPixelsAt2x();
};

void TestHiDpi::facesAreTheTwinsDrawnAt2x_data()
{
    QTest::addColumn<int>("face");
    QTest::newRow("3 at the corner") << 3;
    QTest::newRow("10 lower and to the right") << 10;
    QTest::newRow("13 lower") << 13;
}

void TestHiDpi::facesAreTheTwinsDrawnAt2x()
{
    QFETCH(int, face);
    WindowFixture f;
    TForm1 &w = f.showQuiet();
    // The test screen is too narrow for the whole window at 2x: bring the
    // face panel onto it (no window manager, so the move is exact).
    w.move(-300, 0);
    w.Panel1->hide();
    w.MostraCarinha(face);
    TImage *image = w.Carinhas[face];
    QCOMPARE(image->pictureDensity(), 2);

    QMovie *movie = image->movie();
    QVERIFY(movie);
    movie->setPaused(true);
    QVERIFY(movie->jumpToFrame(0));
    const QString path = QStringLiteral(":/faces/carinha%1.gif").arg(face);
    const QImage twin = overWhite(firstFrame(QStringLiteral(":/faces/carinha%1@2x.gif").arg(face)));
    const QImage original = overWhite(firstFrame(path));
    QCOMPARE(twin.size(), original.size() * Ratio);
    // Same logical size and place as at 1x: the picture's own size at the
    // control's top-left corner, which the layout puts at the face's offset.
    const QRect shown{QPoint(0, 0), original.size()};

    QTRY_COMPARE(onScreen(image, shown), twin);
    // What a 1x picture blown up would look like is something else.
    QVERIFY(onScreen(image, shown) != original.scaled(twin.size()));
    // The panel round the picture stays white.
    const QImage panel = onScreen(w.Panel2, w.Panel2->rect());
    const QPoint corner = image->geometry().topLeft() * Ratio + QPoint(twin.width(), twin.height());
    if (corner.x() < panel.width() && corner.y() < panel.height())
        QCOMPARE(panel.pixel(corner), qRgb(255, 255, 255));
}

// Figure 2 all painted on the real panel: its cross is 2 pixels wide at 1x,
// so 4 device pixels here, and the drawing fills the whole panel.
void TestHiDpi::outlinesKeepTheirWidth()
{
    TForm form;
    form.resize(320, 320);
    auto *panel = new TOGLPanel(&form);
    panel->setGeometry(8, 16, 300, 300);
    panel->AfterLoad = [](QObject *) { InstalaProjecaoPlana(); };
    panel->Loaded();
    form.move(0, 0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    Desenho d;
    d.figura = 2;
    for (int i = 1; i <= 4; ++i)
        d.pintada[i] = true;
    d.cor = {0.3f, 0.9f, 0.3f};
    auto draw = [&] {
        DesenhaFigura(d, panel->devicePixelRatioF());
        panel->SwapOGLBuffers();
        glFinish();
    };
    draw();

    // Grid point g lies at g * 30 + 10 panel pixels from the left (from the
    // bottom for y), at 1x; the middle of the figure is grid point 4.
    const int mid = (4 * 30 + 10) * Ratio;
    const int row = panel->height() * Ratio - (3 * 30 + 10) * Ratio; // grid y 3, from the top
    auto blackRun = [&](const QImage &shot) {
        int run = 0;
        for (int x = mid - 8; x <= mid + 8; ++x)
            run += isBlack(shot.pixel(x, row));
        return run;
    };
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((draw(), shot = onScreen(panel, panel->rect()), blackRun(shot) > 0),
                             5000);
    QCOMPARE(shot.size(), QSize(300, 300) * Ratio);
    QCOMPARE(blackRun(shot), 2 * Ratio);
    // Painted on both sides of the cross, near the top right corner too: the
    // drawing covers the whole panel, not a quarter of it.
    const QRgb green = shot.pixel(mid - 30 * Ratio, row);
    QVERIFY2(qGreen(green) > 200 && qRed(green) < 100, "no fill left of the cross");
    const QRgb topRight =
        shot.pixel((5 * 30 + 10) * Ratio, panel->height() * Ratio - (5 * 30 + 10) * Ratio);
    QCOMPARE(topRight, green);
}

// A window moved to a screen of another density: a hidden face takes the
// picture for it when it is next shown, a shown one after its next paint, and
// the picture it had is let go (never two at once).
void TestHiDpi::picturesFollowTheRatio()
{
    QWidget window;
    window.resize(300, 150);
    auto *face = new RatioImage(&window);
    face->setGeometry(0, 0, 121, 113);
    face->loadAnimation(QStringLiteral(":/faces/carinha3.gif"));
    face->setAnimates(true);
    face->hide();
    QCOMPARE(face->pictureDensity(), 1);
    QCOMPARE(face->movie()->fileName(), QStringLiteral(":/faces/carinha3.gif"));

    auto *still = new RatioImage(&window);
    still->ratio = 2;
    still->setGeometry(130, 0, 145, 119);
    still->loadStill(QStringLiteral(":/splash/hexagono.gif"), false);
    QCOMPARE(still->pictureDensity(), 2);
    QCOMPARE(still->pixmap().devicePixelRatio(), 2.0);
    QCOMPARE(still->pixmap().deviceIndependentSize(), QSizeF(145, 119));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Hidden while the ratio changes: nothing is read until it is shown.
    QPointer<QMovie> first = face->movie();
    face->ratio = 2;
    QCOMPARE(face->movie(), first.data());
    face->show();
    QCOMPARE(face->pictureDensity(), 2);
    QCOMPARE(face->movie()->fileName(), QStringLiteral(":/faces/carinha3@2x.gif"));
    QCOMPARE(face->movie()->state(), QMovie::Running);
    QVERIFY(first.isNull());

    // Shown while the ratio changes back: the next paint hands it over.
    QPointer<QMovie> second = face->movie();
    face->ratio = 1;
    face->repaint();
    QTRY_COMPARE(face->pictureDensity(), 1);
    QCOMPARE(face->movie()->fileName(), QStringLiteral(":/faces/carinha3.gif"));
    QCOMPARE(face->movie()->state(), QMovie::Running);
    QVERIFY(second.isNull());

    still->ratio = 1;
    still->repaint();
    QTRY_COMPARE(still->pictureDensity(), 1);
    QCOMPARE(still->pixmap().devicePixelRatio(), 1.0);
    QCOMPARE(still->pixmap().size(), QSize(145, 119));
}

void TestHiDpi::iconHasItsOwnPixelsAt2x_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("title bar, 16 at 2x") << 16;
    QTest::newRow("24 at 2x") << 24;
    QTest::newRow("32 at 2x") << 32;
    QTest::newRow("48 at 2x") << 48;
    QTest::newRow("taskbar, 64 at 2x") << 64;
}

// The window's icon at a 2x ratio is a picture drawn for that many device
// pixels, not a smaller one blown up.
void TestHiDpi::iconHasItsOwnPixelsAt2x()
{
    QFETCH(int, side);
    QImage shown = TavolimIcon().pixmap(QSize(side, side), Ratio).toImage();
    QCOMPARE(shown.size(), QSize(side, side) * Ratio);
    QCOMPARE(shown.devicePixelRatio(), qreal(Ratio));
    shown.setDevicePixelRatio(1);
    QImage drawn{QStringLiteral(":/icons/tavolim-%1.png").arg(side * Ratio)};
    QVERIFY(!drawn.isNull());
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             drawn.convertToFormat(QImage::Format_RGB32));
}

int main(int argc, char *argv[])
{
    // Before the application exists, as a desktop's scaling would be.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Ratio));
    QApplication app(argc, argv);
    TestHiDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
