// The register of tone workers, one for the process.
#include "sound/ToneWorkers.h"

#include "sound/TickClock.h"

#include <condition_variable>
#include <mutex>

namespace tavolim::ToneWorkers {

namespace {

struct Register
{
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0; // started and not yet left
    int behind = 0; // of those, left behind by their player
};

// Never destroyed: a worker left behind may leave while the process exits.
Register &theRegister()
{
    static Register *const workers = new Register;
    return *workers;
}

template<typename Change>
void change(Change &&apply)
{
    Register &workers = theRegister();
    {
        std::lock_guard lock(workers.mutex);
        apply(workers);
    }
    workers.changed.notify_all();
}

} // namespace

void entering()
{
    change([](Register &w) { ++w.inside; });
}

void cancelled()
{
    change([](Register &w) { --w.inside; });
}

void left(bool wasLeftBehind)
{
    change([wasLeftBehind](Register &w) {
        --w.inside;
        if (wasLeftBehind)
            --w.behind;
    });
}

bool leaveBehind(bool evenOverTheCap)
{
    Register &workers = theRegister();
    std::lock_guard lock(workers.mutex);
    if (!evenOverTheCap && workers.behind >= MaxLeftBehind)
        return false;
    ++workers.behind;
    return true;
}

void keptAfterAll()
{
    change([](Register &w) { --w.behind; });
}

int count()
{
    Register &workers = theRegister();
    std::lock_guard lock(workers.mutex);
    return workers.inside;
}

int leftBehind()
{
    Register &workers = theRegister();
    std::lock_guard lock(workers.mutex);
    return workers.behind;
}

bool waitForAll(TickClock &clock, std::int64_t deadline)
{
    Register &workers = theRegister();
    std::unique_lock lock(workers.mutex);
    return clock.waitUntil(deadline, lock, workers.changed,
                           [&workers] { return workers.inside == 0; });
}

} // namespace tavolim::ToneWorkers
