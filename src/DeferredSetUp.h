// The part of the main window's set-up that waits until the window is on
// screen: named steps, run once and in order through one entry, that end
// either done or failed, never half-way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavolim {

class DeferredSetUp
{
public:
    enum class State {
        Pending, ///< nothing run yet
        Running, ///< a step is running
        Done,    ///< every step has run
        Failed,  ///< a step failed; nothing is tried again
    };

    /// \a onFailure is called once, with the failure's text, when a step fails.
    explicit DeferredSetUp(std::function<void(const std::string &why)> onFailure);

    /// Adds a step after those added before.
    void addStep(std::string name, std::function<void()> run);

    /// The one way in: the first call runs the steps and every call says
    /// whether the set-up is done. A step that throws fails the set-up: the
    /// steps after it are not run, the failure's text is kept and given to
    /// onFailure, and later calls return false without trying again. A call
    /// made from inside a step returns false.
    bool complete();

    State state() const { return m_state; }
    bool done() const { return m_state == State::Done; }
    /// The text of the failure, once a step has failed.
    const std::optional<std::string> &failure() const { return m_failure; }

private:
    struct Step
    {
        std::string name;
        std::function<void()> run;
    };
    void fail(std::string why);

    std::vector<Step> m_steps;
    std::function<void(const std::string &)> m_onFailure;
    State m_state = State::Pending;
    std::optional<std::string> m_failure;
};

} // namespace tavolim
