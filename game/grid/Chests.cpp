/*
 * Moves the target chest by the base rule first, then asks for the main-game camera to go to the
 * destination cell's height.
 */
#include "game/grid/Chests.h"

#include "game/presentation/camera/CameraController.h"

namespace Tolvane::Scripts::GridObjects::Objects {

namespace {
constexpr float kCameraFollowDuration = 1.0f;
}

void TargetChestObject::MoveTo(GridObjects::GridCell& cell, Enums::Direction tiltDirection, float duration,
                               bool applyTilt, Engine::Tweening::Ease easing) {
    GridObject::MoveTo(cell, tiltDirection, duration, applyTilt, easing);
    if (!CameraController) {
        return;
    }
    // The first main-game placement ends the search, so one move makes at most one request; with
    // none, the camera stays put.
    for (const Camera::CameraPlacement& placement : CameraController->m_currentCamerasPlacements) {
        if (placement.CameraPlace == Enums::CameraPlace::MainGame) {
            CameraController->SetVerticalPos(Enums::CameraPlace::MainGame, cell.Position().y,
                                             kCameraFollowDuration);
            return;
        }
    }
}

} // namespace Tolvane::Scripts::GridObjects::Objects
