// What the window costs while the pupil does nothing: the real window, past
// its splash with the first figure drawn and a face animating, is left alone
// for a number of seconds (the idle faces change on their own timer as in the
// program). Prints the processor time used, the wake-ups, the widgets painted
// per second, and the process's anonymous and resident memory at the end.
//   bench_idle [seconds]      (default 30)
#include "Fonts.h"
#include "ProgramEntry.h"
#include "platform/WindowSystem.h"
#include "untPrincipal.h"
#include "vcl/Controls.h"
#include "vcl/TApplication.h"
#include "vcl/TImage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace tavolim;

namespace {

// Counts the paint events each widget gets, by object name (class name for
// the unnamed), and the timer events delivered.
class EventCounter : public QObject
{
public:
    QMap<QString, int> paints;
    int timers = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QString name = watched->objectName();
            if (name.isEmpty())
                name = QString::fromLatin1(watched->metaObject()->className());
            if (auto *image = qobject_cast<TImage *>(watched); image && image->movie())
                name = QStringLiteral("face");
            ++paints[name];
        } else if (event->type() == QEvent::Timer) {
            ++timers;
        }
        return false;
    }
};

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A field of /proc/self/smaps_rollup or /proc/self/status, in kB; -1 if absent.
long procKb(const char *file, const QByteArray &field)
{
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

long contextSwitches()
{
    return procKb("/proc/self/status", "voluntary_ctxt_switches") +
           procKb("/proc/self/status", "nonvoluntary_ctxt_switches");
}

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    MaskFloatingPointExceptions();
    const std::optional<std::string> platform = ChooseWindowSystem();
    if (!platform)
        return 1;
    QtArguments args(argc, argv, *platform);
    TApplication app(args.argc(), args.argv());
    SetUpApplication();
    RegisterEmbeddedFonts();
    Form1 = new TForm1;
    Form1->show();
    Form1->activateWindow();
    QElapsedTimer wait;
    wait.start();
    while (!Form1->setUp().done() && !Form1->setUp().failure() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (!Form1->setUp().done()) {
        std::fprintf(stderr, "bench_idle: the window was not set up\n");
        return 1;
    }
    // Past the splash, as a click on it does; then a second for that work.
    Form1->Panel1->OnClick(Form1->Panel1);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);

    EventCounter counter;
    app.installEventFilter(&counter);
    const long switchesBefore = contextSwitches();
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = processCpuSeconds() - cpuBefore;
    const long switches = contextSwitches() - switchesBefore;
    app.removeEventFilter(&counter);

    std::printf("seconds=%.1f cpu_pct=%.3f cpu_ms_per_s=%.3f wakeups_per_s=%.1f "
                "timer_events_per_s=%.1f anonymous_kb=%ld rss_kb=%ld peak_rss_kb=%ld\n",
                wall, 100 * cpu / wall, 1000 * cpu / wall, double(switches) / wall,
                counter.timers / wall, procKb("/proc/self/smaps_rollup", "Anonymous"),
                procKb("/proc/self/status", "VmRSS"), procKb("/proc/self/status", "VmHWM"));
    std::printf("paints per second:");
    for (auto it = counter.paints.cbegin(); it != counter.paints.cend(); ++it)
        std::printf(" %s=%.2f", qPrintable(it.key()), it.value() / wall);
    std::printf("\n");
    std::fflush(stdout);
    delete Form1;
    return 0;
}
