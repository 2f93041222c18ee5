// The real program with the real screen reader: Orca on a private desktop
// (X server, session bus and with it the accessibility bus), speaking through
// speech-dispatcher into a file at the pace of a voice instead of into a
// loudspeaker, everything in Brazilian Portuguese. A pupil who cannot see
// plays by ear alone: it learns the figure from what Orca says as it walks
// through the parts with the arrow keys, answers from that (wrong once), and
// goes through two drawings; then Orca lags behind a shown answer and the
// next question, and "Ver Resposta" is pressed twice in 40 ms. Every question,
// reply and answer must be heard, in order, said as a person reads it; the
// start must be short, with nothing of the hidden buttons in it.
#include "DesktopServices.h"
#include "SpokenCapture.h"
#include "logic/AccessibleTexts.h"
#include "logic/Figures.h"
#include "logic/Frases.h"
#include "logic/SpokenForm.h"

#include <QDirIterator>
#include <QSet>
#include <unistd.h>

using namespace tavolim;
using namespace tavolim::e2e;
using namespace tavolim::desktop;

namespace {

constexpr QPoint VerRespostaCentre(496 + 84, 237 + 18);

QString fromUtf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString frase(Frase f)
{
    return fromUtf8(Frases[f]);
}

QString said(const QString &text)
{
    return QString::fromStdString(spokenForm(text.toStdString()));
}

/// The first child of process \a pid, 0 when it has none (yet).
qint64 firstChild(qint64 pid)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromLatin1(children.readAll()).section(QLatin1Char(' '), 0, 0).toLongLong();
}

bool processGone(qint64 pid)
{
    return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

} // namespace

class TestDesktopOrca : public QObject
{
    Q_OBJECT

private:
    PrivateSession m_session;
    PrivateXServer m_x;
    Service m_bus{QStringLiteral("dbus-daemon")};
    Service m_speech{QStringLiteral("speech-dispatcher")};
    Service m_orca{QStringLiteral("orca")};
    qint64 m_orcaPid = 0; // Orca itself, also when started inside a namespace
    QPoint m_origin;
    bool m_failed = false;

    // The utterances the pupil has listened to: each text is looked for after
    // the one heard before it, so that all are heard in order.
    qsizetype m_heard = 0;
    QList<qsizetype> m_dialogue; // the utterances that held a question or reply

    QString spokenFile() const { return m_session.path() + QStringLiteral("/spoken.txt"); }
    QString orcaLog() const { return m_session.path() + QStringLiteral("/orca-debug.txt"); }
    QList<Utterance> spoken() const { return readCapture(spokenFile()); }

    QString heardSoFar() const
    {
        QString out = QStringLiteral("heard:");
        for (const Utterance &u : spoken())
            out += QStringLiteral("\n  %1  %2").arg(u.start, 0, 'f', 2).arg(u.text);
        return out;
    }
    QByteArray notHeard(const QString &what) const
    {
        return (QStringLiteral("not heard: \"%1\"\n").arg(what) + heardSoFar()).toUtf8();
    }

    /// Waits until an utterance after the first \a after holds the words of one
    /// of \a texts (already in spoken form): which text (-1 for none), and the
    /// index of the utterance.
    std::pair<qsizetype, qsizetype> waitForWords(const QStringList &texts, qsizetype after,
                                                 int timeoutMs)
    {
        QList<QStringList> wanted;
        for (const QString &text : texts)
            wanted << wordsOf(text);
        std::pair<qsizetype, qsizetype> found{-1, -1};
        waitUntil(
            [&] {
                const QList<Utterance> lines = spoken();
                for (qsizetype i = after; i < lines.size(); ++i)
                    for (qsizetype k = 0; k < wanted.size(); ++k)
                        if (findWords(wordsOf(lines[i].text), wanted[k]) >= 0) {
                            found = {k, i};
                            return true;
                        }
                return false;
            },
            timeoutMs, 30);
        return found;
    }

    /// Waits until the synthesizer has been given every text it was given so
    /// far to its end, as a pupil listens to the end before pressing a key
    /// (which would stop the speech).
    void listenToTheEnd()
    {
        waitUntil(
            [&] {
                const QList<Utterance> lines = spoken();
                return !lines.isEmpty() && lines.last().end + 0.3 < now();
            },
            30000, 50);
    }

    /// Listens for \a text (as the program writes it, said in its spoken form)
    /// after what was heard so far.
    bool hear(const QString &text, int timeoutMs = 15000)
    {
        const qsizetype at = waitForWords({said(text)}, m_heard, timeoutMs).second;
        if (at < 0)
            return false;
        m_heard = at + 1;
        m_dialogue << at;
        return true;
    }

    /// Listens for one of \a texts; its index, -1 when none was heard.
    qsizetype hearOneOf(const QStringList &texts)
    {
        QStringList spokenTexts;
        for (const QString &text : texts)
            spokenTexts << said(text);
        const auto [which, at] = waitForWords(spokenTexts, m_heard, 15000);
        if (which < 0)
            return -1;
        m_heard = at + 1;
        m_dialogue << at;
        return which;
    }

    bool typeAnswer(const QString &text)
    {
        for (QChar c : text)
            if (!pressKey(c == QLatin1Char('/') ? QStringLiteral("slash") : QString(c)))
                return false;
        return pressKey(QStringLiteral("Return"));
    }

    /// The figure as the pupil learns it: the down arrow, part after part,
    /// until the end of the figure is said; the parts counted and the painted
    /// ones among them. {0, 0} when the walk was not heard.
    std::pair<int, int> exploreByEar()
    {
        int parts = 0, painted = 0;
        const QStringList partWords{QStringLiteral("Primeira parte"), QStringLiteral("Parte"),
                                    QStringLiteral("Última parte"),
                                    QStringLiteral("Fim da figura")};
        for (int step = 0; step <= MaxPartes; ++step) {
            if (!pressKey(QStringLiteral("Down")))
                return {0, 0};
            const auto [which, at] = waitForWords(partWords, m_heard, 10000);
            if (which < 0)
                return {0, 0};
            m_heard = at + 1;
            const QString words = spoken()[at].text;
            if (which == 3)
                return {parts, painted};
            ++parts;
            if (!words.contains(QStringLiteral("não pintada")))
                ++painted;
        }
        return {0, 0};
    }

    bool writeFile(const QString &file, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
    }

    /// speech-dispatcher with one output module, a generic one that runs the
    /// capture script, and a null audio output (it will not start unless its
    /// audio opens).
    bool configureSpeech()
    {
        const QString config = m_session.homeDir() + QStringLiteral("/.config/speech-dispatcher");
        const QString script = m_session.path() + QStringLiteral("/speak.sh");
        if (!writeFile(script, captureScript(QFile::encodeName(spokenFile()))) ||
            !QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        return m_session.writeHomeFile(QStringLiteral(".libao"), "default_driver=null\n") &&
               writeFile(config + QStringLiteral("/speechd.conf"),
                         "AudioOutputMethod \"libao\"\n"
                         "AddModule \"capture\" \"sd_generic\" \"capture.conf\"\n"
                         "DefaultModule capture\n"
                         "DefaultLanguage \"pt-br\"\n"
                         "SymbolsPreproc \"char\"\n"
                         "SymbolsPreprocFile \"gender-neutral.dic\"\n"
                         "SymbolsPreprocFile \"font-variants.dic\"\n"
                         "SymbolsPreprocFile \"symbols.dic\"\n"
                         "SymbolsPreprocFile \"emojis.dic\"\n"
                         "SymbolsPreprocFile \"orca.dic\"\n"
                         "SymbolsPreprocFile \"orca-chars.dic\"\n") &&
               writeFile(config + QStringLiteral("/modules/capture.conf"),
                         "GenericExecuteSynth \"" + QFile::encodeName(script) +
                             " \\'$DATA\\'\"\n"
                             "GenericLanguage \"pt-br\" \"pt-br\" \"utf-8\"\n"
                             "AddVoice \"pt-br\" \"MALE1\" \"br\"\n"
                             "DefaultVoice \"br\"\n");
    }

    /// The pt_BR locale, made into the session's own folder (LOCPATH): the
    /// machine may have none generated.
    bool makeLocale()
    {
        const QString dir = m_session.path() + QStringLiteral("/locale");
        QDir().mkpath(dir);
        QProcess localedef;
        localedef.setProcessEnvironment(m_session.environment());
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), dir + QStringLiteral("/pt_BR.UTF-8")});
        if (!localedef.waitForFinished(60000) || !QFileInfo::exists(dir + "/pt_BR.UTF-8/LC_CTYPE"))
            return false;
        m_session.set(QStringLiteral("LOCPATH"), dir);
        m_session.set(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
        m_session.set(QStringLiteral("LANGUAGE"), QStringLiteral("pt_BR:pt"));
        m_session.unset(QStringLiteral("LC_ALL"));
        return true;
    }

    /// Whether another Orca of this user runs (Orca asks pgrep, and will not
    /// start beside one).
    static bool otherOrcaRuns()
    {
        QProcess pgrep;
        pgrep.setProcessEnvironment(toolEnvironment()); // not the sanitizer's preload
        pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-u"), QString::number(::getuid()),
                                              QStringLiteral("-x"), QStringLiteral("orca")});
        return !pgrep.waitForFinished(5000) || pgrep.exitCode() != 1;
    }

    /// The command that starts Orca in a private PID namespace, where the
    /// user's own Orca (if any) is not seen and so does not keep it from
    /// starting; empty when no namespace can be made here. The namespace's
    /// processes die with the command.
    static QStringList privateNamespace()
    {
        const QStringList common{QStringLiteral("--pid"), QStringLiteral("--fork"),
                                 QStringLiteral("--mount-proc"),
                                 QStringLiteral("--kill-child=SIGKILL")};
        QList<QStringList> tries;
        if (::getuid() == 0)
            tries << common;
        // Anyone else needs a user namespace of their own, mapped to themselves.
        tries << QStringList{QStringLiteral("--user"), QStringLiteral("--map-current-user")} +
                     common;
        for (const QStringList &options : tries)
            if (runTool(QStringLiteral("unshare"), options + QStringList{QStringLiteral("true")}))
                return QStringList{QStringLiteral("unshare")} + options;
        return {};
    }

    bool signalOrca(int signal) { return m_orcaPid > 0 && ::kill(pid_t(m_orcaPid), signal) == 0; }

    /// Starts the program in the session, in pt_BR, and waits for its window;
    /// what is heard from then on is new.
    std::optional<TopWindow> startProgram(XSession &x, ProgramRun &run)
    {
        QStringList set;
        for (const QString &name : m_session.environment().keys())
            set << name + QLatin1Char('=') + m_session.environment().value(name);
        run.start({QStringLiteral("AT_SPI_BUS_ADDRESS"),
                   QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("LC_ALL")},
                  set);
        if (!run.started())
            return std::nullopt;
        const std::optional<TopWindow> w =
            x.waitForWindow(QStringLiteral("Tavolim"), ClientSize, true, 15000);
        if (w)
            m_origin = w->geometry.topLeft();
        m_heard = spoken().size();
        return w;
    }

private slots:
    void initTestCase()
    {
        Stopwatch time("initTestCase");
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
        for (const QString &program :
             {QStringLiteral("orca"), QStringLiteral("speech-dispatcher"),
              QStringLiteral("localedef"), QStringLiteral("dbus-daemon"), QStringLiteral("Xvfb")})
            QVERIFY2(!QStandardPaths::findExecutable(program).isEmpty(),
                     qPrintable(program + " is not installed (tools/install-deps.sh installs it)"));
        const QStringList launcher = privateNamespace();
        if (launcher.isEmpty() && otherOrcaRuns())
            QSKIP("another Orca of this user runs, and no private PID namespace can be made "
                  "here (unshare failed) to start the test's own beside it");
        QVERIFY(m_session.isValid());
        QVERIFY2(makeLocale(), "localedef could not make the pt_BR locale");
        QVERIFY(configureSpeech());
        QDir().mkpath(m_session.homeDir() + QStringLiteral("/.local/share"));
        QDir().mkpath(m_session.homeDir() + QStringLiteral("/.cache"));
        m_session.set(QStringLiteral("XDG_DATA_HOME"), m_session.homeDir() + "/.local/share");
        m_session.set(QStringLiteral("XDG_CACHE_HOME"), m_session.homeDir() + "/.cache");

        QVERIFY(m_x.start());
        m_session.set(QStringLiteral("DISPLAY"), m_x.display());
        QVERIFY(m_bus.start(QStringLiteral("dbus-daemon"),
                            {QStringLiteral("--session"), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1")},
                            m_session.environment()));
        const QString address =
            m_bus.waitForLine(QRegularExpression(QStringLiteral("^(unix:.*)$")), 10000);
        QVERIFY2(!address.isEmpty(), qPrintable(m_bus.output()));
        m_session.set(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        m_session.unset(QStringLiteral("AT_SPI_BUS_ADDRESS"));

        QVERIFY(m_speech.start(
            QStringLiteral("speech-dispatcher"),
            {QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0")},
            m_session.environment()));
        const QStringList orcaArgs{QStringLiteral("-u"), m_session.path() + QStringLiteral("/orca"),
                                   QStringLiteral("--debug-file"), orcaLog()};
        if (launcher.isEmpty()) {
            QVERIFY(m_orca.start(QStringLiteral("orca"), orcaArgs, m_session.environment()));
            m_orcaPid = m_orca.pid();
        } else {
            QVERIFY(m_orca.start(
                launcher.first(),
                launcher.mid(1) +
                    QStringList{QStandardPaths::findExecutable(QStringLiteral("orca"))} + orcaArgs,
                m_session.environment()));
            QVERIFY(waitUntil([&] { return (m_orcaPid = firstChild(m_orca.pid())) > 0; }, 5000));
        }
        // Orca says it is on when it is ready to listen.
        QVERIFY2(waitForWords({QStringLiteral("Leitor de tela ativado")}, 0, 30000).first == 0,
                 qPrintable(heardSoFar() + "\n" + m_orca.output() + m_speech.output()));
    }

    void cleanup() { m_failed = m_failed || QTest::currentTestFailed(); }

    void cleanupTestCase()
    {
        signalOrca(SIGCONT);
        if (!m_failed) {
            signalOrca(SIGKILL); // it would take seconds over SIGTERM
            m_orca.stop(SIGKILL, 0);
            return;
        }
        // Orca writes its debug file out when it ends on SIGINT (buffered
        // until then); it is killed if it has not ended in time. The logs are
        // kept for a look.
        if (signalOrca(SIGINT))
            waitUntil([&] { return processGone(m_orcaPid); }, 3000);
        m_orca.stop(SIGKILL, 0);
        const QString kept = QDir::temp().filePath(
            QStringLiteral("tavolim-orca-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(kept);
        for (const QString &file : {orcaLog(), spokenFile()})
            QFile::copy(file, kept + QLatin1Char('/') + QFileInfo(file).fileName());
        qWarning("Orca's debug log and what was spoken are kept in %s", qPrintable(kept));
    }

    void aPupilWhoCannotSeePlaysByEar()
    {
        Stopwatch time("aPupilWhoCannotSeePlaysByEar");
        XSession x;
        QVERIFY(x.connected());
        ProgramRun run;
        const std::optional<TopWindow> w = startProgram(x, run);
        QVERIFY2(w, "the main window never mapped");

        // The start: Orca presents the window as a frame ("quadro") by its
        // title, then the splash is told. The pupil waits for the first
        // question; when it appears is read from the screen, for the measure
        // alone.
        const QString frame = QStringLiteral("Tavolim quadro");
        const qsizetype frameAt = waitForWords({frame}, m_heard, 15000).second;
        QVERIFY2(frameAt >= 0, notHeard(frame).constData());
        const QRect panel = PanelRect.translated(m_origin);
        QVERIFY2(x.waitForScreen(panel, showsSplash, 5000), "no splash");
        QVERIFY2(x.waitForScreen(panel, showsFigure, 10000), "the splash never went");
        const double appeared = now();
        // With the first question only, how to answer and to hear the figure.
        const QString q1 = frase(FrasePerguntaPartes);
        const QString q1WithHint = q1 + QLatin1Char(' ') + fromUtf8(DicaDoComeco());
        QVERIFY2(hear(q1WithHint), notHeard(q1WithHint).constData());
        const qsizetype questionAt = m_heard - 1;
        const QList<Utterance> start = spoken().mid(frameAt, questionAt - frameAt + 1);
        checkTheStart(start, appeared);
        if (QTest::currentTestFailed())
            return;
        listenToTheEnd();

        // First drawing: explored, one wrong answer, then the three right ones.
        auto [n, p] = exploreByEar();
        QVERIFY2(n >= 2 && p >= 1, notHeard("the parts of the figure").constData());
        qInfo("the first drawing, by ear: %d parts, %d painted", n, p);
        QVERIFY(typeAnswer(QStringLiteral("0")));
        // With the first tune, how to switch the tunes off.
        const QString wrong = frase(FraseErrouPartes) + QLatin1Char(' ') + fromUtf8(DicaDoSom());
        QVERIFY2(hear(wrong), notHeard(wrong).constData());
        QVERIFY2(hear(q1), notHeard(q1).constData());
        listenToTheEnd();
        answerTheThreeQuestions(n, p);
        if (QTest::currentTestFailed())
            return;

        // Second drawing, with the sound switched off and on again on the way.
        std::tie(n, p) = exploreByEar();
        QVERIFY2(n >= 2 && p >= 1, notHeard("the parts of the figure").constData());
        qInfo("the second drawing, by ear: %d parts, %d painted", n, p);
        QVERIFY(pressKey(QStringLiteral("ctrl+s")));
        QVERIFY2(hear(fromUtf8(EstadoDoSom(false))), notHeard("the sound off").constData());
        listenToTheEnd();
        QVERIFY(pressKey(QStringLiteral("ctrl+s")));
        QVERIFY2(hear(fromUtf8(EstadoDoSom(true))), notHeard("the sound on").constData());
        listenToTheEnd();
        answerTheThreeQuestions(n, p);
        if (QTest::currentTestFailed())
            return;

        // Third drawing: the pupil asks for the answer from the keyboard and
        // checks it against its own count.
        std::tie(n, p) = exploreByEar();
        QVERIFY2(n >= 2, notHeard("the parts of the figure").constData());
        QVERIFY(pressKey(QStringLiteral("Tab")));
        QVERIFY2(waitForWords({QStringLiteral("Ver Resposta")}, m_heard, 10000).first == 0,
                 notHeard("Ver Resposta").constData());
        listenToTheEnd();
        QVERIFY(pressKey(QStringLiteral("space")));
        const QString answer = fromUtf8(*shownAnswer(1, n, p));
        QVERIFY2(hear(answer), notHeard(answer).constData());
        QVERIFY2(hear(q1), notHeard(q1).constData());
        listenToTheEnd();

        // Heard to their end: a key cuts speech short (the walk's steps, as the
        // pupil hurries on), but the pupil waited for every question and reply.
        const QList<Utterance> all = spoken();
        for (qsizetype i : std::as_const(m_dialogue))
            QVERIFY2(i + 1 >= all.size() || all[i + 1].start >= all[i].end - 0.1,
                     qPrintable("cut off: " + all[i].text + "\n" + heardSoFar()));
    }

    // Texts that come faster than Orca speaks, on a new run: Orca lags
    // (stopped, as a loaded computer holds it) while "Ver Resposta" shows the
    // answer and, 2.5 s later, the next drawing's question comes; then "Ver
    // Resposta" is pressed twice in 40 ms from the keyboard. Every text must
    // be heard, in order.
    void textsFasterThanOrcaSpeaksAreAllHeard()
    {
        Stopwatch time("textsFasterThanOrcaSpeaksAreAllHeard");
        XSession x;
        QVERIFY(x.connected());
        ProgramRun run;
        QVERIFY2(startProgram(x, run), "the main window never mapped");
        const QString q1 = said(frase(FrasePerguntaPartes));
        const QString shown = QStringLiteral("A resposta é");
        auto next = [&](const QString &text, int timeoutMs = 20000) {
            const qsizetype at = waitForWords({text}, m_heard, timeoutMs).second;
            m_heard = at + 1;
            return at;
        };
        QVERIFY2(next(q1, 60000) >= 0, notHeard(q1).constData()); // after the splash
        listenToTheEnd();

        QVERIFY(signalOrca(SIGSTOP));
        QTest::qSleep(300);
        QVERIFY(clickAt(VerRespostaCentre + m_origin));
        QTest::qSleep(3500); // the answer, and 2.5 s later the next question
        QVERIFY(signalOrca(SIGCONT));
        QVERIFY2(next(shown) >= 0, notHeard(shown).constData());
        QVERIFY2(next(q1) >= 0, notHeard(q1).constData());
        listenToTheEnd();

        QVERIFY(pressKey(QStringLiteral("Tab"))); // from the answer box to "Ver Resposta"
        QVERIFY2(next(QStringLiteral("Ver Resposta")) >= 0, notHeard("Ver Resposta").constData());
        listenToTheEnd();
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"),
                         QStringLiteral("space"), QStringLiteral("space")}));
        // The answer to the parts ("A resposta é 8"), then the fraction
        // ("A resposta é 3 oitavos"), in that order: as two notifications, or
        // as one when both presses came before the program had said the first.
        const qsizetype from = m_heard;
        const qsizetype nextQuestion = next(q1); // the next drawing
        QVERIFY2(nextQuestion >= 0, notHeard(q1).constData());
        QStringList words;
        for (const Utterance &u : spoken().mid(from, nextQuestion - from))
            words << wordsOf(u.text);
        QSet<QString> fractionNames;
        for (int d = 2; d <= 12; ++d)
            for (int n : {1, 2})
                fractionNames << wordsOf(fromUtf8(fractionWords(n, d))).value(1);
        QStringList answers; // what follows each "a resposta é": "parts" or "fraction"
        const QStringList shownWords = wordsOf(shown);
        for (qsizetype at = findWords(words, shownWords); at >= 0;
             at = findWords(words, shownWords, at + 1)) {
            const qsizetype number = at + shownWords.size();
            const bool fraction =
                number + 1 < words.size() && fractionNames.contains(words[number + 1]);
            answers << (fraction ? QStringLiteral("fraction") : QStringLiteral("parts"));
        }
        if (answers != QStringList({"parts", "fraction"}))
            qWarning("%s", qPrintable(heardSoFar()));
        QCOMPARE(answers, QStringList({"parts", "fraction"}));
    }

private:
    /// The three questions of a drawing of \a n parts, \a p painted, answered
    /// right from what was heard; each reply and question must be heard.
    void answerTheThreeQuestions(int n, int p)
    {
        QVERIFY(typeAnswer(QString::number(n)));
        QVERIFY2(hear(frase(FraseAcertouPartes)), notHeard(frase(FraseAcertouPartes)).constData());
        // The question names the parts: what the pupil counted.
        const QString q2 = fromUtf8(paintedQuestion(n));
        QVERIFY2(hear(q2), notHeard(q2).constData());
        listenToTheEnd();

        QVERIFY(typeAnswer(QString::number(p)));
        QVERIFY2(hear(frase(FraseAcertouPintadas)),
                 notHeard(frase(FraseAcertouPintadas)).constData());
        // The fraction is asked in one of three wordings, drawn at random.
        QStringList wordings;
        for (Wording wording : {Wording::VoceTem, Wording::Das, Wording::Dos})
            wordings << fromUtf8(fractionQuestion(wording, n, p));
        QVERIFY2(hearOneOf(wordings) >= 0,
                 notHeard(wordings.join(QStringLiteral("\" or \""))).constData());
        listenToTheEnd();

        QVERIFY(typeAnswer(QStringLiteral("%1/%2").arg(p).arg(n)));
        QVERIFY2(hear(frase(FraseAcertouFracao)), notHeard(frase(FraseAcertouFracao)).constData());
        QVERIFY2(hear(frase(FrasePerguntaPartes)),
                 notHeard(frase(FrasePerguntaPartes)).constData()); // a new drawing
        listenToTheEnd();
    }

    /// What is heard from the window's title to the first question: no button
    /// that the splash hides, no word of the splash that stops being true
    /// when it goes, and the question heard soon after it appears. With a
    /// voice of 14 characters a second, the speech queued ahead of the
    /// question when it appeared takes at most 3 s (Orca's own delay, which
    /// load lengthens, is reported beside it).
    void checkTheStart(const QList<Utterance> &start, double appeared)
    {
        QStringList words;
        for (const Utterance &u : start)
            words << u.text;
        const QString before = words.mid(0, words.size() - 1).join(QLatin1Char(' '));
        qInfo("heard before the first question (%lld words): %s", qlonglong(wordsOf(before).size()),
              qPrintable(before));
        for (const QString &hidden : {QStringLiteral("Novo Desenho"), QStringLiteral("Acertei"),
                                      QStringLiteral("Fechar"), QStringLiteral("segundos")})
            QVERIFY2(!before.contains(hidden),
                     qPrintable(hidden + " heard at the start:\n" + words.join(QLatin1Char('\n'))));
        // The speech still to come when the question appeared, up to it.
        double ahead = 0;
        for (qsizetype i = 0; i + 1 < start.size(); ++i)
            ahead += std::max(0.0, start[i].end - std::max(appeared, start[i].start));
        const double late = start.last().start - appeared;
        qInfo("first question: %.2f s of speech ahead of it when it appeared; heard %.2f s "
              "after it appeared",
              ahead, late);
        QVERIFY2(ahead <= 3.0,
                 qPrintable(QStringLiteral("%1 s of speech before the question:\n").arg(ahead) +
                            words.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestDesktopOrca)
#include "tst_desktop_orca.moc"
