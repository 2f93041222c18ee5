// The real program on a desktop with a sound server: a private Xvfb, and
// PipeWire, WirePlumber and the pipewire-alsa plugin on a null sink, all
// started here. A right answer's tune arrives at the sink; the server frozen
// (SIGSTOP) in the middle of a tune does not freeze the window, and the
// answer's follow-up still comes; once the server is thawed the next tune is
// heard again; and the window closed during a tune to a frozen server still
// ends the program.
//
// TAVOLIM_SOUND_MEASUREMENTS names a file to which each run appends what it
// heard and how long the window took to answer, the raw figures behind the
// allowances below.
#include "../e2e/XSession.h"
#include "FigureOnScreen.h"
#include "SoundServer.h"
#include "logic/Figures.h"

#include <QFile>
#include <cmath>

using namespace tavolim;
using namespace tavolim::e2e;
using namespace tavolim::desktop;

namespace {

constexpr QRect MemoRect(336, 16, 200, 60);
constexpr QRect DesligarSomRect(320, 280, 169, 36);
constexpr int TuneLength = 600;
// The most a tune may hold the window past its own length, whatever the sound server does
// (the tone player's margin for the device to play out, and a little).
constexpr int TuneMargin = 250;
// What xdotool, the X server, the repaint and this test's own screen reading may add before
// a click is seen answered. Measured from Enter, with the server frozen 300 ms after it, over
// 35 runs with two busy loops on the two cores (load average 9 to 13): 763 to 952 ms, so at
// most 102 ms past the tune and its margin. The bound is set 300 ms above the largest.
constexpr int ScreenLag = 400;
// How far the time a pitch is heard may fall short of its tones' length, and go past it.
// Measured over the same runs, 64 tunes, 128 pitches: from 130 ms short to exactly right,
// never longer; the gaps between stretches were 0 to 80 ms. Short comes from the tone
// worker, at normal priority against the busy loops, missing the device's 50 ms buffer: the
// samples lost in an underrun are dropped, not played late (the worst was the tune's first
// tone, 90 of 200 ms, the device starting). A pitch heard longer than its tones is a fault of
// the program, not of the load: the allowance is the 10 ms steps at its two edges and one
// more. Short, the worst measured and two steps.
constexpr int ShortAllowance = 150;
constexpr int LongAllowance = 30;
// How often the screen is read while waiting for an answer on it.
constexpr int ScreenPoll = 20;

// One stretch of sound at one of the tunes' frequencies, and the silence (or noise) before
// it since the stretch before.
struct Stretch
{
    int frequency;
    int milliseconds;
    int gapBefore;
};

// The tones of one pitch that follow one another in a tune, and what was heard of them:
// the stretches at that pitch in a row, however the device's restarts between tones (or a
// drop-out inside one) cut them up.
struct PitchGroup
{
    int frequency;
    int milliseconds; // of sound, the gaps left out
};

QString describe(const QList<Stretch> &stretches)
{
    QStringList parts;
    for (const Stretch &r : stretches)
        parts << QStringLiteral("%1:%2@%3").arg(r.frequency).arg(r.milliseconds).arg(r.gapBefore);
    return parts.join(QLatin1Char(' '));
}

// The samples of a WAV file of mono 16-bit samples (the header of a file whose recorder
// was cut short may give wrong sizes, so the data simply runs to the end).
std::vector<qint16> readWav(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("data");
    if (data < 0)
        return {};
    const qsizetype from = data + 8;
    std::vector<qint16> samples(std::size_t(bytes.size() - from) / 2);
    std::memcpy(samples.data(), bytes.constData() + from, samples.size() * 2);
    return samples;
}

// What the recording holds, as stretches of the tunes' frequencies (220, 440 or 880 Hz)
// in 10 ms steps: each step's frequency from its zero crossings, silence below a level.
// A stretch shorter than 40 ms is a step of another pitch at a tone's edge, and counts as
// part of the gap.
QList<Stretch> stretchesIn(const std::vector<qint16> &samples)
{
    constexpr int Step = SoundServer::SampleRate / 100;
    QList<Stretch> steps;
    for (std::size_t at = 0; at + Step <= samples.size(); at += Step) {
        double energy = 0;
        int crossings = 0;
        for (int i = 0; i < Step; ++i) {
            const double s = samples[at + i];
            energy += s * s;
            if (i > 0 && (samples[at + i - 1] < 0) != (s < 0))
                ++crossings;
        }
        int frequency = 0;
        if (std::sqrt(energy / Step) > 1000) {
            const double heard = crossings * 50.0;
            for (int tone : {220, 440, 880})
                if (std::abs(heard - tone) <= tone / 5)
                    frequency = tone;
        }
        if (!steps.isEmpty() && steps.last().frequency == frequency)
            steps.last().milliseconds += 10;
        else
            steps.append({frequency, 10, 0});
    }
    QList<Stretch> stretches;
    int gap = 0;
    for (const Stretch &r : steps) {
        if (r.frequency == 0 || r.milliseconds < 40) {
            gap += r.milliseconds;
            continue;
        }
        stretches.append({r.frequency, r.milliseconds, stretches.isEmpty() ? 0 : gap});
        gap = 0;
    }
    return stretches;
}

QList<PitchGroup> pitchGroups(const QList<Stretch> &stretches)
{
    QList<PitchGroup> groups;
    for (const Stretch &r : stretches) {
        if (!groups.isEmpty() && groups.last().frequency == r.frequency)
            groups.last().milliseconds += r.milliseconds;
        else
            groups.append({r.frequency, r.milliseconds});
    }
    return groups;
}

// True when the recording holds `tune`: its pitches in order, with nothing between them,
// each heard for as long as its tones last, within the allowances. The gaps are not judged.
bool holdsTune(const QList<Stretch> &heard, const QList<PitchGroup> &tune)
{
    const QList<PitchGroup> groups = pitchGroups(heard);
    for (qsizetype i = 0; i + tune.size() <= groups.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < tune.size() && all; ++k) {
            const int off = groups[i + k].milliseconds - tune[k].milliseconds;
            all = groups[i + k].frequency == tune[k].frequency && off >= -ShortAllowance &&
                  off <= LongAllowance;
        }
        if (all)
            return true;
    }
    return false;
}

// Appends one line of figures to the file TAVOLIM_SOUND_MEASUREMENTS names, if any.
void measured(const QString &line)
{
    const QString path = qEnvironmentVariable("TAVOLIM_SOUND_MEASUREMENTS");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

const QList<PitchGroup> RightTune{{220, 200}, {880, 400}};
const QList<PitchGroup> WrongTune{{440, 200}, {220, 400}};

} // namespace

class TestDesktopSound : public QObject
{
    Q_OBJECT

private:
    PrivateXServer m_xServer;
    std::unique_ptr<XSession> m_session;
    QPoint m_origin; // the window's client origin on the screen

    QRect onScreen(const QRect &client) const { return client.translated(m_origin); }
    QPoint onScreen(QPoint client) const { return client + m_origin; }

    bool typeText(const QString &text)
    {
        for (QChar c : text)
            if (!pressKey(c == QLatin1Char('/') ? QStringLiteral("slash") : QString(c)))
                return false;
        return pressKey(QStringLiteral("Return"));
    }

    /// Waits until the memo shows something other than `before`; returns what it shows.
    QImage memoAfter(const QImage &before, int timeoutMs)
    {
        QImage now;
        waitUntil(
            [&] {
                now = m_session->grab(onScreen(MemoRect));
                return now != before;
            },
            timeoutMs, ScreenPoll);
        return now;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
        QVERIFY(m_xServer.start());
        m_session = std::make_unique<XSession>();
        QVERIFY(m_session->connected());
        QVERIFY2(m_session->depth() == 24, "the screen reading expects a 24-bit screen");
        const QStringList missing = SoundServer::missingPrograms();
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("not installed: %1 (tools/install-deps.sh installs "
                                           "them)")
                                .arg(missing.join(QStringLiteral(", ")))));
    }

    void tunesThroughAFreezingServer()
    {
        XSession &x = *m_session;
        PrivateSession session;
        QVERIFY(session.isValid());
        SoundServer sound(session);
        QString why;
        QVERIFY2(sound.start(&why), qPrintable(why));

        const QString firstTune = session.path() + QStringLiteral("/right.wav");
        QVERIFY2(sound.startRecording(firstTune), qPrintable(sound.logs()));

        ProgramRun run;
        QStringList env;
        for (const char *name :
             {"XDG_RUNTIME_DIR", "HOME", "XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS"})
            env << QLatin1String(name) + QLatin1Char('=') +
                       session.environment().value(QLatin1String(name));
        run.start({}, env);
        QVERIFY(run.started());
        const std::optional<TopWindow> w =
            x.waitForWindow(QStringLiteral("Tavolim"), ClientSize, true, 15000);
        QVERIFY2(w, "the main window never mapped");
        m_origin = w->geometry.topLeft();
        const QString splash = passSplash(x, *w);
        QVERIFY2(splash.isEmpty(), qPrintable(splash));

        // 1. A right answer: the number of parts of the figure on the screen.
        // The panel is repainted when the splash uncovers it: a grab taken while
        // that repaint is under way shows half a drawing, so read until it is whole.
        QImage panel;
        int figure = 0;
        waitUntil(
            [&] {
                panel = x.grab(onScreen(PanelRect));
                figure = figureOnPanel(panel);
                return figure != 0;
            },
            2000);
        if (figure == 0) {
            const QString file = QDir::temp().filePath(QStringLiteral("tavolim-sound-panel.png"));
            panel.save(file);
            QFAIL(qPrintable(QStringLiteral("the figure on the panel is none of the "
                                            "catalogue's (saved in %1)")
                                 .arg(file)));
        }
        const int parts = CatalogoDeFiguras()[figure].NumPartes;
        const QImage firstQuestion = x.grab(onScreen(MemoRect));
        QVERIFY(typeText(QString::number(parts)));
        const QImage praise = memoAfter(firstQuestion, 3000);
        QVERIFY2(praise != firstQuestion, "the answer got no reply");
        const QImage secondQuestion = memoAfter(praise, 5000); // the follow-up, 2.5 s later
        QVERIFY2(secondQuestion != praise, "no second question");
        sound.stopRecording();
        const QList<Stretch> heard = stretchesIn(readWav(firstTune));
        qInfo("right answer (%d parts), heard at the sink (Hz:ms@gap before): %s", parts,
              qPrintable(describe(heard)));
        measured(QStringLiteral("right %1").arg(describe(heard)));
        QVERIFY2(holdsTune(heard, RightTune), qPrintable(describe(heard)));

        // 2. A wrong answer, and the server frozen in the middle of its tune (in its second
        // tone). A click on "Desligar Som" right after must be answered once the tune's time
        // is up, however long the server stays frozen.
        const QImage switchOn = x.grab(onScreen(DesligarSomRect));
        QElapsedTimer sinceEnter;
        QVERIFY(typeText(QStringLiteral("0")));
        sinceEnter.start();
        QTest::qSleep(300);
        QVERIFY(sound.pause());
        QVERIFY(clickAt(onScreen(DesligarSomCentre)));
        const bool answered = waitUntil(
            [&] { return x.grab(onScreen(DesligarSomRect)) != switchOn; }, 3000, ScreenPoll);
        const qint64 answeredAfter = sinceEnter.elapsed();
        if (!answered)
            sound.resume(); // lets the program go on, so that it can be closed
        QVERIFY2(answered, "the window stopped answering while the sound server was frozen");
        qInfo("with the server frozen 300 ms after Enter, a click was answered on the screen "
              "%lld ms after Enter",
              answeredAfter);
        measured(QStringLiteral("answered %1").arg(answeredAfter));
        QVERIFY2(answeredAfter <= TuneLength + TuneMargin + ScreenLag,
                 qPrintable(QStringLiteral("answered %1 ms after Enter").arg(answeredAfter)));
        // The switch goes back on, still with the server frozen.
        QVERIFY(clickAt(onScreen(DesligarSomCentre)));
        QVERIFY2(waitUntil([&] { return x.grab(onScreen(DesligarSomRect)) == switchOn; }, 2000,
                           ScreenPoll),
                 "the sound switch did not come back");
        // The follow-up, 4 s after the answer, asks the same question again.
        QVERIFY2(waitUntil([&] { return x.grab(onScreen(MemoRect)) == secondQuestion; }, 6000,
                           ScreenPoll),
                 "the wrong answer's follow-up never came while the server was frozen");
        qInfo("the follow-up came %lld ms after Enter", sinceEnter.elapsed());

        // 3. The server thawed: the next tune is heard.
        QVERIFY(sound.resume());
        const QString thawedTune = session.path() + QStringLiteral("/thawed.wav");
        QVERIFY2(sound.startRecording(thawedTune), qPrintable(sound.logs()));
        QVERIFY(typeText(QStringLiteral("0")));
        const QImage hint = memoAfter(secondQuestion, 3000);
        QVERIFY2(hint != secondQuestion, "the answer got no reply");
        QTest::qSleep(TuneLength + 400);
        sound.stopRecording();
        const QList<Stretch> thawed = stretchesIn(readWav(thawedTune));
        qInfo("after the server was thawed, heard at the sink (Hz:ms@gap before): %s",
              qPrintable(describe(thawed)));
        measured(QStringLiteral("wrong %1").arg(describe(thawed)));
        QVERIFY2(holdsTune(thawed, WrongTune), qPrintable(describe(thawed)));

        // 4. Closed by its frame during a tune to a frozen server: the program ends, with 0.
        QVERIFY2(waitUntil([&] { return x.grab(onScreen(MemoRect)) == secondQuestion; }, 6000,
                           ScreenPoll),
                 "no follow-up");
        QVERIFY(typeText(QStringLiteral("0")));
        QTest::qSleep(300);
        QVERIFY(sound.pause());
        QElapsedTimer sinceClose;
        sinceClose.start();
        x.closeByFrame(w->id);
        const bool ended = run.waitForExit(5000);
        const qint64 endedAfter = sinceClose.elapsed();
        sound.resume();
        QVERIFY2(ended, "the program did not end while the sound server was frozen");
        qInfo("closed during a tune to a frozen server: ended %lld ms later", endedAfter);
        measured(QStringLiteral("ended %1").arg(endedAfter));
        QVERIFY(!run.crashed());
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.errors(), QString());
    }
};

QTEST_GUILESS_MAIN(TestDesktopSound)
#include "tst_desktop_sound.moc"
