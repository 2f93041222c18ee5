// The real program on a Wayland desktop: weston with its headless back-end
// (pixman renderer) at output scale 1 and 2, with Xwayland beside it as on
// any Wayland desktop, its output read back with weston-screenshooter. The
// window is a native Wayland client: the splash covers it with nothing of the
// window showing through, then the first figure, the question and the
// controls are there. At scale 2 the face is its 2x picture and the text is
// drawn at the output's pixels, not a 1x rendering enlarged by the compositor
// (which is what a window on Xwayland gets).
#include "DesktopServices.h"
#include "WaylandDesktop.h"

#include <QImageReader>

using namespace tavolim::e2e;
using namespace tavolim::desktop;

namespace {

// Weston's background, which only the program's window covers.
constexpr QRgb Background = qRgb(0x20, 0x30, 0x50);

// Where the window's client area lies in \a shot: the largest white run of
// rows and columns (the client area is white; weston's background is not).
// The splash and the window itself are white along the client area's left
// edge, where no control lies.
std::optional<QRect> clientArea(const QImage &shot, int scale)
{
    const QSize size = ClientSize * scale;
    // The white column of the left margin (x 0..7) runs the client's height.
    for (int y = 0; y + size.height() <= shot.height(); ++y)
        for (int x = 0; x + size.width() <= shot.width(); ++x) {
            if (qRed(shot.pixel(x, y)) < 250 || shot.pixel(x, y) == Background)
                continue;
            auto white = [&](int px, int py) {
                const QRgb p = shot.pixel(px, py);
                return std::min({qRed(p), qGreen(p), qBlue(p)}) >= 250;
            };
            // Top-left corner of a white block whose left margin and top
            // margin are white their whole length, and whose outside is not.
            if ((x > 0 && white(x - 1, y)) || (y > 0 && white(x, y - 1)))
                continue;
            bool edges = true;
            for (int i = 0; i < size.height() && edges; i += 2)
                edges = white(x + 2, y + i);
            for (int i = 0; i < size.width() && edges; i += 2)
                edges = white(x + i, y + 2);
            if (edges)
                return QRect(QPoint(x, y), size);
        }
    return std::nullopt;
}

QRect scaled(const QRect &r, int scale)
{
    return {r.topLeft() * scale, r.size() * scale};
}

// The frames of a GIF picture of the program's resources.
QList<QImage> frames(const QString &picture)
{
    QImageReader reader(qEnvironmentVariable("TAVOLIM_SOURCE_DIR") +
                        QStringLiteral("/resources/faces/") + picture);
    QList<QImage> all;
    QImage frame;
    while (reader.read(&frame))
        all << frame.convertToFormat(QImage::Format_ARGB32);
    return all;
}

// Mean difference per channel between \a shown and \a picture laid over
// white at its top-left (transparent pixels show the white face panel).
double difference(const QImage &shown, const QImage &picture)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < picture.height() && y < shown.height(); ++y)
        for (int x = 0; x < picture.width() && x < shown.width(); ++x) {
            const QRgb p = picture.pixel(x, y), s = shown.pixel(x, y);
            const int a = qAlpha(p);
            auto over = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
            sum += std::abs(over(qRed(p)) - qRed(s)) + std::abs(over(qGreen(p)) - qGreen(s)) +
                   std::abs(over(qBlue(p)) - qBlue(s));
            n += 3;
        }
    return n ? sum / n : 255;
}

double bestMatch(const QImage &shown, const QList<QImage> &pictures)
{
    double best = 255;
    for (const QImage &p : pictures)
        best = std::min(best, difference(shown, p));
    return best;
}

// How alike neighbouring columns are across even boundaries (x = 2k, 2k+1)
// and across odd ones (2k+1, 2k+2), as the smaller sum over the larger. A
// picture drawn at 2x has edges at every place (near 1); one drawn at 1x
// and enlarged twice has them only at every other (near 0 for the nearest
// pixel, about 1/2 for a linear enlargement).
double edgeBalance(const QImage &image)
{
    double even = 0, odd = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x + 2 < image.width(); ++x) {
            const int d = std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 1, y)));
            (x % 2 == 0 ? even : odd) += d;
        }
    return std::max(even, odd) > 0 ? std::min(even, odd) / std::max(even, odd) : 0;
}

} // namespace

class TestDesktopWeston : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
    }

    void splashThenFigure_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("scale 1") << 1;
        QTest::newRow("scale 2") << 2;
    }
    void splashThenFigure()
    {
        QFETCH(int, scale);
        Stopwatch time("splashThenFigure");
        WaylandCompositor weston(WaylandCompositor::Kind::Weston);
        // Xwayland too, as on a Wayland desktop: the program must not take it.
        weston.withXwayland();
        QVERIFY2(weston.start(QSize(1024, 640), scale), qPrintable(weston.output()));
        QStringList settings = weston.programSettings();
        QString xDisplay;
        const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
        waitUntil(
            [&] {
                xDisplay = listening.match(weston.log()).captured(1);
                return !xDisplay.isEmpty();
            },
            10000);
        if (!xDisplay.isEmpty())
            settings << QStringLiteral("DISPLAY=") + xDisplay;
        const QStringList unsets = WaylandCompositor::programUnsets();

        ProgramRun run;
        QElapsedTimer sinceStart;
        sinceStart.start();
        run.start(unsets, settings);
        QVERIFY(run.started());

        // The splash: the window maps white, and over the drawing panel and
        // the controls there is only the splash.
        QImage shot;
        std::optional<QRect> client;
        const bool shown = waitUntil(
            [&] {
                shot = weston.screenshot();
                client = clientArea(shot, scale);
                return client.has_value();
            },
            15000);
        if (!shown) {
            // Whatever covers the background, for the message.
            QRect seen;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixel(x, y) != Background)
                        seen |= QRect(x, y, 1, 1);
            shot.save(weston.runtimeDir() + QStringLiteral("/last-shot.png"));
            QFAIL(qPrintable(QStringLiteral("no crisp white client area of %1x%2 on the output "
                                            "(something covers %3x%4 at %5,%6); %7")
                                 .arg(ClientSize.width() * scale)
                                 .arg(ClientSize.height() * scale)
                                 .arg(seen.width())
                                 .arg(seen.height())
                                 .arg(seen.x())
                                 .arg(seen.y())
                                 .arg(run.errors())));
        }
        const qint64 mappedAt = sinceStart.elapsed();
        qInfo("scale %d: window seen %lld ms after the start", scale, mappedAt);
        const QImage window = shot.copy(*client);
        QVERIFY2(showsSplash(census(window.copy(scaled(PanelRect, scale)))),
                 qPrintable(describe(census(window.copy(scaled(PanelRect, scale))))));
        // Where the answer box and the buttons lie under the splash, no grey
        // of theirs shows (their light greys, the panel's 0.8).
        for (const QRect &control :
             {QRect(416, 112, 105, 32), QRect(320, 237, 169, 36), QRect(416, 192, 153, 36)}) {
            int greys = 0;
            const QImage under = window.copy(scaled(control, scale));
            for (int y = 0; y < under.height(); ++y)
                for (int x = 0; x < under.width(); ++x) {
                    const QRgb p = under.pixel(x, y);
                    const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
                    const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
                    greys += hi - lo <= 3 && lo >= 160 && lo < 250;
                }
            QVERIFY2(greys < under.width() * under.height() / 20,
                     qPrintable(QStringLiteral("%1 grey pixels under the splash at %2,%3")
                                    .arg(greys)
                                    .arg(control.x())
                                    .arg(control.y())));
        }

        // Six seconds on, the splash has gone: the figure, the answer box
        // (its grey) and the question are on the compositor's output, in one
        // picture of it.
        QImage after;
        auto figure = [&] { return census(after.copy(scaled(PanelRect, scale))); };
        auto box = [&] { return census(after.copy(scaled(QRect(420, 116, 97, 24), scale))); };
        auto question = [&] { return census(after.copy(scaled(QRect(336, 16, 337, 90), scale))); };
        const bool exercise = waitUntil(
            [&] {
                after = weston.screenshot().copy(*client);
                return showsFigure(figure()) && box().white < box().total / 10 &&
                       question().black > 100 * scale * scale;
            },
            15000);
        if (!exercise)
            after.save(weston.runtimeDir() + QStringLiteral("/last-shot.png"));
        QVERIFY2(showsFigure(figure()),
                 qPrintable(describe(figure()) + QStringLiteral("; ") + run.errors()));
        QVERIFY2(box().white < box().total / 10, qPrintable(describe(box())));
        QVERIFY2(question().black > 100 * scale * scale, qPrintable(describe(question())));
        qInfo("scale %d: exercise by %lld ms", scale, sinceStart.elapsed());

        if (scale == 2) {
            // Face 3 (the first question's), at the top-left of the face panel.
            const QImage face = after.copy(scaled(FacePanelRect, scale));
            QList<QImage> enlarged;
            for (const QImage &f : frames(QStringLiteral("carinha3.gif")))
                enlarged << f.scaled(f.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const double as2x = bestMatch(face, frames(QStringLiteral("carinha3@2x.gif")));
            const double as1x = bestMatch(face, enlarged);
            qInfo("face: %.1f from its 2x picture, %.1f from its 1x picture enlarged", as2x, as1x);
            QVERIFY2(as2x < 4 && as2x < as1x / 2,
                     qPrintable(QStringLiteral("%1 / %2").arg(as2x).arg(as1x)));
            // The question's text has edges at every pixel, not every other.
            const double balance = edgeBalance(after.copy(scaled(QRect(336, 16, 337, 90), 2)));
            qInfo("edge balance of the text: %.2f", balance);
            QVERIFY2(balance > 0.75, qPrintable(QString::number(balance)));
        }
    }
};

QTEST_GUILESS_MAIN(TestDesktopWeston)
#include "tst_desktop_weston.moc"
