/*
 * Draws each frame of the running game and decides whether the pointer belongs to the interface or
 * to the world. Two hooks sit in the scene's input stage on either side of the tap dispatcher, so
 * the UI claims the pointer first, taps are then resolved by a ray through the main camera, and
 * the hover highlight follows. SetScreenSize gives input, UI and camera framing the same pixel
 * size that rays and projection use. Render goes from texture cameras to image effect, UI and
 * screen capture. The UI, input, capture and camera controller are looked up at each use, and a
 * missing one skips its step.
 */
#include "game/main/GameView.h"

#include "engine/camera/CameraRig.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/TapDispatcher.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene_render/SceneRenderer.h"
#include "engine/scene_render/TextureCameras.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/gles/UIRendererGles.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/looks/GridLooks.h"
#include "game/ui/UIController.h"

namespace Tolvane::Scripts::Main {

namespace {
// Null means either that no camera controller is registered or that it has no main camera yet;
// callers treat both alike.
Engine::CameraComponent* FindMainCamera(GameRuntime& runtime) {
    auto* cameras = runtime.Container().TryResolve<Scripts::Controllers::CameraController>();
    return cameras != nullptr ? cameras->MainCamera() : nullptr;
}
} // namespace

GameView::GameView(GameRuntime& runtime)
    : m_runtime(runtime), m_settings(runtime.Scene().Service<Engine::Render::RenderSettings>()) {
    // Starting values for a scene without a camera controller. Once there is one, Render
    // overwrites both flags every frame.
    m_settings.shadows.enabled = true;
    m_settings.glow.enabled = false;
    // The UI takes the touch first; a touch it takes never becomes a world tap.
    // (This hook runs before the tap dispatcher's, which is added next.)
    m_uiHook = runtime.Scene().AddStageHook(Engine::FrameStage::Input, [this] {
        auto* ui = m_runtime.Scene().TryService<Engine::UI::UISystem>();
        auto* input = m_runtime.Scene().TryService<Engine::TouchInput>();
        // m_taps is assigned only after this hook is registered, hence its place in the check.
        if (ui != nullptr && input != nullptr && m_taps) {
            m_taps->SetUiBlocked(ui->ProcessPointer(input->State()));
        }
    });
    // The screen size is read when a ray is asked for, so a resize needs no new dispatcher.
    // Without a main camera the optional stays empty and there is no ray to follow.
    m_taps = std::make_unique<Engine::TapDispatcher>(runtime.Scene(), [this](glm::vec2 point) {
        std::optional<Engine::TapDispatcher::ScreenRay> ray;
        if (auto* camera = FindMainCamera(m_runtime)) {
            const auto r = camera->ScreenPointToRay(point, glm::vec2(m_screenSize));
            ray = Engine::TapDispatcher::ScreenRay{r.origin, r.direction};
        }
        return ray;
    });
    // The piece under a hovering mouse lights up (this hook runs after the tap dispatcher's).
    m_hoverHook = runtime.Scene().AddStageHook(Engine::FrameStage::Input, [this] {
        if (auto* looks = m_runtime.Looks()) {
            looks->SetHovered(m_taps->Hovered());
        }
    });
}

GameView::~GameView() {
    // Both hooks capture this and use m_taps, so they must be gone before the members are
    // destroyed.
    m_runtime.Scene().RemoveStageHook(m_uiHook);
    m_runtime.Scene().RemoveStageHook(m_hoverHook);
}

void GameView::SetScreenSize(glm::ivec2 size) {
    // Stored first because LevelScreenArea, called at the end, reads it.
    m_screenSize = size;
    if (auto* input = m_runtime.Scene().TryService<Engine::TouchInput>()) {
        input->SetScreenSize(glm::vec2(size));
    }
    if (auto* ui = m_runtime.Scene().TryService<Engine::UI::UISystem>()) {
        ui->SetScreenSize(glm::vec2(size));
    }
    if (auto* cameras = m_runtime.Container().TryResolve<Scripts::Controllers::CameraController>()) {
        cameras->SetLevelScreenArea(LevelScreenArea());
    }
}

Scripts::Camera::ScreenArea GameView::LevelScreenArea() const {
    const glm::vec2 screen(m_screenSize);
    float scale = 1.0f;
    glm::vec4 insets(0.0f);
    auto* ui = m_runtime.Container().TryResolve<Scripts::Controllers::UIController>();
    if (ui != nullptr && ui->m_mainCanvas) {
        scale = ui->m_mainCanvas->ScaleFactorFor(screen);
    }
    if (auto* system = m_runtime.Scene().TryService<Engine::UI::UISystem>()) {
        // Pixels from the bottom-left; an unset safe area is the whole screen.
        const Engine::UI::Rect& area = system->SafeArea();
        // Insets run left, bottom, right, top. On a 540 x 960 screen a safe area at (0, 34) of 540
        // x 880 gives 0, 34, 0 and 960 - 34 - 880 = 46. The max with zero keeps an area that
        // reaches past the screen from giving negative insets.
        if (area.width > 0.0f && area.height > 0.0f) {
            insets = glm::max(
                glm::vec4(area.x, area.y, screen.x - area.x - area.width, screen.y - area.y - area.height),
                glm::vec4(0.0f));
        }
    }
    return Scripts::Camera::LevelScreenArea(screen, scale, insets);
}

// Without a main camera the result is the zero vector, which reads like the bottom-left corner, so
// callers that care must check for a camera themselves.
glm::vec3 GameView::WorldToScreen(const glm::vec3& world) const {
    auto* camera = FindMainCamera(m_runtime);
    return camera != nullptr ? camera->WorldToScreenPoint(world, glm::vec2(m_screenSize)) : glm::vec3(0.0f);
}

Engine::Render::Camera GameView::MainCamera() const {
    Engine::Render::Camera camera;
    if (auto* main = FindMainCamera(m_runtime)) {
        camera.view = main->ViewMatrix();
        camera.projection = main->ProjectionMatrix(glm::vec2(m_screenSize));
        camera.cullingMask = main->CullingMask;
        camera.clearColor = {main->Background.r, main->Background.g, main->Background.b, 1.0f};
    }
    // The biome's sky behind the scene when one is set.
    if (m_settings.skybox != nullptr) {
        camera.clear = Engine::Render::ClearMode::Skybox;
    }
    return camera;
}

void GameView::Render(Engine::Render::Renderer& renderer) {
    auto* cameras = m_runtime.Container().TryResolve<Scripts::Controllers::CameraController>();
    if (cameras != nullptr) {
        m_settings.glow.enabled = cameras->GlowEnabled();
        m_settings.shadows.enabled = cameras->ShadowsEnabled();
    }
    if (auto* looks = m_runtime.Looks()) {
        // Runs before Collect so that the belts' new look is part of this frame's draw list.
        looks->Art().AnimateBelts(static_cast<float>(m_runtime.Scene().Time().Now()));
    }
    Engine::SceneRenderer::Collect(m_runtime.Scene(), m_drawList);
    renderer.BeginFrame(m_screenSize);
    // Pictures for the UI (previews, chest buttons) first, then the screen.
    Engine::RenderTextureCameras(m_runtime.Scene(), m_drawList, renderer, m_settings);
    const Engine::Render::Material* effect = nullptr;
    if (cameras != nullptr && cameras->ImageEffect() != nullptr) {
        effect = cameras->ImageEffect()->ActiveMaterial();
    }
    m_imageEffect.Render(renderer, MainCamera(), m_drawList, m_settings, effect, m_screenSize);
    if (auto* ui = m_runtime.Scene().TryService<Engine::UI::UISystem>()) {
        // Built on the first draw that has a UI, so a view that never renders never creates the
        // GLES renderer.
        if (!m_uiRenderer) {
            m_uiRenderer = std::make_unique<Engine::UI::Gles::UIRenderer>();
        }
        m_uiRenderer->Render(ui->BuildDrawList(), m_screenSize);
    }
    // A picture of this frame, UI included, for whoever asked for one.
    if (auto* capture = m_runtime.Scene().TryService<Engine::Render::ScreenCapture>();
        capture != nullptr && capture->HasPending()) {
        // Read after the UI pass and before EndFrame, while the finished picture is still the
        // current frame. The screen is read back only when a request is pending.
        capture->Deliver(renderer.CaptureScreen());
    }
    renderer.EndFrame();
}

} // namespace Tolvane::Scripts::Main
