// The real program as a screen reader meets it: a session bus, the AT-SPI
// accessibility bus, and the tree read with pyatspi (Debian's python3). Every
// control has its Portuguese name, the memo reads the question the window
// shows, and the face is described in words that change with the face.
#include "DesktopServices.h"
#include "logic/AccessibleTexts.h"
#include "logic/Frases.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tavolim;
using namespace tavolim::e2e;
using namespace tavolim::desktop;

namespace {

struct Node
{
    QString role, name, description, text;
    bool showing = false;
};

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
    Service m_bus{QStringLiteral("dbus-daemon")};
    Service m_atspi{QStringLiteral("at-spi-bus-launcher")};
    QProcessEnvironment m_env;
    std::unique_ptr<XSession> m_session;

    QList<Node> tree()
    {
        const QString script = qEnvironmentVariable("TAVOLIM_SOURCE_DIR") +
                               QStringLiteral("/tests/desktop/a11y_tree.py");
        const QString json = toolOutput(QStringLiteral("/usr/bin/python3"),
                                        {script, QStringLiteral("Tavolim")}, m_env, 20000);
        QList<Node> nodes;
        for (const QJsonValue &v : QJsonDocument::fromJson(json.toUtf8()).array()) {
            const QJsonObject o = v.toObject();
            nodes.append({o.value("role").toString(), o.value("name").toString(),
                          o.value("description").toString(), o.value("text").toString(),
                          o.value("showing").toBool()});
        }
        return nodes;
    }

    static const Node *named(const QList<Node> &nodes, const QString &name, const QString &role)
    {
        for (const Node &n : nodes)
            if (n.name == name && n.role == role)
                return &n;
        return nullptr;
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
        QVERIFY(m_bus.start(QStringLiteral("dbus-daemon"),
                            {QStringLiteral("--session"), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1")}));
        const QString address =
            m_bus.waitForLine(QRegularExpression(QStringLiteral("^(unix:.*)$")), 10000);
        QVERIFY2(!address.isEmpty(), qPrintable(m_bus.output()));
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        m_env.insert(QStringLiteral("DISPLAY"), m_x.display());
        m_env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        QVERIFY(m_atspi.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                              {QStringLiteral("--launch-immediately")}, m_env));
        m_session = std::make_unique<XSession>();
        QVERIFY(m_session->connected());
    }

    void screenReaderReadsTheWindow()
    {
        Stopwatch time("screenReaderReadsTheWindow");
        ProgramRun run;
        run.start({QStringLiteral("AT_SPI_BUS_ADDRESS")},
                  {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") +
                       m_env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")),
                   QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")});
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
