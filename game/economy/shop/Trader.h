// The shopkeeper: a figure built of blocks whose idle and run are keyframe clips, with a footstep sound.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Inject.h"

#include <functional>

namespace Tolvane::Engine {
class CameraComponent;
}
namespace Tolvane::Scripts {
class AnimatorWrapper;
class AnimatorEventReceiver;
namespace Controllers {
class AudioController;
}
} // namespace Tolvane::Scripts

namespace Tolvane::Scripts::UI {

class Trader : public Engine::Component {
public:
    float m_headRotationSpeed = 4.0f;
    Engine::ObjectRef<Engine::CameraComponent> m_camera;
    // The figure that turns, and its head.
    Engine::ObjectRef<Engine::SceneObject> m_traderTransform;
    Engine::ObjectRef<Engine::SceneObject> m_headTransform;
    Engine::ObjectRef<AnimatorWrapper> m_animatorWrapper;
    Engine::ObjectRef<AnimatorEventReceiver> m_animatorEventReceiver;
    Engine::Inject<Controllers::AudioController> AudioController{this};

    Engine::CameraComponent* Camera() const { return m_camera.Get(); }
    // Turns the figure to the angles in 0.3 s, then calls back.
    void SetRotation(Engine::Vector3 eulerAngles, std::function<void()> callback = nullptr);
    // The direction from the second object to the first.
    static Engine::Vector3 GetLookRotation(const Engine::Transform& lookObject,
                                           const Engine::Transform& lookAtObject);
    void PlayIdleAnimation();
    void PlayRunAnimation();
    int StepsHeard() const { return m_steps; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int m_steps = 0;
};

// The portrait: the camera's place and aim from the figure's feet, and the
// picture's size in pixels.
inline constexpr Engine::Vector3 kTraderCameraOffset{0.0f, 1.15f, 5.4f};
inline constexpr Engine::Vector3 kTraderCameraTarget{0.0f, 0.95f, 0.0f};
inline constexpr int kTraderPictureSize = 256;

// The shopkeeper's template: legs, body, head with hat and arms, each a painted
// box hung from its joint; an animator with "Idle" and "Run" and the clips that
// move them ("WoodStep" as each foot lands; a run ends in idle after four
// strides); and the portrait camera drawing him, alone on the off-stage layer,
// into a picture for the shop's screen. The figure faces +Z.
void BuildTrader(Engine::SceneObject& root, Engine::Container& container);

} // namespace Tolvane::Scripts::UI
