#pragma once

// Camera controller: camera places and the blends between them.

#include "engine/camera/CameraRig.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/BaseController.h"
#include "game/frame/Enums.h"
#include "game/presentation/camera/CameraScreenParts.h"
#include "game/presentation/camera/LevelFraming.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Camera {

// A blend the brain may use when switching to a placement, by name
// ("Default", "Linear", "EaseInOut").
struct NamedBlend {
    std::string BlendName;
    Engine::CameraBlend Blend;
};

// One camera place: its virtual camera, the blends allowed when switching to
// it, and the layers the real camera renders there.
struct CameraPlacement {
    Enums::CameraPlace CameraPlace = Enums::CameraPlace::MainGame;
    Engine::ObjectRef<Engine::VirtualCamera> VirtualCamera;
    std::vector<NamedBlend> BlendsList;
    std::uint32_t LayerMask = 0xFFFFFFFFu;
};

} // namespace Tolvane::Scripts::Camera

namespace Tolvane::Scripts::Controllers {

// Switches the live virtual camera by priority with a named blend, and owns
// the camera-wide switches (glow, shadows).
class CameraController : public BaseController {
    TOLVANE_BINDABLE(CameraController)
public:
    Engine::ObjectRef<Engine::CameraComponent> m_mainCamera;
    Engine::ObjectRef<Engine::CameraBrain> m_brain;
    Engine::ObjectRef<Camera::ImageEffect> m_imageEffect;
    Enums::CameraPlace m_startPlace = Enums::CameraPlace::MainGame;
    std::vector<Camera::CameraPlacement> m_currentCamerasPlacements;

    void SetPlacement(Enums::CameraPlace place, const std::string& blendName);
    Camera::CameraPlacement& GetCameraPlacement(Enums::CameraPlace place);
    // Tweens the place's virtual camera's world height to follow a point at
    // height `value` (InOutExpo). Unframed, the camera goes to value + 6; a
    // framed level camera keeps the height relation it has to the level's
    // middle, as far as the whole level stays in the free area.
    void SetVerticalPos(Enums::CameraPlace place, float value, float tweenDuration);

    // The level the level camera frames (points around it at the first view
    // and the centre its view turns about), and the screen area the UI leaves
    // free. Each change places the camera afresh.
    void FrameLevel(std::vector<Engine::Vector3> level, const Engine::Vector3& pivot);
    void ClearLevelFrame();
    void SetLevelScreenArea(const Camera::ScreenArea& area);
    // The last fit (none before a level and a screen are known).
    const std::optional<Camera::Framing>& LevelFraming() const { return m_framing; }
    void EnableCameraGlow(bool value) { m_glowEnabled = value; }
    void EnableShadows(bool value) { m_shadowsEnabled = value; }
    void AllowMapDrag(bool value) { m_isMapDragAvailable = value; }
    bool IsMapDragAvailable() const { return m_isMapDragAvailable; }
    void CalculateMotion(bool value) { m_calculateMotion = value; }

    // The map camera: dragged by the finger inside a box, zoomed by the map's slider.
    float m_dragSpeed = 15.0f;
    float m_normalizedScale = 250.0f;
    std::string m_xAxisName = "Mouse X";
    std::string m_yAxisName = "Mouse Y";
    // The box the map camera's position stays in (centre and half extents, world units).
    void SetAreaBounds(const Engine::Vector3& centre, const Engine::Vector3& extents) {
        m_areaBoundsCentre = centre;
        m_areaBoundsExtents = extents;
        m_hasAreaBounds = true;
    }
    Engine::Vector3 AreaBoundsCentre() const { return m_areaBoundsCentre; }
    Engine::Vector3 AreaBoundsExtents() const { return m_areaBoundsExtents; }
    // Field of view: x the narrowest, y the widest.
    Engine::Vector2 m_zoomRange{30.0f, 55.0f};
    // The slider's value mapped onto the field of view (the maximum gives the narrowest).
    void SetZoomValue(float value, float minValue, float maxValue);
    // Flies the map camera to a point offset from a landmark; map motion resumes when it arrives.
    void MoveToLandmark(const Engine::Vector3& landmark, const Engine::Vector3& cameraOffset,
                        std::function<void()> callback, float moveDuration);
    // The accumulated drag position (not clamped) and the camera's place from it.
    Engine::Vector2 MapDragPosition() const { return {m_posX, m_posZ}; }
    void SetMapDragPosition(Engine::Vector2 position) {
        m_posX = position.x;
        m_posZ = position.y;
    }
    Engine::VirtualCamera* MapCamera() const { return m_mapCamera.Get(); }
    bool CalculatesMotion() const { return m_calculateMotion; }

    Engine::CameraComponent* MainCamera() const { return m_mainCamera.Get(); }
    // The full-screen effect on the main camera (null when the rig has none).
    Camera::ImageEffect* ImageEffect() const { return m_imageEffect.Get(); }
    Enums::CameraPlace CurrentPlacement() const { return m_currentPlacement; }
    // The live placement (null before the first SetPlacement).
    const Camera::CameraPlacement* CurrentCameraPlacement() const { return m_currentCameraPlacement; }
    bool GlowEnabled() const { return m_glowEnabled; }
    bool ShadowsEnabled() const { return m_shadowsEnabled; }

protected:
    void Initialize() override;
    void LateUpdate() override;

private:
    Enums::CameraPlace m_currentPlacement = Enums::CameraPlace::MainGame;
    Camera::CameraPlacement* m_currentCameraPlacement = nullptr;
    Engine::ObjectRef<Engine::VirtualCamera> m_mapCamera;
    bool m_glowEnabled = true;
    bool m_shadowsEnabled = true;
    bool m_isMapDragAvailable = true;
    bool m_calculateMotion = true;
    // Without a bounds box (no map in this run) the map camera is left alone.
    Engine::Vector3 m_areaBoundsCentre{0.0f};
    Engine::Vector3 m_areaBoundsExtents{0.0f};
    bool m_hasAreaBounds = false;
    float m_posX = 0.0f;
    float m_posZ = 0.0f;
    float m_orthographicSize = 0.0f;
    // Whether the press being held began outside the interface (only such a drag pans the map).
    bool m_dragFromMap = false;
    void MapMotion();

    void RefitLevel();
    std::vector<Engine::Vector3> m_framedLevel;
    Engine::Vector3 m_framedPivot{0.0f};
    std::optional<Camera::ScreenArea> m_screenArea;
    std::optional<Camera::Framing> m_framing;
    // The framed camera's height and the level middle's, for the follow.
    float m_framedHeight = 0.0f;
    float m_levelMiddle = 0.0f;
};

} // namespace Tolvane::Scripts::Controllers
