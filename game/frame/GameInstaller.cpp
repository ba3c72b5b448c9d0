/*
 * Fills the container: the signal bus goes in first, then the listed controllers and configs, and
 * last the signal types are declared on the bus. The installer owns the bus and the container is
 * handed a reference to it, so the installer has to outlive its users.
 */
#include "game/frame/GameInstaller.h"

#include "game/frame/BaseController.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Signals.h"

namespace Tolvane::Scripts {

void GameInstaller::InstallBindings(Engine::Container& container) {
    // Must precede BindSignals and any use of Bus(), since both dereference the pointer. A second
    // call would destroy the earlier bus.
    m_signalBus = std::make_unique<Engine::SignalBus>();
    container.BindAs<Engine::SignalBus>(*m_signalBus);
    BindControllers(container);
    BindConfigs(container);
    BindSignals();
}

void GameInstaller::BindControllers(Engine::Container& container) {
    // Entries must not be null: each pointer is dereferenced unchecked.
    for (Controllers::BaseController* controller : m_controllersList) {
        Bind(container, *controller);
    }
}

void GameInstaller::BindConfigs(Engine::Container& container) {
    for (Configs::ConfigAsset* config : m_configsList) {
        Bind(container, *config);
    }
}

void GameInstaller::BindSignals() {
    m_signalBus->DeclareSignal<Signals::NotificationSignal>();
    m_signalBus->DeclareSignal<Signals::ResourceSignal>();
    m_signalBus->DeclareSignal<Signals::ChestSignal>();
    m_signalBus->DeclareSignal<Signals::NotEnoughResourceSignal>();
}

void GameInstaller::Bind(Engine::Container& container, Engine::Object& entity) {
    container.Bind(entity);
}

} // namespace Tolvane::Scripts
