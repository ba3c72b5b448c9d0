/*
 * Makes a new level instance ready for play as it wakes. The base class prepares the grid first;
 * the targets are then handed to the play controller, and the swipe handler is created at the
 * middle of the level.
 */
#include "game/levels/play/LevelObject.h"

#include "engine/core/SceneObject.h"
#include "game/frame/UtilityConfig.h"
#include "game/grid/GridObject.h"
#include "game/grid/Mechanisms.h"
#include "game/grid/PlatformObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/levels/play/SwipeRotateHandler.h"

namespace Tolvane::Scripts {

void LevelObject::Awake() {
    LevelGrid::Awake();
    if (MainGameController) {
        for (GridObjects::PlatformObject* platform : PlatformsObjectsList()) {
            for (GridObjects::GridObject* object : platform->GridObjectsList()) {
                // Layer lists may hold empty or dead entries, which must not be registered as
                // targets.
                if (object == nullptr || !object->IsAlive()) {
                    continue;
                }
                if (auto* target = object->GetComponent<GridObjects::Objects::TargetObject>()) {
                    MainGameController->AddTarget(*target);
                }
            }
        }
    }
    if (PlatformsObjectsList().empty() || !UtilityConfig || !UtilityConfig->SwipeRotateHandler) {
        return;
    }
    // Cells are one unit wide, so half the size of the first platform is the middle: a size of 7
    // gives 3.5. LevelTurningCentre computes the same point for the camera, and the two must stay
    // in step.
    const float half = static_cast<float>(PlatformsObjectsList().front()->PlatformSize) * 0.5f;
    Engine::SceneObject& handler = Container->Instantiate(
        "SwipeRotateHandler", UtilityConfig->SwipeRotateHandler, Engine::Vector3(half, 0.0f, half),
        Engine::Quaternion(1, 0, 0, 0), &GetObject());
    m_swipeHandler = handler.GetComponent<SwipeRotateHandler>();
}

} // namespace Tolvane::Scripts
