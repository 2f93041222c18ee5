// Thousands of whole exercises and random events through the real window,
// with fakes for sound, random draws and time (timer handlers are fired by
// hand, in random order). The tunes go through the real threaded tone player,
// its worker handing them to a fake device on a fake clock. Besides keys,
// clicks and pastes, the answer box gets input-method commits (with and
// without a replacement range) and key events whose text holds several
// characters, as X delivers composed and pasted-by-keyboard text. After every event the rules that
// must always hold are checked: at most one face shown and only that one animating; a stage once a
// figure is up; the answer box and "Acertei?" open exactly when no judged answer waits for its
// follow-up; each judged answer counted once, in the right counter, with its tune, played whole and
// in order by the worker; typed text (keys of several characters, input-method commits) changes the
// box only as the character filter lets it; the figure on screen the one the
// exercise believes it shows. Memory must not grow with the events: its trend over
// many samples is held to a bound that a leak of a few bytes per event crosses.
//
// TAVOLIM_SOAK_EXERCISES: fractions to solve (default 10000, a few minutes);
// TAVOLIM_SOAK_SEED: the seed of the run (0 to 4294967295), printed so a
// failure can be replayed.
#include "FigureDrawing.h"
#include "WindowFixture.h"
#include "logic/RandomSource.h"
#include "sound/ThreadedTonePlayer.h"
#include "sound/TickClock.h"
#include "sound/ToneDevices.h"
#include "vcl/Controls.h"
#include "vcl/TTimer.h"

#include <GL/gl.h>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMovie>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <limits>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <random>
#include <unistd.h>
#include <vector>

using namespace tavolim;
using namespace tavolim::test;

namespace {

// The drawings' and faces' draws from a seeded generator, so a run replays.
class SeededRandom final : public RandomSource
{
public:
    explicit SeededRandom(unsigned seed) : m_engine(seed) {}
    void reseed() override {}
    int random(int n) override
    {
        return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_engine);
    }

private:
    std::mt19937 m_engine;
};

// Fake time, moved only by the player's sleeps. The fake device answers at
// once, so a wait for the worker lasts (in real time) until it has answered;
// one that has not after 10 s is marked and runs out.
class SoakClock final : public TickClock
{
public:
    std::uint32_t tickCount() override { return std::uint32_t(m_now / 1000); }
    void sleep(std::uint32_t milliseconds) override { m_now += std::int64_t(milliseconds) * 1000; }
    std::int64_t microseconds() override { return m_now; }
    void sleepUntil(std::int64_t deadline) override
    {
        std::int64_t now = m_now;
        while (now < deadline && !m_now.compare_exchange_weak(now, deadline)) {
        }
    }
    bool waitUntil(std::int64_t deadline, std::unique_lock<std::mutex> &lock,
                   std::condition_variable &wake, const std::function<bool()> &ready) override
    {
        if (wake.wait_for(lock, std::chrono::seconds(10), ready))
            return true;
        ranOut = true;
        sleepUntil(deadline);
        return ready();
    }

    std::atomic<bool> ranOut{false};

private:
    std::atomic<std::int64_t> m_now{0};
};

// The tones the worker hands to the device, as "frequency/duration".
struct ToneLog
{
    std::mutex mutex;
    QStringList tones;
    int opens = 0;

    QStringList take()
    {
        std::lock_guard lock(mutex);
        QStringList taken;
        taken.swap(tones);
        return taken;
    }
};

class LoggingOutput final : public ToneOutput
{
public:
    explicit LoggingOutput(std::shared_ptr<ToneLog> log) : m_log(std::move(log)) {}
    ToneResult play(std::int32_t frequency, std::int32_t duration, std::int64_t) override
    {
        std::lock_guard lock(m_log->mutex);
        m_log->tones << QStringLiteral("%1/%2").arg(frequency).arg(duration);
        return ToneResult::Played;
    }

private:
    std::shared_ptr<ToneLog> m_log;
};

// The window's tunes through the threaded player, in place of the fixture's
// recording player for as long as the soak runs.
struct ThreadedTones
{
    std::shared_ptr<SoakClock> clock = std::make_shared<SoakClock>();
    std::shared_ptr<ToneLog> log = std::make_shared<ToneLog>();
    ThreadedTonePlayer player{[log = log]() -> std::unique_ptr<ToneOutput> {
                                  std::lock_guard lock(log->mutex);
                                  ++log->opens;
                                  return std::make_unique<LoggingOutput>(log);
                              },
                              clock};
    ScopedToneDevices installed{&player};
};

const QStringList RightTune{QStringLiteral("220/200"), QStringLiteral("880/200"),
                            QStringLiteral("880/200")};
const QStringList WrongTune{QStringLiteral("440/200"), QStringLiteral("220/400")};

// What typing `typed` into `box` must leave in it, character by character
// through the filter: digits and '/' are inserted, Backspace deletes, Enter
// sends the answer (nothing typed after it counts) and the rest is dropped.
// Nothing when Enter came, as the answer then takes its own course.
std::optional<QString> typedThroughFilter(const QLineEdit *box, const QString &typed)
{
    if (!box->isEnabled())
        return box->text();
    QLineEdit model;
    model.setMaxLength(std::numeric_limits<int>::max());
    model.setText(box->text());
    model.setCursorPosition(box->cursorPosition());
    if (box->hasSelectedText())
        model.setSelection(box->selectionStart(), int(box->selectedText().size()));
    for (const char32_t c : typed.toUcs4()) {
        if (c == 13)
            return std::nullopt;
        if (c == 8)
            model.backspace();
        else if (c == '/' || (c >= '0' && c <= '9'))
            model.insert(QString::fromUcs4(&c, 1));
    }
    return model.text();
}

// True when `after` holds no character other than digits and '/' that
// `before` did not hold as often: what a replacement may do, whichever part
// of the text it replaces, when what it inserts passes the filter.
bool noNewUnfilteredCharacters(const QString &before, const QString &after)
{
    for (const QChar c : after) {
        if (c.isDigit() || c == QLatin1Char('/'))
            continue;
        if (after.count(c) > before.count(c))
            return false;
    }
    return true;
}

// glibc raises its mmap threshold whenever a block above it is freed, so that
// the next block of that size comes from the heap instead. Mesa's software
// renderer allocates and frees 0.5 and 1 MB buffers around its flushes, which
// would then show in the heap's count as jumps of that size at random moments,
// with nothing leaked. A fixed threshold (which also turns the adjustment off)
// keeps every block from 128 KiB up in a mapping of its own, where it is
// counted only while it is held.
const bool MmapThresholdFixed = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;

// One look at memory, after the renderer has finished its work and given back
// what it held for it.
struct MemorySample
{
    long events = 0;
    double inUseBytes = 0;  // handed out by malloc and not yet freed
    double mappedBytes = 0; // of them, the blocks in mappings of their own
    long residentKiB = 0;
};

long residentKiB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// AddressSanitizer's quarantine holds freed memory back: resident memory then
// says nothing about leaks, which LeakSanitizer reports instead.
constexpr bool UnderAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

MemorySample sampleMemory(long events)
{
    glFinish();
    const struct mallinfo2 info = mallinfo2();
    return {events, double(info.uordblks + info.hblkhd), double(info.hblkhd), residentKiB()};
}

// The trend of a series in bytes per event: the median of the slopes between
// every two samples (Theil and Sen). Steady growth shows in most pairs; a lone
// jump or dip, in a few pairs only, moves the median little.
double medianSlope(const std::vector<MemorySample> &samples, double MemorySample::*bytes)
{
    std::vector<double> slopes;
    for (size_t i = 0; i < samples.size(); ++i)
        for (size_t j = i + 1; j < samples.size(); ++j)
            if (samples[j].events != samples[i].events)
                slopes.push_back((samples[j].*bytes - samples[i].*bytes) /
                                 double(samples[j].events - samples[i].events));
    if (slopes.empty())
        return 0;
    std::nth_element(slopes.begin(), slopes.begin() + slopes.size() / 2, slopes.end());
    return slopes[slopes.size() / 2];
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Memory samples over a run, and the growth over them that fails it. A run
// of the default length has about 500 000 events after its first tenth, over
// which memory in use moves by some 25 KiB; the bound is half a byte per event.
constexpr int MemorySamples = 40;
constexpr double MaxGrowthKiB = 256;

unsigned seedOfTheRun()
{
    bool ok = false;
    const unsigned seed = qEnvironmentVariable("TAVOLIM_SOAK_SEED").toUInt(&ok);
    return ok ? seed : std::random_device{}();
}

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

// The verdict a plainly typed answer must get; nothing when the text is not
// plain digits and slashes (pasted text), which only has to be counted once.
std::optional<bool> expectedRight(const QString &text, int etapa, int n, int p)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9/]{0,12}$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    if (etapa == 3)
        return text == QStringLiteral("%1/%2").arg(p).arg(n);
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    if (digits > 9)
        return std::nullopt;
    const int value = digits ? text.left(digits).toInt() : 0;
    return value == (etapa == 1 ? n : p);
}

// What the checks need to know of the moment before an event.
struct Before
{
    int etapa = 0;
    int n = 0;
    int p = 0;
    int acertos = 0;
    int erros = 0;
    bool soundOn = true;
};

// Where "Novo Desenho" was pressed: the stage and what was pending.
enum Pending { Nothing, RightPause, WrongPause, AnswerShown, Splash, PendingKinds };

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exercisesAndRandomEvents();
    void cleanupTestCase()
    {
        m_fx.destroy();
        m_tones.reset();
    }

private:
    TForm1 &f() { return *m_fx.form; }
    void buildWindow();
    int numPartes() const { return FiguraAtual ? Figuras[FiguraAtual].NumPartes : 0; }
    Before snapshot();
    bool judgedRightPending() const;

    void event();
    void answer();
    void randomKey();
    void severalCharacterKey();
    void inputMethodCommit();
    void paste();
    void tick();
    void novoDesenho();

    QString check(const Before &before);
    QString checkDrawingOnScreen();
    void note(const QString &what);

    WindowFixture m_fx;
    std::unique_ptr<ThreadedTones> m_tones;
    std::unique_ptr<SeededRandom> m_draws;
    std::mt19937 m_events;
    // Submissions made by the current event: the text and whether it could be judged.
    std::vector<std::pair<QString, bool>> m_submitted;
    bool m_rightPause = false; // TimerAcertou runs after a judged right answer
    Desenho m_checkedDrawing;
    std::deque<QString> m_recent; // the last events, printed on failure
    int m_solved = 0;
    long m_events_run = 0;
    int m_novoAt[4][PendingKinds] = {};
    // What the event typed must have left in the box, when that is known; or, for a
    // replacement, the text before it.
    std::optional<QString> m_typedText;
    std::optional<QString> m_replacedFrom;
    int m_severalCharacterKeys = 0;
    int m_commits = 0;
    int m_replacingCommits = 0;
};

void TestSoak::initTestCase()
{
    // AddressSanitizer has an allocator of its own, which takes no such setting.
    QVERIFY2(MmapThresholdFixed || UnderAddressSanitizer, "mallopt(M_MMAP_THRESHOLD) refused");
    const unsigned seed = seedOfTheRun();
    qInfo("TAVOLIM_SOAK_SEED=%u", seed);
    m_events.seed(seed);
    m_draws = std::make_unique<SeededRandom>(seed ^ 0x5eed);
    m_tones = std::make_unique<ThreadedTones>();
    buildWindow();
}

void TestSoak::buildWindow()
{
    m_fx.destroy();
    m_fx.show();
    f().setRandomSource(m_draws.get());
    f().activateWindow();
    m_rightPause = false;
    m_checkedDrawing = {};
}

Before TestSoak::snapshot()
{
    return {Etapa,   numPartes(), PartesPintadas,
            Acertos, Erros,       f().cmdDesligarSom->text() == QLatin1String("Desligar Som")};
}

bool TestSoak::judgedRightPending() const
{
    return m_rightPause && m_fx.form->TimerAcertou->Enabled();
}

void TestSoak::note(const QString &what)
{
    m_recent.push_back(QStringLiteral("#%1 [Etapa %2, N %3, P %4, box %5] %6")
                           .arg(m_events_run)
                           .arg(Etapa)
                           .arg(numPartes())
                           .arg(PartesPintadas)
                           .arg(f().edtResp->isEnabled() ? "on" : "off")
                           .arg(what));
    if (m_recent.size() > 25)
        m_recent.pop_front();
}

// Types over whatever the box holds (its own keys select it all), then sends
// it by Enter or by "Acertei?".
void TestSoak::answer()
{
    const int n = numPartes(), p = PartesPintadas;
    std::uniform_int_distribution<int> pick(0, 99);
    const int kind = pick(m_events);
    QString text;
    QString what;
    if (kind < 70) {
        what = QStringLiteral("right");
        text = QString::number(Etapa == 1 ? n : p);
        if (Etapa == 3)
            text = QStringLiteral("%1/%2").arg(p).arg(n);
    } else if (kind < 82) {
        what = QStringLiteral("wrong");
        const int off = 1 + pick(m_events) % 5;
        text = Etapa == 3 ? QStringLiteral("%1/%2").arg(p).arg(n + off)
                          : QString::number((Etapa == 1 ? n : p) + off);
    } else if (kind < 91) {
        what = QStringLiteral("upside-down");
        text = QStringLiteral("%1/%2").arg(n).arg(p);
    } else {
        what = QStringLiteral("empty");
    }
    TEdit *box = f().edtResp;
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);

    const bool byEnter = pick(m_events) < 50;
    note(QStringLiteral("%1 answer \"%2\" by %3")
             .arg(what, box->text(), byEnter ? "Enter" : "Acertei?"));
    m_submitted.emplace_back(box->text(), f().cmdAcertei->isEnabled());
    if (byEnter)
        QTest::keyClick(box, Qt::Key_Return);
    else
        QTest::mouseClick(f().cmdAcertei, Qt::LeftButton);
}

void TestSoak::randomKey()
{
    static const std::vector<std::pair<Qt::Key, char>> keys = {
        {Qt::Key_0, '0'},      {Qt::Key_1, '1'},       {Qt::Key_3, '3'},     {Qt::Key_7, '7'},
        {Qt::Key_9, '9'},      {Qt::Key_Slash, '/'},   {Qt::Key_A, 'a'},     {Qt::Key_X, 'x'},
        {Qt::Key_Space, ' '},  {Qt::Key_Plus, '+'},    {Qt::Key_Minus, '-'}, {Qt::Key_Dollar, '$'},
        {Qt::Key_Period, '.'}, {Qt::Key_Backspace, 0}, {Qt::Key_Delete, 0},  {Qt::Key_Left, 0},
        {Qt::Key_Right, 0},    {Qt::Key_Home, 0},      {Qt::Key_End, 0},     {Qt::Key_Escape, 0},
        {Qt::Key_Return, 0}};
    const auto &[key, ch] =
        keys[std::uniform_int_distribution<size_t>(0, keys.size() - 1)(m_events)];
    TEdit *box = f().edtResp;
    note(QStringLiteral("key %1 into \"%2\"").arg(int(key), 0, 16).arg(box->text()));
    if (key == Qt::Key_Return)
        m_submitted.emplace_back(box->text(), f().cmdAcertei->isEnabled());
    if (ch)
        QTest::keyClick(box, ch);
    else
        QTest::keyClick(box, key);
}

// A key whose text is several characters (X gives a key bound to a string
// all of it at once): each goes through the filter as if typed.
void TestSoak::severalCharacterKey()
{
    static const QString characters = QStringLiteral("0123456789//ax -+.$áõ½\b\b\r");
    std::uniform_int_distribution<int> length(2, 4);
    std::uniform_int_distribution<qsizetype> pick(0, characters.size() - 1);
    QString text;
    for (int i = length(m_events); i > 0; --i)
        text += characters[pick(m_events)];
    TEdit *box = f().edtResp;
    note(QStringLiteral("key with the text \"%1\" into \"%2\"")
             .arg(QString(text)
                      .replace(QLatin1Char('\b'), QLatin1String("\\b"))
                      .replace(QLatin1Char('\r'), QLatin1String("\\r")),
                  box->text()));
    m_typedText = typedThroughFilter(box, text);
    if (!m_typedText) // Enter among them: the answer as it stood then is sent
        m_submitted.emplace_back(QStringLiteral("?"), f().cmdAcertei->isEnabled());
    ++m_severalCharacterKeys;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
}

// What an input method sends: composing text, then a commit, sometimes with a
// replacement of the text around the cursor.
void TestSoak::inputMethodCommit()
{
    static const QStringList commits = {
        QStringLiteral("3"), QStringLiteral("á"),  QStringLiteral("12"),  QStringLiteral("ã4"),
        QStringLiteral("/"), QStringLiteral("õ"),  QStringLiteral("7/8"), QStringLiteral("½"),
        QStringLiteral("5"), QStringLiteral(" 9"), QStringLiteral("é"),   QStringLiteral("00")};
    const QString commit =
        commits[std::uniform_int_distribution<qsizetype>(0, commits.size() - 1)(m_events)];
    std::uniform_int_distribution<int> pick(0, 99);
    int from = 0, length = 0;
    if (pick(m_events) < 25) {
        from = std::uniform_int_distribution<int>(-2, 1)(m_events);
        length = std::uniform_int_distribution<int>(0, 2)(m_events);
    }
    TEdit *box = f().edtResp;
    note(QStringLiteral("input method commits \"%1\" (replacing %2, %3) into \"%4\"")
             .arg(commit)
             .arg(from)
             .arg(length)
             .arg(box->text()));
    if (from == 0 && length == 0) {
        m_typedText = typedThroughFilter(box, commit);
    } else {
        m_replacedFrom = box->text();
        ++m_replacingCommits;
    }
    ++m_commits;
    QInputMethodEvent composing(QStringLiteral("´"), {});
    QApplication::sendEvent(box, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(commit, from, length);
    QApplication::sendEvent(box, &committed);
}

// Shift+Insert: pasted text skips the character filter.
void TestSoak::paste()
{
    static const QStringList texts = {
        QStringLiteral(" 3"),        QStringLiteral("+4"),         QStringLiteral("-2"),
        QStringLiteral("$A"),        QStringLiteral("0x0F"),       QStringLiteral("99999999999"),
        QStringLiteral("abc"),       QStringLiteral("3/8 "),       QStringLiteral("\t12"),
        QStringLiteral("frações ½"), QStringLiteral("2147483648"), QString()};
    QString text = texts[std::uniform_int_distribution<qsizetype>(0, texts.size() - 1)(m_events)];
    if (text.isEmpty())
        text = QString::number(std::uniform_int_distribution<int>(0, 20)(m_events));
    QApplication::clipboard()->setText(text);
    note(QStringLiteral("paste \"%1\" into \"%2\"").arg(text, f().edtResp->text()));
    QTest::keyClick(f().edtResp, Qt::Key_Insert, Qt::ShiftModifier);
}

// One tick of a running timer, as the message loop would give it.
void TestSoak::tick()
{
    std::vector<TTimer *> running;
    for (TTimer *t : {f().Timer1, f().TimerAcertou, f().TimerErrou, f().MudarCarinha})
        if (t->Enabled())
            running.push_back(t);
    if (running.empty())
        return;
    TTimer *t = running[std::uniform_int_distribution<size_t>(0, running.size() - 1)(m_events)];
    note(QStringLiteral("tick ") + t->objectName());
    t->Tick();
}

void TestSoak::novoDesenho()
{
    Pending where = Nothing;
    if (f().Panel1->isVisible())
        where = Splash;
    else if (f().TimerErrou->Enabled())
        where = WrongPause;
    else if (judgedRightPending())
        where = RightPause;
    else if (f().TimerAcertou->Enabled())
        where = AnswerShown;
    ++m_novoAt[std::clamp(Etapa, 0, 3)][where];
    note(QStringLiteral("Novo Desenho"));
    QTest::mouseClick(f().cmdNovo, Qt::LeftButton);
}

void TestSoak::event()
{
    std::uniform_int_distribution<int> pick(0, 99);
    const int e = pick(m_events);
    if (f().Panel1->isVisible() && e < 10) {
        note(QStringLiteral("click on the splash"));
        QTest::mouseClick(f().Panel1, Qt::LeftButton);
    } else if (e < 40) {
        answer();
    } else if (e < 70) {
        tick();
    } else if (e < 74) {
        novoDesenho();
    } else if (e < 77) {
        note(QStringLiteral("Ver Resposta"));
        QTest::mouseClick(f().cmdAjuda, Qt::LeftButton);
    } else if (e < 80) {
        note(QStringLiteral("Desligar Som"));
        QTest::mouseClick(f().cmdDesligarSom, Qt::LeftButton);
    } else if (e < 87) {
        randomKey();
    } else if (e < 90) {
        severalCharacterKey();
    } else if (e < 93) {
        inputMethodCommit();
    } else if (e < 96) {
        paste();
    } else if (e < 98) {
        note(QStringLiteral("Acertei? with the box as it is"));
        m_submitted.emplace_back(f().edtResp->text(), f().cmdAcertei->isEnabled());
        QTest::mouseClick(f().cmdAcertei, Qt::LeftButton);
    } else {
        note(QStringLiteral("message loop"));
        QApplication::processEvents();
    }
}

QString TestSoak::check(const Before &b)
{
    TForm1 &w = f();

    int visible = 0;
    for (int k = 1; k <= NumCarinhas; ++k) {
        const bool shown = !w.Carinhas[k]->isHidden();
        visible += shown ? 1 : 0;
        if (!shown && w.Carinhas[k]->movie()->state() == QMovie::Running)
            return QStringLiteral("hidden face %1 still animates").arg(k);
    }
    if (visible > 1)
        return QStringLiteral("%1 faces visible").arg(visible);

    if (FiguraAtual != 0 && (Etapa < 1 || Etapa > 3))
        return QStringLiteral("Etapa %1 after the first drawing").arg(Etapa);

    // Counting: one judged answer per event at most (the box closes at once).
    const int judged = (Acertos - b.acertos) + (Erros - b.erros);
    const bool couldJudge =
        !m_submitted.empty() && m_submitted.front().second && b.etapa >= 1 && b.etapa <= 3;
    if (Acertos < b.acertos || Erros < b.erros || judged != (couldJudge ? 1 : 0))
        return QStringLiteral("counters went from %1/%2 to %3/%4")
            .arg(b.acertos)
            .arg(b.erros)
            .arg(Acertos)
            .arg(Erros);
    const QStringList tones = m_tones->log->take();
    if (m_tones->clock->ranOut)
        return QStringLiteral("a wait for the tone worker ran out");
    if (couldJudge) {
        const bool right = Acertos > b.acertos;
        if (const auto want = expectedRight(m_submitted.front().first, b.etapa, b.n, b.p);
            want && *want != right)
            return QStringLiteral("\"%1\" judged %2")
                .arg(m_submitted.front().first, right ? "right" : "wrong");
        if (tones != (b.soundOn ? (right ? RightTune : WrongTune) : QStringList()))
            return QStringLiteral("tones %1 for one %2 answer")
                .arg(tones.join(QLatin1Char(' ')), right ? "right" : "wrong");
        if (right)
            m_rightPause = true;
        if (right && b.etapa == 3)
            ++m_solved;
    } else if (!tones.isEmpty()) {
        return QStringLiteral("tones %1 with no answer").arg(tones.join(QLatin1Char(' ')));
    }
    if (m_typedText && w.edtResp->text() != *m_typedText)
        return QStringLiteral("typed text left \"%1\" in the box, not \"%2\"")
            .arg(w.edtResp->text(), *m_typedText);
    if (m_replacedFrom && !noNewUnfilteredCharacters(*m_replacedFrom, w.edtResp->text()))
        return QStringLiteral("a replacing commit turned \"%1\" into \"%2\"")
            .arg(*m_replacedFrom, w.edtResp->text());
    if (!w.TimerAcertou->Enabled())
        m_rightPause = false;

    const bool pending = w.TimerErrou->Enabled() || judgedRightPending();
    if (w.edtResp->isEnabled() == pending || w.cmdAcertei->isEnabled() == pending)
        return QStringLiteral("box %1, Acertei? %2 while a judged answer is %3pending")
            .arg(w.edtResp->isEnabled() ? "on" : "off", w.cmdAcertei->isEnabled() ? "on" : "off",
                 pending ? "" : "not ");

    return checkDrawingOnScreen();
}

// The drawing the window keeps is the exercise's figure and painted parts,
// and the panel shows it: each part's inside in the fill colour or grey.
QString TestSoak::checkDrawingOnScreen()
{
    const Desenho &d = f().DesenhoAtual();
    if (d.figura != FiguraAtual)
        return QStringLiteral("panel shows figure %1, FiguraAtual is %2")
            .arg(d.figura)
            .arg(FiguraAtual);
    if (FiguraAtual == 0)
        return {};
    if (FiguraAtual < 1 || FiguraAtual > NumFiguras || FiguraAtual == FiguraAnterior)
        return QStringLiteral("figure %1 after %2").arg(FiguraAtual).arg(FiguraAnterior);
    const int n = numPartes();
    int painted = 0;
    for (int i = 1; i <= MaxPartes; ++i)
        if (d.pintada[i]) {
            if (i > n)
                return QStringLiteral("part %1 of %2 painted").arg(i).arg(n);
            ++painted;
        }
    if (painted != PartesPintadas || painted < 1)
        return QStringLiteral("%1 parts painted, PartesPintadas %2")
            .arg(painted)
            .arg(PartesPintadas);

    const bool sameAsChecked = d.figura == m_checkedDrawing.figura &&
                               d.pintada == m_checkedDrawing.pintada &&
                               d.cor == m_checkedDrawing.cor;
    if (sameAsChecked && m_events_run % 200 != 0)
        return {};
    m_checkedDrawing = d;

    static std::vector<unsigned char> pixels(300 * 300 * 4);
    glFinish();
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, 300, 300, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    auto close = [](int got, float want) { return std::abs(got - int(want * 255 + 0.5f)) <= 2; };
    for (int i = 1; i <= n; ++i) {
        const TParte &part = Figuras[FiguraAtual].Partes[i];
        double sx = 0, sy = 0;
        int count = 0;
        for (int v = 0; v < 4; ++v)
            if (part.v[2 * v] != 0 && part.v[2 * v + 1] != 0) {
                sx += part.v[2 * v];
                sy += part.v[2 * v + 1];
                ++count;
            }
        const int x = int(sx / count * TamanhoDaGrade + 10);
        const int y = int(sy / count * TamanhoDaGrade + 10);
        const unsigned char *p = &pixels[(y * 300 + x) * 4];
        const CorRGB want = d.pintada[i] ? d.cor : CorRGB{0.8f, 0.8f, 0.8f};
        if (!close(p[0], want.r) || !close(p[1], want.g) || !close(p[2], want.b))
            return QStringLiteral("figure %1 part %2 (%3) shows %4,%5,%6 at %7,%8")
                .arg(FiguraAtual)
                .arg(i)
                .arg(d.pintada[i] ? "painted" : "plain")
                .arg(p[0])
                .arg(p[1])
                .arg(p[2])
                .arg(x)
                .arg(y);
    }
    return {};
}

void TestSoak::exercisesAndRandomEvents()
{
    const int target = envInt("TAVOLIM_SOAK_EXERCISES", 10000);
    // Memory is looked at evenly over the run once its first tenth has filled
    // the caches that last (the allocator's arenas, the driver's pools). A
    // face keeps its decoded frames only while it is shown.
    const int firstSample = target / 10;
    std::vector<MemorySample> samples;
    auto sampleDue = [&] {
        const int k = int(samples.size());
        return k < MemorySamples - 1 &&
               m_solved >= firstSample + k * (target - firstSample) / (MemorySamples - 1);
    };
    QElapsedTimer clock;
    clock.start();

    while (m_solved < target) {
        if (sampleDue())
            samples.push_back(sampleMemory(m_events_run));
        ++m_events_run;
        const Before before = snapshot();
        m_submitted.clear();
        m_typedText.reset();
        m_replacedFrom.reset();
        event();
        const QString failure = check(before);
        if (!failure.isEmpty()) {
            QString story;
            for (const QString &line : m_recent)
                story += QLatin1String("\n  ") + line;
            QFAIL(qPrintable(QStringLiteral("after event #%1: %2\nlast events:%3")
                                 .arg(m_events_run)
                                 .arg(failure, story)));
        }
    }
    samples.push_back(sampleMemory(m_events_run));

    qInfo("%d fractions solved in %ld events, %lld s; %d answers right, %d wrong", m_solved,
          m_events_run, clock.elapsed() / 1000, Acertos, Erros);
    qInfo("%d keys of several characters, %d input-method commits (%d replacing); the tone "
          "device opened %d time(s)",
          m_severalCharacterKeys, m_commits, m_replacingCommits, m_tones->log->opens);
    // One device for the whole run: the worker never found it broken or late.
    QCOMPARE(m_tones->log->opens, 1);
    for (int etapa = 1; etapa <= 3; ++etapa)
        qInfo("Novo Desenho at stage %d: %d with nothing pending, %d in a right answer's pause, "
              "%d in a wrong answer's pause, %d after Ver Resposta",
              etapa, m_novoAt[etapa][Nothing], m_novoAt[etapa][RightPause],
              m_novoAt[etapa][WrongPause], m_novoAt[etapa][AnswerShown]);

    // The run reached every stage and every pause with "Novo Desenho" (the
    // answer shown by "Ver Resposta" always belongs to stage 3).
    if (target >= 200)
        for (int etapa = 1; etapa <= 3; ++etapa)
            for (int where : {Nothing, RightPause, WrongPause, AnswerShown})
                QVERIFY2(
                    m_novoAt[etapa][where] > 0 || (where == AnswerShown && etapa != 3),
                    qPrintable(QStringLiteral("never at stage %1, case %2").arg(etapa).arg(where)));

    // The trend of memory in use over the samples, as growth over the sampled
    // events; and, for the record, the median of the later half of the
    // samples against the earlier, the mapped blocks, and resident memory
    // (which moves in steps of whole arenas and driver pages).
    const long span = samples.back().events - samples.front().events;
    const double slope = medianSlope(samples, &MemorySample::inUseBytes);
    const double growthKiB = slope * double(span) / 1024;
    std::vector<double> earlier, later;
    QString series;
    for (size_t i = 0; i < samples.size(); ++i) {
        (i < samples.size() / 2 ? earlier : later).push_back(samples[i].inUseBytes);
        series += QStringLiteral(" %1").arg(samples[i].inUseBytes / 1024, 0, 'f', 0);
    }
    qInfo("memory in use, KiB, at %zu samples over %ld events:%s", samples.size(), span,
          qPrintable(series));
    qInfo("trend %.3f bytes/event, %.0f KiB over the samples (bound %.0f KiB); median of the "
          "later half %+.0f KiB against the earlier; mapped blocks %.0f to %.0f KiB; "
          "resident %ld to %ld KiB",
          slope, growthKiB, MaxGrowthKiB, (median(later) - median(earlier)) / 1024,
          samples.front().mappedBytes / 1024, samples.back().mappedBytes / 1024,
          samples.front().residentKiB, samples.back().residentKiB);
    if (!UnderAddressSanitizer && target >= 5000)
        QVERIFY2(growthKiB < MaxGrowthKiB,
                 qPrintable(QStringLiteral("memory in use grows by %1 bytes per event: %2 KiB "
                                           "over %3 events")
                                .arg(slope, 0, 'f', 3)
                                .arg(growthKiB, 0, 'f', 0)
                                .arg(span)));
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
