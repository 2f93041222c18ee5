// How long PlayTone really holds its caller against the duration asked for,
// and how much processor time it burns while waiting, on the path chosen at
// start-up. Usage: bench_playtone [ALSA device] (default: "default").
#include "sound/ToneDevices.h"
#include "sound/untPCSpeaker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace tavolim;

namespace {

struct Case
{
    int frequency;
    int duration; // ms
    int runs;
};

// Counts every thread of the process, so work done on a thread other than the caller's is included
// and the share of wall time can exceed 100 %.
double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string device = argc > 1 ? argv[1] : "default";
    // Done once before the loop, which keeps the set-up cost out of every timing.
    const TonePath path = InitToneGenerator(device);
    std::printf("path: %s (%s)\n", path == TonePath::Audio ? "audio" : "speaker",
                DescribeToneDevices().c_str());

    // The shortest tone gets the most runs. The durations asked for add up to 7150 ms, the least
    // the whole table should take.
    const Case cases[] = {{880, 1, 50},   {440, 20, 30}, {220, 200, 10},
                          {880, 200, 10}, {220, 400, 5}, {19, 100, 5}};
    std::printf("%6s %6s %5s %10s %10s %10s %7s %12s\n", "f/Hz", "d/ms", "runs", "min+ms",
                "median+ms", "worst+ms", "short", "cpu/wall %");
    for (const Case &c : cases) {
        std::vector<double> excess;
        int shorter = 0;
        double cpu = 0;
        double wall = 0;
        for (int run = 0; run < c.runs; ++run) {
            // The processor readings enclose the clock readings, so getrusage's own time stays out
            // of the wall time.
            const double cpuBefore = cpuMilliseconds();
            const auto before = std::chrono::steady_clock::now();
            PlayTone(c.frequency, c.duration);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - before;
            cpu += cpuMilliseconds() - cpuBefore;
            wall += took.count();
            // Negative when PlayTone returns early: 19.9 ms for a 20 ms tone gives -0.1 and also
            // counts as short.
            excess.push_back(took.count() - c.duration);
            if (took.count() < c.duration)
                ++shorter;
        }
        // Once sorted, the first, middle and last entries are the minimum, median and worst; 5
        // runs take index 2, 50 runs index 25.
        std::sort(excess.begin(), excess.end());
        std::printf("%6d %6d %5d %10.3f %10.3f %10.3f %7d %12.2f\n", c.frequency, c.duration,
                    c.runs, excess.front(), excess[excess.size() / 2], excess.back(), shorter,
                    100.0 * cpu / wall);
    }
    return 0;
}
