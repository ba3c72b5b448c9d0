// One run of the game as far as the player data is concerned, for the player-data tests.
#pragma once

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/data/DataController.h"
#include "game/data/DataLinks.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/frame/Signals.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "tests/support/GameScene.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Controllers::Data {

namespace fs = std::filesystem;
using Enums::RewardPlacement;

class FakeLevelTimer : public Configs::ConfigAsset, public ILevelTimer {
    TOLVANE_BINDABLE(FakeLevelTimer, ILevelTimer)
public:
    float LevelSeconds() const override { return seconds; }
    float seconds = 0.0f;
};

class FakeRewardWaits : public Configs::ConfigAsset, public IRewardWaitTimes {
    TOLVANE_BINDABLE(FakeRewardWaits, IRewardWaitTimes)
public:
    double RewardWaitSeconds(RewardPlacement placement) const override { return waits.at(placement); }
    std::map<RewardPlacement, double> waits = {{RewardPlacement::ShopEmeralds40, 4 * 3600.0},
                                               {RewardPlacement::ShopChestsBasic, 25 * 3600.0}};
};

class FakeNotificationsPool : public Configs::ConfigAsset, public INotificationsPool {
    TOLVANE_BINDABLE(FakeNotificationsPool, INotificationsPool)
public:
    void ClearNotificationsPool() override { ++clears; }
    int clears = 0;
};

// One run of the game as far as the player data is concerned: the shared game
// scene with the log and data controllers and the configs they use, booted the
// way the game boots. Signals are recorded in firing order.
struct GameRun : Testing::GameScene {
    Engine::Clock& clock;
    Configs::LevelsConfig levels;
    FakeLevelTimer timer;
    FakeRewardWaits rewards;
    FakeNotificationsPool pool;
    std::vector<std::string> signals;
    // The scene's data controller, by reference as these tests read it.
    DataController& data;

    GameRun(const fs::path& folder, Engine::DateTime now, const std::vector<int>& levelsPerChapter)
        : GameScene({.dataController = true, .saveFolder = folder}),
          clock(scene.AddService<Engine::Clock>(std::make_unique<Engine::FakeClock>(now))),
          data(*GameScene::data) {
        for (const int count : levelsPerChapter) {
            levels.GameChaptersList.emplace_back().GameLevelsList.resize(static_cast<std::size_t>(count));
        }
        installer.m_configsList = {&levels, &timer, &rewards, &pool};
        InstallBindings();
        Engine::SignalBus& bus = installer.Bus();
        bus.Subscribe<Signals::ResourceSignal>([this](const Signals::ResourceSignal& s) {
            signals.push_back("Resource " + std::to_string(static_cast<int>(s.ResourceType)) + " " +
                              std::to_string(s.Amount) + (s.VisualOnly ? " visual" : ""));
        });
        bus.Subscribe<Signals::ChestSignal>([this](const Signals::ChestSignal& s) {
            signals.push_back("Chest " + std::to_string(static_cast<int>(s.ChestType)) + " " +
                              std::to_string(s.Amount) + (s.VisualOnly ? " visual" : ""));
        });
        bus.Subscribe<Signals::NotificationSignal>([this](const Signals::NotificationSignal& s) {
            signals.push_back("Notification " + std::to_string(static_cast<int>(s.NotificationEvent)));
        });
        Inject();
    }

    Engine::FakeClock& Clock() { return static_cast<Engine::FakeClock&>(clock); }
    std::vector<std::string> Warnings() const { return LogLines(Engine::LogLevel::Warning); }
};

} // namespace Tolvane::Scripts::Controllers::Data
