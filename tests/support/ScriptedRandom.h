// A random source whose draws are scripted: each random(n) takes the next
// value from the script (reduced modulo n), and 0 once the script is empty.
// A long run of unscripted draws counts up instead, so that a loop waiting for
// a different value (a new figure) ends rather than hanging the test.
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
            return ++m_unscripted > 100 ? m_unscripted % n : 0;
        m_unscripted = 0;
        const int v = script.front();
        script.pop_front();
        return ((v % n) + n) % n;
    }

private:
    int m_unscripted = 0;
};

} // namespace tavolim::test
