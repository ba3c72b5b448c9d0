#include "game/presentation/camera/CameraScreenParts.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace Tolvane::Scripts::Camera {

void FillScreenScaler::Update() {
    Engine::UI::RectTransform* rect = m_rectTransform.Get();
    if (rect == nullptr) {
        rect = GetComponent<Engine::UI::RectTransform>();
    }
    const auto* ui = GetScene().TryService<Engine::UI::UISystem>();
    if (rect == nullptr || ui == nullptr) {
        return;
    }
    // The rectangle hangs from its canvas, which fills the screen: centred
    // anchors and pivot put it at the screen's centre, and its size in the
    // canvas's units is the screen's pixels over the canvas's scale.
    const Engine::Vector2 screen = ui->ScreenSize();
    // The canvas's scale for this screen (its transform takes it at the next layout).
    const Engine::UI::Canvas* canvas = Engine::UI::UISystem::RootCanvasOf(GetObject());
    const float factor = canvas != nullptr ? canvas->ScaleFactorFor(screen) : 1.0f;
    const Engine::Vector2 scale{factor, factor};
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta(
        {screen.x / (scale.x != 0.0f ? scale.x : 1.0f), screen.y / (scale.y != 0.0f ? scale.y : 1.0f)});
}

} // namespace Tolvane::Scripts::Camera
