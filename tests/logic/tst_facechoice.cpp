// The congratulation faces and the idle drift of the faces.
#include "logic/FaceChoice.h"

#include <QTest>

using namespace tavolim;

namespace {

// Checks which face follows a right answer and how the visible face changes while the pupil is
// idle. congratulationFace() maps a draw to a face, and idleFaceChange() takes the stage, a
// follow-up flag and the set of visible faces, and gives the next face or none. The idle tests
// build up from one visible face, to several at once, to blocked states, to whole chains of steps.
// This 0 stands for "no change" in the tables, which works because the faces are numbered from 1.
constexpr int Stays = 0; // no face is ever changed into the empty panel

// Turns a missing result into 0, so that a plain int column can hold both outcomes.
int orStays(std::optional<int> face)
{
    return face.value_or(Stays);
}

// The set is indexed by the face number itself, so slot 0 stays false. The braces clear the slots
// before the given faces are set.
VisibleFaces showing(std::initializer_list<int> faces)
{
    VisibleFaces visible{};
    for (int face : faces)
        visible[face] = true;
    return visible;
}

} // namespace

class TestFaceChoice : public QObject
{
    Q_OBJECT

private slots:
    void congratulation_data();
    void congratulation();
    void idleOneFace_data();
    void idleOneFace();
    void idleSeveralFaces_data();
    void idleSeveralFaces();
    void idleBlocked_data();
    void idleBlocked();
    void idleChains_data();
    void idleChains();
};

void TestFaceChoice::congratulation_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("face");
    // The draws 0 to 4 are positions in the list of faces, not face numbers: draw 2 gives face 13.
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("1") << 1 << 2;
    QTest::newRow("2") << 2 << 13;
    QTest::newRow("3") << 3 << 12;
    QTest::newRow("4") << 4 << 14;
}

void TestFaceChoice::congratulation()
{
    QFETCH(int, draw);
    QFETCH(int, face);
    QCOMPARE(congratulationFace(draw), face);
    // The table and the function must agree, so reordering one without the other fails here.
    QCOMPARE(CongratulationFaces[draw], face);
}

void TestFaceChoice::idleOneFace_data()
{
    QTest::addColumn<int>("etapa");
    QTest::addColumn<int>("visibleFace");
    QTest::addColumn<int>("next");

    // Visible face (0: none) -> next face at stage 1 and at stages 2 and 3.
    struct Row
    {
        int visible, stage1, later;
    };
    // Each row is visible face, next at stage 1, next at stages 2 and 3. {1, 8, 3} means face 1
    // turns into 8 at stage 1 but into 3 later. Face 9 moves only at stage 1, and 7 and 15 stay at
    // every stage.
    const Row table[] = {
        {0, Stays, Stays}, {1, 8, 3},     {2, 8, 3},  {3, 8, 6},
        {4, 6, 6},         {5, 4, 4},     {6, 7, 8},  {7, Stays, Stays},
        {8, 6, 7},         {9, 6, Stays}, {10, 8, 8}, {11, 4, 4},
        {12, 8, 3},        {13, 8, 3},    {14, 8, 3}, {15, Stays, Stays},
    };
    for (const Row &row : table) {
        for (int etapa : {1, 2, 3}) {
            const int next = etapa == 1 ? row.stage1 : row.later;
            QTest::addRow("stage %d, face %d", etapa, row.visible) << etapa << row.visible << next;
        }
    }
}

void TestFaceChoice::idleOneFace()
{
    QFETCH(int, etapa);
    QFETCH(int, visibleFace);
    QFETCH(int, next);
    // Row 0 tests an empty panel, where no face is visible and none may appear.
    const VisibleFaces visible = visibleFace == 0 ? VisibleFaces{} : showing({visibleFace});
    QCOMPARE(orStays(idleFaceChange(etapa, false, visible)), next);
}

void TestFaceChoice::idleSeveralFaces_data()
{
    QTest::addColumn<int>("etapa");
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<int>("next");

    // With several faces visible, the result tells which one was acted on. At stage 1 face 3 leads
    // to 8 and face 8 to 6, so 8 here means that 3 came first, whatever the order in the list.
    QTest::newRow("stage 1: 3 before 8") << 1 << QList<int>{3, 8} << 8;
    QTest::newRow("stage 2: 1 before 3") << 2 << QList<int>{3, 1} << 3;
    QTest::newRow("stage 1: 8 before 6") << 1 << QList<int>{6, 8} << 6;
    // The order of 6 and 8 turns round with the stage. At stage 1, 8 goes first and gives 6; at
    // stage 3, 6 goes first and gives 8.
    QTest::newRow("stage 3: 6 before 8") << 3 << QList<int>{8, 6} << 8;
    QTest::newRow("stage 1: 9 before 5") << 1 << QList<int>{5, 9} << 6;
    // A face that stays at this stage doesn't block the others: 9 has no change at stage 2, so 5
    // is used and gives 4.
    QTest::newRow("stage 2: 9 is passed over") << 2 << QList<int>{9, 5} << 4;
    QTest::newRow("stage 1: 7 is passed over") << 1 << QList<int>{7, 8} << 6;
    QTest::newRow("stage 3: 15 is passed over") << 3 << QList<int>{15, 4} << 6;
    QTest::newRow("stage 2: 7 and 15 stay") << 2 << QList<int>{7, 15} << Stays;
    QTest::newRow("stage 1: 4 before 10") << 1 << QList<int>{10, 4} << 6;
    // With every face visible the answer is 3, so one of the faces that lead to 3, such as 1,
    // comes before all the rest.
    QTest::newRow("stage 2: all") << 2
                                  << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}
                                  << 3;
}

void TestFaceChoice::idleSeveralFaces()
{
    QFETCH(int, etapa);
    QFETCH(QList<int>, faces);
    QFETCH(int, next);
    VisibleFaces visible{};
    for (int face : faces)
        visible[face] = true;
    QCOMPARE(orStays(idleFaceChange(etapa, false, visible)), next);
}

void TestFaceChoice::idleBlocked_data()
{
    QTest::addColumn<int>("etapa");
    QTest::addColumn<bool>("followUpPending");

    QTest::newRow("stage 0") << 0 << false;
    QTest::newRow("stage 4") << 4 << false;
    QTest::newRow("stage -1") << -1 << false;
    QTest::newRow("stage 1, follow-up pending") << 1 << true;
    QTest::newRow("stage 2, follow-up pending") << 2 << true;
    QTest::newRow("stage 3, follow-up pending") << 3 << true;
}

void TestFaceChoice::idleBlocked()
{
    QFETCH(int, etapa);
    QFETCH(bool, followUpPending);
    // Shows the faces one at a time, including those that would change if nothing blocked them.
    for (int face = 1; face <= FaceCount; ++face) {
        const std::optional<int> next = idleFaceChange(etapa, followUpPending, showing({face}));
        QVERIFY2(!next, qPrintable(QStringLiteral("face %1 became %2").arg(face).arg(*next)));
    }
}

// One idle step per tick, from a face shown by an event to the drowsy face.
void TestFaceChoice::idleChains_data()
{
    QTest::addColumn<int>("etapa");
    QTest::addColumn<QList<int>>("chain");

    // Each pair of neighbours is one row of the single-face table: 13 to 8, 8 to 6, 6 to 7. The
    // chain ends at 7 because 7 has no next face.
    QTest::newRow("stage 1 from a congratulation") << 1 << QList<int>{13, 8, 6, 7};
    QTest::newRow("stage 1 from 3") << 1 << QList<int>{3, 8, 6, 7};
    QTest::newRow("stage 1 from 10") << 1 << QList<int>{10, 8, 6, 7};
    QTest::newRow("stage 1 from 9") << 1 << QList<int>{9, 6, 7};
    QTest::newRow("stage 1 from 11") << 1 << QList<int>{11, 4, 6, 7};
    QTest::newRow("stage 2 from a congratulation") << 2 << QList<int>{1, 3, 6, 8, 7};
    QTest::newRow("stage 3 from 10") << 3 << QList<int>{10, 8, 7};
    QTest::newRow("stage 3 from 5") << 3 << QList<int>{5, 4, 6, 8, 7};
    // A chain of one face: 9 doesn't move at stage 2, so the walk ends before its first step.
    QTest::newRow("stage 2 from 9") << 2 << QList<int>{9};
}

void TestFaceChoice::idleChains()
{
    QFETCH(int, etapa);
    QFETCH(QList<int>, chain);

    QList<int> walked{chain.first()};
    // The size limit ends the walk if the changes ever form a loop. The list then holds more
    // entries than there are faces, and the comparison below fails instead of the test hanging.
    for (std::optional<int> next = chain.first(); walked.size() <= FaceCount;) {
        next = idleFaceChange(etapa, false, showing({*next}));
        if (!next)
            break;
        walked.append(*next);
    }
    QCOMPARE(walked, chain);
}

QTEST_APPLESS_MAIN(TestFaceChoice)
#include "tst_facechoice.moc"
