// The faces in the real window: the idle drift read from the pictures, the
// congratulation draw, and the animations, which run only while shown.
#include "WindowFixture.h"
#include "vcl/Controls.h"
#include "vcl/TTimer.h"

#include <QMovie>
#include <QtTest>
#include <memory>

using namespace tavolim;
using namespace tavolim::test;

class TestFaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // First, while no face has been shown yet.
    void onlyTheShownFaceHoldsItsPicture();
    void idleChange_data();
    void idleChange();
    void idleChains_data();
    void idleChains();
    void congratulation_data();
    void congratulation();
    void onlyTheShownFaceIsAnimated();

private:
    TForm1 &form() { return *m_fx.form; }
    QList<int> visibleFaces();
    void showFaces(const QList<int> &faces);

    WindowFixture m_fx;
};

void TestFaces::initTestCase()
{
    m_fx.show();
    // The idle timer is fired by hand; the splash must not start an exercise.
    form().Timer1->setEnabled(false);
    form().MudarCarinha->setEnabled(false);
}

void TestFaces::init()
{
    form().TimerAcertou->setEnabled(false);
    form().TimerErrou->setEnabled(false);
    form().MostraCarinha(0);
}

void TestFaces::cleanupTestCase()
{
    m_fx.destroy();
}

QList<int> TestFaces::visibleFaces()
{
    QList<int> faces;
    for (int k = 1; k <= NumCarinhas; ++k)
        if (form().Carinhas[k]->isVisible())
            faces << k;
    return faces;
}

// One face through MostraCarinha, as the program shows it; several at once
// only by setting the pictures visible.
void TestFaces::showFaces(const QList<int> &faces)
{
    if (faces.size() == 1) {
        form().MostraCarinha(faces.front());
        return;
    }
    for (int face : faces)
        form().Carinhas[face]->setVisible(true);
}

void TestFaces::idleChange_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("pending"); // the follow-up timer running, if any
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");

    // New face by visible face 1..15; 0 for "stays".
    const int stage1[] = {8, 8, 8, 6, 4, 7, 0, 6, 6, 8, 4, 8, 8, 8, 0};
    const int stages23[] = {3, 3, 6, 6, 4, 8, 0, 7, 0, 8, 4, 3, 3, 3, 0};
    for (int stage = 1; stage <= 3; ++stage) {
        QTest::addRow("stage %d, no face", stage) << stage << "" << QList<int>{} << QList<int>{};
        for (int face = 1; face <= NumCarinhas; ++face) {
            const int next = (stage == 1 ? stage1 : stages23)[face - 1];
            QTest::addRow("stage %d, face %d", stage, face)
                << stage << "" << QList<int>{face} << QList<int>{next ? next : face};
        }
    }

    // Several faces at once: the stage's order decides.
    QTest::newRow("stage 1, faces 3 and 8") << 1 << "" << QList<int>{3, 8} << QList<int>{8};
    QTest::newRow("stage 1, faces 8 and 9") << 1 << "" << QList<int>{8, 9} << QList<int>{6};
    QTest::newRow("stage 1, faces 5 and 9") << 1 << "" << QList<int>{5, 9} << QList<int>{6};
    QTest::newRow("stage 1, faces 7 and 5") << 1 << "" << QList<int>{5, 7} << QList<int>{4};
    QTest::newRow("stage 2, faces 1 and 3") << 2 << "" << QList<int>{1, 3} << QList<int>{3};
    QTest::newRow("stage 2, faces 3 and 14") << 2 << "" << QList<int>{3, 14} << QList<int>{3};
    QTest::newRow("stage 3, faces 6 and 9") << 3 << "" << QList<int>{6, 9} << QList<int>{8};
    QTest::newRow("stage 3, faces 7 and 15") << 3 << "" << QList<int>{7, 15} << QList<int>{7, 15};

    // Blocked: a pending follow-up, or no exercise under way.
    for (int stage : {1, 2, 3}) {
        QTest::addRow("stage %d, TimerAcertou", stage)
            << stage << "TimerAcertou" << QList<int>{3} << QList<int>{3};
        QTest::addRow("stage %d, TimerErrou", stage)
            << stage << "TimerErrou" << QList<int>{5} << QList<int>{5};
    }
    QTest::newRow("stage 1, both timers") << 1 << "both" << QList<int>{9} << QList<int>{9};
    QTest::newRow("stage 0, face 3") << 0 << "" << QList<int>{3} << QList<int>{3};
    QTest::newRow("stage 0, faces 1 and 5") << 0 << "" << QList<int>{1, 5} << QList<int>{1, 5};
    QTest::newRow("stage 4, face 3") << 4 << "" << QList<int>{3} << QList<int>{3};
    QTest::newRow("stage -1, face 9") << -1 << "" << QList<int>{9} << QList<int>{9};
}

void TestFaces::idleChange()
{
    QFETCH(int, stage);
    QFETCH(QString, pending);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);

    Etapa = stage;
    form().TimerAcertou->setEnabled(pending == "TimerAcertou" || pending == "both");
    form().TimerErrou->setEnabled(pending == "TimerErrou" || pending == "both");
    showFaces(before);
    QCOMPARE(visibleFaces(), before);

    form().MudarCarinha->Tick();
    QCOMPARE(visibleFaces(), after);
}

void TestFaces::idleChains_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("faces"); // after each tick
    QTest::newRow("stage 1 from 5") << 1 << 5 << QList<int>{4, 6, 7, 7};
    QTest::newRow("stage 1 from 12") << 1 << 12 << QList<int>{8, 6, 7};
    QTest::newRow("stage 1 from 9") << 1 << 9 << QList<int>{6, 7};
    QTest::newRow("stage 2 from 13") << 2 << 13 << QList<int>{3, 6, 8, 7, 7};
    QTest::newRow("stage 3 from 11") << 3 << 11 << QList<int>{4, 6, 8, 7};
    QTest::newRow("stage 3 from 10") << 3 << 10 << QList<int>{8, 7};
    QTest::newRow("stage 2 from 9") << 2 << 9 << QList<int>{9, 9};
}

// Each tick reads the face the previous one showed.
void TestFaces::idleChains()
{
    QFETCH(int, stage);
    QFETCH(int, start);
    QFETCH(QList<int>, faces);
    Etapa = stage;
    form().MostraCarinha(start);
    QList<int> seen;
    for (qsizetype i = 0; i < faces.size(); ++i) {
        form().MudarCarinha->Tick();
        seen << form().CarinhaVisivel();
        QCOMPARE(visibleFaces().size(), 1);
    }
    QCOMPARE(seen, faces);
}

void TestFaces::congratulation_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("face");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("1") << 1 << 2;
    QTest::newRow("2") << 2 << 13;
    QTest::newRow("3") << 3 << 12;
    QTest::newRow("4") << 4 << 14;
}

// One fresh draw from 0 to 4 picks the face.
void TestFaces::congratulation()
{
    QFETCH(int, draw);
    QFETCH(int, face);
    form().MostraCarinha(7);
    ScriptedRandom &random = m_fx.random;
    random.script = {draw};
    const int reseeds = random.reseeds;
    const int draws = random.draws;

    form().MostraCarinhaParabensAleatoria();
    QCOMPARE(visibleFaces(), QList<int>{face});
    QCOMPARE(random.reseeds, reseeds + 1);
    QCOMPARE(random.draws, draws + 1);
}

// A hidden face's animation is stopped, so only the one on screen costs time.
void TestFaces::onlyTheShownFaceIsAnimated()
{
    auto running = [this] {
        QList<int> faces;
        for (int k = 1; k <= NumCarinhas; ++k) {
            QMovie *movie = form().Carinhas[k]->movie();
            if (!movie)
                return QList<int>{-k}; // every face is an animation
            if (movie->state() == QMovie::Running)
                faces << k;
        }
        return faces;
    };
    QCOMPARE(running(), QList<int>{});
    for (int face = 1; face <= NumCarinhas; ++face) {
        form().MostraCarinha(face);
        QCOMPARE(running(), QList<int>{face});
    }

    // The idle change hands the animation on to the new face.
    Etapa = 1;
    form().MostraCarinha(3);
    form().MudarCarinha->Tick();
    QCOMPARE(running(), QList<int>{8});

    showFaces({2, 6, 11});
    QCOMPARE(running(), (QList<int>{2, 6, 8, 11}));
    form().MostraCarinha(4);
    QCOMPARE(running(), QList<int>{4});
    form().MostraCarinha(0);
    QCOMPARE(running(), QList<int>{});
}

// A face not on screen keeps neither its decoded frames nor its picture file
// open with a read buffer, whether it was never shown or shown and hidden.
void TestFaces::onlyTheShownFaceHoldsItsPicture()
{
    auto open = [this] {
        QList<int> faces;
        for (int k = 1; k <= NumCarinhas; ++k) {
            QMovie *movie = form().Carinhas[k]->movie();
            if (!movie)
                return QList<int>{-k};
            if (movie->device() && movie->device()->isOpen())
                faces << k;
        }
        return faces;
    };
    QCOMPARE(open(), QList<int>{});
    for (int face = 1; face <= NumCarinhas; ++face) {
        form().MostraCarinha(face);
        QCOMPARE(open(), QList<int>{face});
    }
    form().MostraCarinha(0);
    QCOMPARE(open(), QList<int>{});
}

QTEST_MAIN(TestFaces)
#include "tst_faces.moc"
