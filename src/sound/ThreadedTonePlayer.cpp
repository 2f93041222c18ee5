// The worker thread behind ThreadedTonePlayer and the bounded hand-over to it.
//
// The caller and the worker share one Worker record, kept alive by whichever
// of them lasts longer, and the record shares ownership of everything the
// worker reads: the device opener, the clock and the count of workers left
// behind in the register of workers. A worker stuck in a call that never returns is simply left
// behind with its record; once the call does return it reads only what it owns, closes its device
// and ends, however long ago the player and whoever made it have gone.
#include "sound/ThreadedTonePlayer.h"

#include "sound/TickClock.h"
#include "sound/ToneWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>

namespace tavolim {

namespace {

struct Request
{
    bool tone = false; // false: only open the device
    std::int32_t frequency = 0;
    std::int32_t duration = 0;
    std::int64_t end = 0;      // when the tone should have ended
    std::int64_t deadline = 0; // when the device must have taken it
    std::uint64_t serial = 0;
};

} // namespace

struct ThreadedTonePlayer::Worker
{
    ToneOutputOpener opener;
    std::shared_ptr<TickClock> clock;

    std::mutex mutex;
    std::condition_variable wake;     // a request, or the end, for the worker
    std::condition_variable progress; // a request finished, or the worker gone, for the caller
    std::optional<Request> pending;   // handed over, not yet taken (guarded by mutex)
    bool quit = false;                // leave once nothing is pending (guarded by mutex)
    bool abandoned = false;           // nobody is left to hand tones over (guarded by mutex)

    // Read without the mutex too; `finished` and `done` change only under it, so that a
    // caller waiting on `progress` for them cannot miss the change.
    std::atomic<std::uint64_t> handed{0};   // serial of the last request handed over
    std::atomic<std::uint64_t> finished{0}; // serial of the last request finished or dropped
    std::atomic<bool> deviceOpen{false};    // the device was open after the last request
    std::atomic<bool> inTime{false};        // the last tone was played before its deadline
    std::atomic<bool> done{false};          // the thread has left its loop

    bool isAbandoned()
    {
        std::lock_guard lock(mutex);
        return abandoned;
    }

    void run();
    ToneResult playTone(ToneOutput &output, const Request &request);
};

void ThreadedTonePlayer::Worker::run()
{
    std::unique_ptr<ToneOutput> output;
    int lateInARow = 0;
    std::int64_t lastEnd = 0; // when the last tone handed over was to end
    for (;;) {
        // The tones of a tune are one stream: a tone handed over before the device has played
        // out what it holds follows it with no gap. None by then, and the tune is over.
        std::int64_t playedOut = output ? output->playedOutAt() : 0;
        if (playedOut > 0)
            playedOut = std::max(playedOut, lastEnd + std::int64_t(NextToneWait) * 1000);
        Request request;
        bool tuneOver = false;
        {
            std::unique_lock lock(mutex);
            const auto ready = [this] { return pending || quit || abandoned; };
            if (playedOut > 0)
                tuneOver = !clock->waitUntil(playedOut, lock, wake, ready);
            else
                wake.wait(lock, ready);
            if (!tuneOver) {
                if (abandoned || !pending)
                    break;
                request = *pending;
                pending.reset();
                if (request.tone)
                    lastEnd = request.end;
            }
        }
        if (tuneOver) {
            if (!output->stop())
                output.reset();
            deviceOpen = output != nullptr;
            continue;
        }
        const bool fresh = !output;
        if (!output)
            output = opener();
        if (isAbandoned())
            break;
        ToneResult result = output ? ToneResult::Played : ToneResult::Failed;
        if (output && request.tone) {
            result = playTone(*output, request);
            // A device that breaks at once, though it was fine at the last tune, has lost its
            // sound server since (restarted): a new connection may still play the tone.
            if (result == ToneResult::Failed && !fresh && clock->microseconds() < request.end) {
                output.reset();
                output = opener();
                if (output)
                    result = playTone(*output, request);
            }
            if (isAbandoned())
                break;
            lateInARow = result == ToneResult::Late ? lateInARow + 1 : 0;
        }
        // A broken device is opened afresh for the next request; a late one is tried again,
        // a few times.
        if (result == ToneResult::Failed || lateInARow >= LateTonesBeforeReopening) {
            output.reset();
            lateInARow = 0;
        }
        deviceOpen = output != nullptr;
        inTime = result == ToneResult::Played;
        {
            std::lock_guard lock(mutex);
            finished = request.serial;
        }
        progress.notify_all();
    }
    // Closing may block too; nobody waits for it any more.
    output.reset();
    ToneWorkers::left(isAbandoned());
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    progress.notify_all();
}

ToneResult ThreadedTonePlayer::Worker::playTone(ToneOutput &output, const Request &request)
{
    // A tone whose time went by while the worker was busy is dropped, not played late.
    if (clock->microseconds() >= request.end)
        return ToneResult::Late;
    const ToneResult result = output.play(request.frequency, request.duration, request.deadline);
    if (result == ToneResult::Played && clock->microseconds() > request.deadline)
        return ToneResult::Late;
    return result;
}

ThreadedTonePlayer::ThreadedTonePlayer(ToneOutputOpener opener, std::shared_ptr<TickClock> clock)
    : m_clock(std::move(clock)), m_opener(std::move(opener))
{
    if (!startWorker(m_worker, m_thread))
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "no thread for the tone worker");
}

bool ThreadedTonePlayer::startWorker(std::shared_ptr<Worker> &worker, std::thread &thread)
{
    try {
        auto fresh = std::make_shared<Worker>();
        fresh->opener = m_opener;
        fresh->clock = m_clock;
        ToneWorkers::entering();
        try {
            thread = std::thread([fresh] { fresh->run(); });
        } catch (...) {
            ToneWorkers::cancelled();
            throw;
        }
        worker = std::move(fresh);
        return true;
    } catch (const std::exception &) {
        // No thread or no memory to be had: nothing has changed.
        return false;
    }
}

bool ThreadedTonePlayer::replaceWorker()
{
    if (!ToneWorkers::leaveBehind(false))
        return false;
    std::shared_ptr<Worker> worker;
    std::thread thread;
    if (!startWorker(worker, thread)) {
        ToneWorkers::keptAfterAll();
        return false;
    }
    abandonWorker();
    m_worker = std::move(worker);
    m_thread = std::move(thread);
    return true;
}

bool ThreadedTonePlayer::waitForAllWorkers(TickClock &clock, std::int64_t deadline)
{
    return ToneWorkers::waitForAll(clock, deadline);
}

void ThreadedTonePlayer::abandonWorker()
{
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->abandoned = true;
        m_worker->pending.reset();
    }
    m_worker->wake.notify_one();
    m_thread.detach();
}

ThreadedTonePlayer::~ThreadedTonePlayer()
{
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->quit = true;
        m_worker->pending.reset();
    }
    m_worker->wake.notify_one();
    if (waitForWorker(m_clock->microseconds() + std::int64_t(ExitWait) * 1000,
                      [worker = m_worker.get()] { return worker->done.load(); })) {
        m_thread.join();
        return;
    }
    ToneWorkers::leaveBehind(true);
    abandonWorker();
}

bool ThreadedTonePlayer::waitForWorker(std::int64_t deadline, const std::function<bool()> &ready)
{
    std::unique_lock lock(m_worker->mutex);
    return m_clock->waitUntil(deadline, lock, m_worker->progress, ready);
}

bool ThreadedTonePlayer::busy() const
{
    return m_worker->finished < m_worker->handed;
}

std::uint64_t ThreadedTonePlayer::hand(bool tone, std::int32_t frequency, std::int32_t duration,
                                       std::int64_t end)
{
    const std::uint64_t serial = m_worker->handed + 1;
    {
        std::lock_guard lock(m_worker->mutex);
        // A request still waiting to be taken is replaced: its caller has stopped waiting.
        m_worker->pending = Request{
            tone, frequency, duration, end, end + std::int64_t(FinishMargin) * 1000, serial};
        m_worker->handed = serial;
    }
    m_worker->wake.notify_one();
    return serial;
}

ThreadedTonePlayer::OpenResult ThreadedTonePlayer::open(std::int32_t wait)
{
    const std::int64_t start = m_clock->microseconds();
    m_finishedSeen = m_worker->finished;
    m_progressAt = start;
    const std::uint64_t serial = hand(false, 0, 0, start);
    Worker *worker = m_worker.get();
    if (!waitForWorker(start + std::int64_t(wait) * 1000,
                       [worker, serial] { return worker->finished >= serial; }))
        return OpenResult::NoAnswer;
    return worker->deviceOpen ? OpenResult::Opened : OpenResult::Failed;
}

void ThreadedTonePlayer::play(std::int32_t frequency, std::int32_t duration)
{
    const std::int64_t start = m_clock->microseconds();
    if (duration <= 0)
        return;
    const std::int64_t end = start + std::int64_t(duration) * 1000;
    // A worker that has finished nothing for a while, though handed a request, is stuck in
    // the device: a new one takes over.
    if (!busy() || m_worker->finished != m_finishedSeen) {
        m_finishedSeen = m_worker->finished;
        m_progressAt = start;
    } else if (start - m_progressAt >= std::int64_t(ReplaceAfter) * 1000 && replaceWorker()) {
        m_finishedSeen = 0;
        m_progressAt = start;
        m_keepingTime = false;
    }
    Worker *worker = m_worker.get();
    // A worker still busy with an earlier request is behind: no margin for this tone. One
    // that has just played a tone in time earns the margin back.
    if (busy())
        m_keepingTime = false;
    else if (worker->inTime)
        m_keepingTime = true;
    const std::uint64_t serial = hand(true, frequency, duration, end);
    const std::int64_t waitUntil = m_keepingTime ? end + std::int64_t(FinishMargin) * 1000 : end;
    const bool finished =
        waitForWorker(waitUntil, [worker, serial] { return worker->finished >= serial; });
    if (finished)
        m_keepingTime = worker->inTime;
    else if (m_clock->microseconds() >= end)
        m_keepingTime = false;
    m_clock->sleepUntil(end);
}

} // namespace tavolim
