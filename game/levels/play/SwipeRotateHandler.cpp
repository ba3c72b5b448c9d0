/*
 * Turns the level camera about this object in quarter steps, one per horizontal swipe. Awake makes
 * the main game camera a child of this transform and subscribes to swipes, so rotating the object
 * swings the camera with it; a flag keeps turns from overlapping.
 */
#include "game/levels/play/SwipeRotateHandler.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "game/input/InputController.h"
#include "game/presentation/camera/CameraController.h"

namespace Tolvane::Scripts {

void SwipeRotateHandler::Build(Engine::SceneObject& root, Engine::Container&) {
    root.AddComponent<SwipeRotateHandler>();
}

void SwipeRotateHandler::Awake() {
    if (CameraController) {
        auto& placement = CameraController->GetCameraPlacement(Enums::CameraPlace::MainGame);
        if (placement.VirtualCamera) {
            m_gameCamera = &placement.VirtualCamera->GetTransform();
            m_gameCamera->SetParent(&GetTransform(), true);
        }
    }
    if (InputController) {
        InputController->OnSwipe.Subscribe(this, [this](Enums::SwipeDirection d) { OnSwipe(d); });
    }
}

// The swipe handler captures this object, so the subscription has to end before the object does.
void SwipeRotateHandler::OnDestroy() {
    if (InputController) {
        InputController->OnSwipe.Unsubscribe(static_cast<const void*>(this));
    }
}

void SwipeRotateHandler::OnSwipe(Enums::SwipeDirection direction) {
    if ((direction != Enums::SwipeDirection::Left && direction != Enums::SwipeDirection::Right) ||
        m_isRotating) {
        return;
    }
    // Set before the tween starts and cleared when it completes, so swipes during the 0.4 second
    // turn are dropped, not queued.
    m_isRotating = true;
    const float angle = direction == Enums::SwipeDirection::Left ? -90.0f : 90.0f;
    GetScene()
        .Service<Engine::Tweening::TweenEngine>()
        .BlendableLocalRotateBy(GetTransform(), Engine::Vector3(0.0f, angle, 0.0f), 0.4f)
        .SetEase(Engine::Tweening::Ease::OutBack)
        .OnComplete([this] { m_isRotating = false; });
}

} // namespace Tolvane::Scripts
