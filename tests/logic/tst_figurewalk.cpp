// Walking through the figure by ear: each part said as painted or not, the
// first and the last marked, the ends said, and the walk going round.
#include "logic/FigureWalk.h"

#include <QtTest>

using namespace tavolim;

namespace {

// Three parts, the middle one painted.
FigureWalk threeParts()
{
    std::array<bool, MaxPartes + 1> painted{};
    painted[2] = true;
    FigureWalk walk;
    walk.start(3, painted);
    return walk;
}

} // namespace

class TestFigureWalk : public QObject
{
    Q_OBJECT

private slots:
    // Keys pressed from the start of a drawing ('d' down, 'u' up), and what
    // the last one says.
    void steps_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("position");
        QTest::newRow("first part") << "d"
                                    << "Primeira parte, não pintada." << 1;
        QTest::newRow("a middle part, painted") << "dd"
                                                << "Parte pintada." << 2;
        QTest::newRow("last part") << "ddd"
                                   << "Última parte, não pintada." << 3;
        QTest::newRow("past the last: the end") << "dddd"
                                                << "Fim da figura." << 4;
        QTest::newRow("after the end: the first again") << "ddddd"
                                                        << "Primeira parte, não pintada." << 1;
        QTest::newRow("back from the end: the last") << "ddddu"
                                                     << "Última parte, não pintada." << 3;
        QTest::newRow("back one") << "ddu"
                                  << "Primeira parte, não pintada." << 1;
        QTest::newRow("back past the first: the beginning") << "du"
                                                            << "Começo da figura." << 0;
        QTest::newRow("up before the first: the last") << "u"
                                                       << "Última parte, não pintada." << 3;
    }
    void steps()
    {
        QFETCH(QString, keys);
        QFETCH(QString, said);
        QFETCH(int, position);
        FigureWalk walk = threeParts();
        std::string last;
        for (QChar key : keys)
            last = key == QLatin1Char('d') ? walk.forward() : walk.back();
        QCOMPARE(QString::fromStdString(last), said);
        QCOMPARE(walk.position(), position);
    }

    // Walking down once over a whole figure says each part once: the pupil
    // counts the parts and the painted ones from what is said.
    void aWalkDownTellsEveryPartOnce()
    {
        const TCatalogo &figuras = CatalogoDeFiguras();
        for (int f = 1; f <= NumFiguras; ++f) {
            const int n = figuras[f].NumPartes;
            std::array<bool, MaxPartes + 1> painted{};
            for (int i = 1; i <= n; i += 2)
                painted[i] = true;
            FigureWalk walk;
            walk.start(n, painted);
            int parts = 0, paintedHeard = 0;
            for (std::string said = walk.forward(); said != "Fim da figura.";
                 said = walk.forward()) {
                QVERIFY2(parts <= n, "the walk never ends");
                ++parts;
                paintedHeard += said.ends_with(" pintada.") && !said.ends_with("não pintada.");
            }
            QCOMPARE(parts, n);
            QCOMPARE(paintedHeard, (n + 1) / 2);
        }
    }

    void aNewDrawingStartsBeforeItsFirstPart()
    {
        FigureWalk walk = threeParts();
        walk.forward();
        walk.forward();
        std::array<bool, MaxPartes + 1> painted{};
        painted[1] = true;
        walk.start(2, painted);
        QCOMPARE(walk.position(), 0);
        QCOMPARE(QString::fromStdString(walk.forward()), QString("Primeira parte, pintada."));
    }

    void nothingToSayWithoutADrawing()
    {
        FigureWalk walk;
        QVERIFY(walk.forward().empty());
        QVERIFY(walk.back().empty());
    }
};

QTEST_APPLESS_MAIN(TestFigureWalk)
#include "tst_figurewalk.moc"
