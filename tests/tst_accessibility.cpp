// What a screen reader is told: every control's Portuguese name, the face
// described in words and told anew when it changes, and the memo's text.
#include "WindowFixture.h"
#include "logic/AccessibleTexts.h"
#include "logic/Frases.h"
#include "vcl/Controls.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QtTest>

using namespace tavolim;
using namespace tavolim::test;

namespace {

QString accessibleText(QObject *o, QAccessible::Text t)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(t) : QStringLiteral("<no interface>");
}

QString memoText(QObject *memo)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(memo);
    QAccessibleTextInterface *t = a ? a->textInterface() : nullptr;
    return t ? t->text(0, t->characterCount()) : QStringLiteral("<no text interface>");
}

QString frase(int n)
{
    return QString::fromUtf8(Frases[n].data(), qsizetype(Frases[n].size()));
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m.destroy(); }

    void controlsKeepTheirPortugueseNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("GL1") << "GL1"
                             << "Figura";
        QTest::newRow("cmdNovo") << "cmdNovo"
                                 << "Novo Desenho";
        QTest::newRow("cmdAcertei") << "cmdAcertei"
                                    << "Acertei?";
        QTest::newRow("cmdFechar") << "cmdFechar"
                                   << "Fechar";
        QTest::newRow("cmdAjuda") << "cmdAjuda"
                                  << "Ver Resposta";
        QTest::newRow("cmdDesligarSom") << "cmdDesligarSom"
                                        << "Desligar Som";
        QTest::newRow("Texto") << "Texto"
                               << "Mensagem";
        QTest::newRow("edtResp") << "edtResp"
                                 << "Resposta";
        QTest::newRow("Panel2") << "Panel2"
                                << "Carinha";
        QTest::newRow("Panel1") << "Panel1"
                                << "Tavolim";
    }
    void controlsKeepTheirPortugueseNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        TForm1 &f = m.build();
        QObject *o = f.findChild<QObject *>(control);
        QVERIFY(o);
        QCOMPARE(accessibleText(o, QAccessible::Name), name);
    }

    void faceIsDescribedInWords_data()
    {
        QTest::addColumn<int>("face");
        for (int face = 1; face <= NumCarinhas; ++face)
            QTest::addRow("face %d", face) << face;
    }
    void faceIsDescribedInWords()
    {
        QFETCH(int, face);
        TForm1 &f = m.build();
        const QString words = QString::fromStdString(DescricaoDaCarinha(face));
        QVERIFY(!words.isEmpty());
        QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("\\d"))), qPrintable(words));
        f.MostraCarinha(face == 1 ? 2 : 1);

        f.MostraCarinha(face);
        QCOMPARE(accessibleText(f.Panel2, QAccessible::Description), words);
        QCOMPARE(accessibleText(f.Carinhas[face], QAccessible::Name), words);
    }

    void noFaceNoDescription()
    {
        TForm1 &f = m.build();
        f.MostraCarinha(3);
        f.MostraCarinha(0);
        QCOMPARE(accessibleText(f.Panel2, QAccessible::Description), QString());
        QCOMPARE(accessibleText(f.Panel2, QAccessible::Name), QString("Carinha"));
    }

    void memoReadsTheQuestionAndEveryReply()
    {
        TForm1 &f = m.showQuiet();
        m.scriptEightThree();
        f.Timer1->Tick();
        QCOMPARE(memoText(f.Texto), frase(FrasePerguntaPartes));
        QCOMPARE(memoText(f.Texto), f.Texto->toPlainText());

        f.edtResp->setText(QStringLiteral("5"));
        f.cmdAcertei->Click(); // wrong: the reply replaces the question
        QVERIFY(memoText(f.Texto) != frase(FrasePerguntaPartes));
        QVERIFY(!memoText(f.Texto).isEmpty());
        QCOMPARE(memoText(f.Texto), f.Texto->toPlainText());
        f.TimerErrou->Tick();
        QCOMPARE(memoText(f.Texto), frase(FrasePerguntaPartes));

        f.edtResp->setText(QStringLiteral("8"));
        f.cmdAcertei->Click(); // right
        QCOMPARE(memoText(f.Texto), f.Texto->toPlainText());
        f.TimerAcertou->Tick(); // the next question
        QVERIFY(memoText(f.Texto).contains(QStringLiteral("8")));
        QCOMPARE(memoText(f.Texto), f.Texto->toPlainText());
    }

private:
    WindowFixture m;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
