/*
 * Swaps the main camera's culling mask when a virtual camera's blend-in finishes and restores one
 * when its blend-out starts. m_applied pairs the two steps, so a blend-out with no swap before it
 * changes nothing.
 */
#include "game/presentation/camera/SetVirtualCamerasMask.h"

#include "game/presentation/camera/CameraController.h"

namespace Tolvane::Scripts::Camera {

void SetVirtualCamerasMask::OnVirtualCameraAnimateIn_Started(Engine::VirtualCamera&) {}

void SetVirtualCamerasMask::OnVirtualCameraAnimateIn_Finished(Engine::VirtualCamera&) {
    Controllers::CameraController* cameras = CameraController.Get();
    Engine::CameraComponent* main = cameras != nullptr ? cameras->MainCamera() : nullptr;
    if (main == nullptr) {
        return;
    }
    _savedLayerMask = main->CullingMask;
    main->CullingMask = cullingMaskWhileLive;
    m_applied = true;
}

void SetVirtualCamerasMask::OnVirtualCameraAnimateOut_Started(Engine::VirtualCamera&) {
    if (!m_applied) {
        return;
    }
    // Cleared before the camera lookup, so the flag drops even when there is no main camera left
    // to restore.
    m_applied = false;
    Controllers::CameraController* cameras = CameraController.Get();
    Engine::CameraComponent* main = cameras != nullptr ? cameras->MainCamera() : nullptr;
    if (main == nullptr) {
        return;
    }
    const CameraPlacement* live = cameras->CurrentCameraPlacement();
    main->CullingMask = live != nullptr ? live->LayerMask : _savedLayerMask;
}

} // namespace Tolvane::Scripts::Camera
