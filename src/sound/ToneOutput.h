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
    /// Sounds `frequency` Hz for `duration` ms and returns once the device has taken the
    /// whole tone: played out, or queued right behind what the device holds already, so that
    /// the tones of a tune sound as one stream. Gives up at `deadline` (microseconds on the
    /// monotonic clock, as TickClock counts them).
    virtual ToneResult play(std::int32_t frequency, std::int32_t duration,
                            std::int64_t deadline) = 0;
    /// When the device will have played out what it holds, on the same clock; 0 when it holds
    /// nothing. A tone played before then follows with no gap; the worker calls stop() then.
    virtual std::int64_t playedOutAt() { return 0; }
    /// Ends the stream once it has played out, so that the next tone starts a new one.
    /// False when the device broke doing so.
    virtual bool stop() { return true; }
};

/// Opens the device; null when it does not open. Called on the worker thread.
using ToneOutputOpener = std::function<std::unique_ptr<ToneOutput>()>;

} // namespace tavolim
