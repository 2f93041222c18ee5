// The program's random generator.
#include "logic/RandomSource.h"

#include <chrono>

namespace tavolim {

ClockRandomSource::ClockRandomSource()
{
    reseed();
}

void ClockRandomSource::reseed()
{
    // Two reseeds within one clock tick must still give different sequences,
    // so the count of reseeds is mixed into the seed.
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<unsigned>(now), static_cast<unsigned>(now >> 32), ++m_reseeds};
    m_engine.seed(seq);
}

int ClockRandomSource::random(int n)
{
    if (n <= 0)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
}

} // namespace tavolim
