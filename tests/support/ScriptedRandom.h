// A random source whose draws are scripted: each random(n) takes the next
// value from the script (reduced modulo n); once the script is empty the draws
// count up (so a loop that waits for a different value always ends).
#pragma once

#include "logic/RandomSource.h"

#include <deque>

namespace tavolim::test {

class ScriptedRandom final : public RandomSource
{
public:
    std::deque<int> script;
    int reseeds = 0;
    int draws = 0;

    void reseed() override { ++reseeds; }
    int random(int n) override
    {
        ++draws;
        if (n <= 0)
            return 0;
        if (script.empty())
            return draws % n;
        const int v = script.front();
        script.pop_front();
        return ((v % n) + n) % n;
    }
};

} // namespace tavolim::test
