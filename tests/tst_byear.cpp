// The keys a pupil who cannot see the screen plays with: the arrows that walk
// through the figure, and Control S for the sound switch. They work while the
// answer box has the focus, are never typed into it, never show the typing
// face, leave the focus where it is, and what they do is announced. And
// while the splash covers the window, a screen reader is not told of the
// button the focus rests on beneath it.
#include "AccessibleCover.h"
#include "Announcer.h"
#include "WindowFixture.h"
#include "logic/AccessibleTexts.h"
#include "logic/Frases.h"
#include "vcl/Controls.h"

#include <QAccessible>
#include <QtTest>

using namespace tavolim;
using namespace tavolim::test;

class TestByEar : public QObject
{
    Q_OBJECT

private:
    WindowFixture m;
    QStringList m_told;

    /// The window after its first question (figure 5: 8 parts, the first 3
    /// painted), the answer box holding "12" with the cursor after the 1.
    TForm1 &atFirstQuestion()
    {
        TForm1 &f = m.showQuiet();
        m.scriptEightThree();
        f.Timer1->Tick();
        f.edtResp->setText(QStringLiteral("12"));
        f.edtResp->setCursorPosition(1);
        QCoreApplication::processEvents();
        m_told.clear();
        connect(f.announcer(), &Announcer::announced, this,
                [this](const QString &words) { m_told << words; });
        return f;
    }

    /// Presses \a key in \a widget and lets the announcement go out.
    QString press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const qsizetype before = m_told.size();
        QTest::keyClick(widget, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
        return m_told.size() == before + 1
                   ? m_told.last()
                   : QStringLiteral("<%1 announcements>").arg(m_told.size() - before);
    }

private slots:
    void cleanup() { m.destroy(); }

    void arrowsWalkTheFigureFromTheAnswerBox()
    {
        TForm1 &f = atFirstQuestion();
        QStringList heard;
        for (int i = 0; i < 9; ++i)
            heard << press(f.edtResp, Qt::Key_Down);
        QCOMPARE(heard, QStringList({"Primeira parte, pintada.", "Parte pintada.", "Parte pintada.",
                                     "Parte não pintada.", "Parte não pintada.",
                                     "Parte não pintada.", "Parte não pintada.",
                                     "Última parte, não pintada.", "Fim da figura."}));
        QCOMPARE(press(f.edtResp, Qt::Key_Up), QString("Última parte, não pintada."));
        // Nothing else changed: the box, its cursor, the face, the focus.
        QCOMPARE(f.edtResp->text(), QString("12"));
        QCOMPARE(f.edtResp->cursorPosition(), 1);
        QCOMPARE(f.CarinhaVisivel(), 3);
        QVERIFY(f.edtResp->hasFocus());
        QCOMPARE(f.Texto->toPlainText(), QString::fromUtf8(Frases[FrasePerguntaPartes].data()));
    }

    void aNewDrawingStartsTheWalkAgain()
    {
        TForm1 &f = atFirstQuestion();
        press(f.edtResp, Qt::Key_Down);
        press(f.edtResp, Qt::Key_Down);
        m.scriptDrawing(2, {0, 1, 0, 0}); // four squares, the second painted
        f.cmdNovo->Click();
        QCoreApplication::processEvents();
        QCOMPARE(press(f.edtResp, Qt::Key_Down), QString("Primeira parte, não pintada."));
        QCOMPARE(press(f.edtResp, Qt::Key_Down), QString("Parte pintada."));
    }

    // In the pause after an answer the box is off and nothing has the focus:
    // the arrows still walk.
    void arrowsWalkDuringThePause()
    {
        TForm1 &f = atFirstQuestion();
        f.edtResp->setText(QStringLiteral("5"));
        f.cmdAcertei->Click();
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::focusWidget());
        QCOMPARE(press(&f, Qt::Key_Down), QString("Primeira parte, pintada."));
    }

    // On a button the arrows do what they did (move the focus), and say nothing.
    void arrowsOnAButtonAreTheButtons()
    {
        TForm1 &f = atFirstQuestion();
        f.cmdAjuda->setFocus();
        QTest::keyClick(f.cmdAjuda, Qt::Key_Down);
        QCoreApplication::processEvents();
        QVERIFY(m_told.isEmpty());
        QVERIFY(!f.cmdAjuda->hasFocus());
    }

    void controlSSwitchesTheSoundWithoutMovingTheFocus()
    {
        TForm1 &f = atFirstQuestion();
        QTest::keyClick(f.edtResp, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.cmdDesligarSom->text(), QString("Ligar Som"));
        QCoreApplication::processEvents();
        QCOMPARE(m_told, QStringList{QString::fromStdString(EstadoDoSom(false))});
        QVERIFY(f.edtResp->hasFocus());
        QCOMPARE(f.edtResp->text(), QString("12"));
        QCOMPARE(f.CarinhaVisivel(), 3); // not typed: no typing face
        // The tunes are off now.
        const qsizetype tones = m.tones.tones.size();
        f.edtResp->setText(QStringLiteral("8"));
        f.cmdAcertei->Click();
        QCOMPARE(m.tones.tones.size(), tones);

        f.TimerAcertou->Tick();
        QCoreApplication::processEvents();
        QTest::keyClick(f.edtResp, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.cmdDesligarSom->text(), QString("Desligar Som"));
        QCoreApplication::processEvents();
        QCOMPARE(m_told.last(), QString::fromStdString(EstadoDoSom(true)));
        QVERIFY(f.edtResp->hasFocus());
        QCOMPARE(f.cmdDesligarSom->focusPolicy(), Qt::NoFocus);
    }

    // Said once, after the first tune: how to switch them off.
    void theSoundHintComesWithTheFirstTune()
    {
        TForm1 &f = atFirstQuestion();
        f.edtResp->setText(QStringLiteral("5"));
        f.cmdAcertei->Click();
        QCoreApplication::processEvents();
        QVERIFY(!m.tones.tones.isEmpty());
        QVERIFY2(m_told.last().endsWith(QString::fromStdString(DicaDoSom())),
                 qPrintable(m_told.last()));
        f.TimerErrou->Tick();
        f.edtResp->setText(QStringLiteral("5"));
        f.cmdAcertei->Click();
        QCoreApplication::processEvents();
        QVERIFY2(!m_told.last().contains(QString::fromStdString(DicaDoSom())),
                 qPrintable(m_told.last()));
    }

    // The focus waits on "Novo Desenho" beneath the splash; a screen reader
    // is not told of it, nor of a Tab there, until the splash has gone.
    void theFocusUnderTheSplashIsNotTold()
    {
        TForm1 &f = m.showQuiet();
        QVERIFY(f.Panel1->isVisible());
        QVERIFY(f.cmdNovo->hasFocus());
        for (QWidget *covered :
             {static_cast<QWidget *>(f.cmdNovo), static_cast<QWidget *>(f.cmdAcertei),
              static_cast<QWidget *>(f.edtResp)})
            QVERIFY(FocusHiddenByCover(covered));
        QVERIFY(!FocusHiddenByCover(f.Panel1));
        QVERIFY(!FocusHiddenByCover(f.Label3));
        QVERIFY(!FocusHiddenByCover(&f));

        m.scriptEightThree();
        f.Timer1->Tick(); // the splash goes
        QVERIFY(!FocusHiddenByCover(f.cmdNovo));
        QVERIFY(!FocusHiddenByCover(f.edtResp));
    }
};

QTEST_MAIN(TestByEar)
#include "tst_byear.moc"
