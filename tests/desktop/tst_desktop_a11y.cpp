// The real program as a screen reader meets it: a session bus, the AT-SPI
// accessibility bus, and the tree read with pyatspi (Debian's python3). Every
// control has its Portuguese name, the memo reads the question the window
// shows, and the face is described in words that change with the face.
#include "AccessibilityBus.h"
#include "DesktopServices.h"
#include "logic/AccessibleTexts.h"
#include "logic/Frases.h"

using namespace tavolim;
using namespace tavolim::e2e;
using namespace tavolim::desktop;

namespace {

using Node = AccessibleNode;

QString words(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

class TestDesktopA11y : public QObject
{
    Q_OBJECT

private:
    PrivateXServer m_x;
    AccessibilityBus m_a11y;
    std::unique_ptr<XSession> m_session;

    QList<Node> tree() const { return m_a11y.tree(); }

    static const Node *named(const QList<Node> &nodes, const QString &name, const QString &role)
    {
        return AccessibilityBus::find(nodes, name, role);
    }

    // The face a screen reader finds on screen, and how the face panel describes it.
    static QString faceShowing(const QList<Node> &nodes)
    {
        for (const Node &n : nodes)
            if (n.role == QLatin1String("animation") && n.showing)
                return n.name;
        return {};
    }
    static QString facePanelDescription(const QList<Node> &nodes)
    {
        const Node *panel = named(nodes, QStringLiteral("Carinha"), QStringLiteral("filler"));
        return panel ? panel->description : QStringLiteral("<no face panel>");
    }

    bool waitForTree(const std::function<bool(const QList<Node> &)> &test, QList<Node> *last)
    {
        return waitUntil(
            [&] {
                *last = tree();
                return test(*last);
            },
            10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
        QVERIFY(m_x.start());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_x.display());
        QVERIFY(m_a11y.start(env));
        m_session = std::make_unique<XSession>();
        QVERIFY(m_session->connected());
    }

    void screenReaderReadsTheWindow()
    {
        Stopwatch time("screenReaderReadsTheWindow");
        ProgramRun run;
        run.start({QStringLiteral("AT_SPI_BUS_ADDRESS")}, m_a11y.programSettings());
        QVERIFY(run.started());
        const std::optional<TopWindow> w =
            m_session->waitForWindow(QStringLiteral("Tavolim"), ClientSize, true, 15000);
        QVERIFY2(w, "the main window never mapped");

        QList<Node> nodes;
        QVERIFY2(waitForTree([](const QList<Node> &n) { return n.size() > 20; }, &nodes),
                 "the program's accessibility tree never appeared");
        const QList<std::pair<QString, QString>> controls{{"Novo Desenho", "push button"},
                                                          {"Acertei?", "push button"},
                                                          {"Fechar", "push button"},
                                                          {"Ver Resposta", "push button"},
                                                          {"Desligar Som", "push button"},
                                                          {"Mensagem", "text"},
                                                          {"Resposta", "text"},
                                                          {"Figura", "filler"},
                                                          {"Carinha", "filler"}};
        for (const auto &[name, role] : controls)
            QVERIFY2(named(nodes, name, role),
                     qPrintable(name + " (" + role + ") not in the tree"));

        // The splash goes: the memo holds the first question, the face shows
        // a broad grin, and both are told in words.
        QVERIFY(clickAt(SplashPoint + w->geometry.topLeft()));
        QVERIFY(m_session->waitForScreen(PanelRect.translated(w->geometry.topLeft()), showsFigure,
                                         5000));
        const QString question = QString::fromUtf8(Frases[FrasePerguntaPartes].data(),
                                                   qsizetype(Frases[FrasePerguntaPartes].size()));
        const QString grin = words(DescricaoDaCarinha(3));
        QVERIFY2(waitForTree(
                     [&](const QList<Node> &n) {
                         const Node *memo =
                             named(n, QStringLiteral("Mensagem"), QStringLiteral("text"));
                         return memo && memo->text == question && facePanelDescription(n) == grin;
                     },
                     &nodes),
                 qPrintable(QStringLiteral("face panel: \"%1\"").arg(facePanelDescription(nodes))));
        QCOMPARE(faceShowing(nodes), grin);

        // A key typed into the answer box shows the typing face.
        QVERIFY(pressKey(QStringLiteral("1")));
        const QString typing = words(DescricaoDaCarinha(9));
        QVERIFY2(
            waitForTree([&](const QList<Node> &n) { return facePanelDescription(n) == typing; },
                        &nodes),
            qPrintable(facePanelDescription(nodes)));
        QCOMPARE(faceShowing(nodes), typing);
        QCOMPARE(named(nodes, QStringLiteral("Resposta"), QStringLiteral("text"))->text,
                 QStringLiteral("1"));

        // The answer is judged: the reply replaces the question in the memo,
        // and the face that goes with it is told.
        QVERIFY(pressKey(QStringLiteral("Return")));
        QVERIFY2(waitForTree(
                     [&](const QList<Node> &n) {
                         const Node *memo =
                             named(n, QStringLiteral("Mensagem"), QStringLiteral("text"));
                         return memo && !memo->text.isEmpty() && memo->text != question &&
                                facePanelDescription(n) != typing;
                     },
                     &nodes),
                 "no reply in the memo");
        const QString face = facePanelDescription(nodes);
        QVERIFY2(!face.isEmpty() && !face.contains(QRegularExpression(QStringLiteral("\\d"))),
                 qPrintable(face));
        QCOMPARE(faceShowing(nodes), face);
    }
};

QTEST_GUILESS_MAIN(TestDesktopA11y)
#include "tst_desktop_a11y.moc"
