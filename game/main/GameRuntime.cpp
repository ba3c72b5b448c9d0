#include "game/main/GameRuntime.h"

#include "engine/input/TouchInput.h"
#include "game/frame/GameConfig.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/frame/UtilityConfig.h"
#include "game/presentation/audio/AudioController.h"

namespace Tolvane::Game {

using namespace Tolvane::Scripts;

GameRuntime::GameRuntime(GameOptions options)
    : m_options(std::move(options)), m_scene(std::make_unique<Engine::Scene>()) {
    m_logger = &m_scene->AddService(std::make_unique<Engine::Logger>());
    m_scene->AddService(std::make_unique<Engine::TouchInput>());
    m_container = std::make_unique<Engine::Container>(*m_scene);
    m_installer = &m_scene->CreateObject("SceneContext").AddComponent<GameInstaller>();

    // Controllers, in the order they are registered.
    AddController<Controllers::LogController>("LogController");
    AddController<Controllers::AudioController>("AudioController");

    // Config assets.
    AddConfig(std::make_unique<Configs::GameConfig>());
    AddConfig(std::make_unique<Configs::UtilityConfig>());
}

GameRuntime::~GameRuntime() {
    // Objects go first (their OnDestroy hooks may still read controllers and configs).
    m_scene.reset();
    m_configs.clear();
}

template <class T> T& GameRuntime::AddController(const std::string& name) {
    T& controller = m_scene->CreateObject(name).AddComponent<T>();
    m_installer->m_controllersList.push_back(&controller);
    return controller;
}

template <class T> T& GameRuntime::AddConfig(std::unique_ptr<T> config) {
    T& ref = *config;
    m_installer->m_configsList.push_back(config.get());
    m_configs.push_back(std::move(config));
    return ref;
}

void GameRuntime::Boot() {
    m_installer->InstallBindings(*m_container);
    m_container->InjectScene();
}

} // namespace Tolvane::Game
