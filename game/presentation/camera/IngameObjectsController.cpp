/*
 * Switches object groups by whole-mask equality, not shared bits: a group with mask 1 goes off
 * when 17 is shown.
 */
#include "game/presentation/camera/IngameObjectsController.h"

namespace Tolvane::Scripts::Controllers {

void IngameObjectsController::ShowObjectsWithMask(std::uint32_t layerMask) {
    for (const Camera::ObjectsGroup& group : m_objectsGroupsList) {
        const bool show = group.LayerMask == layerMask;
        for (const auto& ref : group.ObjectsList) {
            if (Engine::SceneObject* object = ref.Get()) {
                // For an object listed in several groups, the last one decides.
                object->SetActive(show);
            }
        }
    }
}

} // namespace Tolvane::Scripts::Controllers
