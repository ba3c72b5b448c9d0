// The economy's test scene: the panel manager with the signal bus, player data on a fake clock and the
// shipped tables.
#pragma once

// The panel manager's scene with the economy on top: the signal bus, the
// player data on a fake clock in a temporary folder, the shipped chest and
// resource tables, the resource controller and the resource templates.

#include "engine/di/SignalBus.h"
#include "engine/services/Clock.h"
#include "game/chests/ChestsConfig.h"
#include "game/data/DataController.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/economy/resources/ResourceController.h"
#include "game/economy/resources/ResourceInfoConfig.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/economy/resources/ResourceParticlesPanel.h"
#include "game/economy/resources/ResourceTemplates.h"
#include "game/frame/Signals.h"
#include "tests/game/data/TempFolder.h"
#include "tests/game/economy/notifications/NotificationFixture.h"

#include <memory>
#include <vector>

namespace Tolvane::Scripts::UI::Testing {

class EconomyFixture : public NotificationFixture {
protected:
    // The game's signal bus, which the scene's composition root declares and binds.
    Engine::SignalBus& bus = installer.Bus();

    EconomyFixture()
        : clock(scene.AddService<Engine::Clock>(std::make_unique<Engine::FakeClock>(Start()))),
          chests(Configs::LoadChestsConfig()), rarityColors(Configs::LoadRarityColorsConfig()),
          resourceInfo(Configs::LoadResourceInfoConfig()) {
        data = &scene.CreateObject("DataController").AddComponent<Controllers::Data::DataController>();
        data->SetPersistentDataFolder(folder.Path());
        container.Bind(*data);
        resources = &scene.CreateObject("ResourceController").AddComponent<Controllers::ResourceController>();
        container.Bind(*resources);
        container.Bind(*chests);
        container.Bind(*rarityColors);
        container.Bind(*resourceInfo);
        RegisterResourceTemplates(store, utility);
        bus.Subscribe<Signals::ResourceSignal>(
            [this](const Signals::ResourceSignal& s) { resourceSignals.push_back(s); });
        bus.Subscribe<Signals::ChestSignal>(
            [this](const Signals::ChestSignal& s) { chestSignals.push_back(s); });
        bus.Subscribe<Signals::NotEnoughResourceSignal>(
            [this](const Signals::NotEnoughResourceSignal& s) { shortages.push_back(s.ResourceType); });
    }

    static Engine::DateTime Start() { return Engine::DateTimeFromUtc(2026, 5, 1, 9, 0, 0); }
    Engine::FakeClock& Clock() { return static_cast<Engine::FakeClock&>(clock); }

    // The bar with the standard counters: emeralds, then both chest kinds.
    Panels::ResourcePanel& StandardBar() {
        Panels::ResourcePanel* bar = controller->ShowResourcePanel();
        EXPECT_NE(bar, nullptr);
        bar->SetResourcesTypes({Enums::ResourceType::Emerald});
        bar->SetChestsTypes({Enums::ChestType::Basic, Enums::ChestType::Golden});
        Step(2, 0.02f);
        return *bar;
    }

    int ShownCount(Panels::ResourcePanel& bar, Enums::ResourceType type) {
        return bar.GetInfoBlock(type)->CurrentValue();
    }
    int ShownCount(Panels::ResourcePanel& bar, Enums::ChestType type) {
        return bar.GetInfoBlock(type)->CurrentValue();
    }
    int OpenBursts() const {
        int open = 0;
        for (const auto& panel : controller->m_instantiatedPanels) {
            open += dynamic_cast<Panels::ResourceParticlesPanel*>(panel.Get()) != nullptr;
        }
        return open;
    }

    TempFolder folder;
    Engine::Clock& clock;
    std::unique_ptr<Configs::ChestsConfig> chests;
    std::unique_ptr<Configs::RarityColorsConfig> rarityColors;
    std::unique_ptr<Configs::ResourceInfoConfig> resourceInfo;
    Controllers::Data::DataController* data = nullptr;
    Controllers::ResourceController* resources = nullptr;
    std::vector<Signals::ResourceSignal> resourceSignals;
    std::vector<Signals::ChestSignal> chestSignals;
    std::vector<Enums::ResourceType> shortages;
};

} // namespace Tolvane::Scripts::UI::Testing
