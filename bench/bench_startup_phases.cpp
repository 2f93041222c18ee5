// Where Tavolim's start-up time goes: the steps of the program entry timed one
// by one in a fresh process, up to the main window being exposed on screen,
// and then the set-up that follows its first frame (OpenGL, the faces). The
// steps are the program entry's own, in its order; the baseline window is
// timed the same way for comparison. Prints one line of name=milliseconds.
//   bench_startup_phases [--baseline]
#include "Fonts.h"
#include "ProgramEntry.h"
#include "baseline/BaselineWindow.h"
#include "platform/WindowSystem.h"
#include "untPrincipal.h"
#include "vcl/TApplication.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace tavolim;
using Clock = std::chrono::steady_clock;

namespace {

Clock::time_point g_last = Clock::now();
std::string g_line;

void lap(const char *name)
{
    const Clock::time_point now = Clock::now();
    char text[64];
    std::snprintf(text, sizeof text, "%s=%.2f ", name,
                  std::chrono::duration<double, std::milli>(now - g_last).count());
    g_line += text;
    g_last = Clock::now();
}

// Milliseconds from the process's start (exec) to now, from /proc.
double sinceExec()
{
    std::ifstream uptime("/proc/uptime");
    double up = 0;
    uptime >> up;
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::string rest = text.substr(text.rfind(')') + 2);
    std::vector<std::string> fields;
    size_t at = 0;
    while (fields.size() < 20) {
        const size_t space = rest.find(' ', at);
        fields.push_back(rest.substr(at, space - at));
        at = space + 1;
    }
    const double started = std::stod(fields[19]) / double(sysconf(_SC_CLK_TCK));
    return (up - started) * 1000;
}

void waitExposed(QWidget &w)
{
    while (!w.windowHandle() || !w.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int baseline(int argc, char **argv)
{
    QApplication app(argc, argv);
    lap("application");
    bench::BaselineWindow baseline;
    if (!baseline.build(false))
        return 1;
    lap("window");
    baseline.window.show();
    waitExposed(baseline.window);
    lap("shown");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const double beforeMain = sinceExec();
    g_last = Clock::now();
    if (argc > 1 && !std::strcmp(argv[1], "--baseline")) {
        const int status = baseline(argc, argv);
        std::printf("before_main=%.0f %s\n", beforeMain, g_line.c_str());
        return status;
    }

    MaskFloatingPointExceptions();
    const std::optional<std::string> platform = ChooseWindowSystem();
    if (!platform)
        return 1;
    lap("display_check");
    QtArguments args(argc, argv, *platform);
    TApplication app(args.argc(), args.argv());
    lap("application");
    SetUpApplication();
    lap("icon_style");
    RegisterEmbeddedFonts();
    lap("fonts");
    Form1 = new TForm1;
    lap("window");
    Form1->show();
    Form1->activateWindow();
    waitExposed(*Form1);
    lap("shown");
    while (!Form1->setUp().done() && !Form1->setUp().failure())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    lap("after_first_frame");
    std::printf("before_main=%.0f %s\n", beforeMain, g_line.c_str());
    delete Form1;
    return 0;
}
