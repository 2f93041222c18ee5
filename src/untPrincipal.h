// The main window TForm1: the drawing panel, the prompt, the answer box, the
// face panel, the buttons and the splash, and every handler of the exercise.
// The exercise state lives in the module-level variables below.
#pragma once

#include "DeferredSetUp.h"
#include "FigureDrawing.h"
#include "logic/Figures.h"
#include "vcl/TForm.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QScrollArea;

namespace tavolim {

class Announcer;
class FigureByEar;
class RandomSource;
class TButton;
class TSpeedButton;
class TEdit;
class TImage;
class TLabel;
class TMemo;
class TOGLPanel;
class TPanel;
class TTimer;

// The exercise state: 0 at program start.
extern std::int32_t Etapa;          ///< 0 before the first drawing, then the question 1..3
extern std::int32_t Acertos;        ///< answers judged right since start
extern std::int32_t Erros;          ///< answers judged wrong since start
extern std::int32_t FiguraAtual;    ///< figure on the panel, 1..10; 0 before the first
extern std::int32_t FiguraAnterior; ///< figure drawn before the current one
extern std::int32_t PartesPintadas; ///< painted parts of the current drawing
extern TCatalogo Figuras;           ///< filled when the window is shown

/// Sets the exercise state back to its start values (a new window, a new run).
void ResetExerciseState();

constexpr int NumCarinhas = 15;

class TForm1 : public TForm
{
    Q_OBJECT
public:
    /// Builds the window with its controls, the splash's pictures and the
    /// timers (Timer1 and MudarCarinha count from here). The OpenGL set-up,
    /// the faces' animations and the tone device follow once the window is on
    /// screen: see setUp().
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Controls, in the order of their declaration.
    TOGLPanel *GL1 = nullptr;
    TButton *cmdNovo = nullptr;
    TButton *cmdAcertei = nullptr;
    TButton *cmdFechar = nullptr;
    TMemo *Texto = nullptr;
    TLabel *Label1 = nullptr;
    TEdit *edtResp = nullptr;
    TTimer *Timer1 = nullptr;
    TTimer *TimerAcertou = nullptr;
    TTimer *TimerErrou = nullptr;
    TTimer *MudarCarinha = nullptr;
    TPanel *Panel2 = nullptr;
    std::array<TImage *, NumCarinhas + 1> Carinhas{}; ///< faces 1..15; index 0 unused
    TButton *cmdAjuda = nullptr;
    TPanel *Panel1 = nullptr;
    TLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    TImage *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr;
    TLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    TTimer *TimerFechar = nullptr;
    TSpeedButton *cmdDesligarSom = nullptr;

    // Handlers and methods.
    void FormShow(QObject *Sender);
    void cmdNovoClick(QObject *Sender);
    void DesenhaTudo();
    void AntesDoDesenho(QObject *Sender);
    void Panel1Click(QObject *Sender);
    void Timer1Timer(QObject *Sender);
    void MostraCarinha(int n);
    void cmdAcerteiClick(QObject *Sender);
    void TimerAcertouTimer(QObject *Sender);
    void MudarCarinhaTimer(QObject *Sender);
    void edtRespKeyPress(QObject *Sender, char32_t &Key);
    void TimerErrouTimer(QObject *Sender);
    void cmdFecharClick(QObject *Sender);
    void cmdAjudaClick(QObject *Sender);
    void MostraCarinhaParabensAleatoria();
    void TimerFecharTimer(QObject *Sender);
    void TocarSom(bool Right);
    void cmdDesligarSomClick(QObject *Sender);

    /// What the splash does not need, set up right after the window's first
    /// frame, in this order: OpenGL on GL1 (its Loaded, and with it
    /// AfterLoad), the faces' animations and the tone device. Anything that
    /// needs it sooner (a click on the splash, a drawing) completes it then.
    /// When a step fails, the timers stop, the window hides and
    /// OnSetUpFailure is called; nothing is tried again.
    const DeferredSetUp &setUp() const { return m_setUp; }
    /// Runs the set-up now unless it has run: whether it is done (see
    /// DeferredSetUp::complete()).
    bool completeSetUp() { return m_setUp.complete(); }
    /// Called once when the set-up fails (the program entry ends the run).
    std::function<void()> OnSetUpFailure;

    /// The face whose picture is visible, first found from 1; 0 for none.
    int CarinhaVisivel() const;
    /// The drawing on the panel, for repainting it and for checks.
    const Desenho &DesenhoAtual() const { return m_desenho; }
    /// Random draws come from \a source (not owned); nullptr restores the clock's.
    void setRandomSource(RandomSource *source);
    /// The widget that holds the controls (the client area).
    QWidget *clientArea() const { return m_client; }
    /// What a screen reader is told by itself: each new text of the memo.
    Announcer *announcer() const { return m_announcer; }
    /// The arrow keys that walk through the figure's parts by ear.
    FigureByEar *figureByEar() const { return m_figureByEar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    /// The set-up's steps after OpenGL: reads the faces' animations, and
    /// chooses the tone device. A step fails by throwing.
    virtual void loadFaces();
    virtual void openToneDevice();

private:
    void setupWindow();
    void setupExercisePanel();
    void setupButtons();
    TButton *pushButton(const QString &caption, QRect geometry, const QString &description);
    void setupDialogue();
    void setupFacePanel();
    void setupSplash();
    void setupTimers();
    void setupKeyboard();
    void wireEvents();
    void nameControls();
    void setupAnnouncements();
    void prepareOpenGL();
    void setupDeferred();
    void setUpOpenGL();
    void setUpFailed();

    void windowShown();
    void redesenha();
    void reabreResposta(bool esvazia);
    void mostraTexto(const std::string &text);
    void descreveFigura();
    RandomSource &rnd();

    QScrollArea *m_scroll = nullptr;
    QWidget *m_client = nullptr;
    RandomSource *m_random = nullptr;
    Announcer *m_announcer = nullptr;
    FigureByEar *m_figureByEar = nullptr;
    bool m_figureHintSaid = false; // how to hear the figure, with the first question
    bool m_soundHintSaid = false;  // how to switch the tunes, after the first one
    Desenho m_desenho;
    bool m_shown = false;
    DeferredSetUp m_setUp{[this](const std::string &) { setUpFailed(); }};
};

/// The one main window of the program.
extern TForm1 *Form1;

} // namespace tavolim
