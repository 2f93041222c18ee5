// The process's register of tone workers: every worker thread of every tone
// player is in it from the moment its thread is about to start until it has
// closed its device and is leaving. It holds the cap on workers left behind
// stuck in a device and the wait for all of them at the process's exit.
#pragma once

#include <cstdint>

namespace tavolim {

class TickClock;

namespace ToneWorkers {

/// Workers left behind, still inside a call into their device, at most at one time in the
/// whole process; beyond that a stuck worker is kept rather than replaced.
inline constexpr int MaxLeftBehind = 2;

/// A worker's thread is about to start. Paired with left(), or with cancelled() when the
/// thread could not be started.
void entering();
void cancelled();

/// The worker has closed its device and is leaving; `wasLeftBehind` as leaveBehind() made it.
void left(bool wasLeftBehind);

/// Counts one more worker as left behind and returns true; when MaxLeftBehind are already,
/// counts nothing and returns false, unless `evenOverTheCap` (a player that is ending cannot
/// keep its worker).
bool leaveBehind(bool evenOverTheCap);
/// Takes back a leaveBehind() whose worker was kept after all.
void keptAfterAll();

/// Workers in the register now, and of them those left behind.
int count();
int leftBehind();

/// Waits until no worker is left in the register, or until `deadline` on `clock`.
/// True when none is left.
bool waitForAll(TickClock &clock, std::int64_t deadline);

} // namespace ToneWorkers

} // namespace tavolim
