// Tones played by a worker thread that owns the sound device, so that the
// caller's wait for a tone is bounded by the clock whatever the device or the
// sound server behind it does: a server that is stopped, a device that
// vanishes, a call into the sound library that never returns.
#pragma once

#include "sound/ToneOutput.h"
#include "sound/TonePlayer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace tavolim {

class TickClock;

class ThreadedTonePlayer final : public TonePlayer
{
public:
    /// How long play() waits past a tone's end for the device to take the last of the tone.
    /// Only while the device keeps time: after a tone that the device did not finish by then,
    /// and while the worker is still busy with an earlier request, play() returns at the
    /// tone's end, until a tone is played in time again.
    static constexpr std::int32_t FinishMargin = 200;
    /// Tones in a row that a device may play late before it is closed and opened afresh: a
    /// stopped sound server keeps its connections, one that went away may not answer them.
    static constexpr int LateTonesBeforeReopening = 3;
    /// How long a worker may go without finishing a request before a new worker, with the
    /// device opened afresh, takes the tones in its place; the old one is left behind to
    /// close its device whenever the call returns (a plugin can wedge in a call to a sound
    /// server that has gone away). When ToneWorkers::MaxLeftBehind are left behind already,
    /// or no thread is to be had, the stuck worker is kept and tones are held silent.
    static constexpr std::int32_t ReplaceAfter = 1000;
    /// How long past a tone's end the worker keeps the device's stream going for the next
    /// tone of the tune, at least: a device that plays out at once (a file) is not stopped
    /// between two tones either, nor one whose caller, on a busy machine, hands the next tone
    /// over late. A stream ended between two tones loses the rest of the tune through
    /// PulseAudio, which does not play a new stream on an idle sink for about a second.
    static constexpr std::int32_t NextToneWait = 500;
    /// How long the destructor waits for the worker to leave before leaving it behind.
    static constexpr std::int32_t ExitWait = 250;

    enum class OpenResult {
        Opened,
        Failed,
        NoAnswer, ///< still opening when the wait ended; tones go to it once it is open
    };

    /// The device is opened by `opener` on the worker thread: at open(), or at the first tone,
    /// and again at the tone after a failure. The player and its workers share `clock` and
    /// the opener: a worker left behind keeps them for as long as it lasts. Throws
    /// std::system_error when no thread is to be had for the worker.
    ThreadedTonePlayer(ToneOutputOpener opener, std::shared_ptr<TickClock> clock);
    /// Waits up to ExitWait for a tone still being played; a worker stuck in the device
    /// after that is left behind to close it whenever its call returns.
    ~ThreadedTonePlayer() override;
    ThreadedTonePlayer(const ThreadedTonePlayer &) = delete;
    ThreadedTonePlayer &operator=(const ThreadedTonePlayer &) = delete;

    /// Opens the device now, waiting `wait` ms at most for the answer.
    OpenResult open(std::int32_t wait);

    /// Hands the tone to the worker and returns when the device has taken it, never
    /// sooner than `duration` ms after the call and never later than FinishMargin ms after
    /// that. A tone that comes while the worker is still busy with an earlier one waits for
    /// it; one whose time has passed before the worker is free is dropped, and the caller
    /// is held for its duration all the same.
    void play(std::int32_t frequency, std::int32_t duration) override;

    /// True while a tone or an open handed to the worker has not finished.
    bool busy() const;

    /// Waits until the workers of every player, those left behind included, have closed
    /// their devices and left, or until `deadline` on `clock`. True when none is left.
    /// (ToneWorkers::waitForAll.)
    static bool waitForAllWorkers(TickClock &clock, std::int64_t deadline);

private:
    struct Worker;
    /// Starts a worker with its thread; on failure (no thread, no memory) changes nothing.
    bool startWorker(std::shared_ptr<Worker> &worker, std::thread &thread);
    /// Leaves the stuck worker behind for a new one, when one may be left behind and a new
    /// one can be had; otherwise keeps it.
    bool replaceWorker();
    /// Tells the worker nobody hands it tones any more, and lets its thread go.
    void abandonWorker();

    std::uint64_t hand(bool tone, std::int32_t frequency, std::int32_t duration, std::int64_t end);
    /// Blocks on the clock until `ready` (asked with the worker's mutex held) or `deadline`.
    bool waitForWorker(std::int64_t deadline, const std::function<bool()> &ready);

    std::shared_ptr<TickClock> m_clock;
    std::shared_ptr<Worker> m_worker;
    std::thread m_thread;
    bool m_keepingTime = true;        // the last tone finished within its margin
    std::uint64_t m_finishedSeen = 0; // the worker's last finished request, when last looked at
    std::int64_t m_progressAt = 0;    // when the worker was last seen idle or getting on
    ToneOutputOpener m_opener;
};

} // namespace tavolim
