#pragma once

// Camera controller: camera places and the blends between them.

#include "engine/camera/CameraRig.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/BaseController.h"
#include "game/frame/Enums.h"
#include "game/presentation/camera/CameraScreenParts.h"
#include "game/presentation/camera/LevelFraming.h"

#include <cstdint>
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

private:
    Enums::CameraPlace m_currentPlacement = Enums::CameraPlace::MainGame;
    Camera::CameraPlacement* m_currentCameraPlacement = nullptr;
    Engine::ObjectRef<Engine::VirtualCamera> m_mapCamera;
    bool m_glowEnabled = true;
    bool m_shadowsEnabled = true;
    bool m_isMapDragAvailable = true;
    bool m_calculateMotion = true;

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
