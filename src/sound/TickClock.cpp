// The tick count and sleeps on CLOCK_MONOTONIC.
#include "sound/TickClock.h"

#include <algorithm>
#include <cerrno>
#include <time.h>

namespace tavolim {

namespace {

constexpr std::int64_t NanosecondsPerMicrosecond = 1000;
constexpr std::int64_t MicrosecondsPerSecond = 1000000;

std::int64_t monotonicMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * MicrosecondsPerSecond +
           now.tv_nsec / NanosecondsPerMicrosecond;
}

// An absolute sleep cannot drift when a signal interrupts it: it simply resumes.
void sleepUntilMonotonic(std::int64_t deadline)
{
    timespec until{};
    until.tv_sec = deadline / MicrosecondsPerSecond;
    until.tv_nsec = (deadline % MicrosecondsPerSecond) * NanosecondsPerMicrosecond;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace

bool TickClock::waitFor(std::int64_t deadline, const std::function<bool()> &ready)
{
    while (!ready()) {
        const std::int64_t now = microseconds();
        if (now >= deadline)
            return false;
        sleepUntil(std::min(deadline, now + 1000));
    }
    return true;
}

std::uint32_t MonotonicTickClock::tickCount()
{
    // Truncating to 32 bits is the wrap-around every reader of the count expects.
    return static_cast<std::uint32_t>(monotonicMicroseconds() / 1000);
}

void MonotonicTickClock::sleep(std::uint32_t milliseconds)
{
    sleepUntilMonotonic(monotonicMicroseconds() + std::int64_t(milliseconds) * 1000);
}

std::int64_t MonotonicTickClock::microseconds()
{
    return monotonicMicroseconds();
}

void MonotonicTickClock::sleepUntil(std::int64_t deadline)
{
    sleepUntilMonotonic(deadline);
}

} // namespace tavolim
