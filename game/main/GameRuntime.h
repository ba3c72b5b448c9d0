#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"

namespace Tolvane::Scripts {
class GameInstaller;
namespace Controllers {
class BaseController;
}
namespace Configs {
class ConfigAsset;
}
} // namespace Tolvane::Scripts

namespace Tolvane::Game {

// How the desktop runner starts the game. These switches belong to the
// runner; the game itself takes its configuration from authored data.
struct GameOptions {
    // Folder of the save file; empty means the platform's persistent data folder.
    std::filesystem::path dataDir;
    // Folder of the authored content (levels, tables).
    std::filesystem::path contentDir = "content";
    // Start straight into this chapter and level (zero-based).
    std::optional<std::pair<int, int>> startLevel;
    bool headless = true;
};

// The single game scene: the composition root, one scene object per
// controller, the config assets, and the engine services the game runs on.
class GameRuntime {
public:
    explicit GameRuntime(GameOptions options);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    // Installs the bindings and injects the scene (every controller runs Initialize).
    void Boot();

    Engine::Scene& Scene() { return *m_scene; }
    Engine::Container& Container() { return *m_container; }
    Engine::Logger& Logger() { return *m_logger; }
    const GameOptions& Options() const { return m_options; }

    template <class T> T& Controller() { return m_container->Resolve<T>(); }

private:
    template <class T> T& AddController(const std::string& name);
    template <class T> T& AddConfig(std::unique_ptr<T> config);

    GameOptions m_options;
    std::unique_ptr<Engine::Scene> m_scene;
    Engine::Logger* m_logger = nullptr;
    std::unique_ptr<Engine::Container> m_container;
    Scripts::GameInstaller* m_installer = nullptr;
    std::vector<std::unique_ptr<Scripts::Configs::ConfigAsset>> m_configs;
};

} // namespace Tolvane::Game
