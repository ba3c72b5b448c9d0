#pragma once

// Base of every long-lived controller.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/di/Container.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"

namespace Tolvane::Scripts {
namespace Controllers {
class LogController;
class CameraController;
class UIController;
class AudioController;
class StateController;
class PlacementGridController;
class ChestOpeningController;
class PlatformsController;
class InputController;
class MapController;
class CollectionController;
class IngameObjectsController;
class NotificationController;
class MainGameController;
class PushNotificationsController;
namespace Data {
class DataController;
}
} // namespace Controllers
namespace Configs {
class UtilityConfig;
class RarityColorsConfig;
class CollectablesConfig;
class ChestsConfig;
class LevelsConfig;
class PopUpConfig;
class RewardsConfig;
} // namespace Configs
namespace Audio {
class GroupAudioDatabase;
}
} // namespace Tolvane::Scripts

namespace Tolvane::Scripts::Controllers {

// Base of every long-lived controller. It carries the same set of references
// to the other controllers and configs (filled by the container), a log
// colour, and the start-up step that logs "Initialization".
class BaseController : public Engine::Component, public Engine::Bindable {
public:
    Engine::Color m_logColor = Engine::Color::White();

    Engine::Inject<Controllers::LogController> LogController{this};
    Engine::Inject<Engine::Container> Container{this};
    Engine::Inject<Controllers::CameraController> CameraController{this};
    Engine::Inject<Controllers::UIController> UIController{this};
    Engine::Inject<Controllers::Data::DataController> DataController{this};
    Engine::Inject<Controllers::AudioController> AudioController{this};
    Engine::Inject<Configs::UtilityConfig> UtilityConfig{this};
    Engine::Inject<Controllers::StateController> StateController{this};
    Engine::Inject<Controllers::PlacementGridController> PlacementGridController{this};
    Engine::Inject<Controllers::ChestOpeningController> ChestOpeningController{this};
    Engine::Inject<Controllers::PlatformsController> PlatformsController{this};
    Engine::Inject<Configs::RarityColorsConfig> RarityColorsConfig{this};
    Engine::Inject<Configs::CollectablesConfig> CollectablesConfig{this};
    Engine::Inject<Configs::ChestsConfig> ChestsConfig{this};
    Engine::Inject<Controllers::InputController> InputController{this};
    Engine::Inject<Controllers::MapController> MapController{this};
    Engine::Inject<Controllers::CollectionController> CollectionController{this};
    Engine::Inject<Configs::LevelsConfig> LevelsConfig{this};
    Engine::Inject<Controllers::IngameObjectsController> IngameObjectsController{this};
    Engine::Inject<Controllers::NotificationController> NotificationController{this};
    Engine::Inject<Configs::PopUpConfig> NotificationTextConfig{this};
    Engine::Inject<Controllers::MainGameController> MainGameController{this};
    Engine::Inject<Audio::GroupAudioDatabase> GroupAudioDatabase{this};
    Engine::Inject<Configs::RewardsConfig> RewardsConfig{this};
    Engine::Inject<Controllers::PushNotificationsController> PushNotificationsController{this};

    // The container calls Initialize once all references are set.
    void OnInjected() final { Initialize(); }

protected:
    // The base step: obtain the signal bus, then log "Initialization" tagged
    // with this controller's scene-object name in its own colour.
    virtual void Initialize();

    Engine::SignalBus* SignalBus() const { return m_signalBus; }

private:
    Engine::SignalBus* m_signalBus = nullptr;
};

} // namespace Tolvane::Scripts::Controllers
