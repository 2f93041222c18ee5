// One opened sound device that plays whole tones, as the tone player's worker
// thread uses it: every call may take as long as the device makes it take, so
// only that thread ever calls it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tavolim {

/// How a tone went.
enum class ToneResult {
    Played, ///< played out before the deadline
    Late,   ///< the device did not keep up (a stopped sound server): what was left is dropped,
            ///< and the device is tried again with the next tone
    Failed, ///< the device broke (vanished, disconnected): it is closed and opened afresh
};

class ToneOutput
{
public:
    virtual ~ToneOutput() = default;
    /// Sounds `frequency` Hz for `duration` ms and returns once the device has played it out.
    /// Gives up at `deadline` (microseconds on the monotonic clock, as TickClock counts them).
    virtual ToneResult play(std::int32_t frequency, std::int32_t duration,
                            std::int64_t deadline) = 0;
};

/// Opens the device; null when it does not open. Called on the worker thread.
using ToneOutputOpener = std::function<std::unique_ptr<ToneOutput>()>;

} // namespace tavolim
