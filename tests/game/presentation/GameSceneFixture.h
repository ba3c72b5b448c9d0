/*
 * Sets up a scene for one gtest case: construction creates the controllers and gives the data
 * controller a folder named after the running test, and Boot then installs the bindings and
 * injects the scene.
 */
#pragma once

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/data/DataController.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Tolvane::Scripts::Testing {

// A booted scene with the log and data controllers (the save in a fresh
// temporary folder) plus whatever controllers and configs a test adds before
// calling Boot.
struct GameScene {
    // Declaration order matters: the scene must exist before the container and references made
    // from it, and it is destroyed after the container.
    std::filesystem::path folder;
    Engine::Scene scene;
    Engine::Logger& logger = scene.AddService(std::make_unique<Engine::Logger>());
    Engine::Container container{scene};
    GameInstaller& installer = scene.CreateObject("SceneContext").AddComponent<GameInstaller>();
    Controllers::LogController& log =
        scene.CreateObject("LogController").AddComponent<Controllers::LogController>();
    Controllers::Data::DataController& data =
        scene.CreateObject("DataController").AddComponent<Controllers::Data::DataController>();

    // Needs a running test, since current_test_info() is null outside one; test B of suite A gets
    // tolvane_presentation_A_B.
    GameScene()
        : folder(std::filesystem::temp_directory_path() /
                 ("tolvane_presentation_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Clears what an interrupted earlier run left behind.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        logger.SetEcho(false);
        installer.m_controllersList = {&log, &data};
        data.SetPersistentDataFolder(folder);
    }
    // Runs while the scene and its controllers are still alive, as members are destroyed after
    // this body.
    ~GameScene() { std::filesystem::remove_all(folder); }

    // Bindings go in first because injection draws on them.
    void Boot() {
        installer.InstallBindings(container);
        container.InjectScene();
    }
};

} // namespace Tolvane::Scripts::Testing
