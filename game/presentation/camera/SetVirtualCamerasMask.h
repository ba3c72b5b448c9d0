#pragma once

// Gives the real camera a layer set of its own while one virtual camera is
// live: applied once the brain has blended to it, taken back as it blends away.

#include "engine/camera/CameraRig.h"
#include "engine/di/Inject.h"

#include <cstdint>

namespace Tolvane::Scripts::Controllers {
class CameraController;
}

namespace Tolvane::Scripts::Camera {

class SetVirtualCamerasMask : public Engine::VirtualCameraReactToBlendInOut {
public:
    Engine::Inject<Controllers::CameraController> CameraController{this};

    std::uint32_t cullingMaskWhileLive = 0xFFFFFFFFu;
    // The real camera's mask when this camera had blended in.
    std::uint32_t _savedLayerMask = 0xFFFFFFFFu;

    void OnVirtualCameraAnimateIn_Started(Engine::VirtualCamera& camera) override;
    // Saves the real camera's mask and applies cullingMaskWhileLive.
    void OnVirtualCameraAnimateIn_Finished(Engine::VirtualCamera& camera) override;
    // Gives the real camera the mask of the placement that is live now: the
    // switch away has already set it, and the mask saved on blending in would
    // be that of an older placement. Without a controller, the saved mask.
    void OnVirtualCameraAnimateOut_Started(Engine::VirtualCamera& camera) override;

private:
    bool m_applied = false;
};

} // namespace Tolvane::Scripts::Camera
