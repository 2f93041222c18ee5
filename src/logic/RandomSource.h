// The random draws of the exercise (figure, colour, painted parts, faces,
// wording) go through this seam so tests can script them.
#pragma once

#include <random>

namespace tavolim {

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    /// Reseeds the generator from the clock; called before each group of draws.
    virtual void reseed() = 0;
    /// A uniform whole number from 0 to n - 1 (0 when n <= 0).
    virtual int random(int n) = 0;
};

/// The program's generator: a Mersenne twister reseeded from a high-resolution clock.
class ClockRandomSource final : public RandomSource
{
public:
    ClockRandomSource();
    void reseed() override;
    int random(int n) override;

private:
    std::mt19937 m_engine;
    unsigned m_reseeds = 0;
};

} // namespace tavolim
