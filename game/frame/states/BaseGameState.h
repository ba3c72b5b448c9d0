// The base of the game's screen states: nodes of the state graph that arrange the screen.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "game/frame/BaseController.h"

namespace Tolvane::Scripts::Configs {
class GameConfig;
}
namespace Tolvane::Scripts::Controllers {
class ParticlesController;
class EnvironmentController;
} // namespace Tolvane::Scripts::Controllers
namespace Tolvane::Engine::Render {
struct RenderSettings;
}

namespace Tolvane::Scripts::States {

// A state's only work is to arrange the screen as it is entered (panels,
// camera, counters, fog, music) and to tidy up as it is left; the rules of the
// screen live in their controllers. The graph node and its trigger carry the
// state's class name.
class BaseGameState : public Engine::Component, public Engine::Anim::StateBehaviour {
public:
    Engine::Inject<Controllers::StateController> StateController{this};
    Engine::Inject<Controllers::UIController> UIController{this};
    Engine::Inject<Controllers::ParticlesController> ParticlesController{this};
    Engine::Inject<Controllers::CameraController> CameraController{this};
    Engine::Inject<Controllers::Data::DataController> DataController{this};
    Engine::Inject<Controllers::AudioController> AudioController{this};
    Engine::Inject<Configs::GameConfig> GameConfig{this};
    Engine::Inject<Controllers::MainGameController> MainGameController{this};
    Engine::Inject<Controllers::NotificationController> NotificationController{this};
    Engine::Inject<Controllers::MapController> MapController{this};
    Engine::Inject<Controllers::EnvironmentController> EnvironmentController{this};

    // The graph node this state sits on.
    virtual const char* StateName() const = 0;

    void OnStateEnter(Engine::Anim::Animator& animator, const Engine::Anim::StateInfo& stateInfo,
                      int layerIndex) override = 0;
    void OnStateExit(Engine::Anim::Animator& animator, const Engine::Anim::StateInfo& stateInfo,
                     int layerIndex) override = 0;

protected:
    // Fog of the scene's render settings (none in runs that do not draw).
    void SetFog(bool enabled);
};

} // namespace Tolvane::Scripts::States
