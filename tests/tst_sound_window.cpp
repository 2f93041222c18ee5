// The tunes and the sound switch in the real window, with the tones recorded
// instead of played.
#include "WindowFixture.h"
#include "vcl/Controls.h"
#include "vcl/TTimer.h"

#include <QApplication>
#include <QtTest>
#include <memory>

using namespace tavolim;
using namespace tavolim::test;

namespace {

// Checks that the right and wrong tunes follow the caption of the sound button, both when TocarSom
// is called directly and when typed answers are judged. Each test, and each data row, gets a new
// fixture from init, and cleanup destroys it, so the recorded tones start afresh. Within one test
// they pile up, and comparisons take the whole list, so a stray or missing tone fails. Tests that
// judge answers call start first to get a question on screen.
const QString On = QStringLiteral("Desligar Som");
const QString Off = QStringLiteral("Ligar Som");
const QStringList RightTune{"220/200", "880/200", "880/200"};
const QStringList WrongTune{"440/200", "220/400"};

} // namespace

class TestSoundWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tunes_data();
    void tunes();
    void caption_data();
    void caption();
    void twoClicksRestoreTheSound();
    void judgedAnswersFollowTheSwitch();
    void mouseClickLeavesTheFocusInTheBox();

private:
    // Valid only between init and cleanup, while m_fx holds a fixture.
    TForm1 &form() { return *m_fx->form; }
    QStringList &tones() { return m_fx->tones.tones; }
    void start();

    std::unique_ptr<WindowFixture> m_fx;
};

void TestSoundWindow::init()
{
    m_fx = std::make_unique<WindowFixture>();
    m_fx->showQuiet();
    // Keyboard focus needs an active window; if this fails, QtTest skips the test function.
    QVERIFY(QTest::qWaitForWindowActive(&form()));
}

void TestSoundWindow::cleanup()
{
    m_fx.reset();
}

// The splash closes and the first drawing (N = 8, P = 3) is asked.
void TestSoundWindow::start()
{
    m_fx->scriptEightThree();
    form().Panel1Click(form().Panel1);
    // A failure here returns from start only; the calling test still runs on.
    QCOMPARE(Etapa, 1);
}

void TestSoundWindow::tunes_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<QStringList>("tune");
    QTest::newRow("right: rising") << true << RightTune;
    QTest::newRow("wrong: falling") << false << WrongTune;
}

void TestSoundWindow::tunes()
{
    QFETCH(bool, right);
    QFETCH(QStringList, tune);
    QCOMPARE(form().cmdDesligarSom->text(), On);
    form().TocarSom(right);
    QCOMPARE(tones(), tune);
}

void TestSoundWindow::caption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<QString>("afterClick");
    QTest::newRow("on") << On << true << Off;
    QTest::newRow("off") << Off << false << On;
    // Only the exact caption means on; a click from anything else switches on.
    QTest::newRow("lower case") << "desligar som" << false << On;
    QTest::newRow("trailing blank") << "Desligar Som " << false << On;
    QTest::newRow("double blank") << "Desligar  Som" << false << On;
    QTest::newRow("empty") << "" << false << On;
}

void TestSoundWindow::caption()
{
    QFETCH(QString, caption);
    QFETCH(bool, soundOn);
    QFETCH(QString, afterClick);
    form().cmdDesligarSom->setText(caption);
    form().TocarSom(true);
    form().TocarSom(false);
    // Both calls add to one list, so with sound on it holds three right tones followed by two
    // wrong ones.
    QCOMPARE(tones(), soundOn ? RightTune + WrongTune : QStringList{});

    form().cmdDesligarSom->click();
    QCOMPARE(form().cmdDesligarSom->text(), afterClick);
}

void TestSoundWindow::twoClicksRestoreTheSound()
{
    form().cmdDesligarSom->click();
    form().TocarSom(false);
    QCOMPARE(tones(), QStringList{});
    form().cmdDesligarSom->click();
    QCOMPARE(form().cmdDesligarSom->text(), On);
    form().TocarSom(false);
    QCOMPARE(tones(), WrongTune);
}

// The switch silences the verdicts and nothing else.
void TestSoundWindow::judgedAnswersFollowTheSwitch()
{
    TForm1 &f = form();
    start();
    f.cmdDesligarSom->click();
    f.edtResp->setText("5");
    f.cmdAcertei->click();
    QCOMPARE(tones(), QStringList{});
    QCOMPARE(Erros, 1);
    QVERIFY(f.TimerErrou->Enabled());
    QCOMPARE(f.CarinhaVisivel(), 5);
    // Fires the timer by hand, so the second answer need not wait for the interval.
    f.TimerErrou->Tick();

    f.cmdDesligarSom->click();
    f.edtResp->setText("8");
    f.cmdAcertei->click();
    // Equality with RightTune alone also proves that the earlier wrong answer, 5, left no tone
    // behind.
    QCOMPARE(tones(), RightTune);
    QCOMPARE(Acertos, 1);
}

// The switch never takes the focus: a pupil who clicks it while typing goes
// on typing into the answer box.
void TestSoundWindow::mouseClickLeavesTheFocusInTheBox()
{
    TForm1 &f = form();
    start();
    // Keys go to the window rather than to the box, so the focus decides who receives them.
    QWindow *window = f.windowHandle();
    QTest::keyClick(window, '1');
    QCOMPARE(QApplication::focusWidget(), f.edtResp);

    // The event is sent to the window, so the button's centre is mapped to form coordinates. A
    // real mouse press is needed because click() would not move the focus anyway.
    const QPoint centre = f.cmdDesligarSom->mapTo(&f, f.cmdDesligarSom->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(f.cmdDesligarSom->text(), Off);
    QCOMPARE(QApplication::focusWidget(), f.edtResp);

    QTest::keyClick(window, '2');
    // The 2 joins the earlier 1, so the click cost neither the text nor the typing position.
    QCOMPARE(f.edtResp->text(), QStringLiteral("12"));
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(Erros, 1);
    QCOMPARE(tones(), QStringList{});
}

QTEST_MAIN(TestSoundWindow)
#include "tst_sound_window.moc"
