// The exercise played in the real window: answers judged, follow-ups fired by
// hand (no real waits), typing and pasting into the answer box, and a whole
// drawing answered from the keyboard.
#include "WindowFixture.h"
#include "sound/ToneDevices.h"
#include "sound/TonePlayer.h"
#include "vcl/Controls.h"
#include "vcl/TTimer.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QThread>
#include <QtTest>
#include <functional>
#include <memory>

using namespace tavolim;
using namespace tavolim::test;

namespace {

// The dialogue as the pupil reads it, for the scripted drawing with N = 8 and P = 3.
const QString PerguntaPartes =
    QStringLiteral("A figura ao lado está dividida em quantas partes iguais?");
const QString AcertouPartes = QStringLiteral("Muito bem!  Você acertou.");
const QString AcertouFracao = QStringLiteral("Acertou!!!  Continue assim.");
const QString AcertouPintadas = QStringLiteral("Isso mesmo!!  Acertou!!!!");
const QString ErrouPintadas = QStringLiteral("Veja com calma... Tente novamente!");
const QString ErrouPartes = QStringLiteral("Conte devagar... Tente novamente!");
const QString QuasePartes = QStringLiteral("Quaaaase acertou... Tente novamente!");
const QString ErrouFracao =
    QStringLiteral("Veja com calma! A resposta tem o formato \"x / y\". Tente novamente! ");
const QString Invertida =
    QStringLiteral("Quase certo... O número de partes pintadas vem primeiro. Tente novamente!");
const QString Rapido =
    QStringLiteral("Calma! Você está indo rápido demais... Conte devagar e tente novamente!");
const QString Pintadas8 = QStringLiteral("Dessas 8 partes iguais, quantas estão pintadas?");
const QString Wording1 = QStringLiteral("Você tem 8 pedaços, e 3 deles estão pintados. Qual a "
                                        "fração que representa a parte pintada?");
const QString Wording2 =
    QStringLiteral("3 das 8 partes estão pintadas. Qual a fração que representa a parte pintada?");
const QString Wording3 = QStringLiteral("Dos 8 pedaços iguais, 3 deles estão pintados. Qual a "
                                        "fração que representa a parte pintada?");

const QStringList RightTune{"220/200", "880/200", "880/200"};
const QStringList WrongTune{"440/200", "220/400"};
const QStringList NoTune{};

// The draws of a whole drawing: colour, figure, one bit per part.
QList<int> drawing(int figure, QList<int> bits)
{
    return QList<int>{10, 40, 60, figure - 1} + bits;
}

// Figure 2 (four squares) with its first part painted: N = 4, P = 1.
const QList<int> FourOne = drawing(2, {1, 0, 0, 0});

// A stand-in player that looks at the window the moment a tune starts.
class ProbeTonePlayer final : public TonePlayer
{
public:
    explicit ProbeTonePlayer(std::function<void()> probe) : m_probe(std::move(probe)), m_guard(this)
    {}
    void play(std::int32_t, std::int32_t) override
    {
        if (++tones == 1)
            m_probe();
    }
    int tones = 0;

private:
    std::function<void()> m_probe;
    ScopedToneDevices m_guard;
};

struct Given
{
    int stage = 1;
    int acertos = 0;
    int erros = 0;
    QString prelude{}; ///< an answer judged before the event; null for none
    QString event{};   ///< "Acertei?", "TimerAcertou", "TimerErrou", "Ver Resposta", "Novo Desenho"
    QString answer{};  ///< the box's text when the event comes (after any prelude: unchanged)
    QList<int> draws{}; ///< scripted for the event
};

struct Expected
{
    QString memo;
    int face = 0;
    QStringList tune;
    int acertos = 0;
    int erros = 0;
    bool acertouOn = false;
    bool errouOn = false;
    bool boxOn = false; ///< edtResp and "Acertei?" both usable
    QString boxText;
    int stage = 1;
    int draws = 0; ///< random draws the event makes
};

} // namespace

Q_DECLARE_METATYPE(Given)
Q_DECLARE_METATYPE(Expected)

class TestExercise : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void transitions_data();
    void transitions();
    void verdictBeforeTune_data();
    void verdictBeforeTune();
    void everyPartPainted();
    void verRespostaKeepsTheRunningPause();

    void novoDesenhoSettlesAPendingFollowUp_data();
    void novoDesenhoSettlesAPendingFollowUp();
    void verRespostaThenNovoDesenhoStaysOnTheFirstQuestion();
    void stageZeroDoesNothing();

    void typedCharactersAreFiltered();
    void enterJudgesAtOnce_data();
    void enterJudgesAtOnce();
    void keysWithoutCharacterPassUnseen_data();
    void keysWithoutCharacterPassUnseen();
    void pastedTextIsJudged_data();
    void pastedTextIsJudged();
    void charactersArrivingTogetherAreTypedOneByOne_data();
    void charactersArrivingTogetherAreTypedOneByOne();
    void inputMethodReplacementsAreTyped_data();
    void inputMethodReplacementsAreTyped();
    void dropsAreRefused();

    void wholeDrawingFromTheKeyboard();

private:
    TForm1 &form() { return *m_fx->form; }
    QWindow *window() { return m_fx->form->windowHandle(); }
    void start(const QList<int> &draws);
    void reachStage(int stage);
    void answer(const QString &text);
    void typeAtFocus(const QString &text);
    void enterAtFocus();
    int visibleFaceCount();

    std::unique_ptr<WindowFixture> m_fx;
    const int m_cursorFlashTime = QApplication::cursorFlashTime();
};

void TestExercise::init()
{
    m_fx = std::make_unique<WindowFixture>();
    m_fx->showQuiet();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
}

void TestExercise::cleanup()
{
    QApplication::setCursorFlashTime(m_cursorFlashTime);
    m_fx.reset();
}

// The splash closes as a click would close it, pressing "Novo Desenho".
void TestExercise::start(const QList<int> &draws)
{
    m_fx->random.script.insert(m_fx->random.script.end(), draws.begin(), draws.end());
    form().Panel1Click(form().Panel1);
    QCOMPARE(Etapa, 1);
    QVERIFY(m_fx->random.script.empty());
}

// The scripted drawing (N = 8, P = 3) answered right up to `stage`.
void TestExercise::reachStage(int stage)
{
    start(drawing(5, {1, 1, 1, 0, 0, 0, 0, 0}));
    QCOMPARE(FiguraAtual, 5);
    QCOMPARE(PartesPintadas, 3);
    const QString rightAnswers[] = {"8", "3"};
    for (int s = 1; s < stage; ++s) {
        answer(rightAnswers[s - 1]);
        QVERIFY(form().TimerAcertou->Enabled());
        form().TimerAcertou->Tick();
    }
    QCOMPARE(Etapa, stage);
    m_fx->tones.tones.clear();
}

// What the pupil does with the mouse: write into the box and click "Acertei?".
void TestExercise::answer(const QString &text)
{
    form().edtResp->setText(text);
    form().cmdAcertei->click();
}

// Keys go to the window and reach whatever control has the focus.
void TestExercise::typeAtFocus(const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
}

void TestExercise::enterAtFocus()
{
    QTest::keyClick(window(), Qt::Key_Return);
}

int TestExercise::visibleFaceCount()
{
    int count = 0;
    for (int k = 1; k <= NumCarinhas; ++k)
        count += form().Carinhas[k]->isHidden() ? 0 : 1;
    return count;
}

void TestExercise::transitions_data()
{
    QTest::addColumn<Given>("given");
    QTest::addColumn<Expected>("expected");

    auto row = [](const char *name, Given g, Expected e) { QTest::newRow(name) << g << e; };
    const QString A = "Acertei?";

    // Stage 1: the number of parts (N = 8).
    row("1: 8", {.event = A, .answer = "8", .draws = {3}},
        {AcertouPartes, 12, RightTune, 1, 0, true, false, false, "8", 1, 1});
    row("1: 08", {.event = A, .answer = "08", .draws = {0}},
        {AcertouPartes, 1, RightTune, 1, 0, true, false, false, "08", 1, 1});
    row("1: 8/3", {.event = A, .answer = "8/3", .draws = {1}},
        {AcertouPartes, 2, RightTune, 1, 0, true, false, false, "8/3", 1, 1});
    row("1: 7 near", {.event = A, .answer = "7"},
        {QuasePartes, 5, WrongTune, 0, 1, false, true, false, "7", 1, 0});
    row("1: 9 near", {.event = A, .answer = "9"},
        {QuasePartes, 5, WrongTune, 0, 1, false, true, false, "9", 1, 0});
    for (const char *text : {"6", "10", "0", "", "12345678901234567890", "4294967304"})
        row(qPrintable(QStringLiteral("1: '%1' far").arg(text)), {.event = A, .answer = text},
            {ErrouPartes, 5, WrongTune, 0, 1, false, true, false, text, 1, 0});
    row("1: counters of a too-fast pupil change nothing",
        {.acertos = 0, .erros = 20, .event = A, .answer = "5"},
        {ErrouPartes, 5, WrongTune, 0, 21, false, true, false, "5", 1, 0});

    // Stage 2: the painted parts (P = 3); no near misses.
    row("2: 3", {.stage = 2, .acertos = 5, .erros = 5, .event = A, .answer = "3", .draws = {4}},
        {AcertouPintadas, 14, RightTune, 6, 5, true, false, false, "3", 2, 1});
    for (const char *wrong : {"2", "4", "8", ""})
        row(qPrintable(QStringLiteral("2: '%1'").arg(wrong)),
            {.stage = 2, .event = A, .answer = wrong},
            {ErrouPintadas, 5, WrongTune, 0, 1, false, true, false, wrong, 2, 0});

    // Stage 3: the fraction, compared as text.
    row("3: 3/8", {.stage = 3, .event = A, .answer = "3/8", .draws = {2}},
        {AcertouFracao, 13, RightTune, 1, 0, true, false, false, "3/8", 3, 1});
    row("3: 8/3 upside down", {.stage = 3, .event = A, .answer = "8/3"},
        {Invertida, 11, WrongTune, 0, 1, false, true, false, "8/3", 3, 0});
    for (const char *wrong : {"03/8", "3/08", "3/8/", "3", "", " 3/8", "3/8 ", "3 / 8"})
        row(qPrintable(QStringLiteral("3: '%1'").arg(wrong)),
            {.stage = 3, .event = A, .answer = wrong},
            {ErrouFracao, 5, WrongTune, 0, 1, false, true, false, wrong, 3, 0});

    // The too-fast rule: more than ten wrong and more wrong than right, before this answer.
    row("3: 11/10 right comes first",
        {.stage = 3, .acertos = 10, .erros = 11, .event = A, .answer = "3/8"},
        {AcertouFracao, 1, RightTune, 11, 11, true, false, false, "3/8", 3, 1});
    row("3: 11/10 too fast", {.stage = 3, .acertos = 10, .erros = 11, .event = A, .answer = "5/8"},
        {Rapido, 11, WrongTune, 10, 12, false, true, false, "5/8", 3, 0});
    row("3: 11/10 too fast before upside down",
        {.stage = 3, .acertos = 10, .erros = 11, .event = A, .answer = "8/3"},
        {Rapido, 11, WrongTune, 10, 12, false, true, false, "8/3", 3, 0});
    row("3: 10/9 upside down", {.stage = 3, .acertos = 9, .erros = 10, .event = A, .answer = "8/3"},
        {Invertida, 11, WrongTune, 9, 11, false, true, false, "8/3", 3, 0});
    row("3: 10/9 other", {.stage = 3, .acertos = 9, .erros = 10, .event = A, .answer = "5/8"},
        {ErrouFracao, 5, WrongTune, 9, 11, false, true, false, "5/8", 3, 0});
    row("3: 11/11 upside down",
        {.stage = 3, .acertos = 11, .erros = 11, .event = A, .answer = "8/3"},
        {Invertida, 11, WrongTune, 11, 12, false, true, false, "8/3", 3, 0});
    row("3: 11/11 other", {.stage = 3, .acertos = 11, .erros = 11, .event = A, .answer = "5/8"},
        {ErrouFracao, 5, WrongTune, 11, 12, false, true, false, "5/8", 3, 0});

    // Follow-ups of a right answer: the box reopens empty. The prelude's
    // congratulation draw finds an empty script, so face 1 stays up.
    row("1: TimerAcertou", {.prelude = "8", .event = "TimerAcertou"},
        {Pintadas8, 1, NoTune, 1, 0, false, false, true, "", 2, 0});
    const QString wordings[] = {Wording1, Wording2, Wording3};
    for (int draw = 0; draw < 3; ++draw)
        row(qPrintable(QStringLiteral("2: TimerAcertou, wording draw %1").arg(draw)),
            {.stage = 2, .prelude = "3", .event = "TimerAcertou", .draws = {draw}},
            {wordings[draw], 1, NoTune, 1, 0, false, false, true, "", 3, 1});
    row("3: TimerAcertou draws anew",
        {.stage = 3, .prelude = "3/8", .event = "TimerAcertou", .draws = FourOne},
        {PerguntaPartes, 3, NoTune, 1, 0, false, false, true, "", 1, int(FourOne.size())});

    // Follow-ups of a wrong answer: the same question, the wrong answer kept.
    row("1: TimerErrou", {.prelude = "5", .event = "TimerErrou"},
        {PerguntaPartes, 5, NoTune, 0, 1, false, false, true, "5", 1, 0});
    row("2: TimerErrou", {.stage = 2, .prelude = "7", .event = "TimerErrou"},
        {Pintadas8, 5, NoTune, 0, 1, false, false, true, "7", 2, 0});
    row("3: TimerErrou asks in wording 1 without a draw",
        {.stage = 3, .prelude = "8/3", .event = "TimerErrou", .draws = {2}},
        {Wording1, 11, NoTune, 0, 1, false, false, true, "8/3", 3, 0});

    // "Ver Resposta": no tune, no count, the box as it was.
    const QString V = "Ver Resposta";
    row("1: Ver Resposta", {.acertos = 2, .erros = 3, .event = V},
        {"A resposta é 8", 10, NoTune, 2, 3, true, false, true, "", 3, 0});
    row("2: Ver Resposta", {.stage = 2, .event = V},
        {"A resposta é 3", 10, NoTune, 0, 0, true, false, true, "", 3, 0});
    row("3: Ver Resposta", {.stage = 3, .event = V},
        {"A resposta é 3/8", 10, NoTune, 0, 0, true, false, true, "", 3, 0});
    row("1: Ver Resposta in the pause of a wrong answer", {.prelude = "5", .event = V},
        {"A resposta é 8", 10, NoTune, 0, 1, true, true, false, "5", 3, 0});

    // "Novo Desenho" outside a pause: counters and the box's text untouched.
    for (int stage = 1; stage <= 3; ++stage)
        row(qPrintable(QStringLiteral("%1: Novo Desenho").arg(stage)),
            {.stage = stage,
             .acertos = 4,
             .erros = 2,
             .event = "Novo Desenho",
             .answer = "12",
             .draws = FourOne},
            {PerguntaPartes, 3, NoTune, 4, 2, false, false, true, "12", 1, int(FourOne.size())});
}

void TestExercise::transitions()
{
    QFETCH(Given, given);
    QFETCH(Expected, expected);
    TForm1 &f = form();

    reachStage(given.stage);
    Acertos = given.acertos;
    Erros = given.erros;
    if (!given.prelude.isNull()) {
        answer(given.prelude);
        m_fx->tones.tones.clear();
    } else {
        f.edtResp->setText(given.answer);
    }
    m_fx->random.script.insert(m_fx->random.script.end(), given.draws.begin(), given.draws.end());
    const int drawsBefore = m_fx->random.draws;

    if (given.event == "Acertei?") {
        f.cmdAcertei->click();
    } else if (given.event == "TimerAcertou") {
        QVERIFY(f.TimerAcertou->Enabled());
        f.TimerAcertou->Tick();
    } else if (given.event == "TimerErrou") {
        QVERIFY(f.TimerErrou->Enabled());
        f.TimerErrou->Tick();
    } else if (given.event == "Ver Resposta") {
        f.cmdAjuda->click();
    } else {
        QCOMPARE(given.event, QStringLiteral("Novo Desenho"));
        f.cmdNovo->click();
    }

    QCOMPARE(f.Texto->Lines(), QStringList{expected.memo});
    QCOMPARE(f.CarinhaVisivel(), expected.face);
    QCOMPARE(visibleFaceCount(), 1);
    QCOMPARE(m_fx->tones.tones, expected.tune);
    QCOMPARE(Acertos, expected.acertos);
    QCOMPARE(Erros, expected.erros);
    QCOMPARE(f.TimerAcertou->Enabled(), expected.acertouOn);
    QCOMPARE(f.TimerErrou->Enabled(), expected.errouOn);
    QCOMPARE(f.edtResp->isEnabled(), expected.boxOn);
    QCOMPARE(f.cmdAcertei->isEnabled(), expected.boxOn);
    QCOMPARE(f.edtResp->text(), expected.boxText);
    QCOMPARE(f.edtResp->hasFocus(), expected.boxOn);
    if (expected.boxOn)
        QCOMPARE(f.edtResp->selectedText(), expected.boxText);
    QCOMPARE(Etapa, expected.stage);
    QCOMPARE(m_fx->random.draws - drawsBefore, expected.draws);
}

// The reply, the face and the follow-up timer are in place when the tune
// starts, so the tune counts toward the pause.
void TestExercise::verdictBeforeTune_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("acertos");
    QTest::addColumn<int>("erros");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("face");
    QTest::addColumn<bool>("right");
    QTest::newRow("1 right") << 1 << 0 << 0 << "8" << AcertouPartes << 1 << true;
    QTest::newRow("1 wrong") << 1 << 0 << 0 << "5" << ErrouPartes << 5 << false;
    QTest::newRow("2 wrong") << 2 << 0 << 0 << "5" << ErrouPintadas << 5 << false;
    QTest::newRow("3 right") << 3 << 0 << 0 << "3/8" << AcertouFracao << 1 << true;
    QTest::newRow("3 upside down") << 3 << 0 << 0 << "8/3" << Invertida << 11 << false;
    QTest::newRow("3 too fast") << 3 << 10 << 11 << "5/8" << Rapido << 11 << false;
}

void TestExercise::verdictBeforeTune()
{
    QFETCH(int, stage);
    QFETCH(int, acertos);
    QFETCH(int, erros);
    QFETCH(QString, answer);
    QFETCH(QString, memo);
    QFETCH(int, face);
    QFETCH(bool, right);
    TForm1 &f = form();
    reachStage(stage);
    Acertos = acertos;
    Erros = erros;

    QStringList seen;
    ProbeTonePlayer probe([&] {
        seen = f.Texto->Lines();
        seen << QString::number(f.CarinhaVisivel())
             << QString::number(f.TimerAcertou->Enabled()) +
                    QString::number(f.TimerErrou->Enabled())
             << QString::number(f.edtResp->isEnabled()) +
                    QString::number(f.cmdAcertei->isEnabled());
    });
    this->answer(answer);

    QCOMPARE(probe.tones, right ? 3 : 2);
    QCOMPARE(seen, (QStringList{memo, QString::number(face), right ? "10" : "01", "00"}));
}

// When every part is painted, N/N is right and not upside down, even for a
// pupil whom the too-fast rule would stop.
void TestExercise::everyPartPainted()
{
    TForm1 &f = form();
    start(drawing(1, {1, 1})); // the square cut in two triangles, both painted
    QCOMPARE(PartesPintadas, 2);
    answer("2");
    f.TimerAcertou->Tick();
    answer("2");
    f.TimerAcertou->Tick();
    QCOMPARE(Etapa, 3);
    QCOMPARE(f.Texto->Lines(),
             QStringList{"Você tem 2 pedaços, e 2 deles estão pintados. Qual a fração que "
                         "representa a parte pintada?"});
    Acertos = 10;
    Erros = 11;
    answer("2/2");
    QCOMPARE(f.Texto->Lines(), QStringList{AcertouFracao});
    QCOMPARE(Acertos, 11);
    QVERIFY(f.TimerAcertou->Enabled());
    QVERIFY(!f.TimerErrou->Enabled());
}

// "Ver Resposta" in the pause after a right answer leaves the pause its
// length: the running follow-up is not restarted.
void TestExercise::verRespostaKeepsTheRunningPause()
{
    TForm1 &f = form();
    reachStage(1);
    answer("8");
    QVERIFY(f.TimerAcertou->Enabled());
    const int before = f.TimerAcertou->remainingTime();
    // Long enough to tell a restarted coarse timer (within 5 % of 2500 ms) apart.
    QThread::msleep(400);
    f.cmdAjuda->click();
    QVERIFY(f.TimerAcertou->Enabled());
    const int after = f.TimerAcertou->remainingTime();
    QVERIFY2(after <= before - 350,
             qPrintable(QStringLiteral("remaining %1 ms before, %2 after").arg(before).arg(after)));

    // Its one tick, now at stage 3, starts a new drawing.
    m_fx->random.script.insert(m_fx->random.script.end(), FourOne.begin(), FourOne.end());
    f.TimerAcertou->Tick();
    QCOMPARE(Etapa, 1);
    QCOMPARE(FiguraAtual, 2);
    QCOMPARE(f.Texto->Lines(), QStringList{PerguntaPartes});
    QVERIFY(!f.TimerAcertou->Enabled());
    QCOMPARE(Acertos, 1);
}

void TestExercise::novoDesenhoSettlesAPendingFollowUp_data()
{
    QTest::addColumn<QString>("pending");
    QTest::newRow("after a right answer") << "right";
    QTest::newRow("after a wrong answer") << "wrong";
    QTest::newRow("after Ver Resposta in a wrong answer's pause") << "both";
}

// Decided: "Novo Desenho" during a pause stops both follow-ups and reopens the
// box, so the pupil answers the new drawing's first question.
void TestExercise::novoDesenhoSettlesAPendingFollowUp()
{
    QFETCH(QString, pending);
    TForm1 &f = form();
    reachStage(1);
    answer(pending == "right" ? "8" : "5");
    if (pending == "both")
        f.cmdAjuda->click();
    QVERIFY(f.TimerAcertou->Enabled() || f.TimerErrou->Enabled());
    QVERIFY(!f.edtResp->isEnabled());

    m_fx->random.script.insert(m_fx->random.script.end(), FourOne.begin(), FourOne.end());
    f.cmdNovo->click();
    QVERIFY(!f.TimerAcertou->Enabled());
    QVERIFY(!f.TimerErrou->Enabled());
    QVERIFY(f.edtResp->isEnabled());
    QVERIFY(f.cmdAcertei->isEnabled());
    QVERIFY(f.edtResp->hasFocus());
    QCOMPARE(Etapa, 1);
    QCOMPARE(f.Texto->Lines(), QStringList{PerguntaPartes});
    QCOMPARE(f.CarinhaVisivel(), 3);

    const int acertos = Acertos;
    typeAtFocus("4");
    QCOMPARE(f.edtResp->text(), QStringLiteral("4"));
    enterAtFocus();
    QCOMPARE(f.Texto->Lines(), QStringList{AcertouPartes});
    QCOMPARE(Acertos, acertos + 1);
}

// Decided: the follow-up of "Ver Resposta" must not act on a drawing started
// before it came: no jump to the second question, no emptied box.
void TestExercise::verRespostaThenNovoDesenhoStaysOnTheFirstQuestion()
{
    TForm1 &f = form();
    reachStage(1);
    f.cmdAjuda->click();
    QCOMPARE(Etapa, 3);
    QVERIFY(f.TimerAcertou->Enabled());

    m_fx->random.script.insert(m_fx->random.script.end(), FourOne.begin(), FourOne.end());
    f.cmdNovo->click();
    QCOMPARE(Etapa, 1);
    QVERIFY(!f.TimerAcertou->Enabled());
    QCOMPARE(f.Texto->Lines(), QStringList{PerguntaPartes});

    // The pupil's answer to the first question is judged as one.
    typeAtFocus("4");
    enterAtFocus();
    QCOMPARE(f.Texto->Lines(), QStringList{AcertouPartes});
    QCOMPARE(Etapa, 1);
    QVERIFY(f.TimerAcertou->Enabled());
    f.TimerAcertou->Tick();
    QCOMPARE(Etapa, 2);
    QCOMPARE(f.Texto->Lines(), QStringList{"Dessas 4 partes iguais, quantas estão pintadas?"});
}

// Decided: before the first drawing, "Acertei?", Enter and "Ver Resposta" do
// nothing; the first "Novo Desenho" starts an exercise that can be answered.
void TestExercise::stageZeroDoesNothing()
{
    TForm1 &f = form();
    QCOMPARE(Etapa, 0);
    f.cmdAcertei->click();
    f.cmdAjuda->click();
    QCOMPARE(f.CarinhaVisivel(), 0);
    QTest::keyClick(f.edtResp, Qt::Key_Return);

    QCOMPARE(Etapa, 0);
    QCOMPARE(f.Texto->Lines(), QStringList{});
    QCOMPARE(m_fx->tones.tones, NoTune);
    QCOMPARE(Acertos, 0);
    QCOMPARE(Erros, 0);
    QVERIFY(!f.TimerAcertou->Enabled());
    QVERIFY(!f.TimerErrou->Enabled());
    QVERIFY(f.edtResp->isEnabled());
    QVERIFY(f.cmdAcertei->isEnabled());

    start(drawing(5, {1, 1, 1, 0, 0, 0, 0, 0}));
    QVERIFY(f.edtResp->isEnabled());
    QVERIFY(f.cmdAcertei->isEnabled());
    QVERIFY(f.edtResp->hasFocus());
    QVERIFY(!f.TimerAcertou->Enabled());
    typeAtFocus("8");
    enterAtFocus();
    QCOMPARE(f.Texto->Lines(), QStringList{AcertouPartes});
    f.TimerAcertou->Tick();
    QCOMPARE(Etapa, 2);
    QCOMPARE(f.Texto->Lines(), QStringList{Pintadas8});
}

// Every character typed shows the typing face; only digits, "/" and
// Backspace change the box.
void TestExercise::typedCharactersAreFiltered()
{
    TForm1 &f = form();
    reachStage(3);
    const QString typed = QStringLiteral("a 1+-,.2/xX;3");
    for (QChar c : typed) {
        f.MostraCarinha(0);
        QTest::keyClick(f.edtResp, c.toLatin1());
        QVERIFY2(f.CarinhaVisivel() == 9, qPrintable(QStringLiteral("after '%1'").arg(c)));
    }
    QCOMPARE(f.edtResp->text(), QStringLiteral("12/3"));
    QVERIFY(f.edtResp->hasFocus());

    // Escape is a character too, with or without the text X gives it.
    for (const QString &text : {QStringLiteral("\x1b"), QString()}) {
        f.MostraCarinha(0);
        QTest::sendKeyEvent(QTest::Click, f.edtResp, Qt::Key_Escape, text, Qt::NoModifier);
        QCOMPARE(f.CarinhaVisivel(), 9);
        QCOMPARE(f.edtResp->text(), QStringLiteral("12/3"));
    }

    f.MostraCarinha(0);
    QTest::keyClick(f.edtResp, Qt::Key_Backspace);
    QCOMPARE(f.CarinhaVisivel(), 9);
    QCOMPARE(f.edtResp->text(), QStringLiteral("12/"));
    QCOMPARE(Erros + Acertos, 2);
}

void TestExercise::enterJudgesAtOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("face");
    QTest::newRow("Return, wrong") << int(Qt::Key_Return) << "7" << QuasePartes << 5;
    QTest::newRow("Return, right") << int(Qt::Key_Return) << "8" << AcertouPartes << 14;
    QTest::newRow("keypad Enter, right") << int(Qt::Key_Enter) << "8" << AcertouPartes << 14;
}

// Enter sends the answer the moment it is typed, never reaches the box, and
// the verdict's face replaces the typing face at once.
void TestExercise::enterJudgesAtOnce()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, memo);
    QFETCH(int, face);
    TForm1 &f = form();
    reachStage(1);
    typeAtFocus(typed);
    QCOMPARE(f.CarinhaVisivel(), 9);
    m_fx->random.script.push_back(4);
    QTest::keyClick(window(), Qt::Key(key));
    QCOMPARE(f.Texto->Lines(), QStringList{memo});
    QCOMPARE(f.CarinhaVisivel(), face);
    QCOMPARE(f.edtResp->text(), typed);
    QCOMPARE(Acertos + Erros, 1);

    // The pause: typing and Enter reach nothing.
    typeAtFocus("5");
    enterAtFocus();
    QCOMPARE(f.edtResp->text(), typed);
    QCOMPARE(f.Texto->Lines(), QStringList{memo});
    QCOMPARE(Acertos + Erros, 1);
}

// Arrows, Home, End and Delete are not characters: they neither show the
// typing face nor go through the filter.
void TestExercise::keysWithoutCharacterPassUnseen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");   // what the window system attaches to the key
    QTest::addColumn<bool>("selectTwo"); // "2" selected, else the cursor after "1"
    QTest::addColumn<QString>("box");    // what "123" becomes
    QTest::addColumn<int>("cursor");

    const int none = Qt::NoModifier;
    const QString del = QStringLiteral("\x7f"); // X's text for Delete, also with modifiers
    QTest::newRow("Delete, as X sends it")
        << int(Qt::Key_Delete) << none << del << false << "13" << 1;
    QTest::newRow("Delete, no text")
        << int(Qt::Key_Delete) << none << QString() << false << "13" << 1;
    QTest::newRow("keypad Delete")
        << int(Qt::Key_Delete) << int(Qt::KeypadModifier) << del << false << "13" << 1;
    QTest::newRow("Shift+Delete cuts the selection")
        << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << del << true << "13" << 1;
    QTest::newRow("Ctrl+Delete, to the word's end")
        << int(Qt::Key_Delete) << int(Qt::ControlModifier) << del << false << "1" << 1;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << QString() << false << "123" << 0;
    QTest::newRow("Shift+Right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QString()
                                 << false << "123" << 2;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << QString() << false << "123" << 0;
    QTest::newRow("End") << int(Qt::Key_End) << none << QString() << false << "123" << 3;
}

// Keys that make no character move the cursor or delete as they do in any
// box, whatever text the window system gives them; the filter never sees
// them, so the face stays as it was.
void TestExercise::keysWithoutCharacterPassUnseen()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, selectTwo);
    QFETCH(QString, box);
    QFETCH(int, cursor);
    TForm1 &f = form();
    reachStage(1);
    typeAtFocus("123");
    if (selectTwo)
        f.edtResp->setSelection(1, 1);
    else
        f.edtResp->setCursorPosition(1);
    f.MostraCarinha(0);
    QTest::sendKeyEvent(QTest::Click, window(), Qt::Key(key), text,
                        Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.CarinhaVisivel(), 0);
    QCOMPARE(f.edtResp->text(), box);
    QCOMPARE(f.edtResp->cursorPosition(), cursor);
    QCOMPARE(QApplication::focusWidget(), f.edtResp);
}

void TestExercise::pastedTextIsJudged_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("how"); // "Shift+Insert", "middle button" or "set" as the box's text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("memo");

    const QString shiftInsert = QStringLiteral("Shift+Insert");
    const QString middleButton = QStringLiteral("middle button");
    const QString megabyte(1 << 20, QLatin1Char('9'));
    QTest::newRow("+8") << 1 << shiftInsert << "+8" << AcertouPartes;
    QTest::newRow("-8") << 1 << shiftInsert << "-8" << ErrouPartes;
    QTest::newRow("blanks and 8") << 1 << shiftInsert << "   8" << AcertouPartes;
    QTest::newRow("$8") << 1 << shiftInsert << "$8" << AcertouPartes;
    QTest::newRow("0x8") << 1 << shiftInsert << "0x8" << AcertouPartes;
    QTest::newRow("x9 near") << 1 << shiftInsert << "x9" << QuasePartes;
    QTest::newRow("0X7 near") << 1 << shiftInsert << "0X7" << QuasePartes;
    QTest::newRow("8 and a letter") << 1 << shiftInsert << "8a" << AcertouPartes;
    QTest::newRow("twenty digits") << 1 << shiftInsert << "12345678901234567890" << ErrouPartes;
    QTest::newRow("megabyte of nines") << 1 << shiftInsert << megabyte << ErrouPartes;
    QTest::newRow("8 and a megabyte of letters")
        << 1 << shiftInsert << "8" + QString(1 << 20, QLatin1Char('a')) << AcertouPartes;
    QTest::newRow("megabyte set as text") << 1 << QStringLiteral("set") << megabyte << ErrouPartes;
    QTest::newRow("painted, megabyte") << 2 << shiftInsert << "3/" + megabyte << AcertouPintadas;
    QTest::newRow("fraction, megabyte") << 3 << shiftInsert << "3/8" + megabyte << ErrouFracao;
    QTest::newRow("middle button, +8") << 1 << middleButton << "+8" << AcertouPartes;
    QTest::newRow("middle button, 8 and a letter") << 1 << middleButton << "8a" << AcertouPartes;
    QTest::newRow("fraction, blank") << 3 << shiftInsert << "3/8 " << ErrouFracao;
}

// Pasted text skips the filter and is judged as it stands, whatever its length.
void TestExercise::pastedTextIsJudged()
{
    QFETCH(int, stage);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, memo);
    TForm1 &f = form();
    reachStage(stage);
    if (how == QLatin1String("Shift+Insert")) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(f.edtResp, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (how == QLatin1String("middle button")) {
        if (!QApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no selection to paste with the middle button");
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(f.edtResp, Qt::MiddleButton);
    } else {
        f.edtResp->setText(text);
    }
    QCOMPARE(f.edtResp->text(), text);
    QTest::keyClick(f.edtResp, Qt::Key_Return);
    QCOMPARE(f.Texto->Lines(), QStringList{memo});
    QCOMPARE(Acertos + Erros, stage);
}

void TestExercise::charactersArrivingTogetherAreTypedOneByOne_data()
{
    QTest::addColumn<QString>("route");   // "input method" or "key event"
    QTest::addColumn<QString>("preedit"); // composing text shown before the commit
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("keys");     // key presses the filter sees
    QTest::addColumn<QString>("memo"); // the reply, when Enter was among them

    const QString none;
    for (const QString &route : {QStringLiteral("input method"), QStringLiteral("key event")}) {
        auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", qPrintable(route), name) << route;
        };
        row("digits") << none << QStringLiteral("12") << "12" << 2 << none;
        row("letters, accents, blanks and digits")
            << none << QStringLiteral("a1 é/ õ2ç") << "1/2" << 9 << none;
        row("astral character") << none << QStringLiteral("7\U0001F600/") << "7/" << 3 << none;
        row("letter and combining accent")
            << none << QStringLiteral("5a\u0301") << "5" << 3 << none;
        row("Enter among them") << none << QStringLiteral("8\r5") << "8" << 2 << AcertouPartes;
        if (route == QLatin1String("input method")) {
            row("composed after a dead key")
                << QStringLiteral("´") << QStringLiteral("á") << "" << 1 << none;
            row("digit after a dead key")
                << QStringLiteral("~") << QStringLiteral("~4") << "4" << 2 << none;
            row("composing cancelled") << QStringLiteral("^") << QString() << "" << 0 << none;
        }
    }
}

// Characters that reach the box together, committed by an input method (dead
// keys, compose sequences, IBus) or carried by one key event, are typed one
// code point at a time: each shows the typing face and passes the filter.
// What the input method composes never shows in the box.
void TestExercise::charactersArrivingTogetherAreTypedOneByOne()
{
    QFETCH(QString, route);
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(QString, box);
    QFETCH(int, keys);
    QFETCH(QString, memo);
    TForm1 &f = form();
    reachStage(1);
    QCOMPARE(QApplication::focusWidget(), f.edtResp);
    QApplication::setCursorFlashTime(0); // the cursor always drawn, for the pictures below
    const QImage before = f.edtResp->grab().toImage();

    QList<char32_t> seen;
    auto filter = f.edtResp->OnKeyPress;
    f.edtResp->OnKeyPress = [&seen, filter](QObject *sender, char32_t &key) {
        seen.append(key);
        filter(sender, key);
    };
    f.MostraCarinha(0);
    if (!memo.isEmpty())
        m_fx->random.script.push_back(4); // the congratulation face for the "8" sent
    if (route == QLatin1String("input method")) {
        if (!preedit.isEmpty()) {
            QInputMethodEvent composing(preedit,
                                        {{QInputMethodEvent::Cursor, int(preedit.size()), 1}});
            QApplication::sendEvent(f.edtResp, &composing);
            QCOMPARE(f.edtResp->text(), QString());
            QCOMPARE(f.edtResp->grab().toImage(), before);
        }
        QInputMethodEvent committed;
        committed.setCommitString(commit);
        QApplication::sendEvent(f.edtResp, &committed);
    } else {
        QTest::sendKeyEvent(QTest::Press, f.edtResp, Qt::Key_unknown, commit, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, f.edtResp, Qt::Key_unknown, commit, Qt::NoModifier);
    }

    QCOMPARE(f.edtResp->text(), box);
    QCOMPARE(seen.size(), keys);
    if (memo.isEmpty()) {
        QCOMPARE(f.CarinhaVisivel(), keys > 0 ? 9 : 0);
        QCOMPARE(f.Texto->Lines(), QStringList{PerguntaPartes});
        // Nothing of the composing is left on screen: the box looks as it does
        // with the same text typed key by key.
        const QImage after = f.edtResp->grab().toImage();
        f.edtResp->clear();
        typeAtFocus(box);
        QCOMPARE(after, f.edtResp->grab().toImage());
    } else {
        QCOMPARE(f.Texto->Lines(), QStringList{memo});
        QCOMPARE(f.CarinhaVisivel(), 14);
        QVERIFY(!f.edtResp->isEnabled());
        QCOMPARE(Acertos + Erros, 1);
    }
}

void TestExercise::inputMethodReplacementsAreTyped_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("start"); // of the replaced text, from the cursor
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("box"); // what "1|23" becomes, | the cursor
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("keys"); // key presses the filter sees

    QTest::newRow("5 for the character before the cursor") << "5" << -1 << 1 << "523" << 1 << 1;
    QTest::newRow("5 for the character after the cursor") << "5" << 0 << 1 << "153" << 2 << 1;
    QTest::newRow("two characters for two") << "45" << -1 << 2 << "453" << 2 << 2;
    QTest::newRow("range past the start") << "5" << -3 << 2 << "53" << 1 << 1;
    QTest::newRow("range past the end") << "5" << 1 << 9 << "125" << 3 << 1;
    QTest::newRow("inserted away from the cursor") << "5" << 1 << 0 << "1253" << 3 << 1;
    QTest::newRow("a letter kept out") << "a" << -1 << 1 << "123" << 1 << 1;
    QTest::newRow("accented letter, then a digit") << "\u00e15" << -1 << 1 << "523" << 1 << 2;
    QTest::newRow("Backspace among them") << "\b" << -1 << 1 << "23" << 0 << 1;
}

// An input method may commit text in place of text around the cursor; the
// committed characters pass the filter one by one and the first one let
// through types over the replaced text. None let through: nothing changes.
void TestExercise::inputMethodReplacementsAreTyped()
{
    QFETCH(QString, commit);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, box);
    QFETCH(int, cursor);
    QFETCH(int, keys);
    TForm1 &f = form();
    reachStage(1);
    typeAtFocus("123");
    f.edtResp->setCursorPosition(1);
    int seen = 0;
    auto filter = f.edtResp->OnKeyPress;
    f.edtResp->OnKeyPress = [&seen, filter](QObject *sender, char32_t &key) {
        ++seen;
        filter(sender, key);
    };
    QInputMethodEvent committed;
    committed.setCommitString(commit, start, length);
    QApplication::sendEvent(f.edtResp, &committed);
    QCOMPARE(f.edtResp->text(), box);
    QCOMPARE(f.edtResp->cursorPosition(), cursor);
    QVERIFY(!f.edtResp->hasSelectedText());
    QCOMPARE(seen, keys);
}

// Dragged text is not typed: a drop onto the box, delivered to the window as
// the window system delivers it, finds no taker and the box keeps its text.
void TestExercise::dropsAreRefused()
{
    TForm1 &f = form();
    reachStage(1);
    typeAtFocus("7");
    QMimeData mime;
    mime.setText(QStringLiteral("8"));
    const QPointF at = f.edtResp->mapTo(&f, f.edtResp->rect().center());
    QCOMPARE(f.childAt(at.toPoint()), f.edtResp);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at.toPoint(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window(), &enter);
    QVERIFY(!enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window(), &move);
    QVERIFY(!move.isAccepted());
    QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window(), &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(f.edtResp->text(), QStringLiteral("7"));
}

// One drawing answered with the keyboard alone, a wrong answer on the way,
// through its three questions to the next drawing.
void TestExercise::wholeDrawingFromTheKeyboard()
{
    TForm1 &f = form();
    start(drawing(5, {1, 1, 1, 0, 0, 0, 0, 0}));
    QCOMPARE(QApplication::focusWidget(), f.edtResp);

    typeAtFocus("7");
    enterAtFocus();
    QCOMPARE(f.Texto->Lines(), QStringList{QuasePartes});
    QCOMPARE(f.CarinhaVisivel(), 5);
    f.TimerErrou->Tick();
    QCOMPARE(f.Texto->Lines(), QStringList{PerguntaPartes});
    QCOMPARE(QApplication::focusWidget(), f.edtResp);
    QCOMPARE(f.edtResp->selectedText(), QStringLiteral("7"));

    // The kept answer is selected, so the next digit replaces it.
    typeAtFocus("8");
    QCOMPARE(f.edtResp->text(), QStringLiteral("8"));
    m_fx->random.script.push_back(1);
    enterAtFocus();
    QCOMPARE(f.Texto->Lines(), QStringList{AcertouPartes});
    QCOMPARE(f.CarinhaVisivel(), 2);
    f.TimerAcertou->Tick();
    QCOMPARE(f.Texto->Lines(), QStringList{Pintadas8});
    QCOMPARE(f.edtResp->text(), QString());

    typeAtFocus("3");
    enterAtFocus();
    QCOMPARE(f.Texto->Lines(), QStringList{AcertouPintadas});
    m_fx->random.script.push_back(1);
    f.TimerAcertou->Tick();
    QCOMPARE(f.Texto->Lines(), QStringList{Wording2});

    typeAtFocus("8/3");
    enterAtFocus();
    QCOMPARE(f.Texto->Lines(), QStringList{Invertida});
    QCOMPARE(f.CarinhaVisivel(), 11);
    f.TimerErrou->Tick();
    QCOMPARE(f.Texto->Lines(), QStringList{Wording1});
    QCOMPARE(f.edtResp->selectedText(), QStringLiteral("8/3"));

    typeAtFocus("3/8");
    enterAtFocus();
    QCOMPARE(f.Texto->Lines(), QStringList{AcertouFracao});

    // The next drawing: the rectangle in three strips, the middle one painted.
    const QList<int> next = drawing(3, {0, 1, 0});
    m_fx->random.script.insert(m_fx->random.script.end(), next.begin(), next.end());
    f.TimerAcertou->Tick();
    QCOMPARE(Etapa, 1);
    QCOMPARE(FiguraAtual, 3);
    QCOMPARE(PartesPintadas, 1);
    QCOMPARE(f.Texto->Lines(), QStringList{PerguntaPartes});
    QCOMPARE(f.CarinhaVisivel(), 3);
    QCOMPARE(f.edtResp->text(), QString());
    QCOMPARE(QApplication::focusWidget(), f.edtResp);
    QVERIFY(!f.TimerAcertou->Enabled());
    QVERIFY(!f.TimerErrou->Enabled());
    QCOMPARE(Acertos, 3);
    QCOMPARE(Erros, 2);
    QCOMPARE(m_fx->tones.tones, WrongTune + RightTune + RightTune + WrongTune + RightTune);

    typeAtFocus("3");
    enterAtFocus();
    QCOMPARE(f.Texto->Lines(), QStringList{AcertouPartes});
}

QTEST_MAIN(TestExercise)
#include "tst_exercise.moc"
