#include "game/frame/StateController.h"

#include "game/frame/AnimatorWrapper.h"
#include "game/frame/LogController.h"

namespace Tolvane::Scripts::Controllers {

void StateController::Initialize() {
    m_logColor = Engine::Color{0.55f, 0.85f, 1.0f, 1.0f};
    BaseController::Initialize();
}

void StateController::SetState(const std::string& stateName) {
    m_nextState = stateName;
    StartRoutine(SwapDelayRoutine());
    if (AnimatorWrapper* wrapper = m_animatorWrapper.Get()) {
        wrapper->SetTrigger(stateName);
    }
    if (!m_currentState.empty()) {
        LogController->Log("Switched: " + m_currentState + " -> " + m_nextState, "StateController",
                           m_logColor);
    }
}

void StateController::ResetCurrentState() {
    if (AnimatorWrapper* wrapper = m_animatorWrapper.Get()) {
        wrapper->ResetTrigger(m_currentState);
    }
}

void StateController::NotifyEntered(std::string_view node) {
    const std::string from = m_enteredState;
    m_enteredState = std::string(node);
    OnStateEntered.Invoke(from, m_enteredState);
}

// Each request starts its own delay. CurrentState then names the state the
// graph has really entered: a request still pending (no transition from the
// current node) must not make the game believe it switched.
Engine::Routine StateController::SwapDelayRoutine() {
    co_await Engine::WaitSeconds{kSwapDelay};
    m_currentState = m_enteredState.empty() ? m_nextState : m_enteredState;
}

} // namespace Tolvane::Scripts::Controllers
