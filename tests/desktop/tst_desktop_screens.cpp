// The real program on screens of other scales (QT_SCREEN_SCALE_FACTORS on a
// private Xvfb), read from the screen: the figure is drawn over the whole
// panel, not squeezed into a corner, and its outlines are as much wider as
// the scale says.
#include "DesktopServices.h"
#include "logic/Figures.h"

#include <cmath>

using namespace tavolim::e2e;
using namespace tavolim::desktop;

namespace {

bool isBlack(QRgb p)
{
    return std::max({qRed(p), qGreen(p), qBlue(p)}) <= 40;
}

// Lengths of the runs of black pixels along row or column \a line of \a image.
QList<int> blackRuns(const QImage &image, int line, bool row)
{
    QList<int> runs;
    int run = 0;
    const int n = row ? image.width() : image.height();
    for (int i = 0; i <= n; ++i) {
        const bool black = i < n && isBlack(row ? image.pixel(i, line) : image.pixel(line, i));
        if (black) {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    return runs;
}

// Where figure \a f's outlines lie on a panel of \a side device pixels at
// \a scale: grid point (x, y) is 30x + 10 pixels from the left and from the
// bottom of the 300-pixel panel.
QRect expectedOutline(const tavolim::TFigura &f, double scale, int side)
{
    QRect box;
    for (int i = 1; i <= f.NumPartes; ++i)
        for (int k = 0; k < 4; ++k) {
            const int x = f.Partes[i].v[2 * k], y = f.Partes[i].v[2 * k + 1];
            if (x == 0 || y == 0)
                continue;
            const QPoint p(int(std::lround((x * tavolim::TamanhoDaGrade + 10) * scale)),
                           side - int(std::lround((y * tavolim::TamanhoDaGrade + 10) * scale)));
            box |= QRect(p, QSize(1, 1));
        }
    return box;
}

// Whether the outlines seen match those of one of the ten figures, edges
// within the line's width.
bool matchesAFigure(const QRect &seen, double scale, int side)
{
    const int slack = int(std::ceil(2 * scale)) + 1;
    const tavolim::TCatalogo &catalogue = tavolim::CatalogoDeFiguras();
    for (int n = 1; n <= tavolim::NumFiguras; ++n) {
        const QRect want = expectedOutline(catalogue[n], scale, side);
        if (std::abs(seen.left() - want.left()) <= slack &&
            std::abs(seen.right() - want.right()) <= slack &&
            std::abs(seen.top() - want.top()) <= slack &&
            std::abs(seen.bottom() - want.bottom()) <= slack)
            return true;
    }
    return false;
}

} // namespace

class TestDesktopScreens : public QObject
{
    Q_OBJECT

private:
    PrivateXServer m_x;
    std::unique_ptr<XSession> m_session;

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
        // Room for the window at twice its size, at twice its position.
        QVERIFY(m_x.start(
            {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("2048x1280x24")}));
        m_session = std::make_unique<XSession>();
        QVERIFY(m_session->connected());
    }

    void figureFillsThePanel_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }
    void figureFillsThePanel()
    {
        QFETCH(double, scale);
        Stopwatch time("figureFillsThePanel");
        ProgramRun run;
        run.start({QStringLiteral("QT_SCALE_FACTOR")},
                  {QStringLiteral("QT_SCREEN_SCALE_FACTORS=") + QString::number(scale)});
        QVERIFY(run.started());
        const QSize size(int(std::lround(ClientSize.width() * scale)),
                         int(std::lround(ClientSize.height() * scale)));
        std::optional<TopWindow> w;
        QVERIFY2(waitUntil(
                     [&] {
                         for (const TopWindow &t :
                              m_session->windowsNamed(QStringLiteral("Tavolim")))
                             if (std::abs(t.geometry.width() - size.width()) <= 1 &&
                                 std::abs(t.geometry.height() - size.height()) <= 1)
                                 w = t;
                         return w.has_value();
                     },
                     15000),
                 "the window never mapped at the scaled size");
        const auto scaled = [&](const QRect &r) {
            return QRect(int(std::lround(r.x() * scale)), int(std::lround(r.y() * scale)),
                         int(std::lround(r.width() * scale)), int(std::lround(r.height() * scale)))
                .translated(w->geometry.topLeft());
        };
        const QRect panel = scaled(PanelRect);
        QVERIFY(m_session->waitForScreen(panel, showsSplash, 5000));
        QVERIFY(clickAt(scaled(QRect(SplashPoint, QSize(1, 1))).topLeft()));
        QVERIFY(m_session->waitForScreen(panel, showsFigure, 5000));
        QTest::qSleep(200); // let the drawing settle
        const QImage shown = m_session->grab(panel);

        // The outlines lie where one of the figures lies on a panel of this
        // scale: a viewport left at the unscaled size would squeeze the
        // figure towards the lower-left corner.
        QRect outline;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (isBlack(shown.pixel(x, y)))
                    outline |= QRect(x, y, 1, 1);
        QVERIFY2(matchesAFigure(outline, scale, shown.height()),
                 qPrintable(QStringLiteral("outlines within %1,%2 %3x%4 of a %5x%6 panel")
                                .arg(outline.x())
                                .arg(outline.y())
                                .arg(outline.width())
                                .arg(outline.height())
                                .arg(shown.width())
                                .arg(shown.height())));
        // Outlines 2 pixels wide at scale 1: the thinnest crossing of the
        // panel's middle row and column is that wide times the scale.
        QList<int> runs =
            blackRuns(shown, shown.height() / 2, true) + blackRuns(shown, shown.width() / 2, false);
        QVERIFY(!runs.isEmpty());
        const int thinnest = *std::min_element(runs.begin(), runs.end());
        QVERIFY2(
            thinnest >= int(std::floor(2 * scale)) && thinnest <= int(std::ceil(2 * scale)) + 2,
            qPrintable(
                QStringLiteral("thinnest outline %1 px at scale %2").arg(thinnest).arg(scale)));
    }
};

QTEST_GUILESS_MAIN(TestDesktopScreens)
#include "tst_desktop_screens.moc"
