// The tick count and sleeps on CLOCK_MONOTONIC.
#include "sound/TickClock.h"

#include <cerrno>
#include <chrono>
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

bool MonotonicTickClock::waitUntil(std::int64_t deadline, std::unique_lock<std::mutex> &lock,
                                   std::condition_variable &wake,
                                   const std::function<bool()> &ready)
{
    // steady_clock counts CLOCK_MONOTONIC, and a wait until one of its time points is a
    // single blocking wait on that clock (pthread_cond_clockwait): it wakes when notified or
    // at the deadline, and a spurious wake-up only asks `ready` again.
    static_assert(std::chrono::steady_clock::is_steady);
    const std::chrono::steady_clock::time_point until{std::chrono::microseconds(deadline)};
    return wake.wait_until(lock, until, ready);
}

} // namespace tavolim
