#pragma once

// Switches groups of scene decoration on and off with the camera place: each
// group belongs to the place whose layer set equals the group's exactly.

#include "engine/core/ObjectRef.h"
#include "engine/core/SceneObject.h"
#include "game/frame/BaseController.h"

#include <cstdint>
#include <vector>

namespace Tolvane::Scripts::Camera {

struct ObjectsGroup {
    std::uint32_t LayerMask = 0;
    std::vector<Engine::ObjectRef<Engine::SceneObject>> ObjectsList;
};

} // namespace Tolvane::Scripts::Camera

namespace Tolvane::Scripts::Controllers {

class IngameObjectsController : public BaseController {
    TOLVANE_BINDABLE(IngameObjectsController)
public:
    std::vector<Camera::ObjectsGroup> m_objectsGroupsList;

    // Activates every object of the groups whose mask equals `layerMask` (as
    // an integer) and deactivates the others'; destroyed objects are skipped.
    void ShowObjectsWithMask(std::uint32_t layerMask);
};

} // namespace Tolvane::Scripts::Controllers
