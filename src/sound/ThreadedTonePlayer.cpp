// The worker thread behind ThreadedTonePlayer and the bounded hand-over to it.
//
// The caller and the worker share one Worker record, kept alive by whichever
// of them lasts longer, and the record shares ownership of everything the
// worker reads: the device opener, the clock and the count of workers left
// behind. A worker stuck in a call that never returns is simply left behind
// with its record; once the call does return it reads only what it owns,
// closes its device and ends, however long ago the player and whoever made it
// have gone.
#include "sound/ThreadedTonePlayer.h"

#include "sound/TickClock.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace tavolim {

namespace {

struct Request
{
    bool tone = false; // false: only open the device
    std::int32_t frequency = 0;
    std::int32_t duration = 0;
    std::int64_t end = 0;      // when the tone should have ended
    std::int64_t deadline = 0; // when the device must have played it out
    std::uint64_t serial = 0;
};

// The workers of all players that have not yet closed their devices and left: the record
// is never destroyed, as a worker left behind may end while the process exits.
struct WorkersInside
{
    std::mutex mutex;
    std::condition_variable gone;
    int count = 0;
};

WorkersInside &workersInside()
{
    static WorkersInside *const workers = new WorkersInside;
    return *workers;
}

void countWorker(int change)
{
    WorkersInside &workers = workersInside();
    {
        std::lock_guard lock(workers.mutex);
        workers.count += change;
    }
    workers.gone.notify_all();
}

} // namespace

struct ThreadedTonePlayer::Worker
{
    ToneOutputOpener opener;
    std::shared_ptr<TickClock> clock;
    std::shared_ptr<std::atomic<int>> leftBehind; // counts this worker while it is left behind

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
};

void ThreadedTonePlayer::Worker::run()
{
    std::unique_ptr<ToneOutput> output;
    int lateInARow = 0;
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return pending || quit || abandoned; });
            if (abandoned || !pending)
                break;
            request = *pending;
            pending.reset();
        }
        if (!output)
            output = opener();
        if (isAbandoned())
            break;
        ToneResult result = output ? ToneResult::Played : ToneResult::Failed;
        if (output && request.tone) {
            // A tone whose time went by while the worker was busy is dropped, not played late.
            if (clock->microseconds() < request.end) {
                result = output->play(request.frequency, request.duration, request.deadline);
                if (isAbandoned())
                    break;
                if (result == ToneResult::Played && clock->microseconds() > request.deadline)
                    result = ToneResult::Late;
                lateInARow = result == ToneResult::Late ? lateInARow + 1 : 0;
            } else {
                result = ToneResult::Late;
            }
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
    if (isAbandoned())
        --*leftBehind;
    countWorker(-1);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    progress.notify_all();
}

ThreadedTonePlayer::ThreadedTonePlayer(ToneOutputOpener opener, std::shared_ptr<TickClock> clock)
    : m_clock(std::move(clock)), m_opener(std::move(opener)),
      m_leftBehind(std::make_shared<std::atomic<int>>(0))
{
    startWorker();
}

void ThreadedTonePlayer::startWorker()
{
    m_worker = std::make_shared<Worker>();
    m_worker->opener = m_opener;
    m_worker->clock = m_clock;
    m_worker->leftBehind = m_leftBehind;
    countWorker(+1);
    try {
        m_thread = std::thread([worker = m_worker] { worker->run(); });
    } catch (...) {
        countWorker(-1);
        throw;
    }
}

bool ThreadedTonePlayer::waitForAllWorkers(TickClock &clock, std::int64_t deadline)
{
    WorkersInside &workers = workersInside();
    std::unique_lock lock(workers.mutex);
    return clock.waitUntil(deadline, lock, workers.gone, [&workers] { return workers.count == 0; });
}

void ThreadedTonePlayer::leaveWorkerBehind()
{
    ++*m_leftBehind;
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
    leaveWorkerBehind();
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
    } else if (start - m_progressAt >= std::int64_t(ReplaceAfter) * 1000 &&
               *m_leftBehind < MaxLeftBehind) {
        leaveWorkerBehind();
        startWorker();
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
