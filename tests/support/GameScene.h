#pragma once

// The shared game-scene fixture: a scene with the controllers booted the way the game boots them.

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/data/DataController.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Testing {

struct GameSceneOptions {
    // The log controller, first in the installer's list, as in the game.
    bool logController = true;
    // The data controller, after the log controller, with its save in
    // `saveFolder` (empty: a fresh temporary folder, removed with the scene).
    bool dataController = false;
    std::filesystem::path saveFolder;
};

// The scene of the game's composition root cut down to what a test needs:
// the logger service (quiet), the dependency container, the installer
// ("SceneContext") and the controllers the options ask for. Tests add their
// own services, controllers and configs, then Boot, or InstallBindings,
// subscribe to the bus and Inject.
class GameScene {
public:
    explicit GameScene(GameSceneOptions options = {});
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // A controller on an object of its own, after the ones listed so far.
    template <class T> T& AddController(const std::string& name) {
        T& controller = scene.CreateObject(name).AddComponent<T>();
        installer.m_controllersList.push_back(&controller);
        return controller;
    }
    void AddConfig(Configs::ConfigAsset& config) { installer.m_configsList.push_back(&config); }

    // Binds the controllers, configs and signals as the game does.
    void InstallBindings() { installer.InstallBindings(container); }
    // Injects the scene: the controllers initialise.
    void Inject() { container.InjectScene(); }
    void Boot() {
        InstallBindings();
        Inject();
    }

    // The log's recent lines, all of them or those of one level.
    std::vector<std::string> LogLines(std::optional<Engine::LogLevel> level = std::nullopt) const;
    const std::filesystem::path& SaveFolder() const { return m_saveFolder; }

    Engine::Scene scene;
    Engine::Logger& logger;
    Engine::Container container{scene};
    GameInstaller& installer;
    Controllers::LogController* log = nullptr;
    Controllers::Data::DataController* data = nullptr;

private:
    std::filesystem::path m_saveFolder;
    bool m_ownsSaveFolder = false;
};

} // namespace Tolvane::Scripts::Testing
