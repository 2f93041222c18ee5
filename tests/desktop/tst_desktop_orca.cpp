// The real program with the real screen reader: Orca on a private desktop
// (X server, session bus and with it the accessibility bus), speaking through
// speech-dispatcher into a file instead of a loudspeaker, everything in
// Brazilian Portuguese. A pupil who cannot see the screen answers one drawing
// wrong once and then right through its three questions, and asks for the
// answer to the next: every question and reply must be heard, in order, once,
// said as a person reads it ("..." a pause, "3/8" a fraction).
#include "DesktopServices.h"
#include "FigureOnScreen.h"
#include "logic/Frases.h"
#include "logic/SpokenForm.h"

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

// The words of a text, lower case, without punctuation: what can be compared
// between what the program writes and what the speech synthesizer is given.
QStringList wordsOf(const QString &text)
{
    static const QRegularExpression notWord(QStringLiteral("[^\\w]+"));
    return text.toLower().split(notWord, Qt::SkipEmptyParts);
}

// Where the words \a part start in \a all at or after \a from; -1 when not there.
qsizetype findWords(const QStringList &all, const QStringList &part, qsizetype from)
{
    for (qsizetype i = from; i + part.size() <= all.size(); ++i)
        if (all.mid(i, part.size()) == part)
            return i;
    return -1;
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
    QProcessEnvironment m_env;
    QPoint m_origin;
    bool m_failed = false;

    QString spokenFile() const { return m_session.path() + QStringLiteral("/spoken.txt"); }
    QString orcaLog() const { return m_session.path() + QStringLiteral("/orca-debug.txt"); }

    /// Every utterance so far, as the synthesizer was given it. speech-dispatcher
    /// hands a text of several sentences to its module one sentence at a time,
    /// each after the first starting with the blank that followed the last.
    QStringList spoken() const
    {
        QFile f(spokenFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList utterances;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char(' ')) && !utterances.isEmpty())
                utterances.last() += line;
            else if (!line.isEmpty())
                utterances << line;
        }
        return utterances;
    }

    /// Waits until one of \a texts (memo texts) has been heard, in its spoken
    /// form, after the first \a after utterances. Which one (-1 for none), and
    /// the number of utterances up to the one that held it.
    std::pair<qsizetype, qsizetype> waitToHearOneOf(const QStringList &texts, qsizetype after,
                                                    int timeoutMs = 8000)
    {
        QList<QStringList> wanted;
        for (const QString &text : texts)
            wanted << wordsOf(QString::fromStdString(spokenForm(text.toStdString())));
        std::pair<qsizetype, qsizetype> found{-1, -1};
        waitUntil(
            [&] {
                const QStringList lines = spoken();
                for (qsizetype i = after; i < lines.size(); ++i)
                    for (qsizetype k = 0; k < wanted.size(); ++k)
                        if (findWords(wordsOf(lines[i]), wanted[k], 0) >= 0) {
                            found = {k, i + 1};
                            return true;
                        }
                return false;
            },
            timeoutMs, 50);
        return found;
    }

    qsizetype waitToHear(const QString &text, qsizetype after, int timeoutMs = 8000)
    {
        return waitToHearOneOf({text}, after, timeoutMs).second;
    }

    QString heardSoFar() const
    {
        return QStringLiteral("heard:\n  ") + spoken().join(QStringLiteral("\n  "));
    }

    bool typeAnswer(const QString &text)
    {
        for (QChar c : text)
            if (!pressKey(c == QLatin1Char('/') ? QStringLiteral("slash") : QString(c)))
                return false;
        return pressKey(QStringLiteral("Return"));
    }

    /// The figure on the panel and its painted parts, once the drawing is whole.
    std::pair<int, int> drawingOnScreen(XSession &x)
    {
        QImage panel;
        int figure = 0;
        waitUntil(
            [&] {
                panel = x.grab(PanelRect.translated(m_origin));
                figure = figureOnPanel(panel);
                return figure != 0;
            },
            3000);
        if (figure == 0)
            return {0, 0};
        return {CatalogoDeFiguras()[figure].NumPartes, paintedPartsOnPanel(panel, figure)};
    }

    bool writeFile(const QString &file, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
    }

    /// speech-dispatcher with one output module, a generic one that appends
    /// each text it is given to a file, and a null audio output (it will not
    /// start unless its audio opens).
    bool configureSpeech()
    {
        const QString config = m_session.homeDir() + QStringLiteral("/.config/speech-dispatcher");
        const QByteArray file = QFile::encodeName(spokenFile());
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
                         "GenericExecuteSynth \"echo \\'$DATA\\' >> " + file +
                             "\"\n"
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

    /// Orca refuses to start while another of this user runs (it asks pgrep).
    static bool noOtherOrca()
    {
        return waitUntil(
            [] {
                QProcess pgrep;
                pgrep.setProcessEnvironment(toolEnvironment()); // not the sanitizer's preload
                pgrep.start(QStringLiteral("pgrep"),
                            {QStringLiteral("-u"), QString::number(::getuid()),
                             QStringLiteral("-x"), QStringLiteral("orca")});
                return pgrep.waitForFinished(5000) && pgrep.exitCode() == 1;
            },
            10000, 200);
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
        QVERIFY2(noOtherOrca(), "another Orca of this user runs; Orca would not start");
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
        QVERIFY(m_orca.start(QStringLiteral("orca"),
                             {QStringLiteral("-u"), m_session.path() + QStringLiteral("/orca"),
                              QStringLiteral("--debug-file"), orcaLog()},
                             m_session.environment()));
        // Orca says it is on when it is ready to listen.
        QVERIFY2(waitToHear(QStringLiteral("Leitor de tela ativado."), 0, 30000) > 0,
                 qPrintable(heardSoFar() + "\n" + m_orca.output() + m_speech.output()));
    }

    void cleanup() { m_failed = m_failed || QTest::currentTestFailed(); }

    void cleanupTestCase()
    {
        if (!m_failed) {
            m_orca.stop(SIGKILL, 0); // it would take seconds over SIGTERM
            return;
        }
        // Orca writes its debug file out when it ends on SIGINT (buffered
        // until then); it is killed if it has not ended in time. The logs are
        // kept for a look.
        m_orca.stop(SIGINT, 3000);
        const QString kept = QDir::temp().filePath(
            QStringLiteral("tavolim-orca-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(kept);
        for (const QString &file : {orcaLog(), spokenFile()})
            QFile::copy(file, kept + QLatin1Char('/') + QFileInfo(file).fileName());
        qWarning("Orca's debug log and what was spoken are kept in %s", qPrintable(kept));
    }

    void questionsAndRepliesAreHeardInOrderOnce()
    {
        Stopwatch time("questionsAndRepliesAreHeardInOrderOnce");
        XSession x;
        QVERIFY(x.connected());
        ProgramRun run;
        QStringList set;
        for (const QString &name : m_session.environment().keys())
            set << name + QLatin1Char('=') + m_session.environment().value(name);
        run.start({QStringLiteral("AT_SPI_BUS_ADDRESS"),
                   QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("LC_ALL")},
                  set);
        QVERIFY(run.started());
        const std::optional<TopWindow> w =
            x.waitForWindow(QStringLiteral("Tavolim"), ClientSize, true, 15000);
        QVERIFY2(w, "the main window never mapped");
        m_origin = w->geometry.topLeft();
        const qsizetype atStart = spoken().size();

        // What the program writes into its memo, in order; each must be heard.
        QStringList expected;
        qsizetype heard = atStart;
        auto hear = [&](const QString &text) {
            expected << text;
            heard = waitToHear(text, heard);
            return heard > 0;
        };
        auto fail = [&](const QString &what) {
            return (QStringLiteral("not heard: \"%1\"\n").arg(what) + heardSoFar()).toUtf8();
        };

        // Orca presents the window as a frame ("quadro") by its title; the
        // splash that covers it is told then, before the exercise starts.
        const QString frame = QStringLiteral("Tavolim quadro");
        QVERIFY2(waitToHear(frame, atStart, 15000) > 0, fail(frame).constData());
        const QString splash = QStringLiteral("Tela de abertura");
        QVERIFY2(hear(splash), fail(splash).constData());
        const QString pass = passSplash(x, *w);
        QVERIFY2(pass.isEmpty(), qPrintable(pass));
        const QString q1 = frase(FrasePerguntaPartes);
        QVERIFY2(hear(q1), fail(q1).constData());
        const auto [n, p] = drawingOnScreen(x);
        QVERIFY2(n > 0 && p > 0, "the figure on the panel is none of the catalogue's");
        qInfo("the drawing: %d parts, %d painted", n, p);

        // A wrong number of parts (never a near miss: there are at least two).
        QVERIFY(typeAnswer(QStringLiteral("0")));
        QVERIFY2(hear(frase(FraseErrouPartes)), fail(frase(FraseErrouPartes)).constData());
        QVERIFY2(hear(q1), fail(q1).constData());

        QVERIFY(typeAnswer(QString::number(n)));
        QVERIFY2(hear(frase(FraseAcertouPartes)), fail(frase(FraseAcertouPartes)).constData());
        const QString q2 = fromUtf8(paintedQuestion(n));
        QVERIFY2(hear(q2), fail(q2).constData());

        QVERIFY(typeAnswer(QString::number(p)));
        QVERIFY2(hear(frase(FraseAcertouPintadas)), fail(frase(FraseAcertouPintadas)).constData());
        // The fraction is asked in one of three wordings, drawn at random.
        QStringList wordings;
        for (Wording wording : {Wording::VoceTem, Wording::Das, Wording::Dos})
            wordings << fromUtf8(fractionQuestion(wording, n, p));
        const auto [wording, at] = waitToHearOneOf(wordings, heard);
        QVERIFY2(wording >= 0, fail(wordings.join(QStringLiteral("\" or \""))).constData());
        expected << wordings[wording];
        heard = at;

        QVERIFY(typeAnswer(QStringLiteral("%1/%2").arg(p).arg(n)));
        QVERIFY2(hear(frase(FraseAcertouFracao)), fail(frase(FraseAcertouFracao)).constData());
        QVERIFY2(hear(q1), fail(q1).constData()); // a new drawing

        const auto [n2, p2] = drawingOnScreen(x);
        QVERIFY2(n2 > 0, "the new figure is none of the catalogue's");
        QVERIFY(clickAt(VerRespostaCentre + m_origin));
        const QString answer = fromUtf8(*shownAnswer(1, n2, p2));
        QVERIFY2(hear(answer), fail(answer).constData());
        QVERIFY2(hear(q1), fail(q1).constData()); // and another drawing
        Q_UNUSED(p2);

        // Heard in that order and once each: every utterance that holds one of
        // these texts, in order, is the list above, nothing more.
        QStringList heardTexts;
        QList<QStringList> wanted;
        for (const QString &text : expected)
            wanted << wordsOf(QString::fromStdString(spokenForm(text.toStdString())));
        const QStringList lines = spoken().mid(atStart);
        for (const QString &line : lines) {
            const QStringList words = wordsOf(line);
            for (qsizetype at = 0; at < words.size(); ++at)
                for (qsizetype k = 0; k < wanted.size(); ++k)
                    if (findWords(words, wanted[k], at) == at) {
                        heardTexts << expected[k];
                        at += wanted[k].size() - 1;
                        break;
                    }
        }
        if (heardTexts != expected)
            qWarning("%s", qPrintable(heardSoFar()));
        QCOMPARE(heardTexts, expected);
    }
};

QTEST_GUILESS_MAIN(TestDesktopOrca)
#include "tst_desktop_orca.moc"
