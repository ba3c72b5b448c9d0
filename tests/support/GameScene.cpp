/*
 * Builds a test scene: the constructor registers the logger, installer and requested controllers
 * but binds nothing. Tests can therefore add more before booting. The destructor deletes the save
 * folder only if it was created here.
 */
#include "tests/support/GameScene.h"

#include <cstdlib>
#include <stdexcept>

namespace Tolvane::Scripts::Testing {

namespace {

std::filesystem::path FreshFolder() {
    // mkdtemp overwrites the six X's in place, so this must be a writable string; afterwards it
    // holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-scene-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder for the save");
    }
    return pattern;
}

} // namespace

GameScene::GameScene(GameSceneOptions options)
    : logger(scene.AddService(std::make_unique<Engine::Logger>())),
      installer(scene.CreateObject("SceneContext").AddComponent<GameInstaller>()) {
    logger.SetEcho(false);
    if (options.logController) {
        log = &AddController<Controllers::LogController>("LogController");
    }
    if (options.dataController) {
        m_ownsSaveFolder = options.saveFolder.empty();
        m_saveFolder = m_ownsSaveFolder ? FreshFolder() : options.saveFolder;
        data = &AddController<Controllers::Data::DataController>("DataController");
        // Set before injection, which is when controllers initialise.
        data->SetPersistentDataFolder(m_saveFolder);
    }
}

GameScene::~GameScene() {
    if (m_ownsSaveFolder) {
        // With an error code, a failed removal does not throw out of the destructor, which would
        // terminate the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_saveFolder, ignored);
    }
}

std::vector<std::string> GameScene::LogLines(std::optional<Engine::LogLevel> level) const {
    std::vector<std::string> lines;
    for (const auto& entry : logger.Recent()) {
        // An empty level matches every entry, and the short circuit keeps it from being
        // dereferenced.
        if (!level || entry.level == *level) {
            lines.push_back(entry.line);
        }
    }
    return lines;
}

} // namespace Tolvane::Scripts::Testing
