// Building TForm1: every control at its place, size, font and stacking, the
// timers and the keyboard order; and the steps of what the splash does not
// need, set up once the window is on screen: OpenGL, the faces' animations and
// the tone device.
#include "AccessibleCover.h"
#include "Announcer.h"
#include "AppIcon.h"
#include "FigureByEar.h"
#include "Fonts.h"
#include "OGLPanel.h"
#include "logic/AccessibleTexts.h"
#include "logic/SpokenForm.h"
#include "platform/OffscreenGlView.h"
#include "sound/ToneDevices.h"
#include "untPrincipal.h"
#include "vcl/Controls.h"
#include "vcl/TTimer.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMovie>
#include <QScrollArea>
#include <QShortcut>
#include <stdexcept>
#include <utility>

namespace tavolim {

namespace {

// The client area: holds the splash at 8,8 with a margin of 8 to the right and below.
constexpr QSize ClientSize(681, 338);

// A face's picture control offset inside the face panel (faces 10, 12, 13 sit lower).
QPoint faceOffset(int face)
{
    switch (face) {
    case 10:
        return {8, 8};
    case 12:
    case 13:
        return {0, 8};
    default:
        return {0, 0};
    }
}

void setWhite(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

TLabel *autoSizedLabel(const QString &text, const QFont &font, QPoint at, QWidget *parent)
{
    auto *label = new TLabel(text, parent);
    label->setFont(font);
    label->move(at);
    label->adjustSize();
    return label;
}

// A splash label in the decorative face: the replacement face is wider than
// the one the splash was laid out for, so the text is made smaller where it
// would run past its place into the pictures.
TLabel *splashLabel(const QString &text, int pixels, int maxWidth, QPoint at, QWidget *parent)
{
    QFont font = SplashFont(pixels);
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > maxWidth)
        font.setPixelSize(font.pixelSize() - 1);
    return autoSizedLabel(text, font, at, parent);
}

} // namespace

void TForm1::setupWindow()
{
    setWindowTitle(QStringLiteral("Tavolim"));
    setWindowIcon(WindowIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(UiFont(11));
    setWhite(this);

    // Controls keep their places when the window is resized; scroll bars
    // appear when it is smaller than they need.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWhite(m_scroll->viewport());
    m_client = new QWidget;
    m_client->setFixedSize(ClientSize);
    setWhite(m_client);
    m_scroll->setWidget(m_client);

    // On Wayland a client cannot place its window: the compositor chooses
    // where it opens, and this position is not heeded. The size holds.
    move(192, 114);
    resize(ClientSize);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    TForm::resizeEvent(event);
    m_scroll->setGeometry(rect());
}

void TForm1::changeEvent(QEvent *event)
{
    TForm::changeEvent(event);
    // The window cannot be maximised. On X11 the window manager offers no
    // button for it, as the window's flags ask. On Wayland, where Qt draws the
    // title bar itself (weston, GNOME), Qt 6.4's title bar shows a maximise
    // button whatever the flags say, and a compositor may maximise by a
    // shortcut: the window goes straight back to its normal state and size.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TForm1::setupExercisePanel()
{
    // Non-windowed controls lie below the windowed ones: create them first.
    Label1 = autoSizedLabel(QStringLiteral("Resposta: "), UiFont(19), {328, 120}, m_client);
    Label1->setAccessibleName(QStringLiteral("Resposta"));

    cmdDesligarSom = new TSpeedButton(QStringLiteral("Desligar Som"), m_client);
    cmdDesligarSom->setGeometry(320, 280, 169, 36);
    cmdDesligarSom->setFont(UiFont(16, true));
    cmdDesligarSom->setAccessibleDescription(QStringLiteral("Liga ou desliga as músicas"));

    GL1 = new TOGLPanel(this, m_client);
    GL1->setGeometry(8, 16, 300, 300);
    GL1->setFocusPolicy(Qt::NoFocus);
    GL1->setAccessibleName(QStringLiteral("Figura"));
    GL1->pfdFlags = {TPFDFlag::Draw_To_Window, TPFDFlag::Support_OpenGL};
    GL1->PixelType = TPFDPixelType::RGBA;
    GL1->ColorBits = 24;
    GL1->DepthBits = 32;
    GL1->StencilBits = 0;
    GL1->Projection = TProjection::Perspective;
    GL1->prxLeft = -1;
    GL1->prxRight = 1;
    GL1->prxBottom = -1;
    GL1->prxTop = 1;
    GL1->prxNear = 1;
    GL1->prxFar = 5;
    GL1->Enable = {TEnable::cullFace, TEnable::depthTest};
}

TButton *TForm1::pushButton(const QString &caption, QRect geometry, const QString &description)
{
    auto *b = new TButton(caption, m_client);
    b->setGeometry(geometry);
    b->setFont(UiFont(16, true));
    b->setAccessibleDescription(description);
    return b;
}

void TForm1::setupButtons()
{
    cmdNovo = pushButton(QStringLiteral("Novo Desenho"), {320, 237, 169, 36},
                         QStringLiteral("Desenha uma nova figura"));
    cmdAcertei = pushButton(QStringLiteral("Acertei?"), {416, 192, 153, 36},
                            QStringLiteral("Envia a resposta escrita"));
    cmdFechar = pushButton(QStringLiteral("Fechar"), {496, 280, 169, 36},
                           QStringLiteral("Fecha o Tavolim"));
}

void TForm1::setupDialogue()
{
    Texto = new TMemo(m_client);
    Texto->setGeometry(336, 16, 337, 105);
    Texto->setFont(UiFont(19));
    Texto->setAccessibleName(QStringLiteral("Mensagem"));
    Texto->setAccessibleDescription(QStringLiteral("A pergunta, ou a resposta à sua resposta"));

    edtResp = new TEdit(m_client);
    edtResp->setGeometry(416, 112, 105, 32);
    edtResp->setFont(UiFont(19));
    Label1->setBuddy(edtResp);
    // Its name alone: a description would be read again each time the box
    // takes the focus, before every question. How to answer is said once,
    // with the first question.
    edtResp->setAccessibleName(QStringLiteral("Resposta"));
    // Light grey with a sunken border.
    edtResp->setStyleSheet(
        QStringLiteral("QLineEdit { background: #e3e3e3; color: black; border: 2px inset #a0a0a0; }"
                       "QLineEdit:disabled { color: #6d6d6d; }"));
    // Its square border and background cover every pixel of the box, so
    // nothing beneath it (the memo's last lines, the label) is repainted each
    // time its cursor blinks.
    edtResp->setAttribute(Qt::WA_OpaquePaintEvent);
}

void TForm1::setupFacePanel()
{
    Panel2 = new TPanel(m_client);
    Panel2->setGeometry(544, 80, 121, 113);
    Panel2->setAccessibleName(QStringLiteral("Carinha"));
    for (int face = 1; face <= NumCarinhas; ++face) {
        auto *image = new TImage(Panel2);
        image->setGeometry(QRect(faceOffset(face), QSize(121, 113)));
        // Filled white like the panel, the face paints every pixel of its
        // place: each frame then repaints the face alone, not the panel too.
        setWhite(image);
        image->setAccessibleName(QString::fromStdString(DescricaoDaCarinha(face)));
        Carinhas[face] = image;
    }
}

void TForm1::loadFaces()
{
    for (int face = 1; face <= NumCarinhas; ++face) {
        const QString picture = QStringLiteral(":/faces/carinha%1.gif").arg(face);
        Carinhas[face]->loadAnimation(picture);
        if (!Carinhas[face]->animationValid())
            throw std::runtime_error("cannot read the face picture " + picture.toStdString());
        Carinhas[face]->setAnimates(true);
    }
}

void TForm1::setupSplash()
{
    Panel1 = new TPanel(m_client);
    Panel1->setGeometry(-640, 8, 665, 321);
    // An ordinary widget, drawn on the window's own surface: the drawing
    // panel, which would lie above it, stays off the screen while it covers
    // the window (see prepareOpenGL).
    Panel1->setAccessibleName(QStringLiteral("Tavolim"));
    Panel1->setAccessibleDescription(QStringLiteral("Tela de abertura, que some sozinha"));

    Label2 = splashLabel(QStringLiteral("Tavolim"), 75, 269, {32, 40}, Panel1);
    Label3 = splashLabel(QStringLiteral("Um programa para compreenção visual das frações"), 19, 358,
                         {32, 120}, Panel1);
    Label4 = splashLabel(QStringLiteral("versão 1.0"), 19, 73, {320, 88}, Panel1);
    Image1 = new TImage(Panel1);
    Image1->setGeometry(416, 48, 209, 217);
    Image1->loadStill(QStringLiteral(":/splash/fracoes.gif"), false);
    Image2 = new TImage(Panel1);
    Image2->setGeometry(336, 192, 113, 121);
    Image2->loadStill(QStringLiteral(":/splash/hexagono.gif"), true);
    Image3 = new TImage(Panel1);
    Image3->setGeometry(80, 176, 233, 105);
    Image3->loadStill(QStringLiteral(":/splash/retangulo.gif"), false);
    Image1->setAccessibleName(
        QString::fromStdString(spokenForm("As frações 1/4, 7/8, 7/16 e 3/5")));
    Image2->setAccessibleName(QStringLiteral("Hexágono com 5 de 6 partes pintadas"));
    Image3->setAccessibleName(QStringLiteral("Retângulo com 5 de 8 partes pintadas"));
    Label5 =
        autoSizedLabel(QStringLiteral("Feito com carinho"), SplashFont(16), {464, 259}, Panel1);
    Label6 =
        autoSizedLabel(QStringLiteral("para quem aprende"), SplashFont(16), {464, 278}, Panel1);
    Label7 = autoSizedLabel(QStringLiteral("Bom estudo!"), SplashFont(16), {464, 297}, Panel1);
}

void TForm1::setupTimers()
{
    Timer1 = new TTimer(6000, true, this);
    TimerAcertou = new TTimer(2500, false, this);
    TimerErrou = new TTimer(4000, false, this);
    MudarCarinha = new TTimer(12000, true, this);
    TimerFechar = new TTimer(1000, false, this);
}

void TForm1::setupKeyboard()
{
    Texto->setFocusPolicy(Qt::ClickFocus);
    for (QWidget *w : {static_cast<QWidget *>(cmdNovo), static_cast<QWidget *>(cmdAcertei),
                       static_cast<QWidget *>(cmdFechar), static_cast<QWidget *>(cmdAjuda)})
        w->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(cmdNovo, cmdAcertei);
    QWidget::setTabOrder(cmdAcertei, cmdFechar);
    QWidget::setTabOrder(cmdFechar, edtResp);
    QWidget::setTabOrder(edtResp, cmdAjuda);
    cmdNovo->setFocus(Qt::OtherFocusReason);
}

void TForm1::wireEvents()
{
    auto bind = [this](auto method) { return [this, method](QObject *s) { (this->*method)(s); }; };
    OnShow = [this](QObject *) { windowShown(); };
    GL1->AfterLoad = bind(&TForm1::AntesDoDesenho);
    GL1->OnOGLPaint = [this] { redesenha(); };
    Panel1->OnClick = bind(&TForm1::Panel1Click);
    for (TLabel *w :
         {Label2, Label3, Label4, static_cast<TLabel *>(Image1), static_cast<TLabel *>(Image2),
          static_cast<TLabel *>(Image3), Label5, Label6, Label7})
        w->OnClick = Panel1->OnClick;
    Timer1->OnTimer = bind(&TForm1::Timer1Timer);
    cmdNovo->OnClick = bind(&TForm1::cmdNovoClick);
    cmdAcertei->OnClick = bind(&TForm1::cmdAcerteiClick);
    cmdAjuda->OnClick = bind(&TForm1::cmdAjudaClick);
    cmdFechar->OnClick = bind(&TForm1::cmdFecharClick);
    cmdDesligarSom->OnClick = bind(&TForm1::cmdDesligarSomClick);
    edtResp->OnKeyPress = [this](QObject *s, char32_t &key) { edtRespKeyPress(s, key); };
    TimerAcertou->OnTimer = bind(&TForm1::TimerAcertouTimer);
    TimerErrou->OnTimer = bind(&TForm1::TimerErrouTimer);
    MudarCarinha->OnTimer = bind(&TForm1::MudarCarinhaTimer);
    TimerFechar->OnTimer = bind(&TForm1::TimerFecharTimer);
}

void TForm1::nameControls()
{
    const std::pair<QObject *, const char *> names[] = {{GL1, "GL1"},
                                                        {cmdNovo, "cmdNovo"},
                                                        {cmdAcertei, "cmdAcertei"},
                                                        {cmdFechar, "cmdFechar"},
                                                        {Texto, "Texto"},
                                                        {Label1, "Label1"},
                                                        {edtResp, "edtResp"},
                                                        {Timer1, "Timer1"},
                                                        {TimerAcertou, "TimerAcertou"},
                                                        {TimerErrou, "TimerErrou"},
                                                        {MudarCarinha, "MudarCarinha"},
                                                        {Panel2, "Panel2"},
                                                        {cmdAjuda, "cmdAjuda"},
                                                        {Panel1, "Panel1"},
                                                        {Label2, "Label2"},
                                                        {Label3, "Label3"},
                                                        {Label4, "Label4"},
                                                        {Image1, "Image1"},
                                                        {Image2, "Image2"},
                                                        {Image3, "Image3"},
                                                        {Label5, "Label5"},
                                                        {Label6, "Label6"},
                                                        {Label7, "Label7"},
                                                        {TimerFechar, "TimerFechar"},
                                                        {cmdDesligarSom, "cmdDesligarSom"}};
    for (const auto &[object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
    for (int face = 1; face <= NumCarinhas; ++face)
        Carinhas[face]->setObjectName(QStringLiteral("%1arinha%2")
                                          .arg(face <= 6 ? QLatin1Char('c') : QLatin1Char('C'))
                                          .arg(face));
    setObjectName(QStringLiteral("Form1"));
}

void TForm1::setupAnnouncements()
{
    m_announcer = new Announcer(this);
    Texto->OnWritten = [this](const QString &line) { m_announcer->announce(line); };
    // The splash covers the window while the focus waits on "Novo Desenho"
    // beneath it: a screen reader is told not of the button but of what is on
    // the screen (after the window's title, which it has just said), in words
    // that stay true however late they are heard, and short, for the first
    // question comes when the splash goes.
    HideFocusUnder(Panel1);
    m_announcer->announceOnFirstActivation(
        [this] { return Panel1->isHidden() ? QString() : Label3->text(); });
    m_figureByEar = new FigureByEar(this, edtResp, m_announcer);
    // "Desligar Som" pressed from anywhere in the window, the answer box too,
    // without the focus moving: the button never takes it, so no Tab reaches it.
    auto *som = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(som, &QShortcut::activated, cmdDesligarSom, &TButton::Click);
}

void TForm1::prepareOpenGL()
{
    // On X11 the drawing panel has a native window of its own (OpenGL draws
    // into it), which lies above every ordinary widget, a splash included.
    // So the panel is not shown while the splash covers the window, and
    // nothing else is made native: the splash and the controls stay ordinary
    // widgets, which stack the same on X11 and on Wayland, where the panel
    // draws offscreen and needs no native window (platform/OffscreenGlView.h).
    // The panel's window is made now, off screen; the OpenGL set-up waits for
    // the first frame.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    GL1->hide();
    if (!PanelsDrawOffscreen())
        GL1->winId();
}

void TForm1::setupDeferred()
{
    m_setUp.addStep("OpenGL", [this] { setUpOpenGL(); });
    m_setUp.addStep("faces", [this] { loadFaces(); });
    // The tone device too is chosen only now: no tune can play before a
    // figure is drawn, and opening it (a sound server may be slow to answer)
    // need not hold the window's first frame. A device that cannot be had
    // leaves the tunes silent; only a failure beyond that fails the set-up.
    m_setUp.addStep("tone device", [this] { openToneDevice(); });
}

void TForm1::openToneDevice()
{
    InitToneGenerator();
}

void TForm1::setUpOpenGL()
{
    GL1->Loaded();
    // The panel's size was reported when the window was shown, before it was
    // ready, and went unheeded: report it now, which sets the viewport.
    GL1->Resize();
}

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    ResetExerciseState();
    setupWindow();
    setupExercisePanel();
    setupButtons();
    setupDialogue();
    setupFacePanel();
    // Listed after the face panel, so it lies above it.
    cmdAjuda = pushButton(QStringLiteral("Ver Resposta"), {496, 237, 169, 36},
                          QStringLiteral("Mostra a resposta certa"));
    setupSplash();
    setupTimers();
    setupKeyboard();
    wireEvents();
    nameControls();
    setupAnnouncements();
    prepareOpenGL();
    FollowScreensWithIcon(this);
    setupDeferred();
}

} // namespace tavolim
