#include "game/presentation/camera/CameraController.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "game/presentation/camera/IngameObjectsController.h"

#include <stdexcept>

namespace Tolvane::Scripts::Controllers {

void CameraController::Initialize() {
    BaseController::Initialize();
    SetPlacement(m_startPlace, "Default");
    for (auto& placement : m_currentCamerasPlacements) {
        if (placement.CameraPlace == Enums::CameraPlace::Map) {
            m_mapCamera = placement.VirtualCamera;
            break;
        }
    }
}

Camera::CameraPlacement& CameraController::GetCameraPlacement(Enums::CameraPlace place) {
    for (auto& placement : m_currentCamerasPlacements) {
        if (placement.CameraPlace == place) {
            return placement;
        }
    }
    throw std::invalid_argument("CameraController: no placement for " + Engine::EnumName(place));
}

void CameraController::SetPlacement(Enums::CameraPlace place, const std::string& blendName) {
    Camera::CameraPlacement& placement = GetCameraPlacement(place);
    const Camera::NamedBlend* blend = nullptr;
    for (const auto& named : placement.BlendsList) {
        if (named.BlendName == blendName) {
            blend = &named;
            break;
        }
    }
    if (blend == nullptr) {
        throw std::invalid_argument("CameraController: placement " + Engine::EnumName(place) +
                                    " has no blend '" + blendName + "'");
    }
    // Only a switch that can be made changes the live place.
    m_currentPlacement = place;
    if (Controllers::IngameObjectsController* objects = IngameObjectsController.Get()) {
        objects->ShowObjectsWithMask(placement.LayerMask);
    }
    if (m_currentCameraPlacement != nullptr && m_currentCameraPlacement->VirtualCamera) {
        m_currentCameraPlacement->VirtualCamera->Priority = 0;
    }
    if (m_brain) {
        m_brain->DefaultBlend = blend->Blend;
    }
    if (placement.VirtualCamera) {
        placement.VirtualCamera->Priority = 1;
    }
    if (m_mainCamera) {
        m_mainCamera->CullingMask = placement.LayerMask;
    }
    m_currentCameraPlacement = &placement;
}

void CameraController::SetVerticalPos(Enums::CameraPlace place, float value, float tweenDuration) {
    Camera::CameraPlacement& placement = GetCameraPlacement(place);
    if (!placement.VirtualCamera) {
        return;
    }
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    tweens.MoveY(placement.VirtualCamera->GetTransform(), value + 6.0f, tweenDuration)
        .SetEase(Engine::Tweening::Ease::InOutExpo);
}

} // namespace Tolvane::Scripts::Controllers
