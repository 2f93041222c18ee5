// The millisecond tick count and the sleep that the tone generator's waits are
// built on, behind an interface so tests can drive time by hand.
#pragma once

#include <cstdint>
#include <functional>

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
    /// Returns true as soon as `ready` does (it is asked about once a millisecond), or false
    /// once microseconds() has reached `deadline` first.
    virtual bool waitFor(std::int64_t deadline, const std::function<bool()> &ready);
};

/// The system's monotonic clock, which neither jumps nor goes back when the date is set.
class MonotonicTickClock final : public TickClock
{
public:
    std::uint32_t tickCount() override;
    void sleep(std::uint32_t milliseconds) override;
    std::int64_t microseconds() override;
    void sleepUntil(std::int64_t deadline) override;
};

} // namespace tavolim
