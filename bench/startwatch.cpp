// Start-up watcher for the benchmarks: runs a program and reports, from the
// moment it is started, when its top-level window is mapped (an X MapNotify)
// and, optionally, after clicking at a point, when a drawn figure (grey panel
// with black outlines) first shows on screen inside a region, plus the program's peak
// resident memory. Usage:
//   startwatch [--click X Y --region X Y W H] -- program [args...]
// Prints: mapped_ms=<n> [figure_ms=<n>] peak_rss_kb=<n>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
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

// The figure is on screen when the region is mostly the panel's grey and has
// black outlines in it (the splash over it is white with black letters).
bool figureShown(xcb_connection_t *c, xcb_window_t root, int x, int y, int w, int h)
{
    xcb_get_image_cookie_t ck = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, w, h, ~0u);
    xcb_get_image_reply_t *r = xcb_get_image_reply(c, ck, nullptr);
    if (!r)
        return false;
    const uint8_t *p = xcb_get_image_data(r);
    const int len = xcb_get_image_data_length(r);
    int black = 0, grey = 0;
    for (int i = 0; i + 3 < len; i += 4) {
        if (p[i] < 16 && p[i + 1] < 16 && p[i + 2] < 16)
            ++black;
        else if (p[i] == 204 && p[i + 1] == 204 && p[i + 2] == 204)
            ++grey;
    }
    free(r);
    return black > 0 && grey > len / 4 / 2;
}

void click(xcb_connection_t *c, xcb_window_t root, int x, int y)
{
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, x, y, 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

} // namespace

int main(int argc, char **argv)
{
    int clickX = -1, clickY = -1, rx = 0, ry = 0, rw = 0, rh = 0;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (!std::strcmp(argv[i], "--click") && i + 2 < argc) {
            clickX = std::atoi(argv[++i]);
            clickY = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--region") && i + 4 < argc) {
            rx = std::atoi(argv[++i]);
            ry = std::atoi(argv[++i]);
            rw = std::atoi(argv[++i]);
            rh = std::atoi(argv[++i]);
        }
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: startwatch [--click X Y --region X Y W H] -- program...\n");
        return 2;
    }
    char **program = argv + i + 1;

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startwatch: no X display\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const Clock::time_point t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(program[0], program);
        _exit(127);
    }

    double mappedMs = -1;
    while (mappedMs < 0) {
        xcb_generic_event_t *e = xcb_wait_for_event(c);
        if (!e)
            break;
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
            if (!m->override_redirect)
                mappedMs = msSince(t0);
        }
        free(e);
    }

    double figureMs = -1;
    if (clickX >= 0 && rw > 0) {
        // Wait until the splash is drawn, then click it away.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const Clock::time_point t1 = Clock::now();
        click(c, root, clickX, clickY);
        while (msSince(t1) < 10000) {
            if (figureShown(c, root, rx, ry, rw, rh)) {
                figureMs = msSince(t1);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    const long rss = peakRssKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);

    std::printf("mapped_ms=%.1f", mappedMs);
    if (clickX >= 0)
        std::printf(" figure_ms=%.1f", figureMs);
    std::printf(" peak_rss_kb=%ld\n", rss);
    return mappedMs >= 0 ? 0 : 1;
}
