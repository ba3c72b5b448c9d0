// The game's frame from start-up: boot, loading screen (with and without a
// connection), the level screen and its ways out, and the back key.

#include "engine/platform/HeadlessPlatform.h"
#include "game/economy/connection/ConnectionController.h"
#include "game/frame/AnimatorWrapper.h"
#include "game/frame/StateController.h"
#include "game/frame/startup/StartupPanels.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelBuilder.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/BackAction.h"
#include "game/main/GameRuntime.h"
#include "game/main/GameTrace.h"
#include "game/main/GameView.h"
#include "game/main/ScriptDriver.h"
#include "game/ui/UIController.h"
#include "game/ui/panels/SharedPanels.h"
#include "tests/e2e/Fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace Tolvane;
using namespace Tolvane::Scripts;

namespace {

// A whole game with the state machine on a one-level catalogue, headless.
class BootFlow : public ::testing::Test {
protected:
    // Prepares the game but does not boot it, so a test can still choose BootIntoLevel before it
    // calls Start().
    void SetUp() override {
        Scripts::Main::GameOptions options;
        options.sound = false;
        options.stateMachine = true;
        // The process id keeps test processes running at once out of each other's saves. Tests in
        // one process share the path, so it is cleared here as well as in TearDown.
        options.dataDir =
            std::filesystem::temp_directory_path() / ("tolvane-boot-" + std::to_string(::getpid()));
        options.fixedClockTicks = 638'000'000'000'000'000LL;
        std::filesystem::remove_all(options.dataDir);
        m_folder = options.dataDir;
        runtime = std::make_unique<Scripts::Main::GameRuntime>(options);
        runtime->Logger().SetEcho(false);
        Levels::FillLevelsConfigWithLevel(runtime->Levels(), Testing::ParseFixture(Testing::kOnePush));
    }
    void TearDown() override {
        // The reverse of the order in Start(): the driver uses the platform and the runtime, and
        // the view and platform use the runtime. Resetting a pointer that was never filled does
        // nothing, so this also works when Start() was not reached.
        driver.reset();
        view.reset();
        platform.reset();
        runtime.reset();
        std::filesystem::remove_all(m_folder);
    }
    void Start() {
        // Boot comes first, then the platform on the runtime's scene, and the driver last because
        // it needs both. No frame is stepped here, so a test can still adjust the game before its
        // first frame.
        runtime->Boot();
        platform = std::make_unique<Engine::HeadlessPlatform>(runtime->Scene());
        // The view routes the touch into the interface, as the runner's does.
        view = std::make_unique<Scripts::Main::GameView>(*runtime);
        driver = std::make_unique<Scripts::Main::ScriptDriver>(*runtime, *platform, Engine::Vector2{540, 960},
                                                               nullptr);
    }
    // Runs script lines; fails the test with the driver's message.
    void Run(const std::string& lines) {
        std::istringstream script(lines);
        std::ostringstream out, err;
        // A fatal failure in a helper returns from the helper alone, so the test body carries on
        // after a failed script. Checks that depend on the script should be fatal themselves where
        // a null would be dereferenced.
        ASSERT_EQ(driver->Run(script, "test", out, err), 0) << err.str();
    }
    Controllers::StateController& States() { return *runtime->States(); }
    Controllers::MainGameController& Game() { return runtime->Controller<Controllers::MainGameController>(); }
    // Gives null when the panel is not open, which the tests use to check that a screen has gone.
    template <class T> T* Panel() { return runtime->Controller<Controllers::UIController>().GetPanel<T>(); }

    std::unique_ptr<Scripts::Main::GameRuntime> runtime;
    std::unique_ptr<Engine::HeadlessPlatform> platform;
    std::unique_ptr<Scripts::Main::GameView> view;
    std::unique_ptr<Scripts::Main::ScriptDriver> driver;
    std::filesystem::path m_folder;
};

TEST_F(BootFlow, WithoutAConnectionTheLoadingScreenOffersARetryAndWaits) {
    Start();
    auto& connection = runtime->Controller<Controllers::ConnectionController>();
    // Set after booting but before the first frame is stepped, so the loading screen meets the
    // missing connection from the start.
    connection.m_requestsFetch = Enums::RequestsFetch::NoConnection;
    // The extra five seconds give the game time to move on by mistake; reaching the loading screen
    // alone would not show that it waits.
    Run("until-state LoadingScreenState 5\nwait 5\n");
    EXPECT_EQ(States().EnteredState(), "LoadingScreenState") << "the game left without a connection";
    auto* loading = Panel<UI::Panels::LoadingPanel>();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->m_retryPanel->ActiveInHierarchy());
    // A retry that finds a connection leads on to the map.
    connection.m_requestsFetch = Enums::RequestsFetch::NoConnectionRequired;
    Run("click LoadingPanel/retryButton\nuntil-state PlayAwaitState 5\n");
    EXPECT_EQ(Panel<UI::Panels::LoadingPanel>(), nullptr);
}

TEST_F(BootFlow, TheLevelScreenShowsItsPanelsAndItsReturnLeavesNoLevelBehind) {
    // The request for a level has to be made before Start(), which boots the game.
    runtime->BootIntoLevel(0, 0);
    Start();
    Run("until-state MainGameState 2\nwait 2\n");
    EXPECT_NE(Panel<UI::Panels::ReturnPanel>(), nullptr);
    ASSERT_NE(Game().CurrentLevelObject(), nullptr);
    Run("click ReturnPanel/returnButton\nuntil-state PlayAwaitState 2\nwait 0.5\n");
    EXPECT_EQ(Game().CurrentLevelObject(), nullptr);
    // The scene is searched as well, because the controller could have let go of its level while
    // the object lived on.
    EXPECT_TRUE(runtime->Scene().FindAll<LevelObject>(true).empty());
    EXPECT_EQ(Panel<UI::Panels::ReturnPanel>(), nullptr);
}

TEST_F(BootFlow, AFinishedLevelAsksForTheLevelCompleteScreenOnceAndIsSaved) {
    runtime->BootIntoLevel(0, 0);
    Start();
    std::ostringstream lines;
    // Attached before the first frame so that no event is missed. It writes into lines, which is
    // declared earlier and therefore outlives it.
    Scripts::Main::GameTrace trace(*runtime, lines);
    Run("until-state MainGameState 2\nwait 2\ntap-cell 0:1:0\nuntil-state LevelCompleteState 20\nwait 1\n");
    EXPECT_EQ(Panel<UI::Panels::ReturnPanel>(), nullptr);
    const std::string traced = lines.str();
    EXPECT_NE(traced.find(R"("event":"save","bytes":)"), std::string::npos) << traced;
    const auto first = traced.find(R"("to":"LevelCompleteState")");
    ASSERT_NE(first, std::string::npos) << traced;
    // Searching again from one character past the first match finds a second request if there is
    // one; npos means there was exactly one.
    EXPECT_EQ(traced.find(R"("to":"LevelCompleteState")", first + 1), std::string::npos) << "asked for twice";
    // The home way out clears the level at once.
    States().SetState("PlayAwaitState");
    Run("until-state PlayAwaitState 1\n");
    EXPECT_EQ(Game().CurrentLevelObject(), nullptr);
}

TEST_F(BootFlow, LeavingDuringTheDecorationLeavesNoPendingRequest) {
    runtime->BootIntoLevel(0, 0);
    Start();
    Run("until-state MainGameState 2\nwait 2\ntap-cell 0:1:0\n");
    // Leave the moment the level is complete, while it is being decorated.
    ASSERT_TRUE(platform->StepUntil(
        [&] { return Game().CurrentLevelObject() == nullptr || !Game().IsTimerRunning(); }, 10));
    // Going back happens during the decoration; the ten seconds after it leave room for a late
    // request for the complete screen to show itself.
    Run("back\nuntil-state PlayAwaitState 1\nwait 10\n");
    EXPECT_EQ(States().EnteredState(), "PlayAwaitState");
    // The entered state alone would not reveal a trigger that is set but not yet used, and such a
    // trigger could open the complete screen at some later moment.
    auto* animator = States().m_animatorWrapper->Animator();
    EXPECT_FALSE(animator->IsTriggerSet("LevelCompleteState"));
}

TEST_F(BootFlow, TheBackKeyReturnsFromALevelThenAsksBeforeLeavingTheGame) {
    runtime->BootIntoLevel(0, 0);
    Start();
    Run("until-state MainGameState 2\nwait 1\nback\nuntil-state PlayAwaitState 1\n");
    // Created once the game is back on the map, where Press asks about quitting instead of leaving
    // a level.
    Scripts::Main::BackAction back(*runtime);
    EXPECT_EQ(back.Press(), Scripts::Main::BackAction::Result::AskedToQuit);
    // Lets frames pass so the question can open; Press itself does not step the game.
    Run("wait 0.5\n");
    EXPECT_NE(Panel<UI::Panels::ConfirmationPanel>(), nullptr);
    // Back again closes the question; the game stays.
    EXPECT_EQ(back.Press(), Scripts::Main::BackAction::Result::ClosedDialog);
    EXPECT_FALSE(back.QuitRequested());
    Run("wait 0.5\n");
    // Asked again and answered yes, the game may close.
    back.Press();
    Run("wait 0.5\nclick ConfirmationPanel/yesButton\n");
    // The question was raised through back but answered by a click through the driver, so a
    // request recorded by either one counts.
    EXPECT_TRUE(back.QuitRequested() || driver->QuitRequested());
}

TEST_F(BootFlow, TheLevelBuildingCoverCallsBackAfterItsWait) {
    Start();
    Run("until-state LoadingScreenState 2\n");
    auto* cover =
        runtime->Controller<Controllers::UIController>().ShowPanel<UI::Panels::CartLoadingPanel>(false);
    ASSERT_NE(cover, nullptr);
    int calls = 0;
    // The wait is 1.5 s and is checked on both sides: no call after 1.4 s, exactly one after 1.6
    // s.
    cover->SetCallback(1.5f, [&calls] { ++calls; });
    Run("wait 1.4\n");
    EXPECT_EQ(calls, 0);
    Run("wait 0.2\n");
    EXPECT_EQ(calls, 1);
    // Replaces the earlier callback with none. The new wait of 0.1 s runs out within the 0.3 s
    // stepped, so this shows that an empty callback is tolerated and the old one is not called
    // again.
    cover->SetCallback(0.1f, nullptr);
    Run("wait 0.3\n");
    EXPECT_EQ(calls, 1) << "no callback, nothing called";
}

TEST_F(BootFlow, TheLogoScreenLeadsToTheLoadingScreenAfterItsWait) {
    Start();
    // Lets the ordinary start finish first, so that a later change of the next state can only come
    // from the logo shown below.
    Run("until-state PlayAwaitState 5\n");
    ASSERT_EQ(States().NextState(), "PlayAwaitState");
    // The graph's own way back to the logo is not part of the start; show it as a state would.
    auto& ui = runtime->Controller<Controllers::UIController>();
    auto* logo = ui.ShowPanel<UI::Panels::LogoPanel>(true);
    ASSERT_NE(logo, nullptr);
    // Stops 0.2 s short of the panel's own delay, and the 0.4 s after that ends 0.2 s past it.
    // With a delay of 2 s the checks fall at 1.8 s and 2.2 s.
    Run("wait " + std::to_string(logo->m_waitDelay - 0.2f) + "\n");
    EXPECT_EQ(States().NextState(), "PlayAwaitState") << "asked before its wait";
    Run("wait 0.4\n");
    // NextState is what has been asked for; the test does not require the loading screen to have
    // been entered.
    EXPECT_EQ(States().NextState(), "LoadingScreenState");
}

TEST(LoadingPanelVersion, FormatsTheFourBuildStrings) {
    Configs::BuildInfoConfig info;
    info.Version = "1.2.3";
    info.CommitHash = "abc1234";
    info.BuildDateString = "2026-12-25";
    info.BuildTimeString = "21:00";
    // The indices stand for version, commit, date and time, and may come in any order or directly
    // side by side. Text without placeholders is unchanged, and an index out of range, a name in
    // braces or an unclosed brace stays as written instead of causing an error.
    const std::pair<const char*, const char*> cases[] = {
        {"v{0} · {1} · {2} {3}", "v1.2.3 · abc1234 · 2026-12-25 21:00"},
        {"{3}{2}{1}{0}", "21:002026-12-25abc12341.2.3"},
        {"no arguments", "no arguments"},
        {"{4} {x} {", "{4} {x} {"},
    };
    for (const auto& [format, expected] : cases) {
        EXPECT_EQ(UI::Panels::LoadingPanel::FormatVersion(format, info), expected) << format;
    }
}

} // namespace
