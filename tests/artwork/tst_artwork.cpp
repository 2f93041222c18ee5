// The embedded pictures and fonts, read back the way the program reads them:
// every face loops for ever with the frame delays chosen for its pace and
// fits the face panel at its place; the splash pictures are single GIF89a
// frames; the icons have their sizes; the fonts register under the families
// the window asks for and cover the Portuguese letters. Every face and splash
// picture has a twin drawn at twice the density (name@2x.gif) for HiDPI
// screens: the same picture with twice the pixels, frame for frame.
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QRawFont>
#include <QRect>
#include <QResource>
#include <QtTest>
#include <cstdlib>

namespace {

const QRect FacePanel{0, 0, 121, 113};

QByteArray fileHeader(const QString &path)
{
    QFile file{path};
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(6);
}

QString faceName(int number)
{
    return QStringLiteral(":/faces/carinha%1.gif").arg(number);
}

QString twinName(const QString &path)
{
    return QString(path).replace(QStringLiteral(".gif"), QStringLiteral("@2x.gif"));
}

// Premultiplied, so that all transparent pixels compare equal.
QImage premultiplied(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Mean of each 2 x 2 block: the twin brought down to the original's size.
QImage halved(const QImage &twin)
{
    QImage half(twin.size() / 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            int sum[4] = {};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb p = twin.pixel(2 * x + dx, 2 * y + dy);
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), sum[3] += qAlpha(p);
                }
            }
            half.setPixel(
                x, y,
                qRgba((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4, (sum[3] + 2) / 4));
        }
    }
    return half;
}

// Mean difference per channel (0..255) of two pictures of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return total / (4.0 * a.width() * a.height());
}

// Share of the 2 x 2 blocks whose four pixels differ: none in a picture
// merely blown up from its original, many along every edge of one drawn anew.
double detailedBlocks(const QImage &twin)
{
    int detailed = 0, blocks = 0;
    for (int y = 0; y + 1 < twin.height(); y += 2) {
        for (int x = 0; x + 1 < twin.width(); x += 2) {
            const QRgb p = twin.pixel(x, y);
            ++blocks;
            detailed += twin.pixel(x + 1, y) != p || twin.pixel(x, y + 1) != p ||
                        twin.pixel(x + 1, y + 1) != p;
        }
    }
    return double(detailed) / blocks;
}

} // namespace

class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void faces_data();
    void faces();
    void facesPlayAsMovies_data();
    void facesPlayAsMovies();
    void facesKeepTheirBorderPlain_data();
    void facesKeepTheirBorderPlain();
    void splashPictures_data();
    void splashPictures();
    void twinsAtTwiceTheDensity_data();
    void twinsAtTwiceTheDensity();
    void icons_data();
    void icons();
    void fonts_data();
    void fonts();
};

void TestArtwork::faces_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QList<int>>("delays");

    // Delays in ms; holds are the long ones. Each loop matches the pace the
    // face is meant to have (face 1: 1.44 s with one half-second hold, ...).
    auto repeat = [](int value, int times) { return QList<int>(times, value); };
    QTest::newRow("1 thumbs-up") << 1 << QSize(110, 110) << QPoint(0, 0)
                                 << QList<int>{130, 130, 130, 530, 130, 130, 130, 130};
    QTest::newRow("2 clapping") << 2 << QSize(110, 110) << QPoint(0, 0) << repeat(120, 4);
    QTest::newRow("3 rocking grin") << 3 << QSize(100, 90) << QPoint(0, 0) << repeat(120, 10);
    QTest::newRow("4 suspicious") << 4 << QSize(90, 90) << QPoint(0, 0)
                                  << QList<int>{150, 150, 150, 150, 150, 150, 160, 1000,
                                                150, 150, 150, 150, 150, 150, 1000};
    // 19 frames in 0.68 s: the ends of the sway are held longest.
    QTest::newRow("5 downcast") << 5 << QSize(90, 90) << QPoint(0, 0)
                                << QList<int>{40, 40, 40, 30, 30, 30, 30, 40, 40, 40,
                                              40, 40, 40, 30, 30, 30, 30, 40, 40};
    QTest::newRow("6 worried") << 6 << QSize(90, 90) << QPoint(0, 0)
                               << QList<int>{510, 130, 130, 130, 130, 200, 130, 130, 130, 130,
                                             130, 130, 130, 130, 130, 200, 130, 130, 130, 130};
    QTest::newRow("7 drowsy") << 7 << QSize(100, 90) << QPoint(0, 0)
                              << QList<int>{500, 150, 150, 150, 150, 120, 120,
                                            120, 120, 120, 150, 150, 140, 500};
    QTest::newRow("8 lollipop") << 8 << QSize(99, 86) << QPoint(0, 0)
                                << QList<int>{100, 170,  170, 170, 170, 170, 180,
                                              750, 1000, 500, 170, 170, 180};
    QTest::newRow("9 typing") << 9 << QSize(110, 110) << QPoint(0, 0)
                              << QList<int>{130, 130, 130, 130, 130, 130, 120, 100, 200, 120};
    QTest::newRow("10 reading") << 10 << QSize(100, 84) << QPoint(8, 8)
                                << repeat(120, 9) +
                                       QList<int>{170, 750, 170, 170, 170, 170, 170, 190};
    QTest::newRow("11 forehead slap")
        << 11 << QSize(110, 103) << QPoint(0, 0) << QList<int>{1000, 250, 100, 250, 250, 1500, 250};
    QTest::newRow("12 bouncing") << 12 << QSize(100, 105) << QPoint(0, 8) << repeat(120, 9);
    QTest::newRow("13 dancing") << 13 << QSize(107, 105) << QPoint(0, 8) << repeat(120, 6);
    QTest::newRow("14 saluting") << 14 << QSize(110, 93) << QPoint(0, 0) << repeat(120, 4);
    QTest::newRow("15 waving") << 15 << QSize(121, 90) << QPoint(0, 0) << repeat(120, 9);
}

void TestArtwork::faces()
{
    QFETCH(int, number);
    QFETCH(QSize, size);
    QFETCH(QPoint, offset);
    QFETCH(QList<int>, delays);
    const QString path = faceName(number);

    QCOMPARE(fileHeader(path), QByteArray("GIF89a"));
    QVERIFY2(FacePanel.contains(QRect(offset, size)), "the face reaches past the face panel");

    QImageReader reader{path};
    QCOMPARE(reader.format(), QByteArray("gif"));
    QCOMPARE(reader.size(), size);
    QCOMPARE(reader.imageCount(), delays.size());
    QCOMPARE(reader.loopCount(), -1); // for ever

    QList<QImage> frames;
    QList<int> readDelays;
    for (int i = 0; i < delays.size(); ++i) {
        QImage frame = reader.read();
        QVERIFY2(!frame.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(frame.size(), size);
        readDelays << reader.nextImageDelay();
        // Premultiplied, so that all transparent pixels compare equal (Qt gives
        // them the colour black in the first frame and white in the others).
        frames << frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QCOMPARE(readDelays, delays);

    // The corner is background: transparent, so the white panel shows.
    QCOMPARE(qAlpha(frames.first().pixel(0, 0)), 0);
    for (int i = 0; i < frames.size(); ++i) {
        const int next = (i + 1) % frames.size();
        QVERIFY2(
            frames[i] != frames[next],
            qPrintable(QStringLiteral("frames %1 and %2 are identical").arg(i + 1).arg(next + 1)));
    }
}

void TestArtwork::facesPlayAsMovies_data()
{
    QTest::addColumn<int>("number");
    for (int n = 1; n <= 15; ++n)
        QTest::addRow("face %d", n) << n;
}

void TestArtwork::facesPlayAsMovies()
{
    QFETCH(int, number);
    QMovie movie{faceName(number)};
    QVERIFY(movie.isValid());
    QCOMPARE(movie.loopCount(), -1);
    QVERIFY(movie.frameCount() > 1);
    // The movie must be able to visit every frame, as the window's player will.
    for (int i = 0; i < movie.frameCount(); ++i) {
        QVERIFY(movie.jumpToFrame(i));
        QVERIFY(!movie.currentImage().isNull());
        QVERIFY(movie.nextFrameDelay() > 0);
    }
}

void TestArtwork::facesKeepTheirBorderPlain_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("margin");
    for (int n = 1; n <= 15; ++n)
        QTest::addRow("face %d", n) << faceName(n) << 3;
    for (int n = 1; n <= 15; ++n)
        QTest::addRow("face %d@2x", n) << twinName(faceName(n)) << 6;
}

// No frame draws within three pixels of its picture's edge (six in a twin
// drawn at 2x): a hand, a shadow or a sparkle that reaches the border looks
// cut off where the panel ends.
void TestArtwork::facesKeepTheirBorderPlain()
{
    QFETCH(QString, path);
    QFETCH(int, margin);
    const int Margin = margin;

    QImageReader reader{path};
    const int frameCount = reader.imageCount();
    QVERIFY(frameCount > 1);
    for (int i = 0; i < frameCount; ++i) {
        const QImage frame = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!frame.isNull(), qPrintable(reader.errorString()));
        const QRect inside = frame.rect().adjusted(Margin, Margin, -Margin, -Margin);
        int drawn = 0;
        QPoint first;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (inside.contains(x, y) || qAlpha(frame.pixel(x, y)) == 0)
                    continue;
                if (drawn++ == 0)
                    first = {x, y};
            }
        }
        QVERIFY2(drawn == 0,
                 qPrintable(QStringLiteral("frame %1: %2 border pixels drawn, first at (%3, %4)")
                                .arg(i + 1)
                                .arg(drawn)
                                .arg(first.x())
                                .arg(first.y())));
    }
}

void TestArtwork::splashPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("fractions") << ":/splash/fracoes.gif" << QSize(200, 200);
    QTest::newRow("hexagon") << ":/splash/hexagono.gif" << QSize(145, 119);
    QTest::newRow("rectangle") << ":/splash/retangulo.gif" << QSize(200, 102);
}

void TestArtwork::splashPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    QCOMPARE(fileHeader(path), QByteArray("GIF89a"));
    QImageReader reader{path};
    QCOMPARE(reader.format(), QByteArray("gif"));
    QCOMPARE(reader.size(), size);
    QCOMPARE(reader.imageCount(), 1);
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // the splash panel shows round the drawing
    // Something is drawn: at least a tenth of the picture is opaque.
    qsizetype opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    QVERIFY(opaque * 10 > qsizetype(size.width()) * size.height());
}

void TestArtwork::twinsAtTwiceTheDensity_data()
{
    QTest::addColumn<QString>("path");
    for (int n = 1; n <= 15; ++n)
        QTest::addRow("face %d", n) << faceName(n);
    QTest::newRow("fractions") << ":/splash/fracoes.gif";
    QTest::newRow("hexagon") << ":/splash/hexagono.gif";
    QTest::newRow("rectangle") << ":/splash/retangulo.gif";
}

// The twin of a picture is the same drawing at twice the density: twice the
// size, the same frames with the same delays and looping, read by Qt as a
// picture of device pixel ratio 2 (from the @2x in its name), and drawn anew
// rather than blown up from the original.
void TestArtwork::twinsAtTwiceTheDensity()
{
    QFETCH(QString, path);
    const QString twinPath = twinName(path);

    QCOMPARE(fileHeader(twinPath), QByteArray("GIF89a"));
    QImageReader original{path};
    QImageReader twin{twinPath};
    QCOMPARE(twin.format(), QByteArray("gif"));
    QCOMPARE(twin.size(), original.size() * 2);
    QCOMPARE(twin.imageCount(), original.imageCount());
    QCOMPARE(twin.loopCount(), original.loopCount());

    for (int i = 0; i < original.imageCount(); ++i) {
        const QImage small = original.read();
        const QImage large = twin.read();
        QVERIFY2(!large.isNull(), qPrintable(twin.errorString()));
        QCOMPARE(large.size(), small.size() * 2);
        QCOMPARE(large.devicePixelRatio(), 2.0);
        QCOMPARE(twin.nextImageDelay(), original.nextImageDelay());

        const QImage twinFrame = premultiplied(large);
        // Transparent round the drawing, as the original.
        QCOMPARE(qAlpha(twinFrame.pixel(0, 0)), 0);
        // Brought down to the original's size, the twin is the original but
        // for antialiasing: a few levels on average (at most 4 today), where
        // another picture, or this one drawn out of place or out of scale,
        // differs by tens.
        const double difference = meanDifference(halved(twinFrame), premultiplied(small));
        QVERIFY2(difference < 6.0,
                 qPrintable(QStringLiteral("frame %1 differs from the original by %2 on average")
                                .arg(i + 1)
                                .arg(difference)));
        const double detail = detailedBlocks(twinFrame);
        QVERIFY2(detail > 0.02,
                 qPrintable(QStringLiteral("frame %1: only %2 of its 2 x 2 blocks have detail")
                                .arg(i + 1)
                                .arg(detail)));
    }
}

void TestArtwork::icons_data()
{
    QTest::addColumn<int>("side");
    for (int side : {32, 48, 64, 96, 128, 256})
        QTest::addRow("%d", side) << side;
}

void TestArtwork::icons()
{
    QFETCH(int, side);
    QImageReader reader{QStringLiteral(":/icons/tavolim-%1.png").arg(side)};
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage icon = reader.read();
    QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(icon.size(), QSize(side, side));
    QCOMPARE(icon.pixel(0, 0), qRgb(255, 255, 255)); // on white
    if (side == 32) {
        QCOMPARE(icon.format(), QImage::Format_Indexed8);
        QVERIFY(icon.colorCount() <= 16);
    }
}

void TestArtwork::fonts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("family");
    QTest::newRow("sans") << ":/fonts/LiberationSans-Regular.ttf"
                          << "Liberation Sans";
    QTest::newRow("sans bold") << ":/fonts/LiberationSans-Bold.ttf"
                               << "Liberation Sans";
    QTest::newRow("splash") << ":/fonts/CherryBomb-Latin.ttf"
                            << "Cherry Bomb";
}

void TestArtwork::fonts()
{
    QFETCH(QString, path);
    QFETCH(QString, family);

    // Stored as it is, so that the program reads it in place.
    QCOMPARE(QResource(path).compressionAlgorithm(), QResource::NoCompression);
    const int id = QFontDatabase::addApplicationFont(path);
    QVERIFY(id >= 0);
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{family});

    QFile file{path};
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QRawFont raw{file.readAll(), 16};
    QVERIFY(raw.isValid());
    for (QChar c : QStringLiteral("Tavolim versão 1.0 compreenção frações ÁÉÍÓÚÂÊÔÃÕÇàü"))
        QVERIFY2(raw.supportsCharacter(c), qPrintable(QStringLiteral("no glyph for %1").arg(c)));
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
