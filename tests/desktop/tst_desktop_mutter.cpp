// The real program on GNOME's compositor, mutter (headless, one virtual
// monitor, no Xwayland): it maps as a native Wayland client whose toplevel
// carries the title "Tavolim" and the desktop file's application id, the
// screen reader's tree is there with the question once the splash has gone,
// and "Fechar", pressed through its accessible action, ends it with status 0
// a second later.
#include "AccessibilityBus.h"
#include "WaylandDesktop.h"
#include "logic/Frases.h"

using namespace tavolim;
using namespace tavolim::e2e;
using namespace tavolim::desktop;

class TestDesktopMutter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIM_EXE"), "TAVOLIM_EXE names the program");
    }

    void nativeClientWithItsIdsAndTree()
    {
        Stopwatch time("nativeClientWithItsIdsAndTree");
        AccessibilityBus a11y;
        QVERIFY(a11y.start(toolEnvironment()));
        // mutter wants a session bus.
        WaylandCompositor mutter(WaylandCompositor::Kind::Mutter);
        QVERIFY2(mutter.start(QSize(1280, 1024), 1, {}, a11y.environment()),
                 qPrintable(mutter.output()));

        ProgramRun run;
        // The client's side of the protocol, on standard error.
        run.start(WaylandCompositor::programUnsets(),
                  mutter.programSettings() + a11y.programSettings() +
                      QStringList{QStringLiteral("WAYLAND_DEBUG=client")});
        QVERIFY(run.started());

        // A toplevel of its own, titled and named for the shell, which the
        // compositor gave a size: it is on the screen.
        const QRegularExpression configured(
            QStringLiteral("xdg_toplevel@\\d+\\.configure\\(([1-9]\\d*), ([1-9]\\d*),"));
        QString errors;
        QVERIFY2(waitUntil(
                     [&] {
                         errors = run.errors();
                         return errors.contains(configured) || run.waitForExit(0);
                     },
                     20000),
                 "never configured by mutter");
        QVERIFY2(errors.contains(QLatin1String(".set_title(\"Tavolim\")")), "no title");
        QVERIFY2(errors.contains(QLatin1String(".set_app_id(\"org.tavolim.Tavolim\")")),
                 "no application id");
        QVERIFY2(errors.contains(
                     QRegularExpression(QStringLiteral("wl_surface@\\d+\\.attach\\(wl_buffer@"))),
                 "nothing drawn");

        // The screen reader's tree: the window and its controls, and, once the
        // splash has gone by itself, the first question in the memo.
        const QString question = QString::fromUtf8(Frases[FrasePerguntaPartes].data(),
                                                   qsizetype(Frases[FrasePerguntaPartes].size()));
        QList<AccessibleNode> nodes;
        QVERIFY2(
            a11y.waitForTree(
                [&](const QList<AccessibleNode> &n) {
                    const AccessibleNode *memo = AccessibilityBus::find(
                        n, QStringLiteral("Mensagem"), QStringLiteral("text"));
                    return memo && memo->text == question;
                },
                &nodes, 20000),
            qPrintable(QStringLiteral("%1 accessible objects, no question").arg(nodes.size())));
        QVERIFY(AccessibilityBus::find(nodes, QStringLiteral("Tavolim"), QStringLiteral("frame")));
        for (const char *button : {"Novo Desenho", "Acertei?", "Fechar", "Ver Resposta"})
            QVERIFY2(
                AccessibilityBus::find(nodes, QLatin1String(button), QStringLiteral("push button")),
                button);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(a11y.press(QStringLiteral("Fechar")));
        QVERIFY2(run.waitForExit(10000), "still running after Fechar");
        QVERIFY(!run.crashed());
        if (run.exitCode() != 0) {
            // What the program said, without the protocol log asked for above.
            QStringList said = run.errors().split(QLatin1Char('\n'));
            said.removeIf([](const QString &line) {
                return line.startsWith(QLatin1Char('[')) && line.contains(QLatin1String("] "));
            });
            qWarning("%s", qPrintable(said.join(QLatin1Char('\n'))));
        }
        QCOMPARE(run.exitCode(), 0);
        QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestDesktopMutter)
#include "tst_desktop_mutter.moc"
