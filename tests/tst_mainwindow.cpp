// The main window: its controls, keyboard, splash, faces, closing, timers and
// the application-wide exception handler.
#include "AppIcon.h"
#include "FakeOglPlatform.h"
#include "OGLPanel.h"
#include "WindowFixture.h"
#include "logic/Frases.h"
#include "vcl/Controls.h"
#include "vcl/TApplication.h"
#include "vcl/TImage.h"
#include "vcl/TTimer.h"

#include <GL/gl.h>
#include <QMovie>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <new>
#include <stdexcept>

using namespace tavolim;
using namespace tavolim::test;

namespace {

QWidget *control(TForm1 &f, const QString &name)
{
    return f.findChild<QWidget *>(name);
}

int visibleFaces(TForm1 &f)
{
    int n = 0;
    for (int k = 1; k <= NumCarinhas; ++k)
        n += f.Carinhas[k]->isHidden() ? 0 : 1;
    return n;
}

// Counts the clicks on "Novo Desenho" while still running its handler.
int *countNovoClicks(TForm1 &f)
{
    auto *count = new int(0);
    const TNotifyEvent original = f.cmdNovo->OnClick;
    f.cmdNovo->OnClick = [count, original](QObject *s) {
        ++*count;
        original(s);
    };
    return count;
}

// A window whose faces and tone device steps are stand-ins: each records that
// it ran, or fails the way the test says.
class StandInSetUpForm : public TForm1
{
public:
    QString failingStep, failure;
    QStringList ran;

protected:
    void loadFaces() override { run(QStringLiteral("faces")); }
    void openToneDevice() override { run(QStringLiteral("tone device")); }

private:
    void run(const QString &step)
    {
        if (step == failingStep) {
            if (failure == "runtime_error")
                throw std::runtime_error("cannot read the face picture :/faces/carinha1.gif");
            if (failure == "bad_alloc")
                throw std::bad_alloc();
            if (failure == "int")
                throw 42;
        }
        ran << step;
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m.destroy(); }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("focusPolicy");
        QTest::newRow("GL1") << "GL1" << QRect(8, 16, 300, 300) << "" << int(Qt::NoFocus);
        QTest::newRow("cmdNovo") << "cmdNovo" << QRect(320, 237, 169, 36) << "Novo Desenho"
                                 << int(Qt::StrongFocus);
        QTest::newRow("cmdAcertei")
            << "cmdAcertei" << QRect(416, 192, 153, 36) << "Acertei?" << int(Qt::StrongFocus);
        QTest::newRow("cmdFechar")
            << "cmdFechar" << QRect(496, 280, 169, 36) << "Fechar" << int(Qt::StrongFocus);
        QTest::newRow("Texto") << "Texto" << QRect(336, 16, 337, 105) << "" << int(Qt::ClickFocus);
        QTest::newRow("edtResp") << "edtResp" << QRect(416, 112, 105, 32) << ""
                                 << int(Qt::StrongFocus);
        QTest::newRow("Panel2") << "Panel2" << QRect(544, 80, 121, 113) << "" << int(Qt::NoFocus);
        QTest::newRow("cmdAjuda") << "cmdAjuda" << QRect(496, 237, 169, 36) << "Ver Resposta"
                                  << int(Qt::StrongFocus);
        QTest::newRow("Panel1 after FormShow")
            << "Panel1" << QRect(8, 8, 665, 321) << "" << int(Qt::NoFocus);
        QTest::newRow("cmdDesligarSom")
            << "cmdDesligarSom" << QRect(320, 280, 169, 36) << "Desligar Som" << int(Qt::NoFocus);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, focusPolicy);
        TForm1 &f = m.show();
        QWidget *w = control(f, name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), geometry);
        QCOMPARE(int(w->focusPolicy()), focusPolicy);
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            QCOMPARE(b->text(), text);
    }

    void labelsAndPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label1") << "Label1" << QPoint(328, 120) << "Resposta: ";
        QTest::newRow("Label2") << "Label2" << QPoint(32, 40) << "Tavolim";
        QTest::newRow("Label3") << "Label3" << QPoint(32, 120)
                                << "Um programa para compreenção visual das frações";
        QTest::newRow("Label4") << "Label4" << QPoint(320, 88) << "versão 1.0";
        QTest::newRow("Image1") << "Image1" << QPoint(416, 48) << "";
        QTest::newRow("Image2") << "Image2" << QPoint(336, 192) << "";
        QTest::newRow("Image3") << "Image3" << QPoint(80, 176) << "";
    }
    void labelsAndPictures()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, pos);
        QFETCH(QString, text);
        TForm1 &f = m.build();
        auto *label = qobject_cast<QLabel *>(control(f, name));
        QVERIFY(label);
        QCOMPARE(label->pos(), pos);
        QCOMPARE(label->text(), text);
        QVERIFY(label->width() > 0 && label->height() > 0);
    }

    void windowSettings()
    {
        TForm1 &f = m.show();
        QCOMPARE(f.windowTitle(), QString("Tavolim"));
        QCOMPARE(f.pos(), QPoint(192, 114));
        QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
        // Asked to maximise (a title bar that shows the button anyway, a
        // compositor's shortcut), it stays as it was; minimising still works.
        const QSize size = f.size();
        f.setWindowState(Qt::WindowMaximized);
        QCOMPARE(f.windowState(), Qt::WindowNoState);
        QCOMPARE(f.size(), size);
        f.setWindowState(Qt::WindowMinimized);
        QCOMPARE(f.windowState(), Qt::WindowMinimized);
        f.setWindowState(Qt::WindowNoState);
        QCOMPARE(f.palette().color(QPalette::Window), QColor(Qt::white));
        // The client area holds the splash at 8,8 with a margin of 8.
        QCOMPARE(f.clientArea()->size(), QSize(681, 338));
        QCOMPARE(f.Texto->font().pixelSize(), 19);
        QVERIFY(f.cmdNovo->font().bold());
        QCOMPARE(f.cmdNovo->font().pixelSize(), 16);
    }

    // The window's icon in the sizes a title bar and a task bar show, and the
    // very icon of the application, so its pictures are decoded once.
    void windowIconIsTheApplications()
    {
        QApplication::setWindowIcon(TavolimIcon());
        const qint64 shared = QApplication::windowIcon().cacheKey();
        TForm1 &f = m.build();
        const QIcon icon = f.windowIcon();
        QApplication::setWindowIcon(QIcon());
        QCOMPARE(icon.cacheKey(), shared);
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(48, 48)}));
    }

    void resizingKeepsControlsAndShowsScrollBars()
    {
        TForm1 &f = m.show();
        f.resize(400, 200);
        QTRY_COMPARE(f.size(), QSize(400, 200));
        QCOMPARE(f.cmdNovo->pos(), QPoint(320, 237));
        auto *scroll = f.findChild<QScrollArea *>();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
        QVERIFY(scroll->verticalScrollBar()->isVisible());
    }

    void stacking_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("topmost");
        QTest::newRow("answer box over the memo's bottom edge") << QPoint(450, 116) << "edtResp";
        QTest::newRow("face panel over the memo's corner") << QPoint(640, 100) << "Panel2";
        QTest::newRow("memo elsewhere") << QPoint(400, 50) << "Texto";
    }
    void stacking()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, topmost);
        TForm1 &f = m.show();
        f.Panel1->hide();
        f.MostraCarinha(0);
        QWidget *w = f.clientArea()->childAt(at);
        while (w && w->parentWidget() != f.clientArea())
            w = w->parentWidget();
        QVERIFY(w);
        QCOMPARE(w->objectName(), topmost);
    }

    void formShow()
    {
        TForm1 &f = m.build();
        QCOMPARE(f.Panel1->pos(), QPoint(-640, 8));
        QCOMPARE(visibleFaces(f), NumCarinhas);
        QVERIFY(f.Timer1->Enabled());
        QCOMPARE(f.Timer1->Interval(), 6000);
        QVERIFY(f.MudarCarinha->Enabled());
        QCOMPARE(f.MudarCarinha->Interval(), 12000);
        QVERIFY(!f.TimerAcertou->Enabled() && !f.TimerErrou->Enabled() &&
                !f.TimerFechar->Enabled());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.Panel1->pos(), QPoint(8, 8));
        QVERIFY(f.Panel1->isVisible());
        QCOMPARE(visibleFaces(f), 0);
        QCOMPARE(Figuras[5].NumPartes, 8);
        QCOMPARE(Etapa, 0);
        QCOMPARE(FiguraAtual, 0);
        QTRY_VERIFY(f.GL1->Ready); // right after the first frame
        // Minimising and restoring does not run it again.
        f.MostraCarinha(4);
        f.showMinimized();
        f.showNormal();
        QCOMPARE(f.CarinhaVisivel(), 4);
    }

    // The window maps with its splash before OpenGL is set up; the set-up and
    // the faces' animations follow the first frame, once, by themselves.
    void setUpFollowsTheFirstFrame()
    {
        TForm1 &f = m.build();
        int afterLoads = 0;
        const TNotifyEvent antesDoDesenho = f.GL1->AfterLoad;
        f.GL1->AfterLoad = [&](QObject *s) {
            ++afterLoads;
            antesDoDesenho(s);
        };
        QVERIFY(!f.GL1->Ready);
        QVERIFY(!f.Carinhas[3]->movie());
        QVERIFY(f.Timer1->Enabled()); // counting from the window's creation
        f.show();
        QVERIFY(!f.setUp().done());
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTRY_VERIFY(f.setUp().done());
        QVERIFY(f.GL1->Ready);
        QCOMPARE(afterLoads, 1);
        for (int k = 1; k <= NumCarinhas; ++k)
            QVERIFY(f.Carinhas[k]->movie());
        QCOMPARE(visibleFaces(f), 0);
        QVERIFY(f.Panel1->isVisible());
        QVERIFY(f.completeSetUp()); // once only
        QCOMPARE(afterLoads, 1);

        // The panel's OpenGL window, made after the splash was on screen, lies
        // under it: a drawing made behind the splash does not show through.
        m.scriptDrawing(2, {1, 1, 1, 1}, 10, 40, 60);
        f.cmdNovo->Click();
        glFinish();
        QCoreApplication::processEvents();
        const QPoint at = f.GL1->mapToGlobal(QPoint(0, 0));
        const QImage screen =
            QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 300, 300).toImage();
        int drawingPixels = 0, white = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                // the fill (30, 60, 80 hundredths) or the panel's grey
                drawingPixels += c == QColor(77, 153, 204) || c == QColor(204, 204, 204);
                white += c == QColor(Qt::white);
            }
        // (the splash's own pictures hold a few pixels of those colours)
        QVERIFY2(drawingPixels < 300 * 300 / 100, qPrintable(QString::number(drawingPixels)));
        QVERIFY(white > 300 * 300 / 2);
    }

    // A click on the splash, or "Novo Desenho" pressed behind it, before the
    // set-up has had its turn: the set-up runs then and the figure comes at
    // once; the set-up queued behind the first frame does nothing more.
    void firstFigureBeforeTheSetUpHadItsTurn_data()
    {
        QTest::addColumn<bool>("splashClicked");
        QTest::newRow("splash clicked") << true;
        QTest::newRow("Novo Desenho behind the splash") << false;
    }
    void firstFigureBeforeTheSetUpHadItsTurn()
    {
        QFETCH(bool, splashClicked);
        TForm1 &f = m.build();
        int afterLoads = 0;
        const TNotifyEvent antesDoDesenho = f.GL1->AfterLoad;
        f.GL1->AfterLoad = [&](QObject *s) {
            ++afterLoads;
            antesDoDesenho(s);
        };
        f.show();
        QVERIFY(!f.setUp().done());
        m.scriptDrawing(2, {1, 0, 0, 1}, 10, 40, 60);
        if (splashClicked)
            f.Panel1->OnClick(f.Panel1);
        else
            f.cmdNovo->Click();
        QVERIFY(f.setUp().done());
        QCOMPARE(afterLoads, 1);
        QCOMPARE(f.Panel1->isHidden(), splashClicked);
        QCOMPARE(Etapa, 1);
        QCOMPARE(FiguraAtual, 2);
        QCOMPARE(f.CarinhaVisivel(), 3);
        // Drawn with the flat projection over the whole panel: part 1 of the
        // square holds the fill colour (30, 60, 80 hundredths).
        glFinish();
        unsigned char p[4] = {};
        glReadBuffer(GL_FRONT);
        glReadPixels(100, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        QVERIFY2(std::abs(p[0] - 77) <= 1 && std::abs(p[1] - 153) <= 1 && std::abs(p[2] - 204) <= 1,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(p[0]).arg(p[1]).arg(p[2])));
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::qWait(50); // the queued set-up has its turn
        QCOMPARE(afterLoads, 1);
        QCOMPARE(FiguraAtual, 2);
    }

    // Whichever step of the set-up fails, and however, the failure comes
    // before any exercise: the timers stop, the window goes, the program
    // entry is told once, the steps after it are not run, and nothing starts
    // an exercise afterwards. OpenGL fails through its platform layer; the
    // other steps are stand-ins that fail. (A tone device, or a thread to
    // play on, that cannot be had is no failure: the tunes take the speaker's
    // path, see tst_tonestartup.)
    void setUpFailureComesBeforeAnyExercise_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("splashClicked");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("stepsRun");

        const QString noContext = QStringLiteral("wglCreateContext failed 8");
        QTest::newRow("OpenGL, after the first frame")
            << "OpenGL"
            << "no context" << false << noContext << QStringList{};
        QTest::newRow("OpenGL, on a click on the splash")
            << "OpenGL"
            << "no context" << true << noContext << QStringList{};
        QTest::newRow("faces: a picture that cannot be read")
            << "faces"
            << "runtime_error" << false << "cannot read the face picture :/faces/carinha1.gif"
            << QStringList{};
        QTest::newRow("faces: out of memory, on a click on the splash")
            << "faces"
            << "bad_alloc" << true << "std::bad_alloc" << QStringList{};
        QTest::newRow("tone device: out of memory")
            << "tone device"
            << "bad_alloc" << false << "std::bad_alloc" << QStringList{"faces"};
        QTest::newRow("tone device: not an exception class")
            << "tone device"
            << "int" << false << "the set-up step \"tone device\" failed" << QStringList{"faces"};
    }
    void setUpFailureComesBeforeAnyExercise()
    {
        QFETCH(QString, step);
        QFETCH(QString, how);
        QFETCH(bool, splashClicked);
        QFETCH(QString, failure);
        QFETCH(QStringList, stepsRun);
        FakeOglPlatform gl;
        if (how == "no context")
            gl.failWith["wglCreateContext"] = 8;
        auto &f = m.build<StandInSetUpForm>();
        f.failingStep = step;
        f.failure = how;
        std::unique_ptr<int> clicks(countNovoClicks(f));
        int failures = 0;
        f.OnSetUpFailure = [&] { ++failures; };
        f.show();
        if (splashClicked)
            f.Panel1->OnClick(f.Panel1);
        QTRY_COMPARE(failures, 1);
        QCOMPARE(f.setUp().state(), DeferredSetUp::State::Failed);
        QCOMPARE(QString::fromStdString(f.setUp().failure().value_or("")), failure);
        QCOMPARE(f.ran, stepsRun);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.GL1->Ready, step != "OpenGL");
        QVERIFY(!f.Timer1->Enabled() && !f.MudarCarinha->Enabled());
        // Nothing starts an exercise now, nor tries the set-up again.
        f.Panel1->OnClick(f.Panel1);
        f.cmdNovo->Click();
        QVERIFY(!f.completeSetUp());
        QCOMPARE(failures, 1);
        QCOMPARE(*clicks, 1);
        QCOMPARE(Etapa, 0);
        QCOMPARE(FiguraAtual, 0);
        QCOMPARE(gl.log.count("wglCreateContext"), 1);
        QVERIFY(!gl.log.contains("SwapBuffers"));
        QVERIFY(m.boxes.shown.isEmpty()); // the program entry shows the box
        m.destroy();
        QVERIFY(gl.log.contains("wglMakeCurrent(null)")); // handles given back
    }

    // Closed by its frame during the splash, before the set-up had its turn:
    // the window goes at once and OpenGL is never set up.
    void closedBeforeTheSetUp()
    {
        TForm1 &f = m.build();
        f.show();
        f.close();
        QVERIFY(!f.isVisible());
        QTest::qWait(50); // the queued set-up has its turn
        QVERIFY(!f.setUp().done());
        QVERIFY(!f.GL1->Ready);
        QVERIFY(!f.GL1->RenderContext);
    }

    // Closed right after its first frame, before the set-up queued behind that
    // frame has had its turn: a window that is gone is not set up.
    void closedBetweenTheFirstFrameAndTheSetUp()
    {
        TForm1 &f = m.build();
        f.show();
        // Filters run newest first: this one sees the first expose before the
        // window does, so the close is queued ahead of the set-up.
        struct CloseOnExpose : QObject
        {
            TForm1 *form = nullptr;
            bool queued = false;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Expose && !queued &&
                    form->windowHandle()->isExposed()) {
                    queued = true;
                    QMetaObject::invokeMethod(form, &QWidget::close, Qt::QueuedConnection);
                }
                return false;
            }
        } closer;
        closer.form = &f;
        f.windowHandle()->installEventFilter(&closer);
        QTRY_VERIFY(closer.queued);
        QTRY_VERIFY(!f.isVisible());
        QTest::qWait(50); // the queued set-up has its turn
        QVERIFY(!f.setUp().done());
        QVERIFY(!f.GL1->Ready);
        QVERIFY(!f.GL1->RenderContext);
    }

    void splashGoesOnAClickOnAnyPart_data()
    {
        QTest::addColumn<QString>("part");
        for (const char *name : {"Panel1", "Label2", "Label3", "Label4", "Image1", "Image2",
                                 "Image3", "Label5", "Label6", "Label7"})
            QTest::newRow(name) << name;
    }
    void splashGoesOnAClickOnAnyPart()
    {
        QFETCH(QString, part);
        TForm1 &f = m.show();
        std::unique_ptr<int> clicks(countNovoClicks(f));
        QWidget *target = control(f, part);
        QVERIFY(target);
        const QPoint inside = part == "Panel1" ? QPoint(5, 300) : QPoint(3, 3);
        QTest::mouseClick(target, Qt::LeftButton, {}, inside);
        QVERIFY(f.Panel1->isHidden());
        QVERIFY(!f.Timer1->Enabled());
        QCOMPARE(*clicks, 1);
        QCOMPARE(Etapa, 1);
        QVERIFY(FiguraAtual >= 1 && FiguraAtual <= 10);
        QCOMPARE(f.Texto->Lines(),
                 QStringList{QString::fromUtf8(Frases[FrasePerguntaPartes].data())});
        QCOMPARE(f.CarinhaVisivel(), 3);
        QCOMPARE(f.focusWidget(), f.edtResp);
        // Never shown again, the splash keeps no pictures.
        for (TImage *picture : {f.Image1, f.Image2, f.Image3})
            QVERIFY(picture->pixmap().isNull());
    }

    void splashGoesWhenItsTimerFires()
    {
        TForm1 &f = m.show();
        std::unique_ptr<int> clicks(countNovoClicks(f));
        f.Timer1->Tick();
        QVERIFY(f.Panel1->isHidden());
        QVERIFY(!f.Timer1->Enabled());
        QCOMPARE(*clicks, 1);
        QCOMPARE(Etapa, 1);
    }

    void keyboardBehindTheSplashStartsAnExercise()
    {
        TForm1 &f = m.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        std::unique_ptr<int> clicks(countNovoClicks(f));
        QVERIFY(f.cmdNovo->hasFocus());
        QTest::keyClick(f.cmdNovo, Qt::Key_Space);
        QCOMPARE(*clicks, 1);
        QCOMPARE(Etapa, 1);
        f.Timer1->Tick();
        QCOMPARE(*clicks, 2);
    }

    void tabOrderWrapsBothWays()
    {
        TForm1 &f = m.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Panel1->hide();
        QCOMPARE(QApplication::focusWidget(), f.cmdNovo);
        const QList<QWidget *> order{f.cmdAcertei, f.cmdFechar, f.edtResp, f.cmdAjuda, f.cmdNovo};
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), *it);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), f.cmdNovo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), f.cmdAjuda);
    }

    void focusedButtonIsClickedBySpaceOrEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    }
    void focusedButtonIsClickedBySpaceOrEnter()
    {
        QFETCH(int, key);
        TForm1 &f = m.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        int clicks = 0;
        f.cmdAjuda->OnClick = [&](QObject *) { ++clicks; };
        f.cmdAjuda->setFocus();
        QTest::keyClick(f.cmdAjuda, Qt::Key(key));
        QCOMPARE(clicks, 1);
    }

    void clicksThatLeaveTheFocus()
    {
        TForm1 &f = m.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Timer1->Tick();
        QVERIFY(f.edtResp->hasFocus());
        QTest::mouseClick(f.cmdDesligarSom, Qt::LeftButton);
        QCOMPARE(f.cmdDesligarSom->text(), QString("Ligar Som"));
        QVERIFY(f.edtResp->hasFocus());
        QTest::mouseClick(f.Label1, Qt::LeftButton);
        QTest::mouseClick(f.Carinhas[3], Qt::LeftButton);
        QVERIFY(f.edtResp->hasFocus());
        QTest::mouseClick(f.cmdAjuda, Qt::LeftButton);
        QVERIFY(f.cmdAjuda->hasFocus());
    }

    void programFocusSelectsTheWholeAnswer()
    {
        TForm1 &f = m.show();
        f.edtResp->setText("3/8");
        f.cmdNovo->setFocus();
        f.edtResp->SetFocus();
        QVERIFY(f.edtResp->hasFocus());
        QCOMPARE(f.edtResp->selectedText(), QString("3/8"));
    }

    void mostraCarinha_data()
    {
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("visible");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("16 is none") << 16 << 0;
        QTest::newRow("-1 is none") << -1 << 0;
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("last") << 15 << 15;
        QTest::newRow("lower face 10") << 10 << 10;
    }
    void mostraCarinha()
    {
        QFETCH(int, face);
        QFETCH(int, visible);
        TForm1 &f = m.show();
        f.MostraCarinha(4);
        f.MostraCarinha(face);
        QCOMPARE(f.CarinhaVisivel(), visible);
        QCOMPARE(visibleFaces(f), visible ? 1 : 0);
        f.MostraCarinha(face);
        QCOMPARE(f.CarinhaVisivel(), visible);
        // Only the face shown animates.
        for (int k = 1; k <= NumCarinhas; ++k) {
            QMovie *movie = f.Carinhas[k]->movie();
            QVERIFY(movie);
            QCOMPARE(movie->state() == QMovie::Running, k == visible);
        }
        QVERIFY(!f.Panel2->isHidden());
    }

    void faceOffsets_data()
    {
        QTest::addColumn<int>("face");
        QTest::addColumn<QPoint>("pos");
        QTest::newRow("1") << 1 << QPoint(0, 0);
        QTest::newRow("10") << 10 << QPoint(8, 8);
        QTest::newRow("12") << 12 << QPoint(0, 8);
        QTest::newRow("13") << 13 << QPoint(0, 8);
        QTest::newRow("15") << 15 << QPoint(0, 0);
    }
    void faceOffsets()
    {
        QFETCH(int, face);
        QFETCH(QPoint, pos);
        TForm1 &f = m.build();
        QCOMPARE(f.Carinhas[face]->pos(), pos);
        QCOMPARE(f.Carinhas[face]->size(), QSize(121, 113));
    }

    void closingShowsFarewellThenCloses()
    {
        TForm1 &f = m.show();
        f.Timer1->Tick();
        f.cmdFechar->Click();
        QCOMPARE(f.CarinhaVisivel(), 15);
        QVERIFY(f.TimerFechar->Enabled());
        QCOMPARE(f.TimerFechar->Interval(), 1000);
        QVERIFY(f.cmdNovo->isEnabled() && f.edtResp->isEnabled());
        QTest::qWait(150);
        const int left = f.TimerFechar->remainingTime();
        f.cmdFechar->Click(); // a second click does not put the closing off
        QVERIFY(f.TimerFechar->remainingTime() <= left);
        QVERIFY(f.isVisible());
        f.TimerFechar->Tick();
        QVERIFY(!f.isVisible());
    }

    void timerEnabledTwiceDoesNotRestart()
    {
        TTimer timer(400, false);
        int ticks = 0;
        timer.OnTimer = [&](QObject *sender) {
            QCOMPARE(sender, &timer);
            ++ticks;
        };
        timer.setEnabled(true);
        QTest::qWait(200);
        timer.setEnabled(true);
        // A restart would leave about 400 ms (coarse timers may round by 5 %).
        QVERIFY2(timer.remainingTime() < 330, qPrintable(QString::number(timer.remainingTime())));
        QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 1000);
        QVERIFY(timer.Enabled()); // it goes on firing
        timer.setEnabled(false);
        timer.setEnabled(false);
        QVERIFY(!timer.Enabled());
        QCOMPARE(timer.remainingTime(), -1);
    }

    void firstTickComesNoEarlierThanItsInterval()
    {
        TTimer timer(300, false);
        QElapsedTimer clock;
        qint64 firstTick = -1;
        timer.OnTimer = [&](QObject *) {
            if (firstTick < 0)
                firstTick = clock.elapsed();
        };
        clock.start();
        timer.setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(firstTick >= 0, 2000);
        QVERIFY2(firstTick >= 300, qPrintable(QString::number(firstTick)));
    }

    void ticksDoNotPileUp()
    {
        TTimer timer(20, true);
        int ticks = 0;
        timer.OnTimer = [&](QObject *) { ++ticks; };
        QThread::msleep(200); // the thread is busy for ten periods
        QCoreApplication::processEvents();
        QCOMPARE(ticks, 1);
    }

    void exposeRepaintsTheSameDrawing()
    {
        TForm1 &f = m.show();
        m.scriptDrawing(2, {1, 0, 0, 1}, 10, 40, 60);
        f.Timer1->Tick();
        glFinish();
        auto pixel = [] {
            unsigned char p[4] = {};
            glReadBuffer(GL_FRONT);
            glReadPixels(100, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p); // inside part 1
            return QColor(p[0], p[1], p[2]);
        };
        const QColor painted = pixel();
        // (30, 60, 80) hundredths
        QVERIFY(std::abs(painted.red() - 77) <= 1 && std::abs(painted.green() - 153) <= 1 &&
                std::abs(painted.blue() - 204) <= 1);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        QCOMPARE(pixel(), QColor(255, 0, 0));
        const int drawsBefore = m.random.draws;
        f.GL1->Paint(); // what the window system asks for on an expose
        glFinish();
        QCOMPARE(pixel(), painted);
        QCOMPARE(m.random.draws, drawsBefore);
        QCOMPARE(FiguraAtual, 2);
    }

    void escapedExceptionsReachTheHandlerAndTheLoopGoesOn()
    {
        TForm1 &f = m.show();
        f.Panel1->hide();
        f.cmdAjuda->OnClick = [](QObject *) {
            throw std::runtime_error("Error in Smaller\rinvalid value");
        };
        glViewport(0, 0, -1, -1); // leaves an OpenGL error pending
        QTest::mouseClick(f.cmdAjuda, Qt::LeftButton);
        QCOMPARE(m.boxes.shown,
                 (QStringList{"error: Error in Smaller\rinvalid value", "message: invalid value"}));
        QVERIFY(f.isVisible());
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

private:
    WindowFixture m;
};

int main(int argc, char **argv)
{
    // The program's own application object, so escaped exceptions are routed
    // as in the real program.
    TApplication app(argc, argv);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
