/*
 * Overrides call this base step for their signal bus; a colour set beforehand, as in
 * StateController, tints the start-up line.
 */
#include "game/frame/BaseController.h"

#include "engine/core/SceneObject.h"
#include "game/frame/LogController.h"

namespace Tolvane::Scripts::Controllers {

void BaseController::Initialize() {
    m_signalBus = Container->TryResolve<Engine::SignalBus>();
    LogController->Log("Initialization", GetObject().Name(), m_logColor);
}

} // namespace Tolvane::Scripts::Controllers
