#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/di/Inject.h"
#include "game/frame/Enums.h"

namespace Tolvane::Scripts::Controllers {
class InputController;
class CameraController;
} // namespace Tolvane::Scripts::Controllers

namespace Tolvane::Scripts {

// The swipe surface of a level: it adopts the level camera and turns it a
// quarter around the level's centre on each horizontal swipe.
class SwipeRotateHandler : public Engine::Component {
public:
    Engine::Inject<Controllers::InputController> InputController{this};
    Engine::Inject<Controllers::CameraController> CameraController{this};

    void SetAsRotating(bool value) { m_isRotating = value; }
    bool IsRotating() const { return m_isRotating; }
    void OnSwipe(Enums::SwipeDirection direction);

    // The template: one object with this component.
    static void Build(Engine::SceneObject& root, Engine::Container& container);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_isRotating = false;
    Engine::Transform* m_gameCamera = nullptr;
};

} // namespace Tolvane::Scripts
