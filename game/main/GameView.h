#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene_render/ImageEffectPass.h"
#include "game/main/GameRuntime.h"
#include "game/presentation/camera/LevelFraming.h"

#include <memory>

namespace Tolvane::Engine {
class TapDispatcher;
}
namespace Tolvane::Engine::UI::Gles {
class UIRenderer;
}

namespace Tolvane::Scripts::Main {

// What the player sees and touches of the game scene: it draws the scene
// through the main camera, feeds the touch into the game and turns taps on the
// screen into taps on the colliders under them.
class GameView {
public:
    explicit GameView(GameRuntime& runtime);
    ~GameView();

    // The screen's size in pixels, for rays and the touch's screen size.
    void SetScreenSize(glm::ivec2 size);
    glm::ivec2 ScreenSize() const { return m_screenSize; }
    // The part of the screen the level camera frames the level in: inside the
    // safe area, between the running time's band and the buttons' band.
    Scripts::Camera::ScreenArea LevelScreenArea() const;

    // Draws the current frame: the 3D scene, then the UI over it.
    void Render(Engine::Render::Renderer& renderer);
    // The draw list of the last Render (tests, benchmarks).
    const Engine::Render::DrawList& LastDrawList() const { return m_drawList; }
    Engine::Render::RenderSettings& Settings() { return m_settings; }

    Engine::TapDispatcher& Taps() { return *m_taps; }
    // The screen point where a world point shows (pixels, origin bottom left).
    glm::vec3 WorldToScreen(const glm::vec3& world) const;

    // The main camera as the renderer takes it, for the current screen size.
    Engine::Render::Camera MainCamera() const;

private:
    GameRuntime& m_runtime;
    glm::ivec2 m_screenSize{540, 960};
    Engine::Render::DrawList m_drawList;
    // The scene's settings, shared with the states (fog) and the cameras (glow, shadows).
    Engine::Render::RenderSettings& m_settings;
    std::unique_ptr<Engine::TapDispatcher> m_taps;
    std::unique_ptr<Engine::UI::Gles::UIRenderer> m_uiRenderer;
    // The main camera's full-screen effect (a plain render without a material).
    Engine::ImageEffectPass m_imageEffect;
    int m_uiHook = 0;
    int m_hoverHook = 0;
    double m_beltClock = 0.0;
};

} // namespace Tolvane::Scripts::Main
