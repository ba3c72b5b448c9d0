/*
 * Switches between camera places and moves two of their virtual cameras: the level camera, fitted
 * to a level's points, and the map camera, panned by drags and zoomed by a slider. Initialize
 * makes the start place live and finds the map camera, so it has to run before the map functions
 * can act. The fit needs both a level and a free screen area, which may arrive in either order,
 * and its result then sets the heights used for vertical following. Late updates place the map
 * camera from a stored drag position, except while a landmark flight has that motion suspended.
 */
#include "game/presentation/camera/CameraController.h"

#include "engine/core/Scene.h"
#include "engine/input/TouchInput.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UISystem.h"
#include "game/presentation/camera/IngameObjectsController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Tolvane::Scripts::Controllers {

void CameraController::Initialize() {
    BaseController::Initialize();
    SetPlacement(m_startPlace, "Default");
    for (auto& placement : m_currentCamerasPlacements) {
        // The first Map placement supplies the map camera and the starting drag position. If its
        // camera is null, zoom, flight and panning do nothing.
        if (placement.CameraPlace == Enums::CameraPlace::Map) {
            m_mapCamera = placement.VirtualCamera;
            if (placement.VirtualCamera) {
                const Engine::Vector3 at = placement.VirtualCamera->GetTransform().Position();
                m_posX = at.x;
                m_posZ = at.z;
            }
            break;
        }
    }
}

// The first match wins. The reference points into m_currentCamerasPlacements, so it must not be
// kept across a change to that list.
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
    // The old camera is lowered before the new one is raised. When the place is already live both
    // are the same camera, and the other order would leave it at 0.
    if (m_currentCameraPlacement != nullptr && m_currentCameraPlacement->VirtualCamera) {
        m_currentCameraPlacement->VirtualCamera->Priority = 0;
    }
    if (m_brain) {
        m_brain->DefaultBlend = blend->Blend;
    }
    if (placement.VirtualCamera) {
        placement.VirtualCamera->Priority = 1;
    }
    // The rendered layers change at once rather than over the blend's duration.
    if (m_mainCamera) {
        m_mainCamera->CullingMask = placement.LayerMask;
    }
    // This pointer into m_currentCamerasPlacements outlives the call, so the list must not be
    // resized or reordered while a placement is live.
    m_currentCameraPlacement = &placement;
}

void CameraController::SetVerticalPos(Enums::CameraPlace place, float value, float tweenDuration) {
    Camera::CameraPlacement& placement = GetCameraPlacement(place);
    if (!placement.VirtualCamera) {
        return;
    }
    float height = value + 6.0f;
    if (place == Enums::CameraPlace::MainGame && m_framing) {
        // Fitted at height 20 around a level middle of 5, a value of 8 gives 20 + 3 = 23, or 22 if
        // followUp is 2. The clamp needs followDown to be no greater than followUp.
        height =
            m_framedHeight + std::clamp(value - m_levelMiddle, m_framing->followDown, m_framing->followUp);
    }
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    tweens.MoveY(placement.VirtualCamera->GetTransform(), height, tweenDuration)
        .SetEase(Engine::Tweening::Ease::InOutExpo);
}

void CameraController::FrameLevel(std::vector<Engine::Vector3> level, const Engine::Vector3& pivot) {
    m_framedLevel = std::move(level);
    m_framedPivot = pivot;
    RefitLevel();
}

void CameraController::ClearLevelFrame() {
    m_framedLevel.clear();
    // Without a fit, SetVerticalPos returns to value + 6. The camera stays where it is, and the
    // screen area is kept for the next level.
    m_framing.reset();
}

void CameraController::SetLevelScreenArea(const Camera::ScreenArea& area) {
    // An unchanged area must not refit: that would stop a running follow and put the camera back
    // at its fitted place.
    if (m_screenArea && m_screenArea->screen == area.screen && m_screenArea->freeMin == area.freeMin &&
        m_screenArea->freeMax == area.freeMax) {
        return;
    }
    m_screenArea = area;
    RefitLevel();
}

void CameraController::RefitLevel() {
    if (m_framedLevel.empty() || !m_screenArea) {
        return;
    }
    Camera::CameraPlacement* placement = nullptr;
    // Searched here rather than through GetCameraPlacement, which throws: having no level camera
    // is acceptable at this point.
    for (auto& candidate : m_currentCamerasPlacements) {
        if (candidate.CameraPlace == Enums::CameraPlace::MainGame) {
            placement = &candidate;
        }
    }
    if (placement == nullptr || !placement->VirtualCamera) {
        return;
    }
    Engine::VirtualCamera& camera = *placement->VirtualCamera;
    Engine::Transform& transform = camera.GetTransform();
    Camera::FramingRequest request;
    request.level = m_framedLevel;
    request.pivot = m_framedPivot;
    // The looking direction in the first view's axes (the turn carries it along).
    const Engine::Vector3 forward = transform.TransformDirection({0.0f, 0.0f, 1.0f});
    const Engine::Transform* parent = transform.Parent();
    // Undoing the parent's rotation makes the fit independent of the current turn: a camera
    // looking along its parent's z gives (0, 0, 1) however far the parent has turned.
    request.forward = parent != nullptr ? glm::inverse(parent->Rotation()) * forward : forward;
    request.fieldOfView = camera.FieldOfView;
    request.area = *m_screenArea;
    m_framing = Camera::FitLevel(request);
    // A failed fit has already replaced the earlier one, so the camera keeps its place and
    // following falls back to value + 6.
    if (!m_framing) {
        return;
    }
    // A follow running now would carry the camera off the new place.
    GetScene().Service<Engine::Tweening::TweenEngine>().KillTweensOf(
        Engine::Tweening::TweenTarget::Of(transform).key);
    if (parent != nullptr) {
        // The turning handler stands at the pivot, unscaled.
        transform.SetLocalPosition(m_framing->offset);
    } else {
        transform.SetPosition(m_framedPivot + m_framing->offset);
    }
    // Read back as a world height after placing, because SetVerticalPos works in world heights
    // while the offset may have been applied locally.
    m_framedHeight = transform.Position().y;
    // The middle of the height range, not the average of the points: heights 0, 1 and 8 give 4,
    // not 3. The check for an empty level above makes front() valid.
    float low = m_framedLevel.front().y;
    float high = low;
    for (const Engine::Vector3& point : m_framedLevel) {
        low = std::min(low, point.y);
        high = std::max(high, point.y);
    }
    m_levelMiddle = 0.5f * (low + high);
}

void CameraController::SetZoomValue(float value, float minValue, float maxValue) {
    Engine::VirtualCamera* camera = m_mapCamera.Get();
    if (camera == nullptr) {
        return;
    }
    // A slider with no range would divide by zero below, so it gets the widest view.
    if (minValue == maxValue) {
        camera->FieldOfView = m_zoomRange.y;
        return;
    }
    // With a slider from 0 to 10 and a view range of 30 to 55, a value of 4 gives t = 0.4 and 55 -
    // 25 × 0.4 = 45 degrees. Values outside the slider's range are not clamped and pass the
    // limits.
    const float t = (value - minValue) / (maxValue - minValue);
    camera->FieldOfView = m_zoomRange.y + (m_zoomRange.x - m_zoomRange.y) * t;
}

void CameraController::MoveToLandmark(const Engine::Vector3& landmark, const Engine::Vector3& cameraOffset,
                                      std::function<void()> callback, float moveDuration) {
    Engine::VirtualCamera* camera = m_mapCamera.Get();
    // With no map camera the callback is not called either, so a caller must not rely on it to
    // continue.
    if (camera == nullptr) {
        return;
    }
    // Map motion sets the position on each late update and would override the tween.
    m_calculateMotion = false;
    Engine::Transform& transform = camera->GetTransform();
    const Engine::Vector3 goal{landmark.x + cameraOffset.x, transform.Position().y + cameraOffset.y,
                               landmark.z + cameraOffset.z};
    GetScene()
        .Service<Engine::Tweening::TweenEngine>()
        .Move(transform, goal, moveDuration)
        .OnComplete([this, callback = std::move(callback)] {
            // Motion comes back on before the callback runs, so the callback can switch it off
            // again or set the drag position it resumes from.
            m_calculateMotion = true;
            if (callback) {
                callback();
            }
        });
}

void CameraController::LateUpdate() {
    if (m_calculateMotion) {
        MapMotion();
    }
}

void CameraController::MapMotion() {
    if (!m_isMapDragAvailable) {
        return;
    }
    Engine::VirtualCamera* camera = m_mapCamera.Get();
    if (camera == nullptr || !m_hasAreaBounds) {
        return;
    }
    Engine::Transform& transform = camera->GetTransform();
    // How much ground the view spans: drags move the ground by about as far as the finger went.
    const float distance = std::max(transform.Position().y, 1.0f);
    // Half the span seen at that distance: a height of 20 and a view of about 53 degrees give
    // roughly 10. The floor of 1 keeps drags working when the camera is at or below height 0.
    m_orthographicSize = distance * std::tan(camera->FieldOfView * 0.5f * 3.14159265f / 180.0f);
    if (auto* input = GetScene().TryService<Engine::TouchInput>()) {
        if (input->GetMouseButtonDown()) {
            // A press on a button, the zoom slider or any other part of the interface never pans the map.
            auto* ui = GetScene().TryService<Engine::UI::UISystem>();
            // Decided once, at the press: a drag that starts on the map goes on panning when it
            // passes over a button. Without an interface system every press counts.
            m_dragFromMap = ui == nullptr || !ui->IsPointerOverUI(input->MousePosition());
        }
        // The press itself is no movement (the pointer may have jumped there).
        if (input->GetMouseButton() && !input->GetMouseButtonDown() && m_dragFromMap) {
            // With speed 15, a span of 10 and scale 250 the factor is 0.6, so an axis reading of 2
            // shifts the stored position by 1.2. Subtracting moves the camera against the finger,
            // so the ground appears to follow it.
            const float factor = m_dragSpeed * m_orthographicSize / m_normalizedScale;
            m_posX -= input->GetAxis(m_xAxisName.c_str()) * factor;
            m_posZ -= input->GetAxis(m_yAxisName.c_str()) * factor;
        }
        if (!input->GetMouseButton()) {
            m_dragFromMap = false;
        }
    }
    // The stored position runs on past the bounds; only the placement is clamped.
    const Engine::Vector3 c = m_areaBoundsCentre;
    const Engine::Vector3 e = m_areaBoundsExtents;
    // With a centre of 0 and an extent of 10, a stored x of 14 places the camera at 10, and a drag
    // back must use up 4 before it moves again. Extents must not be negative, or the clamp's
    // limits would cross.
    const float x = std::clamp(m_posX, c.x - e.x, c.x + e.x);
    const float z = std::clamp(m_posZ, c.z - e.z, c.z + e.z);
    // Turned by the camera's heading only, so that its height stays its own.
    const Engine::Vector3 forward = transform.TransformDirection({0.0f, 0.0f, 1.0f});
    const float heading = std::atan2(forward.x, forward.z);
    const float cosH = std::cos(heading);
    const float sinH = std::sin(heading);
    // A turn about the vertical axis: at a heading of 90 degrees, (x 0, z 1) becomes (1, 0) and (x
    // 1, z 0) becomes (0, -1), so a drag along stored z moves the camera the way it faces.
    const Engine::Vector3 turned{x * cosH + z * sinH, 0.0f, -x * sinH + z * cosH};
    transform.SetPosition({turned.x, transform.Position().y, turned.z});
}

} // namespace Tolvane::Scripts::Controllers
