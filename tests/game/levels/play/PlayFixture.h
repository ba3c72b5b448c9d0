#pragma once

#include "engine/platform/HeadlessPlatform.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelBuilder.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/GameRuntime.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace Tolvane::Scripts::Testing {

// The whole game booted headless (no sound, a fixed clock, a save in a folder
// of its own) with a catalogue of one inline level. The level is not built
// until Start, so a test can look at the scene as it was before. Frames last
// 1/60 s of simulated time.
class PlayScene {
public:
    explicit PlayScene(const std::string& levelJson) : m_folder(FolderForThisTest()) {
        std::filesystem::remove_all(m_folder);
        Scripts::Main::GameOptions options;
        options.sound = false;
        options.dataDir = m_folder;
        options.fixedClockTicks = 638'000'000'000'000'000LL;
        m_runtime = std::make_unique<Scripts::Main::GameRuntime>(options);
        m_runtime->Logger().SetEcho(false);
        auto parsed = Levels::ParseLevel(levelJson, "inline.json");
        if (!parsed.Level) {
            throw std::invalid_argument(
                "fixture level is broken: " +
                (parsed.Errors.empty() ? std::string() : parsed.Errors.front().Message()));
        }
        Levels::FillLevelsConfigWithLevel(m_runtime->Levels(), *parsed.Level);
        m_runtime->Boot();
        m_platform = std::make_unique<Engine::HeadlessPlatform>(m_runtime->Scene());
    }
    ~PlayScene() {
        m_platform.reset();
        m_runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    PlayScene(const PlayScene&) = delete;
    PlayScene& operator=(const PlayScene&) = delete;

    // Builds the level as the level start does and returns its root.
    LevelObject& Start() {
        Game().InstantiateLevel(0, 0);
        LevelObject* level = Game().CurrentLevelObject();
        if (level == nullptr) {
            throw std::logic_error("the level was not built");
        }
        return *level;
    }

    Scripts::Main::GameRuntime& Runtime() { return *m_runtime; }
    Engine::Scene& Scene() { return m_runtime->Scene(); }
    Controllers::MainGameController& Game() {
        return m_runtime->Controller<Controllers::MainGameController>();
    }
    template <class T> T& Resolve() { return m_runtime->Container().Resolve<T>(); }

    void Frames(int count) { m_platform->StepFrames(count); }
    void Seconds(double seconds) { m_platform->StepSeconds(seconds); }

private:
    static std::filesystem::path FolderForThisTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tolvane_play_") + info->test_suite_name() + "_" + info->name() + "_" +
                           std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        return std::filesystem::temp_directory_path() / name;
    }

    std::filesystem::path m_folder;
    std::unique_ptr<Scripts::Main::GameRuntime> m_runtime;
    std::unique_ptr<Engine::HeadlessPlatform> m_platform;
};

} // namespace Tolvane::Scripts::Testing
