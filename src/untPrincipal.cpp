// TForm1's handlers: the splash, the faces, the closing sequence, the drawing,
// the questions, the judging of answers and the timed follow-ups.
#include "untPrincipal.h"

#include "Announcer.h"
#include "FigureByEar.h"
#include "OGLPanel.h"
#include "logic/AccessibleTexts.h"
#include "logic/AnswerJudging.h"
#include "logic/FaceChoice.h"
#include "logic/Frases.h"
#include "logic/RandomSource.h"
#include "sound/Tunes.h"
#include "vcl/Controls.h"
#include "vcl/TImage.h"
#include "vcl/TTimer.h"

#include <QWindow>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tavolim {

std::int32_t Etapa = 0;
std::int32_t Acertos = 0;
std::int32_t Erros = 0;
std::int32_t FiguraAtual = 0;
std::int32_t FiguraAnterior = 0;
std::int32_t PartesPintadas = 0;
TCatalogo Figuras{};

TForm1 *Form1 = nullptr;

namespace {

const QString SomLigado = QStringLiteral("Desligar Som");
const QString SomDesligado = QStringLiteral("Ligar Som");

QString texto(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

int numPartes()
{
    return Figuras[FiguraAtual].NumPartes;
}

// Once the first figure is up, the memory start-up used and freed (decoding,
// the driver's first compile) goes back to the system rather than waiting in
// the heap for the whole lesson.
void ReturnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

void ResetExerciseState()
{
    Etapa = Acertos = Erros = 0;
    FiguraAtual = FiguraAnterior = PartesPintadas = 0;
    Figuras = TCatalogo{};
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

RandomSource &TForm1::rnd()
{
    static ClockRandomSource clock;
    return m_random ? *m_random : clock;
}

void TForm1::setRandomSource(RandomSource *source)
{
    m_random = source;
}

void TForm1::windowShown()
{
    // Restoring a minimised window shows it again; the set-up runs once.
    if (!m_shown) {
        m_shown = true;
        FormShow(this);
        // The rest of the set-up waits for the first frame on screen.
        if (QWindow *w = windowHandle())
            w->installEventFilter(this);
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The window paints its first frame when it is first exposed, right after
    // this filter; the set-up is queued behind that.
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        // A window closed before then needs nothing more.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isVisible())
                    m_setUp.complete();
            },
            Qt::QueuedConnection);
    }
    return TForm::eventFilter(watched, event);
}

void TForm1::setUpFailed()
{
    // Nothing of the exercise may start: no timer fires, nothing is shown.
    for (TTimer *t : {Timer1, TimerAcertou, TimerErrou, MudarCarinha, TimerFechar})
        t->setEnabled(false);
    hide();
    if (OnSetUpFailure)
        OnSetUpFailure();
}

void TForm1::FormShow(QObject *)
{
    FiguraAnterior = 0;
    Panel1->move(8, 8);
    MostraCarinha(0);
    Figuras = CatalogoDeFiguras();
}

void TForm1::Panel1Click(QObject *)
{
    // The first figure comes at once, so the set-up cannot wait any longer.
    if (!m_setUp.complete())
        return;
    Panel1->hide();
    // What was drawn behind the splash is drawn again when the panel's
    // window is first exposed.
    GL1->show();
    Timer1->setEnabled(false);
    // The splash is not shown again: its pictures go.
    for (TImage *picture : {Image1, Image2, Image3})
        picture->release();
    cmdNovo->Click();
    ReturnFreedMemory();
}

void TForm1::Timer1Timer(QObject *Sender)
{
    Panel1Click(Sender);
}

void TForm1::MostraCarinha(int n)
{
    for (int k = 1; k <= NumCarinhas; ++k)
        Carinhas[k]->setVisible(k == n);
    // A screen reader tells what the face shows, in words.
    Panel2->setAccessibleDescription(QString::fromStdString(DescricaoDaCarinha(n)));
}

int TForm1::CarinhaVisivel() const
{
    for (int k = 1; k <= NumCarinhas; ++k)
        if (!Carinhas[k]->isHidden())
            return k;
    return 0;
}

void TForm1::cmdFecharClick(QObject *)
{
    MostraCarinha(15);
    TimerFechar->setEnabled(true);
}

void TForm1::TimerFecharTimer(QObject *)
{
    close();
}

void TForm1::AntesDoDesenho(QObject *)
{
    InstalaProjecaoPlana();
}

void TForm1::DesenhaTudo()
{
    if (!m_setUp.complete())
        return;
    RandomSource &r = rnd();
    r.reseed();
    m_desenho.cor = EscolheCorDePreenchimento(r);
    FiguraAnterior = FiguraAtual;
    FiguraAtual = EscolheFigura(r, FiguraAnterior);
    m_desenho.figura = FiguraAtual;
    m_desenho.pintada = EscolhePartesPintadas(r, numPartes());
    PartesPintadas = 0;
    for (bool pintada : m_desenho.pintada)
        PartesPintadas += pintada ? 1 : 0;
    DesenhaFigura(m_desenho, GL1->devicePixelRatioF());
    GL1->SwapOGLBuffers();
    m_figureByEar->walk().start(numPartes(), m_desenho.pintada);
}

void TForm1::redesenha()
{
    // Uncovered or resized: the same picture again, never a new one.
    DesenhaFigura(m_desenho, GL1->devicePixelRatioF());
    GL1->SwapOGLBuffers();
}

void TForm1::mostraTexto(const std::string &t)
{
    Texto->Replace(QString::fromStdString(t));
}

void TForm1::descreveFigura()
{
    GL1->setAccessibleDescription(
        QString::fromStdString(DescricaoDaFigura(Etapa, numPartes(), PartesPintadas)));
}

void TForm1::cmdNovoClick(QObject *)
{
    if (!m_setUp.complete())
        return;
    DesenhaTudo();
    mostraTexto(std::string(Frases[FrasePerguntaPartes]));
    if (!m_figureHintSaid) {
        m_figureHintSaid = true;
        m_announcer->announce(texto(DicaDoComeco()));
    }
    MostraCarinha(3);
    // A pending follow-up would act on the new drawing's numbers: settle it.
    TimerAcertou->setEnabled(false);
    TimerErrou->setEnabled(false);
    edtResp->setEnabled(true);
    cmdAcertei->setEnabled(true);
    edtResp->SetFocus();
    Etapa = 1;
    descreveFigura();
}

void TForm1::edtRespKeyPress(QObject *, char32_t &Key)
{
    MostraCarinha(9);
    switch (filterAnswerKey(Key)) {
    case KeyAction::PressAcertei:
        Key = 0;
        cmdAcertei->Click();
        break;
    case KeyAction::Discard:
        Key = 0;
        break;
    case KeyAction::LetThrough:
        break;
    }
}

void TForm1::cmdAcerteiClick(QObject *)
{
    // Before the first drawing there is no question to answer.
    if (Etapa < 1 || Etapa > 3)
        return;
    DisableControl(cmdAcertei);
    DisableControl(edtResp);
    const std::string resposta = edtResp->text().toStdString();
    const Verdict v = judgeAnswer({Etapa, numPartes(), PartesPintadas, Acertos, Erros}, resposta);

    if (v.right()) {
        MostraCarinhaParabensAleatoria();
        Texto->Replace(texto(Frases[v.reply]));
        TimerAcertou->setEnabled(true);
        TocarSom(true);
        ++Acertos;
        return;
    }
    // Face 5 first; the too-fast and upside-down replies then take face 11.
    MostraCarinha(WrongAnswerFace);
    Texto->Replace(texto(Frases[v.reply]));
    if (v.face != WrongAnswerFace)
        MostraCarinha(v.face);
    TimerErrou->setEnabled(true);
    TocarSom(false);
    ++Erros;
}

void TForm1::reabreResposta(bool esvazia)
{
    edtResp->setEnabled(true);
    // setText, unlike clear(), also drops the box's undo history, which would
    // otherwise grow with every key typed, right or wrong, for the whole run.
    edtResp->setText(esvazia ? QString() : edtResp->text());
    edtResp->SetFocus();
    cmdAcertei->setEnabled(true);
}

void TForm1::TimerAcertouTimer(QObject *)
{
    switch (Etapa) {
    case 1:
        Etapa = 2;
        mostraTexto(paintedQuestion(numPartes()));
        break;
    case 2: {
        Etapa = 3;
        Texto->Clear();
        rnd().reseed();
        const Wording w = wordingForDraw(rnd().random(3));
        Texto->Add(QString::fromStdString(fractionQuestion(w, numPartes(), PartesPintadas)));
        break;
    }
    case 3:
        TimerAcertou->setEnabled(false);
        reabreResposta(true);
        cmdNovo->Click();
        return;
    default:
        return;
    }
    TimerAcertou->setEnabled(false);
    reabreResposta(true);
    descreveFigura();
}

void TForm1::TimerErrouTimer(QObject *)
{
    switch (Etapa) {
    case 1:
        mostraTexto(std::string(Frases[FrasePerguntaPartes]));
        break;
    case 2:
        mostraTexto(paintedQuestion(numPartes()));
        break;
    case 3:
        mostraTexto(fractionQuestion(Wording::VoceTem, numPartes(), PartesPintadas));
        break;
    default:
        break;
    }
    TimerErrou->setEnabled(false);
    reabreResposta(false);
}

void TForm1::cmdAjudaClick(QObject *)
{
    const std::optional<std::string> answer = shownAnswer(Etapa, numPartes(), PartesPintadas);
    if (!answer)
        return;
    mostraTexto(*answer);
    MostraCarinha(10);
    Etapa = 3;
    descreveFigura();
    TimerAcertou->setEnabled(true);
}

void TForm1::MostraCarinhaParabensAleatoria()
{
    rnd().reseed();
    MostraCarinha(congratulationFace(rnd().random(5)));
}

void TForm1::MudarCarinhaTimer(QObject *)
{
    VisibleFaces visible{};
    for (int k = 1; k <= NumCarinhas; ++k)
        visible[k] = !Carinhas[k]->isHidden();
    const bool pending = TimerAcertou->Enabled() || TimerErrou->Enabled();
    if (const std::optional<int> face = idleFaceChange(Etapa, pending, visible))
        MostraCarinha(*face);
}

void TForm1::TocarSom(bool Right)
{
    if (cmdDesligarSom->text() != SomLigado)
        return;
    PlayTune(Right);
    // Heard right after the first tune, which is what it is about.
    if (!m_soundHintSaid) {
        m_soundHintSaid = true;
        m_announcer->announce(texto(DicaDoSom()));
    }
}

void TForm1::cmdDesligarSomClick(QObject *)
{
    const bool ligado = cmdDesligarSom->text() != SomLigado;
    cmdDesligarSom->setText(ligado ? SomLigado : SomDesligado);
    // The button never has the focus, so a screen reader would not tell it.
    m_announcer->announce(texto(EstadoDoSom(ligado)));
}

} // namespace tavolim
