#pragma once

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts {
class GameInstaller;
namespace Controllers {
class BaseController;
class AudioController;
class CameraController;
class UIController;
class ConnectionController;
} // namespace Controllers
namespace Configs {
class ConfigAsset;
}
} // namespace Tolvane::Scripts

namespace Tolvane::Engine::Audio {
class AudioSystem;
}
namespace Tolvane::Scripts::Content::Audio {
class SoundBank;
}
namespace Tolvane::Engine::Assets {
class AssetStore;
}
namespace Tolvane::Scripts::Assets {
class AssetDatabase;
}
namespace Tolvane::Scripts::Audio {
class AudioDatabase;
class GroupAudioDatabase;
} // namespace Tolvane::Scripts::Audio
namespace Tolvane::Scripts::Configs {
class LevelsConfig;
class UtilityConfig;
} // namespace Tolvane::Scripts::Configs

namespace Tolvane::Scripts::Presentation {
class GridLooks;
}
namespace Tolvane::Scripts::States {
class BootstrapState;
}
namespace Tolvane::Scripts::Controllers {
class StateController;
}

namespace Tolvane::Scripts::Main {

class BackAction;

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
    // Dress the grid objects with meshes and materials (runs that draw).
    bool looks = false;
    // Generate the game's sounds and mix them (off in logic-only runs: tools, most tests).
    bool sound = true;
    // Use the sound card when sound is on; otherwise the frame-driven null device.
    bool soundCard = false;
    // Write everything the mixer renders to this WAV file.
    std::string audioOut;
    // Offer the in-game debug console (a developer tool).
    bool debugging = false;
    // Run the game's state machine: boot, loading screen, map, level, level
    // complete. Off for the level tools and tests that drive one level.
    bool stateMachine = false;
    // Folder where generated sounds are kept between runs; empty keeps none
    // (every run makes them again).
    std::filesystem::path soundCacheDir;
    // A clock that stands still at this UTC tick count (repeatable runs); the system clock when unset.
    std::optional<std::int64_t> fixedClockTicks;
};

// The single game scene: the composition root, one scene object per
// controller, the config assets, and the engine services the game runs on.
class GameRuntime {
public:
    explicit GameRuntime(GameOptions options);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    // Reads the level catalogue and every level file of the content folder
    // (before Boot, so that fresh progress covers every level), and the
    // connectivity check's settings (connection.json). Throws on a broken file.
    void LoadCatalogue();
    // Installs the bindings and injects the scene (every controller runs
    // Initialize). Without the state machine the templates load here too; with
    // it the boot state loads them on the first frames.
    void Boot();
    // With the state machine: boot straight into this level instead of the
    // loading screen (call before the first frame).
    void BootIntoLevel(int chapter, int level);
    // Whether the boot state has finished; its failure is rethrown here.
    bool BootFinished() const;
    // The state machine's controller (null without it).
    Scripts::Controllers::StateController* States() { return m_stateController; }
    Scripts::States::BootstrapState* Bootstrap() { return m_bootstrap; }
    // What the back key does, and whether the player chose to leave the game.
    BackAction& Back() { return *m_back; }
    // Shows the level screen's panels (time and buttons), as the main game state does.
    void ShowLevelPanels();
    // Starts the music loop, as the loading screen does (runs without the state machine).
    void StartMusic();
    // Starts making the sounds on background threads (once the first frame is
    // up). Without this call a sound is made when it is first played.
    void StartSoundGeneration();
    // Starts straight into a level, as the level start does (with the state
    // machine: the level is built and MainGameState asked for). An error names
    // a chapter or level that the catalogue lacks.
    void StartLevel(int chapter, int level);

    Engine::Scene& Scene() { return *m_scene; }
    Engine::Container& Container() { return *m_container; }
    Engine::Logger& Logger() { return *m_logger; }
    const GameOptions& Options() const { return m_options; }

    template <class T> T& Controller() { return m_container->Resolve<T>(); }
    Scripts::Configs::LevelsConfig& Levels() { return *m_levelsConfig; }
    // Null when the run has no sound.
    Engine::Audio::AudioSystem* Audio() { return m_audio.get(); }
    // Null when the run does not draw.
    Scripts::Presentation::GridLooks* Looks() { return m_looks.get(); }
    // Dresses a grid object for drawing; does nothing when the run does not draw.
    void DressObject(Engine::SceneObject& objectRoot, std::string_view kind);

private:
    template <class T> T& AddController(const std::string& name);
    template <class T> T& AddConfig(std::unique_ptr<T> config);
    void LoadTemplates();
    void SetUpAudio();
    void SetUpCameras(Scripts::Controllers::CameraController& cameras);

    GameOptions m_options;
    std::unique_ptr<Engine::Scene> m_scene;
    Engine::Logger* m_logger = nullptr;
    std::unique_ptr<Engine::Container> m_container;
    Scripts::GameInstaller* m_installer = nullptr;
    std::vector<std::unique_ptr<Scripts::Configs::ConfigAsset>> m_configs;
    Scripts::Configs::LevelsConfig* m_levelsConfig = nullptr;
    Scripts::Controllers::AudioController* m_audioController = nullptr;
    Scripts::Controllers::UIController* m_uiController = nullptr;
    Scripts::Controllers::ConnectionController* m_connectionController = nullptr;
    Engine::Assets::AssetStore* m_assetStore = nullptr;
    std::unique_ptr<Scripts::Assets::AssetDatabase> m_assetDatabase;
    Scripts::Configs::UtilityConfig* m_utilityConfig = nullptr;
    std::unique_ptr<Engine::Audio::AudioSystem> m_audio;
    std::unique_ptr<Content::Audio::SoundBank> m_soundBank;
    std::unique_ptr<Scripts::Presentation::GridLooks> m_looks;
    Scripts::Controllers::StateController* m_stateController = nullptr;
    Scripts::States::BootstrapState* m_bootstrap = nullptr;
    std::unique_ptr<BackAction> m_back;
    void CheckLevelExists(int chapter, int level) const;
    void BuildMap();
};

} // namespace Tolvane::Scripts::Main
