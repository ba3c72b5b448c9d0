#pragma once

// The authored camera rig: the real camera with its brain, and one virtual
// camera per camera place with its pose, lens, blends and layer set.

#include "game/frame/Enums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane::Engine {
class Scene;
}
namespace Tolvane::Scripts::Controllers {
class CameraController;
}

namespace Tolvane::Scripts::Camera {

struct PlacementPose {
    Enums::CameraPlace place;
    float position[3];
    float lookAt[3];
    float fieldOfView;
    std::uint32_t layerMask;
    // Set for places that swap the real camera's layers while live (see
    // SetVirtualCamerasMask); 0 for none.
    std::uint32_t maskWhileLive;
};

// One row per camera place, in CameraPlace order.
const std::vector<PlacementPose>& AuthoredPlacements();

// Creates the real camera and the virtual cameras in `scene` and fills the
// controller's placements; the start place is the main game.
void BuildCameraRig(Engine::Scene& scene, Controllers::CameraController& cameras);

} // namespace Tolvane::Scripts::Camera
