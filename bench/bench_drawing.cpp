// Times one drawing (DesenhaTudo plus the buffer swap, finished on the GPU)
// on the real panel, and the OpenGL panel's set-up from construction to
// AfterLoad. Prints medians and the 99th percentile in milliseconds.
#include "OGLPanel.h"
#include "untPrincipal.h"
#include "vcl/Controls.h"
#include "vcl/TForm.h"

#include <GL/gl.h>
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace tavolim;
using Clock = std::chrono::steady_clock;

namespace {

// Takes the samples by value, so sorting leaves the caller's vector in its own order. Picks one
// real sample by rounding the rank, without interpolating: with 20 samples, q 0.5 gives index 10
// and q 0.99 gives 19, the largest. v must hold at least one sample.
double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5));
    return v[i];
}

double ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int drawings = argc > 1 ? std::atoi(argv[1]) : 1000;

    std::vector<double> setup;
    for (int i = 0; i < 20; ++i) {
        TForm form;
        const Clock::time_point t0 = Clock::now();
        auto *panel = new TOGLPanel(&form);
        panel->setGeometry(8, 16, 300, 300);
        Clock::time_point loaded;
        // Set before Loaded(), because the time is read as soon as that call returns: the callback
        // has to have filled in loaded by then.
        panel->AfterLoad = [&](QObject *) { loaded = Clock::now(); };
        panel->Loaded();
        setup.push_back(ms(t0, loaded));
    }

    TForm1 window;
    window.show();
    window.Panel1->hide();
    // Delivers the events pending from show() and hide() now, so that they do not fall into the
    // first timed drawing.
    QCoreApplication::processEvents();
    std::vector<double> draw;
    for (int i = 0; i < drawings; ++i) {
        const Clock::time_point t0 = Clock::now();
        window.DesenhaTudo();
        // Blocks until OpenGL has carried out its commands; without it the clock could stop while
        // drawing is still queued.
        glFinish();
        draw.push_back(ms(t0, Clock::now()));
    }

    std::printf("renderer=%s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("panel_setup_median_ms=%.3f panel_setup_p99_ms=%.3f\n", quantile(setup, 0.5),
                quantile(setup, 0.99));
    std::printf("drawing_median_ms=%.3f drawing_p99_ms=%.3f drawings=%d\n", quantile(draw, 0.5),
                quantile(draw, 0.99), drawings);
    return 0;
}
