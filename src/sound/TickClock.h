// The millisecond tick count, the sleeps and the waits that the tone
// generator's timing is built on, behind an interface so tests can drive time
// by hand.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace tavolim {

class TickClock
{
public:
    virtual ~TickClock() = default;
    /// Milliseconds since an arbitrary moment, as an unsigned 32-bit count that wraps around.
    virtual std::uint32_t tickCount() = 0;
    /// Gives up the processor for about the given number of milliseconds.
    virtual void sleep(std::uint32_t milliseconds) = 0;
    /// The same clock to the microsecond, never wrapping.
    virtual std::int64_t microseconds() = 0;
    /// Returns once microseconds() has reached `deadline`; at once when it already has.
    virtual void sleepUntil(std::int64_t deadline) = 0;
    /// Waits, with `lock` held on the mutex that guards what `ready` reads, until `ready`
    /// holds or microseconds() has reached `deadline`; returns what `ready` says then. The
    /// thread that makes `ready` hold changes its state under that mutex and notifies `wake`;
    /// the wait blocks until then, with no polling.
    virtual bool waitUntil(std::int64_t deadline, std::unique_lock<std::mutex> &lock,
                           std::condition_variable &wake, const std::function<bool()> &ready) = 0;
};

/// The system's monotonic clock, which neither jumps nor goes back when the date is set.
class MonotonicTickClock final : public TickClock
{
public:
    std::uint32_t tickCount() override;
    void sleep(std::uint32_t milliseconds) override;
    std::int64_t microseconds() override;
    void sleepUntil(std::int64_t deadline) override;
    bool waitUntil(std::int64_t deadline, std::unique_lock<std::mutex> &lock,
                   std::condition_variable &wake, const std::function<bool()> &ready) override;
};

} // namespace tavolim
