// Typing into the real program on a Wayland compositor: sway (wlroots,
// headless back-end, software renderer), keys sent through the virtual
// keyboard protocol with wtype, the answer box and the face read as a screen
// reader reads them. A letter shows the typing face and stays out, an accent
// made with a dead key stays out, digits and "/" go in, Enter answers. (sway
// floats the window, found by its application id, as a desktop would.)
#include "AccessibilityBus.h"
#include "WaylandDesktop.h"
#include "logic/AccessibleTexts.h"
#include "logic/Frases.h"

using namespace tavolim;
using namespace tavolim::e2e;
using namespace tavolim::desktop;

class TestDesktopSway : public QObject
{
    Q_OBJECT

    WaylandCompositor *m_sway = nullptr;

    bool type(const QStringList &args)
    {
        return runTool(QStringLiteral("wtype"), args, m_sway->environment()).has_value();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
    }

    void typingOnWayland()
    {
        Stopwatch time("typingOnWayland");
        AccessibilityBus a11y;
        QVERIFY(a11y.start(toolEnvironment()));
        WaylandCompositor sway(WaylandCompositor::Kind::Sway);
        m_sway = &sway;
        QVERIFY2(sway.start(QSize(1280, 1024), 1,
                            "for_window [app_id=\"org.tavolim.Tavolim\"] floating enable\n"),
                 qPrintable(sway.output()));

        // The headless seat has a keyboard only while a virtual one exists:
        // one is held for the whole run, so that the window has the keyboard
        // focus before the first key (each wtype below brings its own keymap).
        Service keyboard(QStringLiteral("wtype"));
        QVERIFY(keyboard.start(QStringLiteral("wtype"),
                               {QStringLiteral("-s"), QStringLiteral("300000")},
                               sway.environment()));

        ProgramRun run;
        run.start(WaylandCompositor::programUnsets(),
                  sway.programSettings() + a11y.programSettings());
        QVERIFY(run.started());

        // The splash goes by itself; the first question is asked and the
        // answer box has the focus.
        const QString question = QString::fromUtf8(Frases[FrasePerguntaPartes].data(),
                                                   qsizetype(Frases[FrasePerguntaPartes].size()));
        const QString typingFace = QString::fromStdString(DescricaoDaCarinha(9));
        QList<AccessibleNode> nodes;
        auto box = [](const QList<AccessibleNode> &n) {
            const AccessibleNode *b =
                AccessibilityBus::find(n, QStringLiteral("Resposta"), QStringLiteral("text"));
            return b ? b->text : QStringLiteral("<no answer box>");
        };
        auto face = [](const QList<AccessibleNode> &n) {
            const AccessibleNode *p =
                AccessibilityBus::find(n, QStringLiteral("Carinha"), QStringLiteral("filler"));
            return p ? p->description : QString();
        };
        auto memo = [](const QList<AccessibleNode> &n) {
            const AccessibleNode *m =
                AccessibilityBus::find(n, QStringLiteral("Mensagem"), QStringLiteral("text"));
            return m ? m->text : QString();
        };
        QVERIFY2(
            a11y.waitForTree([&](const QList<AccessibleNode> &n) { return memo(n) == question; },
                             &nodes, 20000),
            qPrintable(QStringLiteral("no question; ") + run.errors()));
        QVERIFY(face(nodes) != typingFace);

        // A letter: the typing face, and the box stays empty.
        QVERIFY(type({QStringLiteral("a")}));
        QVERIFY2(a11y.waitForTree(
                     [&](const QList<AccessibleNode> &n) { return face(n) == typingFace; }, &nodes),
                 qPrintable(face(nodes)));
        QCOMPARE(box(nodes), QString());

        // Digits and "/" go in; an accent made with a dead key does not.
        QVERIFY(type({QStringLiteral("3/")}));
        QVERIFY(type({QStringLiteral("-k"), QStringLiteral("dead_acute"), QStringLiteral("-k"),
                      QStringLiteral("e")}));
        QVERIFY(type({QStringLiteral("4")}));
        const bool typed = a11y.waitForTree(
            [&](const QList<AccessibleNode> &n) { return box(n).endsWith(QLatin1Char('4')); },
            &nodes);
        QVERIFY2(typed, qPrintable(box(nodes)));
        QCOMPARE(box(nodes), QStringLiteral("3/4"));

        // Enter answers: a reply takes the question's place.
        QVERIFY(type({QStringLiteral("-k"), QStringLiteral("Return")}));
        QVERIFY2(a11y.waitForTree(
                     [&](const QList<AccessibleNode> &n) {
                         return !memo(n).isEmpty() && memo(n) != question;
                     },
                     &nodes),
                 qPrintable(memo(nodes)));
        m_sway = nullptr;
    }
};

QTEST_GUILESS_MAIN(TestDesktopSway)
#include "tst_desktop_sway.moc"
