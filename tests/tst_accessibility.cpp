// What a screen reader is told: every control's Portuguese name, the face
// described in words and told anew when it changes, the memo's text, the
// window as a frame, and each new text of the memo announced once, in order.
#include "Announcer.h"
#include "WindowFixture.h"
#include "logic/AccessibleTexts.h"
#include "logic/Frases.h"
#include "logic/SpokenForm.h"
#include "vcl/Controls.h"

#include <QAccessible>
#include <QClipboard>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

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

QString fromUtf8(const std::string &s)
{
    return QString::fromStdString(s);
}

QString said(const QString &memoText)
{
    return QString::fromStdString(spokenForm(memoText.toStdString()));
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

    // What a screen reader reads of the controls is said as a person reads
    // it too: no "3/8", no "...", no quotes, on the splash and at every stage.
    void namesAndDescriptionsAreInSpokenForm()
    {
        TForm1 &f = m.showQuiet();
        m.scriptEightThree();
        auto check = [&f] {
            QList<QWidget *> widgets = f.findChildren<QWidget *>();
            widgets << &f;
            for (QWidget *w : widgets)
                for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description}) {
                    const QString text = accessibleText(w, t);
                    QCOMPARE(text, said(text));
                }
        };
        check();
        f.Timer1->Tick();
        check();
        f.cmdAjuda->Click(); // the fraction's stage: the figure told with its numbers
        check();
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

    void windowIsAFrameWithItsTitle()
    {
        TForm1 &f = m.build();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&f);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Window);
        QCOMPARE(a->text(QAccessible::Name), QString("Tavolim"));
    }

    // A scripted exercise: the splash, a wrong answer and its repeated
    // question, right answers through the three questions with an upside-down
    // fraction between, and "Ver Resposta" twice on the next drawing. Each
    // text of the memo is told once, after the handler that wrote it, in its
    // spoken form, and the memo keeps its own text. The idle face is not told.
    void eachMemoTextIsAnnouncedOnceInOrder()
    {
        TForm1 &f = m.showQuiet();
        // What a screen reader finds when told a notification has appeared.
        auto lastNotification = [&f]() -> QAccessibleInterface * {
            const QList<QWidget *> kept = f.announcer()->notifications();
            return kept.isEmpty() ? nullptr : QAccessible::queryAccessibleInterface(kept.last());
        };
        // Shown with its splash: the splash was told when the window was
        // activated, in words that stay true after it has gone.
        QCoreApplication::processEvents();
        QAccessibleInterface *a = lastNotification();
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Notification);
        QCOMPARE(a->text(QAccessible::Name),
                 QString("Um programa para compreenção visual das frações"));
        QStringList told;
        connect(f.announcer(), &Announcer::announced, this,
                [&told](const QString &words) { told << words; });
        m.scriptEightThree();
        QStringList expected;
        // After each step: the memo shows \a memo, and what the step told is
        // its spoken form, followed by \a more when given.
        auto step = [&](const std::function<void()> &act, const QString &memo,
                        const std::string &more) {
            const qsizetype before = told.size();
            act();
            QCOMPARE(told.size(), before); // not while the handler runs
            QCoreApplication::processEvents();
            QCOMPARE(f.Texto->toPlainText(), memo);
            expected << said(memo) + (more.empty() ? QString() : " " + fromUtf8(more));
            QCOMPARE(told, expected);
            QAccessibleInterface *shown = lastNotification();
            QVERIFY(shown);
            QCOMPARE(shown->text(QAccessible::Name), expected.last());
            QVERIFY(f.announcer()->notifications().last()->isHidden());
        };
// A failed check inside the step ends the test here.
#define STEP_AND(act, memo, more)                                                                  \
    do {                                                                                           \
        step(act, memo, more);                                                                     \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
#define STEP(act, memo) STEP_AND(act, memo, std::string())
        auto answer = [&](const QString &text) {
            return [&f, text] {
                f.edtResp->setText(text);
                f.cmdAcertei->Click();
            };
        };

        // How to answer and to hear the figure, once, after the first question.
        STEP_AND([&] { f.Timer1->Tick(); }, frase(FrasePerguntaPartes), DicaDoComeco());
        f.MudarCarinha->Tick(); // the idle face: nothing told
        QCoreApplication::processEvents();
        QCOMPARE(told, expected);

        // How to switch the tunes off, once, after the first tune.
        STEP_AND(answer("5"), frase(FraseErrouPartes), DicaDoSom());
        QVERIFY(!expected.last().contains(QStringLiteral("..."))); // a pause, not dots
        STEP([&] { f.TimerErrou->Tick(); }, frase(FrasePerguntaPartes));
        m.random.script.push_back(0); // the congratulation face
        STEP(answer("8"), frase(FraseAcertouPartes));
        STEP([&] { f.TimerAcertou->Tick(); }, fromUtf8(paintedQuestion(8)));
        m.random.script.insert(m.random.script.end(), {0, 1}); // face; wording "das"
        STEP(answer("3"), frase(FraseAcertouPintadas));
        STEP([&] { f.TimerAcertou->Tick(); }, fromUtf8(fractionQuestion(Wording::Das, 8, 3)));
        STEP(answer("8/3"), frase(FraseFracaoInvertida));
        STEP([&] { f.TimerErrou->Tick(); }, fromUtf8(fractionQuestion(Wording::VoceTem, 8, 3)));
        m.random.script.push_back(0);
        STEP(answer("3/8"), frase(FraseAcertouFracao));
        // A new drawing: its question alone, the hint is not said again.
        STEP([&] { f.TimerAcertou->Tick(); }, frase(FrasePerguntaPartes));

        const int n = Figuras[FiguraAtual].NumPartes;
        STEP([&] { f.cmdAjuda->Click(); }, QStringLiteral("A resposta é %1").arg(n));
        const QString fraction = QStringLiteral("%1/%2").arg(PartesPintadas).arg(n);
        STEP([&] { f.cmdAjuda->Click(); }, QStringLiteral("A resposta é ") + fraction);
        QVERIFY2(!expected.last().contains(QLatin1Char('/')), qPrintable(expected.last()));
#undef STEP
#undef STEP_AND
    }

    // A screen reader or an on-screen keyboard may write into the answer box
    // through its accessible side (insert, replace, set the text): that text
    // goes in whole, as pasted text does, without the key filter, and is
    // judged as pasted text is. What such a tool types as key presses passes
    // the filter one character at a time, as the pupil's own keys do.
    void assistiveTechnologyWritesLikePasting()
    {
        TForm1 &f = m.showQuiet();
        m.scriptEightThree();
        f.Timer1->Tick();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(f.edtResp);
        QVERIFY(a);
        QAccessibleEditableTextInterface *e = a->editableTextInterface();
        QVERIFY(e);

        // Typed as keys: the blank and the letter are thrown away, and the
        // typing face shows.
        QCOMPARE(f.CarinhaVisivel(), 3);
        QTest::keyClicks(f.edtResp, QStringLiteral(" 8a"));
        QCOMPARE(f.edtResp->text(), QString("8"));
        QCOMPARE(f.CarinhaVisivel(), 9);

        // Written: all of it goes in, and the face stays, as when pasting.
        f.MostraCarinha(3);
        f.edtResp->clear();
        e->insertText(0, QStringLiteral(" 8a"));
        QCOMPARE(f.edtResp->text(), QString(" 8a"));
        e->replaceText(0, 1, QStringLiteral("+"));
        QCOMPARE(f.edtResp->text(), QString("+8a"));
        a->setText(QAccessible::Value, QStringLiteral("x/8"));
        QCOMPARE(f.edtResp->text(), QString("x/8"));
        f.edtResp->clear();
        QApplication::clipboard()->setText(QStringLiteral(" 8a"));
        QTest::keyClick(f.edtResp, Qt::Key_Insert, Qt::ShiftModifier);
        const QString pasted = f.edtResp->text();
        a->setText(QAccessible::Value, QStringLiteral(" 8a"));
        QCOMPARE(f.edtResp->text(), pasted);
        QCOMPARE(f.CarinhaVisivel(), 3);

        // Judged as pasted text is: " 8a" reads as 8.
        f.cmdAcertei->Click();
        QCOMPARE(f.Texto->toPlainText(), frase(FraseAcertouPartes));
    }

private:
    WindowFixture m;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
