// A whole game run from boot on the headless platform and driven by script
// lines, as the runner's script driver drives it: the fixture the whole-game
// tests of the map, the economy and the complete screen share.
#pragma once

#include "engine/platform/HeadlessPlatform.h"
#include "game/data/DataController.h"
#include "game/main/GameRuntime.h"
#include "game/main/GameTrace.h"
#include "game/main/GameView.h"
#include "game/main/ScriptDriver.h"
#include "game/ui/UIController.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace Tolvane::Scripts::Testing {

class ScriptedGame : public ::testing::Test {
protected:
    // A game without sound on a clock that stands still, its save in a fresh
    // folder named after the run and the test.
    static Main::GameOptions GameRunOptions(const std::string& run) {
        Main::GameOptions options;
        options.sound = false;
        options.stateMachine = true;
        options.fixedClockTicks = 638'000'000'000'000'000LL;
        options.dataDir = std::filesystem::temp_directory_path() /
                          ("tolvane-" + run + "-" + std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        return options;
    }

    // Makes the game, lets `prepare` set it up before it boots (levels,
    // services), boots it on a window of `screen` points and waits until it
    // stands on the map. The folder removed at the end is the save's, unless
    // the test chose another.
    void StartGame(const Main::GameOptions& options,
                   const std::function<void(Main::GameRuntime&)>& prepare = {},
                   Engine::Vector2 screen = {540, 960}) {
        if (m_folder.empty()) {
            m_folder = options.dataDir;
            std::filesystem::remove_all(m_folder);
        }
        runtime = std::make_unique<Main::GameRuntime>(options);
        runtime->Logger().SetEcho(false);
        if (prepare) {
            prepare(*runtime);
        }
        runtime->Boot();
        platform = std::make_unique<Engine::HeadlessPlatform>(runtime->Scene());
        // The view feeds the touch into the interface (it draws nothing here).
        view = std::make_unique<Main::GameView>(*runtime);
        view->SetScreenSize(glm::ivec2(screen));
        trace = std::make_unique<Main::GameTrace>(*runtime, traceLines);
        driver = std::make_unique<Main::ScriptDriver>(*runtime, *platform, screen, nullptr);
        Run("until-state PlayAwaitState 20\nwait 1\n");
    }

    void TearDown() override {
        driver.reset();
        trace.reset();
        view.reset();
        platform.reset();
        runtime.reset();
        if (!m_folder.empty()) {
            std::filesystem::remove_all(m_folder);
        }
    }

    void Run(const std::string& lines) {
        std::istringstream script(lines);
        std::ostringstream out, err;
        ASSERT_EQ(driver->Run(script, "test", out, err), 0) << err.str() << out.str();
    }

    template <class T> T* Panel() { return runtime->Controller<Controllers::UIController>().GetPanel<T>(); }
    Controllers::Data::DataController& Data() {
        return runtime->Controller<Controllers::Data::DataController>();
    }

    std::unique_ptr<Main::GameRuntime> runtime;
    std::unique_ptr<Engine::HeadlessPlatform> platform;
    std::unique_ptr<Main::GameView> view;
    std::ostringstream traceLines;
    std::unique_ptr<Main::GameTrace> trace;
    std::unique_ptr<Main::ScriptDriver> driver;
    std::filesystem::path m_folder;
};

} // namespace Tolvane::Scripts::Testing
