// What the caller's wait for a tone costs on the audio path: the context
// switches and processor time of the thread that calls play() (the window's
// thread) while the tone player's worker hands the tone to a device that takes
// real time, as a sound server does. The device is a stand-in that sleeps
// until the tone's end, so the numbers are the wait's own and not the sound
// library's. Usage: bench_tonewait [tone ms] [runs]   (default: 1000 ms, 5 runs)
#include "sound/ThreadedTonePlayer.h"
#include "sound/TickClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <time.h>
#include <vector>

using namespace tavolim;

namespace {

// Plays each tone by sleeping until it would have ended on a real device.
class RealTimeOutput final : public ToneOutput
{
public:
    ToneResult play(std::int32_t, std::int32_t duration, std::int64_t) override
    {
        timespec length{duration / 1000, long(duration % 1000) * 1000000L};
        while (clock_nanosleep(CLOCK_MONOTONIC, 0, &length, &length) != 0) {
        }
        return ToneResult::Played;
    }
};

struct Sample
{
    long voluntary;   // context switches the thread asked for (it blocked)
    long involuntary; // context switches forced on it
    double cpuMs;     // user + system time of the thread
};

Sample threadUsage()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {usage.ru_nvcsw, usage.ru_nivcsw, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double wallMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const int toneMs = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    auto clock = std::make_shared<MonotonicTickClock>();
    ThreadedTonePlayer player([] { return std::make_unique<RealTimeOutput>(); }, clock);
    player.open(500);

    std::printf("%5s %8s %10s %12s %8s\n", "run", "wall ms", "voluntary", "involuntary", "cpu ms");
    std::vector<long> switches;
    std::vector<double> cpu;
    for (int run = 1; run <= runs; ++run) {
        const Sample before = threadUsage();
        const double start = wallMs();
        player.play(440, toneMs);
        const double took = wallMs() - start;
        const Sample after = threadUsage();
        const long voluntary = after.voluntary - before.voluntary;
        switches.push_back(voluntary + after.involuntary - before.involuntary);
        cpu.push_back(after.cpuMs - before.cpuMs);
        std::printf("%5d %8.1f %10ld %12ld %8.2f\n", run, took, voluntary,
                    after.involuntary - before.involuntary, after.cpuMs - before.cpuMs);
    }
    std::sort(switches.begin(), switches.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("tone %d ms, median of %d: %ld context switches, %.2f ms cpu on the caller's "
                "thread\n",
                toneMs, runs, switches[switches.size() / 2], cpu[cpu.size() / 2]);
    return 0;
}
