/*
 * Checks the bar of resource and chest counters, the quantity picker and the label that shows a
 * required amount. The widgets follow the signals that the saved data fires: a plain signal
 * carries the new total, a visual-only one an amount to add to the shown number, and a shortage
 * signal makes a counter flash. The bar tests use the fixture's bar, while the picker and the
 * label are wired by hand from bare scene objects. Many checks depend on whether a change was made
 * with or without its signal.
 */
#include "game/economy/resources/InfoPanels.h"
#include "game/economy/resources/ResourceWidgets.h"
#include "game/ui/menu/Buttons.h"
#include "tests/game/economy/resources/EconomyFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

using Enums::ChestType;
using Enums::InfoType;
using Enums::ResourceType;

class ResourcePanelTest : public EconomyFixture {
protected:
    void SetUp() override { Boot(); }

    // The bar's counters in the order they are drawn.
    std::vector<std::string> Order(Panels::ResourcePanel& bar) {
        std::vector<std::string> names;
        for (Engine::SceneObject* child : bar.m_layoutRect->GetObject().Children()) {
            // Children without an InfoBlock are skipped, and so is a dropped counter that is
            // marked destroyed but still listed under its parent.
            if (auto* block = child->GetComponent<InfoBlock>(); block != nullptr && !child->IsDestroyed()) {
                names.push_back(block->InfoType() == InfoType::Resource
                                    ? Engine::EnumName(block->ResourceType())
                                    : Engine::EnumName(block->ChestType()));
            }
        }
        return names;
    }
};

TEST_F(ResourcePanelTest, TheStandardBarReadsEmeraldsThenBothChestKinds) {
    Panels::ResourcePanel& bar = StandardBar();
    EXPECT_EQ(Order(bar), (std::vector<std::string>{"Emerald", "Basic", "Golden"}));
    EXPECT_EQ(ShownCount(bar, ResourceType::Emerald), data->GetResourceCount(ResourceType::Emerald));
}

TEST_F(ResourcePanelTest, NarrowingTheListDestroysOnlyTheDroppedCountersAndKeepsTheShownNumbers) {
    Panels::ResourcePanel* bar = controller->ShowResourcePanel();
    bar->SetResourcesTypes({ResourceType::Gold, ResourceType::Emerald});
    Step(1);
    // The pointer is kept to prove that the same object survives. A rebuilt counter would read the
    // saved count again and lose the 7 added only on screen.
    InfoBlock* emerald = bar->GetInfoBlock(ResourceType::Emerald);
    // A visual-only signal moves the shown number away from the saved one.
    data->AddResourceVisual(ResourceType::Emerald, 7);
    const int shown = emerald->CurrentValue();
    bar->SetResourcesTypes({ResourceType::Emerald});
    Step(1);
    EXPECT_EQ(bar->GetInfoBlock(ResourceType::Gold), nullptr);
    EXPECT_EQ(bar->GetInfoBlock(ResourceType::Emerald), emerald) << "the same counter, not a new one";
    EXPECT_EQ(emerald->CurrentValue(), shown);
    EXPECT_EQ(bar->m_infoBlockList.size(), 1u);
}

TEST_F(ResourcePanelTest, ReorderingFollowsTheListAndTheGamesBarLeavesTheChestsAfterTheResources) {
    Panels::ResourcePanel& bar = StandardBar();
    // Only the resource list is replaced. Emerald moves from first to third, and the two chest
    // counters must still come after the resources although the new ones were added later.
    bar.SetResourcesTypes({ResourceType::Worms, ResourceType::Seeds, ResourceType::Emerald});
    Step(1);
    EXPECT_EQ(Order(bar), (std::vector<std::string>{"Worms", "Seeds", "Emerald", "Basic", "Golden"}));
    bar.SetChestsTypes({ChestType::Golden});
    Step(1);
    EXPECT_EQ(Order(bar), (std::vector<std::string>{"Worms", "Seeds", "Emerald", "Golden"}));
}

TEST_F(ResourcePanelTest, ACounterTakesTheSavedTotalOnAPlainSignalAndAddsAVisualAmount) {
    Panels::ResourcePanel& bar = StandardBar();
    data->AddResource(ResourceType::Emerald, 25, true);
    EXPECT_EQ(ShownCount(bar, ResourceType::Emerald), data->GetResourceCount(ResourceType::Emerald));
    // Read after the plain signal, as the base for the next check: a visual amount of 3 must show
    // total + 3 while the saved count stays at total.
    const int total = data->GetResourceCount(ResourceType::Emerald);
    data->AddResourceVisual(ResourceType::Emerald, 3);
    EXPECT_EQ(ShownCount(bar, ResourceType::Emerald), total + 3) << "without reading the saved count";
    data->AddChest(ChestType::Basic, 2, true);
    EXPECT_EQ(ShownCount(bar, ChestType::Basic), data->GetChestCount(ChestType::Basic));
}

TEST_F(ResourcePanelTest, AShortageFlashesOnlyTheNamedResourcesCounter) {
    Panels::ResourcePanel* bar = controller->ShowResourcePanel();
    bar->SetResourcesTypes({ResourceType::Gold, ResourceType::Emerald});
    Step(2, 0.02f);
    Signals::NotEnoughResourceSignal signal;
    signal.ResourceType = ResourceType::Emerald;
    // Fired straight on the bus with no spend behind it, so only the bar's own reaction is tested.
    bus.Fire(signal);
    Step(2, 0.02f);
    EXPECT_NE(bar->GetInfoBlock(ResourceType::Emerald)->m_infoText->GetColor(), Engine::Color::White());
    EXPECT_EQ(bar->GetInfoBlock(ResourceType::Gold)->m_infoText->GetColor(), Engine::Color::White());
    // The flash is temporary: half a second later the text has to be white again.
    StepSeconds(0.5f, 0.02f);
    EXPECT_EQ(bar->GetInfoBlock(ResourceType::Emerald)->m_infoText->GetColor(), Engine::Color::White());
}

TEST_F(ResourcePanelTest, ACounterTapOpensTheInformationOfItsKindOnce) {
    Panels::ResourcePanel& bar = StandardBar();
    bar.GetInfoBlock(ChestType::Golden)->m_infoButton->OpenInfo();
    // The second tap comes before any step, while the first panel is only just opening; it must
    // not stack another one on top.
    bar.GetInfoBlock(ChestType::Golden)->m_infoButton->OpenInfo();
    Step(2, 0.02f);
    int open = 0;
    // The list holds panels of different types, so the cast picks out the chest ones and the count
    // shows whether a second was opened.
    for (const auto& panel : controller->m_instantiatedPanels) {
        if (auto* info = dynamic_cast<Panels::ChestInfoPanel*>(panel.Get())) {
            ++open;
            EXPECT_EQ(info->ChestType(), ChestType::Golden);
            EXPECT_EQ(info->m_descriptionText->GetText(), chests->GetConfig(ChestType::Golden).Description);
        }
    }
    EXPECT_EQ(open, 1);
    // The bar has to be drawn above the information panel, so that its counters stay visible while
    // the panel is open.
    EXPECT_GT(bar.SortingOrder(), controller->GetPanel<Panels::ChestInfoPanel>()->SortingOrder());
    controller->GetPanel<Panels::ChestInfoPanel>()->HidePanel();
    // Hiding is given time to finish; only then must the controller have forgotten the panel.
    StepSeconds(1.0f);
    EXPECT_EQ(controller->GetPanel<Panels::ChestInfoPanel>(), nullptr);
}

// ---- the quantity picker and the label --------------------------------------------

class ResourceCounterTest : public EconomyFixture {
protected:
    void SetUp() override {
        Boot();
        // Builds the smallest picker that works: two buttons, each with its image, and a text. The
        // references are set inside the build callback, so the picker is fully wired when
        // Instantiate returns.
        Engine::SceneObject& root =
            container.Instantiate("Counter", [](Engine::SceneObject& r, Engine::Container&) {
                auto& minusObject = Engine::UI::Build::Child(r, "Minus");
                auto& minusImage = Engine::UI::Build::AddImage(minusObject, nullptr);
                auto& minus = minusObject.AddComponent<SpriteButton>();
                minus.m_button = &Engine::UI::Build::AddButton(minusObject, &minusImage);
                minus.m_buttonImage = &minusImage;
                auto& plusObject = Engine::UI::Build::Child(r, "Plus");
                auto& plusImage = Engine::UI::Build::AddImage(plusObject, nullptr);
                auto& plus = plusObject.AddComponent<SpriteButton>();
                plus.m_button = &Engine::UI::Build::AddButton(plusObject, &plusImage);
                plus.m_buttonImage = &plusImage;
                auto& text = Engine::UI::Build::AddText(Engine::UI::Build::Child(r, "Text"), "", 40,
                                                        Engine::UI::TextAnchor::MiddleCenter);
                auto& counter = r.AddComponent<ResourceCounter>();
                counter.m_decreaseButton = &minus;
                counter.m_increaseButton = &plus;
                counter.m_counterText = &text;
            });
        counter = root.GetComponent<ResourceCounter>();
        // The type and the price come before the gold, so the signal that SetGold fires reaches a
        // picker that already knows what it counts and what a unit costs.
        counter->SetResourceType(ResourceType::Gold);
        counter->SetItemPrice(50);
        SetGold(120);
    }
    void SetGold(int amount) {
        // Empties the balance without a signal and then adds with one, so listeners see a single
        // change that ends on exactly the given amount, never a passing zero.
        data->SpendResource(ResourceType::Gold, data->GetResourceCount(ResourceType::Gold), false);
        data->AddResource(ResourceType::Gold, amount, true);
    }
    ResourceCounter* counter = nullptr;
};

TEST_F(ResourceCounterTest, PlusStopsAtWhatThePlayerCanPayAndMinusAtOne) {
    // Two units cost 100 of the 120 gold, so the first step up is accepted.
    counter->ChangeValue(+1);
    EXPECT_EQ(counter->Value(), 2);
    EXPECT_EQ(counter->m_counterText->GetText(), "2");
    // A refused step leaves the value alone, reports the shortage and flashes the plus button, all
    // from the one call.
    counter->ChangeValue(+1);
    EXPECT_EQ(counter->Value(), 2) << "3 × 50 is more than 120";
    EXPECT_EQ(shortages, std::vector<ResourceType>{ResourceType::Gold});
    EXPECT_EQ(counter->m_increaseButton->AlertCount(), 1);
    // The first call goes from 2 to 1; the second is refused at the lower limit and flashes the
    // minus button instead.
    counter->ChangeValue(-1);
    counter->ChangeValue(-1);
    EXPECT_EQ(counter->Value(), 1);
    EXPECT_EQ(counter->m_decreaseButton->AlertCount(), 1);
}

TEST_F(ResourceCounterTest, ASpendThatLeavesTooLittleClampsTheValueToAtLeastOne) {
    counter->ChangeValue(+1);
    int updates = 0;
    counter->OnUpdate.Subscribe([&] { ++updates; });
    // 30 / 50 is 0 whole units, which is raised to 1: the picker never shows 0, even when not one
    // unit can be paid for. The drop from 2 to 1 is one update.
    data->SpendResource(ResourceType::Gold, 90, true); // 30 left
    EXPECT_EQ(counter->Value(), 1);
    EXPECT_EQ(updates, 1);
    // Starts again from a value of 1: two steps reach 3, which costs 150. Spending 880 leaves 120,
    // and 120 / 50 is 2, so the value drops by one only.
    SetGold(1000);
    counter->ChangeValue(+1);
    counter->ChangeValue(+1);
    data->SpendResource(ResourceType::Gold, 880, true); // 120 left: 2 whole units
    EXPECT_EQ(counter->Value(), 2);
}

TEST_F(ResourceCounterTest, ALabelTurnsRedBelowTheRequiredQuantityAndIgnoresVisualAndOtherSignals) {
    Engine::SceneObject& root =
        container.Instantiate("Label", [](Engine::SceneObject& r, Engine::Container&) {
            auto& slotObject = Engine::UI::Build::Child(r, "Slot");
            auto& icon = Engine::UI::Build::AddImage(Engine::UI::Build::Child(slotObject, "Icon"), nullptr);
            auto& text = Engine::UI::Build::AddText(Engine::UI::Build::Child(slotObject, "Quantity"), "", 40,
                                                    Engine::UI::TextAnchor::MiddleCenter);
            auto& slot = slotObject.AddComponent<IconSlot>();
            slot.m_resourceIcon = &icon;
            slot.m_quantityText = &text;
            r.AddComponent<ResourceLabel>().m_iconSlot = &slot;
        });
    auto* label = root.GetComponent<ResourceLabel>();
    // Nine fish against a requirement of ten. This counts as short only while the booted save
    // starts with no fish of its own.
    data->AddResource(ResourceType::Fish, 9, true);
    label->SetResource(ResourceType::Fish, 10);
    EXPECT_TRUE(label->ShowsUnavailable());
    EXPECT_EQ(label->m_iconSlot->m_quantityText->GetText(), "10");
    // Sends a signal without touching the saved data. The count stays at 9 throughout, so each
    // change below shows that the label goes by the amount in the signal.
    auto fire = [&](ResourceType type, int amount, bool visual) {
        Signals::ResourceSignal signal;
        signal.ResourceType = type;
        signal.Amount = amount;
        signal.VisualOnly = visual;
        bus.Fire(signal);
    };
    fire(ResourceType::Fish, 10, false);
    EXPECT_FALSE(label->ShowsUnavailable());
    // An amount of 0 is far below ten, so a label that did not compare the type would turn red
    // here.
    fire(ResourceType::Gold, 0, false);
    EXPECT_FALSE(label->ShowsUnavailable()) << "other resources leave it";
    // Taken as a total, 1 would be below ten; a visual-only signal has to be dropped before its
    // amount is compared.
    fire(ResourceType::Fish, 1, true);
    EXPECT_FALSE(label->ShowsUnavailable()) << "a visual-only amount is not the player's count";
    fire(ResourceType::Fish, 9, false);
    EXPECT_TRUE(label->ShowsUnavailable());
    EXPECT_EQ(label->m_iconSlot->m_quantityText->GetColor(), (Engine::Color{1, 0, 0, 1}));
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
