// The game-state machine's front: requests states by name on the state graph.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/BaseController.h"

#include <string>
#include <string_view>

namespace Tolvane::Scripts {
class AnimatorWrapper;
}

namespace Tolvane::Scripts::Controllers {

// The game always stands in one named state, a node of the state graph. A
// request sets the trigger named after the target state; the graph takes the
// transition on its next update, running the left state's exit and the entered
// state's enter. CurrentState follows 0.1 s after a request.
class StateController : public BaseController {
    TOLVANE_BINDABLE(StateController)
public:
    // How long after a request CurrentState is brought up to date.
    static constexpr float kSwapDelay = 0.1f;

    // Authored: the wrapper of the object that carries the state graph.
    Engine::ObjectRef<AnimatorWrapper> m_animatorWrapper;

    void SetState(const std::string& stateName);
    // Cancels a pending request whose trigger is named CurrentState.
    void ResetCurrentState();

    const std::string& NextState() const { return m_nextState; }
    const std::string& CurrentState() const { return m_currentState; }

    // Raised when the graph has entered a state (from, to): the node actually
    // entered, not merely the one asked for.
    Engine::Event<const std::string&, const std::string&> OnStateEntered;
    // The state graph calls this as it enters a node.
    void NotifyEntered(std::string_view node);
    // The node the graph stands in now (empty before its first update).
    const std::string& EnteredState() const { return m_enteredState; }

protected:
    void Initialize() override;

private:
    Engine::Routine SwapDelayRoutine();

    std::string m_nextState;
    std::string m_currentState;
    std::string m_enteredState;
};

} // namespace Tolvane::Scripts::Controllers
