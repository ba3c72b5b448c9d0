// Whole-game runs of the menu, the shop and the settings on a simulated clock,
// driven by script lines as the runner's script driver drives them.

#include "engine/audio/AudioSystem.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/services/Clock.h"
#include "game/data/DataController.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/economy/resources/ResourceParticlesPanel.h"
#include "game/economy/resources/ResourceWidgets.h"
#include "game/economy/shop/ShopPanel.h"
#include "game/frame/StateController.h"
#include "game/grid/Mechanisms.h"
#include "game/levels/play/LevelBuilder.h"
#include "game/main/GameRuntime.h"
#include "game/main/GameTrace.h"
#include "game/main/GameView.h"
#include "game/main/ScriptDriver.h"
#include "game/presentation/camera/CameraController.h"
#include "game/ui/UIController.h"
#include "game/ui/menu/Buttons.h"
#include "game/ui/settings/SettingsControls.h"
#include "game/ui/settings/SettingsPanel.h"
#include "tests/e2e/Fixtures.h"
#include "tests/e2e/ScriptedGame.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace Tolvane;
using namespace Tolvane::Scripts;

namespace {

// Starts a game on the one-push level before each test. The tests drive it by script lines and
// read the outcome from the saved data, the panels on screen and the trace text, so a saved amount
// and the amount shown can be checked apart.
class EconomyRun : public Testing::ScriptedGame {
protected:
    void SetUp() override {
        StartGame(GameRunOptions("economy"), [](Main::GameRuntime& game) {
            Levels::FillLevelsConfigWithLevel(game.Levels(), Testing::ParseFixture(Testing::kOnePush));
        });
    }
    Engine::FakeClock& Clock() {
        // The cast is unchecked, so it holds only while the game runs with a FakeClock as its
        // Clock service.
        return static_cast<Engine::FakeClock&>(runtime->Scene().Service<Engine::Clock>());
    }
    std::string SaveBytes() {
        // Binary mode and a fresh read on every call let two results be compared byte for byte. A
        // file that cannot be opened gives an empty string.
        std::ifstream in(Data().SavePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    int Count(const std::string& part) const {
        const std::string all = traceLines.str();
        int n = 0;
        // The search covers the whole trace so far and resumes one character after each match, so
        // counts add up across the steps of a test.
        for (std::size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1)) {
            ++n;
        }
        return n;
    }
    int Shown(Enums::ResourceType type) {
        // The panel has to exist by now, because its pointer is used without a check.
        return Panel<UI::Panels::ResourcePanel>()->GetInfoBlock(type)->CurrentValue();
    }
};

TEST_F(EconomyRun, TheFreeEmeraldsPayAgainAfterTheirWait) {
    // The first claim pays 40 into an empty balance. The last wait lets the amount on screen catch
    // up with the saved one before both are read.
    Run("click MenuButton[Shop]\nuntil-state ShopState 3\nwait 1\nclick RewardButton[ShopEmeralds40]\nwait "
        "3\n");
    EXPECT_EQ(Data().GetResourceCount(Enums::ResourceType::Emerald), 40);
    EXPECT_EQ(Shown(Enums::ResourceType::Emerald), 40);
    // Not yet: the button is off the screen for the wait.
    Clock().Advance(4 * Engine::kTicksPerHour - Engine::kTicksPerSecond);
    // The clock has been moved one second less than four hours. Running frames after the jump lets
    // the shop react before the clickable names are read.
    Run("wait 0.5\n");
    EXPECT_NE(driver->ClickableNames().end(), std::find(driver->ClickableNames().begin(),
                                                        driver->ClickableNames().end(), "MenuButton[Main]"));
    {
        const auto names = driver->ClickableNames();
        // The menu button found above shows that the list is not simply empty, so a count of zero
        // says something about this button alone.
        EXPECT_EQ(std::count(names.begin(), names.end(), "RewardButton[ShopEmeralds40]"), 0);
    }
    // With this second the two jumps add up to exactly four hours, which puts the end of the wait
    // between the two checks.
    Clock().Advance(Engine::kTicksPerSecond);
    Run("wait 0.5\nclick RewardButton[ShopEmeralds40]\nwait 3\n");
    EXPECT_EQ(Data().GetResourceCount(Enums::ResourceType::Emerald), 80);
    EXPECT_EQ(Shown(Enums::ResourceType::Emerald), 80);
    // The trace still holds both claims. Each 40 arrives as ten visible pieces of 4, so 80
    // emeralds make 20 lines.
    EXPECT_EQ(Count("\"event\":\"resource\",\"type\":\"Emerald\",\"amount\":4,\"visual\":true"), 20);
}

TEST_F(EconomyRun, TwoChestsAtFiftyWithOneHundredTwentyEmeraldsThenAThirdFails) {
    Data().AddResource(Enums::ResourceType::Emerald, 120, true);
    // Read before buying, so the later checks hold whatever number of chests a new game starts
    // with.
    const int chests = Data().GetChestCount(Enums::ChestType::Basic);
    // One press of the plus button is enough for two chests, as the counter starts at one. At 50
    // each they cost 100 and leave 20 of the 120.
    Run("click MenuButton[Shop]\nuntil-state ShopState 3\nwait 1\nclick ShopPanel/pageButton[1]\nwait 1.5\n"
        "click ResourceCounter[Basic]/increaseButton\nclick ChestBuyButton[Basic]\nwait 3\n");
    EXPECT_EQ(Data().GetResourceCount(Enums::ResourceType::Emerald), 20);
    EXPECT_EQ(Data().GetChestCount(Enums::ChestType::Basic), chests + 2);
    EXPECT_EQ(Count("\"event\":\"chest\",\"type\":\"Basic\",\"amount\":1,\"visual\":true"), 2);
    // The comma after the number keeps longer amounts such as 200 from matching. The 20 equals the
    // balance left once both chests are paid: 120, then 70, then 20.
    EXPECT_EQ(Count("\"event\":\"resource\",\"type\":\"Emerald\",\"amount\":20,\"visual\":false"), 1);
    // A fresh 120: a third chest cannot be paid for, and + flashes.
    Data().AddResource(Enums::ResourceType::Emerald, 100, true);
    Run("click ResourceCounter[Basic]/increaseButton\nclick ResourceCounter[Basic]/increaseButton\n"
        "click ChestBuyButton[Basic]\nwait 1\n");
    UI::ChestBuyButton* basic = nullptr;
    // The buy buttons of the different chest types share one class, so the right one is picked by
    // its type. The object itself is needed because the alert count is read from it directly.
    for (auto* button : runtime->Scene().FindAll<UI::ChestBuyButton>(false)) {
        if (button->m_chestType == Enums::ChestType::Basic) {
            basic = button;
        }
    }
    ASSERT_NE(basic, nullptr);
    // The chest that could not be paid for alerts the plus button of the counter belonging to this
    // buy button.
    EXPECT_EQ(basic->m_resourceCounter->m_increaseButton->AlertCount(), 1);
    // The buy went through with the two that could be paid for, and stopped there.
    EXPECT_EQ(Data().GetResourceCount(Enums::ResourceType::Emerald), 20);
    // Both purchases went from 120 to 70 to 20, giving two chests each time; a third would have
    // needed 150.
    EXPECT_EQ(Data().GetChestCount(Enums::ChestType::Basic), chests + 4);
}

TEST_F(EconomyRun, EachSwitchActsAtOnceAndIsSavedAndTheDialogReopensOnTheSavedValues) {
    const std::string before = SaveBytes();
    Run("click IndicatorsPanel/settingsButton\nwait 1\nclick SettingsPanel/closeButton\nwait 1\n");
    // The comparison is by content, so writing the same bytes again would count as no change.
    EXPECT_EQ(SaveBytes(), before) << "opening the dialog saves nothing";
    auto& cameras = runtime->Controller<Controllers::CameraController>();
    Run("click IndicatorsPanel/settingsButton\nwait 1\n");
    EXPECT_FALSE(cameras.IsMapDragAvailable()) << "the map does not move under the dialog";
    // The five switches are pressed with no wait between them, so one that is sliding must not
    // lock the others. The wait at the end lets the slides finish.
    Run("click SettingsPanel/fpsToggle\nclick SettingsPanel/bloomToggle\nclick SettingsPanel/shadowsToggle\n"
        "click SettingsPanel/hapticsToggle\nclick SettingsPanel/notificationsToggle\nwait 3\n");
    const auto& data = Data().GameData();
    // Frame rate, bloom and shadows are checked twice, once where the game uses them and once in
    // the data to be saved, because a switch has to change both.
    EXPECT_EQ(runtime->Scene().Time().TargetFrameRate(), 30);
    EXPECT_EQ(data.TargetFramerate, 30);
    EXPECT_FALSE(cameras.GlowEnabled());
    EXPECT_FALSE(data.BloomEnabled);
    EXPECT_FALSE(cameras.ShadowsEnabled());
    EXPECT_FALSE(data.ShadowsEnabled);
    EXPECT_FALSE(data.HapticEnabled);
    EXPECT_FALSE(data.NotificationsEnabled);
    // A switch pressed again while it slides is ignored; after the slide it acts.
    Run("click SettingsPanel/fpsToggle\nwait 0.2\n");
    // Only 0.2 seconds have passed and the switch is still sliding, so the new rate must come from
    // the press and not from the end of the slide.
    EXPECT_EQ(runtime->Scene().Time().TargetFrameRate(), 60);
    {
        const auto names = driver->ClickableNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "SettingsPanel/fpsToggle"), 0)
            << "locked while it slides";
    }
    Run("wait 3\nclick SettingsPanel/closeButton\nwait 1\nclick IndicatorsPanel/settingsButton\nwait 1\n");
    // Fetched after the dialog was closed and opened again, so the switches below were set from
    // the stored values. The frame rate switch was pressed twice and is on again; the other four
    // were pressed once and are off.
    auto* settings = Panel<UI::Panels::SettingsPanel>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->m_fpsToggle->IsOn());
    EXPECT_FALSE(settings->m_bloomToggle->IsOn());
    EXPECT_FALSE(settings->m_shadowsToggle->IsOn());
    EXPECT_FALSE(settings->m_hapticsToggle->IsOn());
    EXPECT_FALSE(settings->m_notificationsToggle->IsOn());
    Run("click SettingsPanel/closeButton\nwait 1\n");
    EXPECT_TRUE(cameras.IsMapDragAvailable()) << "closed on the map, the map moves again";
}

TEST_F(EconomyRun, TheShopMutesTheWorldAndLeavingItForTheMapRestoresIt) {
    auto& mixer = runtime->Audio()->GetMixer();
    Run("click MenuButton[Shop]\nuntil-state ShopState 3\nwait 0.5\n");
    // Checked while the shop is open, so that the return to the other snapshot below is a real
    // change.
    EXPECT_EQ(mixer.CurrentSnapshot(), "Midpass");
    Run("click MenuButton[Main]\nuntil-state PlayAwaitState 3\nwait 0.5\n");
    EXPECT_EQ(mixer.CurrentSnapshot(), "Unmuted");
    // A locked section changes nothing, the sound included.
    Run("click MenuButton[Games]\nwait 0.5\n");
    EXPECT_EQ(mixer.CurrentSnapshot(), "Unmuted");
    // The state is checked beside the sound, because a press on the locked section must not leave
    // the map either.
    EXPECT_EQ(runtime->States()->EnteredState(), "PlayAwaitState");
}

TEST_F(EconomyRun, TheFrameRateSwitchShowsTheRateTheGameRunsAtAndFlipsIt) {
    // 45 is neither of the two rates the switch sets, so the dialog has to work out its position
    // from the current rate.
    Data().SetFramerate(45);
    // No frame runs between the call and this check: setting the rate must reach the running game
    // at once, or the rest of the test would start from a wrong rate.
    ASSERT_EQ(runtime->Scene().Time().TargetFrameRate(), 45);
    Run("click IndicatorsPanel/settingsButton\nwait 1\n");
    auto* settings = Panel<UI::Panels::SettingsPanel>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->m_fpsToggle->IsOn()) << "45 is not 60";
    Run("click SettingsPanel/fpsToggle\nwait 3\n");
    EXPECT_TRUE(settings->m_fpsToggle->IsOn());
    // The switch was off at 45, so one press turns it on and sets 60. It does not go to 30 first.
    EXPECT_EQ(runtime->Scene().Time().TargetFrameRate(), 60) << "the switch and the rate agree";
    EXPECT_EQ(Data().GameData().TargetFramerate, 60);
}

TEST_F(EconomyRun, TheVolumeSliderMovesInWholeStepsAndSavesOncePerStep) {
    Run("click IndicatorsPanel/settingsButton\nwait 1\n");
    auto* settings = Panel<UI::Panels::SettingsPanel>();
    ASSERT_NE(settings, nullptr);
    // The slider is moved directly and not through the script, so no frame runs between moves and
    // the save must be written within the call itself.
    Engine::UI::Slider& slider = *settings->m_volumeSlider->m_slider;
    int writes = 0;
    std::string bytes = SaveBytes();
    // A slow drag from 10 down to 7: many small moves, three steps.
    for (int i = 0; i <= 30; ++i) {
        // The values run from 10.0 at i = 0 to 7.0 at i = 30 in tenths, so most moves ask for
        // something between two whole steps.
        slider.SetValue(10.0f - 0.1f * static_cast<float>(i));
        const std::string now = SaveBytes();
        // Counts the moves that changed the saved bytes. The first one sets 10, which is already
        // the volume, so only reaching 9, 8 and 7 adds to the count.
        writes += now != bytes ? 1 : 0;
        bytes = now;
    }
    // Exact equality is fair here because the slider lands on whole steps, whatever small error
    // the tenths carry.
    EXPECT_EQ(slider.Value(), 7.0f);
    EXPECT_EQ(Data().GameData().ApplicationVolume, 7.0f);
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(settings->m_volumeSlider->Title(), "Volume 70%");
    slider.SetValue(0.0f);
    // Zero volume and switched-off sound have different titles. When both apply, as after the mute
    // button below, the title says Off.
    EXPECT_EQ(settings->m_volumeSlider->Title(), "Volume: Muted");
    settings->m_muteButton->Press();
    EXPECT_FALSE(Data().GameData().SoundEnabled);
    EXPECT_EQ(settings->m_volumeSlider->Title(), "Volume: Off");
    EXPECT_FALSE(settings->m_volumeSlider->Interactable());
}

} // namespace

namespace {

// A pot beside a piston: breaking the pot in a level throws emeralds, but the
// level shows no resource bar, so nothing flies and nothing is credited.
constexpr const char* kPotLevel = R"({ "format": 1, "name": "Pot", "biome": "Plains",
  "layers": [
    { "size": 4, "objects": [
        { "kind": "PistonObject", "row": 1, "column": 0, "side": "Right" },
        { "kind": "ChestObject", "row": 1, "column": 1 },
        { "kind": "TargetObject", "row": 1, "column": 2 },
        { "kind": "PotObject", "row": 3, "column": 3 } ] },
    { "size": 4, "fill": "GrassObject" } ] })";

// Builds its own game instead of using the fixture, because it starts straight in a level whose
// objects need dressing.
TEST(EconomyPotRun, ABrokenPotInALevelCreditsNothingAndLeavesNoBurst) {
    Scripts::Main::GameOptions options;
    options.sound = false;
    options.stateMachine = true;
    // The process id keeps test processes that run at the same time out of each other's folder.
    options.dataDir = std::filesystem::temp_directory_path() / ("tolvane-pot-" + std::to_string(::getpid()));
    options.fixedClockTicks = 638'000'000'000'000'000LL;
    // A save left by an earlier run could already hold emeralds and spoil the check for zero.
    std::filesystem::remove_all(options.dataDir);
    {
        // The inner block ends the game before its folder is removed at the bottom. The objects
        // declared after the runtime refer to it, and C++ destroys them first, in reverse order.
        Scripts::Main::GameRuntime runtime(options);
        runtime.Logger().SetEcho(false);
        Levels::FillLevelsConfigWithLevel(runtime.Levels(), Scripts::Testing::ParseFixture(kPotLevel),
                                          [&runtime](Engine::SceneObject& root, std::string_view kind) {
                                              runtime.DressObject(root, kind);
                                          });
        // Picks the first level of the first chapter, and comes before Boot so that the game
        // starts there and not on the map.
        runtime.BootIntoLevel(0, 0);
        runtime.Boot();
        Engine::HeadlessPlatform platform(runtime.Scene());
        Scripts::Main::GameView view(runtime);
        Scripts::Main::ScriptDriver driver(runtime, platform, Engine::Vector2{540, 960}, nullptr);
        // The tap names layer, row and column: 0:3:3 is the pot, away from the piston's row.
        std::istringstream script("until-state MainGameState 5\nwait 2\ntap-cell 0:3:3\nwait 2\n");
        std::ostringstream out, err;
        ASSERT_EQ(driver.Run(script, "pot", out, err), 0) << err.str();
        auto& data = runtime.Controller<Controllers::Data::DataController>();
        EXPECT_EQ(data.GetResourceCount(Enums::ResourceType::Emerald), 0);
        EXPECT_EQ(
            runtime.Controller<Controllers::UIController>().GetPanel<UI::Panels::ResourceParticlesPanel>(),
            nullptr);
        // Without this check a tap that missed the pot would pass as well, since the emerald count
        // would be zero all the same.
        EXPECT_TRUE(runtime.Scene().FindAll<GridObjects::Objects::PotObject>(false).empty())
            << "the pot broke";
    }
    std::filesystem::remove_all(options.dataDir);
}

} // namespace
