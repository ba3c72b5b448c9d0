#pragma once

// Game installer: the composition root that binds controllers and configs.

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"

#include <memory>
#include <vector>

namespace Tolvane::Scripts {
namespace Controllers {
class BaseController;
}
namespace Configs {
class ConfigAsset;
}
} // namespace Tolvane::Scripts

namespace Tolvane::Scripts {

// The composition root: registers every controller and config asset with the
// container as single shared instances, then declares the four signals.
class GameInstaller : public Engine::Component {
public:
    std::vector<Controllers::BaseController*> m_controllersList;
    std::vector<Configs::ConfigAsset*> m_configsList;

    // Installs the signal bus, then binds controllers, configs and signals, in that order.
    void InstallBindings(Engine::Container& container);

    Engine::SignalBus& Bus() { return *m_signalBus; }

private:
    void BindControllers(Engine::Container& container);
    void BindConfigs(Engine::Container& container);
    void BindSignals();
    static void Bind(Engine::Container& container, Engine::Object& entity);

    std::unique_ptr<Engine::SignalBus> m_signalBus;
};

} // namespace Tolvane::Scripts
