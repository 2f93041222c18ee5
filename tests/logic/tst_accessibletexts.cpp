// Texts for screen readers never give away the answer being asked for.
#include "logic/AccessibleTexts.h"

#include <QtTest>

using namespace tavolim;

// Checks the texts a screen reader gets for the figure and for the faces. The figure rows vary
// only the stage and keep 8 parts with 3 painted, so the expected text shows which of the two
// numbers a stage may reveal. The faces are checked only for having a text or not, not for its
// wording.
class TestAccessibleTexts : public QObject
{
    Q_OBJECT

private slots:
    void figureTellsOnlyWhatTheQuestionTells_data()
    {
        QTest::addColumn<int>("etapa");
        QTest::addColumn<QString>("text");
        QTest::newRow("parts asked: no numbers")
            << 1 << "Figura dividida em partes iguais, algumas pintadas";
        QTest::newRow("painted asked: parts only")
            << 2 << "Figura dividida em 8 partes iguais, algumas pintadas";
        QTest::newRow("fraction asked: both, as the question")
            << 3 << "Figura dividida em 8 partes iguais, 3 pintadas";
        QTest::newRow("before the first drawing") << 0 << "Figura";
    }
    void figureTellsOnlyWhatTheQuestionTells()
    {
        QFETCH(int, etapa);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(DescricaoDaFigura(etapa, 8, 3)), text);
    }

    void singularPainted()
    {
        // The singular follows the painted count: 1 gives "pintada" even though "partes iguais"
        // stays plural for the 4 parts.
        QCOMPARE(QString::fromStdString(DescricaoDaFigura(3, 4, 1)),
                 QString("Figura dividida em 4 partes iguais, 1 pintada"));
    }

    void everyFaceIsDescribed()
    {
        for (int face = 1; face <= 15; ++face)
            QVERIFY2(!DescricaoDaCarinha(face).empty(), qPrintable(QString::number(face)));
        // 0 and 16 are the numbers just outside the range 1 to 15, and both must give an empty
        // text.
        QVERIFY(DescricaoDaCarinha(0).empty());
        QVERIFY(DescricaoDaCarinha(16).empty());
    }
};

QTEST_APPLESS_MAIN(TestAccessibleTexts)
#include "tst_accessibletexts.moc"
