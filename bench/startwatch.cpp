// Start-up watcher for the benchmarks. Starts a program and times, from the
// moment before the fork:
//   mapped_ms   its first top-level window mapped (an X MapNotify on the root);
//   painted_ms  the screen region first showing the program's own pixels
//               (mostly white or mostly the panel's grey);
//   figure_ms   after a click at a point (XTEST), a figure first on screen in
//               the region: the panel's grey, black outlines and a fill colour,
//               timed from the click;
// then, with --idle, the processor time the program uses while left alone for
// that many seconds, and last its peak resident memory (VmHWM) and its
// anonymous memory before it is ended. Usage:
//   startwatch [--region X Y W H] [--click X Y] [--idle S] -- program [args...]
// Prints one line: mapped_ms=… painted_ms=… [figure_ms=…] [idle_cpu_pct=…] peak_rss_kb=…
// anonymous_kb=…
// A step that does not happen within 10 s reads -1.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

long peakRssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// A process's anonymous memory now (heap, stacks, copied-on-write pages), in kB.
long anonymousKb(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line))
        if (line.rfind("Anonymous:", 0) == 0)
            return std::strtol(line.c_str() + 10, nullptr, 10);
    return -1;
}

// User plus system time of a process, in seconds.
double cpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')'); // the command name may hold blanks
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stod(field);
        else if (i == 15)
            stime = std::stod(field);
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

struct Census
{
    int total = 0, white = 0, grey = 0, black = 0, other = 0;
};

Census census(xcb_connection_t *c, xcb_window_t root, int x, int y, int w, int h)
{
    Census n;
    xcb_get_image_reply_t *r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, w, h, ~0u), nullptr);
    if (!r)
        return n;
    const uint8_t *p = xcb_get_image_data(r);
    const int len = xcb_get_image_data_length(r);
    for (int i = 0; i + 3 < len; i += 4) {
        const int b = p[i], g = p[i + 1], rd = p[i + 2];
        ++n.total;
        if (rd >= 250 && g >= 250 && b >= 250)
            ++n.white;
        else if (rd <= 40 && g <= 40 && b <= 40)
            ++n.black;
        else if (std::abs(rd - 204) <= 3 && std::abs(g - 204) <= 3 && std::abs(b - 204) <= 3)
            ++n.grey;
        else
            ++n.other;
    }
    free(r);
    return n;
}

bool painted(const Census &n)
{
    return n.total > 0 && (n.white > n.total / 2 || n.grey > n.total / 2);
}

bool figure(const Census &n)
{
    return n.grey > n.total / 3 && n.black >= 300 && n.other >= 300;
}

void click(xcb_connection_t *c, xcb_window_t root, int x, int y)
{
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, x, y, 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

// Waits for a MapNotify of a top-level window; false after timeoutMs.
bool waitForMap(xcb_connection_t *c, double timeoutMs, Clock::time_point t0)
{
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (msSince(t0) < timeoutMs) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                !reinterpret_cast<xcb_map_notify_event_t *>(e)->override_redirect;
            free(e);
            if (mapped)
                return true;
        }
        poll(&fd, 1, 10);
    }
    return false;
}

template<typename Test>
double waitForScreen(xcb_connection_t *c, xcb_window_t root, const int region[4], Test test,
                     Clock::time_point from)
{
    while (msSince(from) < 10000) {
        if (test(census(c, root, region[0], region[1], region[2], region[3])))
            return msSince(from);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    int clickX = -1, clickY = -1, idleSeconds = 0;
    int region[4] = {0, 0, 0, 0};
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (!std::strcmp(argv[i], "--click") && i + 2 < argc) {
            clickX = std::atoi(argv[++i]);
            clickY = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--region") && i + 4 < argc) {
            for (int &v : region)
                v = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--idle") && i + 1 < argc) {
            idleSeconds = std::atoi(argv[++i]);
        }
    }
    if (i + 1 >= argc || region[2] <= 0 || region[3] <= 0) {
        std::fprintf(stderr, "usage: startwatch --region X Y W H [--click X Y] [--idle S] -- "
                             "program [args...]\n");
        return 2;
    }
    char **program = argv + i + 1;

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startwatch: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_get_input_focus_reply_t *sync =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr); // the mask is in place
    free(sync);

    const Clock::time_point t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(program[0], program);
        _exit(127);
    }

    const double mappedMs = waitForMap(c, 10000, t0) ? msSince(t0) : -1;
    const double paintedMs = mappedMs < 0 ? -1 : waitForScreen(c, root, region, painted, t0);
    double figureMs = -1;
    if (clickX >= 0 && paintedMs >= 0) {
        const Clock::time_point clicked = Clock::now();
        click(c, root, clickX, clickY);
        figureMs = waitForScreen(c, root, region, figure, clicked);
    }
    double idlePercent = -1;
    if (idleSeconds > 0 && paintedMs >= 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1)); // let the click's work end
        const double before = cpuSeconds(pid);
        const Clock::time_point from = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        idlePercent = 100 * (cpuSeconds(pid) - before) / (msSince(from) / 1000);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    const long rss = peakRssKb(pid);
    const long anonymous = anonymousKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);

    std::printf("mapped_ms=%.1f painted_ms=%.1f", mappedMs, paintedMs);
    if (clickX >= 0)
        std::printf(" figure_ms=%.1f", figureMs);
    if (idleSeconds > 0)
        std::printf(" idle_cpu_pct=%.3f", idlePercent);
    std::printf(" peak_rss_kb=%ld anonymous_kb=%ld\n", rss, anonymous);
    return mappedMs >= 0 ? 0 : 1;
}
