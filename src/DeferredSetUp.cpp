// See DeferredSetUp.h.
#include "DeferredSetUp.h"

#include <exception>
#include <utility>

namespace tavolim {

// Runs a list of named steps at most once and turns anything they throw into a kept failure text.
// complete() takes the state from Pending through Running to Done, or by way of fail() to Failed.
DeferredSetUp::DeferredSetUp(std::function<void(const std::string &)> onFailure)
    : m_onFailure(std::move(onFailure))
{}

void DeferredSetUp::addStep(std::string name, std::function<void()> run)
{
    m_steps.push_back({std::move(name), std::move(run)});
}

bool DeferredSetUp::complete()
{
    if (m_state != State::Pending)
        return m_state == State::Done;
    m_state = State::Running;
    for (const Step &step : m_steps) {
        // Whatever a step throws ends here: a set-up left running would hold
        // the splash for ever.
        try {
            step.run();
        } catch (const std::exception &e) {
            fail(e.what());
            return false;
        } catch (...) {
            fail("the set-up step \"" + step.name + "\" failed");
            return false;
        }
    }
    m_state = State::Done;
    return true;
}

void DeferredSetUp::fail(std::string why)
{
    // State and text are set before the callback, so it can read both, and a complete() called
    // from it returns false.
    m_state = State::Failed;
    m_failure = std::move(why);
    if (m_onFailure)
        m_onFailure(*m_failure);
}

} // namespace tavolim
