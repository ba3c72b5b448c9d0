// Whole-game runs on the simulated clock: a level is built from its file,
// appears, is played by taps and completes, as a player would see it.

#include "engine/platform/HeadlessPlatform.h"
#include "game/frame/StateController.h"
#include "game/grid/GridObject.h"
#include "game/levels/complete/LevelCompletePanel.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelBuilder.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/BackAction.h"
#include "game/main/GameView.h"
#include "game/main/LevelPlayer.h"
#include "game/map/MapPoint.h"
#include "game/presentation/camera/CameraController.h"
#include "game/ui/UIController.h"
#include "game/ui/panels/SharedPanels.h"
#include "tests/e2e/Fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Tolvane;
using Scripts::Levels::TapPosition;

namespace {

// Two chests and two targets: both targets are needed.
const char* kTwoTargets = R"({ "format": 1, "name": "Two", "biome": "Plains",
  "layers": [
    { "size": 4, "objects": [
        { "kind": "PistonObject", "row": 0, "column": 0, "side": "Right" },
        { "kind": "ChestObject", "row": 0, "column": 1 },
        { "kind": "TargetObject", "row": 0, "column": 2 },
        { "kind": "PistonObject", "row": 2, "column": 0, "side": "Right" },
        { "kind": "ChestObject", "row": 2, "column": 1 },
        { "kind": "TargetObject", "row": 2, "column": 2 } ] },
    { "size": 4, "fill": "StoneObject" } ] })";

} // namespace

// Tap positions are layer, row, column, so {0, 1, 0} is the piston in row 1 of the top layer. The
// level has to settle before the tap, and again before the result is read, because a push plays
// out over several frames.
TEST(LevelPlay, APistonTapDeliversTheChestAndCompletesTheLevel) {
    Scripts::Main::LevelPlayer player(Scripts::Testing::ParseFixture(Scripts::Testing::kOnePush));
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    EXPECT_FALSE(player.IsComplete());
    EXPECT_TRUE(player.Tap({0, 1, 0}));
    ASSERT_TRUE(player.Settle());
    EXPECT_TRUE(player.IsComplete());
    EXPECT_EQ(player.CompletedTargets(), 1);
    EXPECT_EQ(player.Targets(), 1);
    // The list is held in a local because the iterator found below points into it.
    const auto objects = player.Objects();
    const auto chest =
        std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o.Kind == "ChestObject"; });
    // The iterator is dereferenced on the next line, so a missing chest has to stop the test here.
    ASSERT_NE(chest, objects.end());
    // The chest starts in column 1 and one push moves it a single cell, to column 2.
    EXPECT_EQ(chest->Column, 2);
}

// A refused tap is reported by the return value. The three cases differ in how far the lookup
// gets: an object that takes no taps, a cell outside the grid, and a layer the level does not
// have.
TEST(LevelPlay, TapsOnNothingTappableAreNotApplied) {
    Scripts::Main::LevelPlayer player(Scripts::Testing::ParseFixture(Scripts::Testing::kOnePush));
    ASSERT_TRUE(player.WaitUntilPlaying());
    EXPECT_FALSE(player.Tap({0, 1, 1})) << "a chest takes no taps";
    EXPECT_FALSE(player.Tap({0, 9, 9})) << "no such cell";
    EXPECT_FALSE(player.Tap({5, 0, 0})) << "no such layer";
}

TEST(LevelPlay, BothTargetsAreNeeded) {
    Scripts::Main::LevelPlayer player(Scripts::Testing::ParseFixture(kTwoTargets));
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    // The two rows are independent: this tap pushes only the chest in row 0, so one of the two
    // targets is filled and the level has to stay open until row 2 is pushed as well.
    player.Tap({0, 0, 0});
    ASSERT_TRUE(player.Settle());
    EXPECT_FALSE(player.IsComplete());
    EXPECT_EQ(player.CompletedTargets(), 1);
    player.Tap({0, 2, 0});
    ASSERT_TRUE(player.Settle());
    EXPECT_TRUE(player.IsComplete());
    EXPECT_EQ(player.CompletedTargets(), 2);
    EXPECT_EQ(player.Targets(), 2);
}

TEST(LevelPlay, TheTimerStartsAtTheNextToLastAppearance) {
    Scripts::Main::LevelPlayer player(Scripts::Testing::ParseFixture(Scripts::Testing::kOnePush));
    auto& controller = player.Runtime().Controller<Scripts::Controllers::MainGameController>();
    // A finished appearance leaves the scale at exactly 1 (the ease overshoots before that).
    int finishedWhenTimerStarted = -1;
    int total = 0;
    // Subscribed before the wait below, because the event fires during it. The counting happens
    // inside the handler so that it sees the scales at the moment the timer starts; by the time
    // the wait returns, later frames may have changed them.
    controller.OnTimerStarted.Subscribe([&] {
        // Both counters restart with each event, so they describe the latest start alone.
        finishedWhenTimerStarted = 0;
        total = 0;
        for (auto* object : controller.CurrentLevelObject()->GridObjectsList()) {
            ++total;
            finishedWhenTimerStarted += object->GetTransform().LocalScale().x == 1.0f ? 1 : 0;
        }
    });
    EXPECT_FALSE(controller.IsTimerRunning());
    ASSERT_TRUE(player.WaitUntilPlaying());
    EXPECT_EQ(total, 19) << "16 grass blocks and 3 objects";
    // With 19 objects, 18 have to stand at full scale while one is still growing. A timer that
    // waited for the last object would give 19 here, one that started early would give fewer than
    // 18.
    EXPECT_EQ(finishedWhenTimerStarted, total - 1);
}

#include "engine/core/Scene.h"
#include "game/data/DataController.h"

namespace {

// Plays the one-push level to completion.
void CompleteOnePush(Scripts::Main::LevelPlayer& player) {
    // A failed ASSERT leaves only this helper and not the test that called it. The test is still
    // marked as failed, but its next lines run, so they cannot take a completed level for granted.
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    ASSERT_TRUE(player.Tap({0, 1, 0}));
    ASSERT_TRUE(player.Settle());
    ASSERT_TRUE(player.IsComplete());
}

// Reads the player's stored count, so the result is the running total and not what the last
// completion paid.
int BasicChests(Scripts::Main::GameRuntime& runtime) {
    return runtime.Controller<Scripts::Controllers::Data::DataController>().GetChestCount(
        Scripts::Enums::ChestType::Basic);
}

} // namespace

TEST(LevelPlay, AReplayPaysNoChestsButStillRecordsTheTime) {
    auto level = Scripts::Testing::ParseFixture(Scripts::Testing::kOnePush);
    Scripts::Main::LevelPlayer player(level);
    auto& runtime = player.Runtime();
    auto& controller = runtime.Controller<Scripts::Controllers::MainGameController>();
    // The player's level pays two basic chests the first time.
    runtime.Levels().GameChaptersList[0].GameLevelsList[0].ChestRewards = {
        {Scripts::Enums::ChestType::Basic, 2}};
    // The rewards have to be in the catalogue before this call, since completing the level is what
    // pays them.
    CompleteOnePush(player);
    EXPECT_EQ(BasicChests(runtime), 2);
    auto& data = runtime.Controller<Scripts::Controllers::Data::DataController>();
    // A copy, not a reference: the replay below could overwrite the stored time, and the old value
    // is needed to show that it did not.
    const float firstTime = data.GameData().ChaptersList[0].LevelsList[0].CompleteTime;
    EXPECT_GT(firstTime, 0.0f);
    EXPECT_EQ(data.GameData().ChaptersList[0].LevelsList[0].ProgressState,
              Scripts::Enums::ProgressState::Completing);

    // The level screen shows the completion, then the player plays the level again.
    data.GameData().ChaptersList[0].LevelsList[0].ProgressState = Scripts::Enums::ProgressState::Completed;
    // The old level is taken down and one frame is stepped before the new one is built, so the
    // replay does not begin in the same frame as the removal.
    controller.DestroyLevelImmediately();
    player.Platform().StepFrame();
    controller.InstantiateLevel(0, 0);
    bool completedAgain = false;
    // Subscribed only now, after the first completion, so the flag can be set by the replay alone.
    controller.OnLevelCompleted.Subscribe([&] { completedAgain = true; });
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    // Dawdle for a few seconds so the second time cannot be a record.
    player.Platform().StepSeconds(3.0);
    ASSERT_TRUE(player.Tap({0, 1, 0}));
    ASSERT_TRUE(player.Settle());
    EXPECT_TRUE(completedAgain);
    // The total is still the 2 of the first run; a second payment would make it 4.
    EXPECT_EQ(BasicChests(runtime), 2) << "a completed level pays no chests again";
    EXPECT_FALSE(controller.IsRecord());
    EXPECT_FLOAT_EQ(data.GameData().ChaptersList[0].LevelsList[0].CompleteTime, firstTime)
        << "the best time stays";
}

// Follows one reset in order: what changes within the call itself, then the take-down and
// rebuilding over several frames, then a full play of the new level.
TEST(LevelPlay, ResetTakesTheLevelDownAndBuildsItAnew) {
    Scripts::Main::LevelPlayer player(Scripts::Testing::ParseFixture(Scripts::Testing::kOnePush));
    auto& controller = player.Runtime().Controller<Scripts::Controllers::MainGameController>();
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    // Compare instance ids: the new level may well reuse the old one's memory.
    const auto firstId = controller.CurrentLevelObject()->GetObject().InstanceId();
    // Gives 0 while no level stands. The wait below therefore tests for 0 as well as for the old
    // id, or the gap between the two levels would already count as the new one.
    auto currentId = [&] {
        auto* level = controller.CurrentLevelObject();
        return level != nullptr ? level->GetObject().InstanceId() : 0;
    };
    // The first level's timer has already started by now, so this counts only the starts after the
    // reset.
    int timerStarts = 0;
    controller.OnTimerStarted.Subscribe([&] { ++timerStarts; });
    // No frame is stepped between this call and the three checks after it: the timer, the clock
    // and the target count have to be cleared by the call itself, not by the take-down that
    // follows.
    controller.ResetLevel();
    EXPECT_FALSE(controller.IsTimerRunning());
    EXPECT_EQ(controller.LevelSeconds(), 0.0f);
    EXPECT_EQ(controller.RegisteredTargets(), 0) << "the old level's targets are released at once";
    // 19 objects shrink 0.01 s apart; the new level is built at the 18th finished take-down.
    ASSERT_TRUE(player.Platform().StepUntil([&] { return currentId() != 0 && currentId() != firstId; }, 5.0));
    // One target again, not two: the rebuilt level registers its own and nothing is left from the
    // old one.
    EXPECT_EQ(controller.RegisteredTargets(), 1);
    ASSERT_TRUE(player.WaitUntilPlaying());
    // The rebuilt level starts the timer exactly once; a leftover appearance of the old level
    // would add a second start.
    EXPECT_EQ(timerStarts, 1);
    // The rebuilt level plays like the first.
    ASSERT_TRUE(player.Settle());
    ASSERT_TRUE(player.Tap({0, 1, 0}));
    ASSERT_TRUE(player.Settle());
    EXPECT_TRUE(player.IsComplete());
}

TEST(LevelPlay, LeavingDestroysTheWholeLevel) {
    Scripts::Main::LevelPlayer player(Scripts::Testing::ParseFixture(Scripts::Testing::kOnePush));
    auto& controller = player.Runtime().Controller<Scripts::Controllers::MainGameController>();
    auto& scene = player.Runtime().Scene();
    // Counted before any frame is stepped, with the level's objects already in the scene, so the
    // count after leaving has to be smaller.
    const size_t before = scene.ObjectCount();
    // Leave in the middle of the appearance, with tweens and routines running.
    player.Platform().StepFrames(5);
    controller.DestroyLevelImmediately();
    EXPECT_EQ(controller.CurrentLevelObject(), nullptr);
    // Two seconds give any tween or routine that outlived the level the time to run on and show
    // itself, either by starting the timer or by touching objects that are gone.
    player.Platform().StepSeconds(2.0);
    EXPECT_LT(scene.ObjectCount(), before);
    EXPECT_FALSE(controller.IsTimerRunning()) << "an appearance stopped halfway never starts the timer";
    EXPECT_EQ(scene.FindByName("Platform 0"), nullptr);
}

TEST(LevelPlay, AFinishedLevelWaitsOnItsCompleteScreenWhoseNextButtonLeadsOnAndLeavingLandsOnTheMap) {
    Scripts::Main::GameOptions options;
    options.sound = false;
    // The test follows the game by its state names, so the state machine has to run; the tests
    // above use LevelPlayer and do without it.
    options.stateMachine = true;
    // The process id keeps test processes that run side by side from sharing one save folder.
    options.dataDir =
        std::filesystem::temp_directory_path() / ("tolvane-advance-" + std::to_string(::getpid()));
    options.fixedClockTicks = 638'000'000'000'000'000LL;
    {
        // The runtime and the platform live in an inner block so that both are destroyed before
        // the save folder is removed at the end.
        Scripts::Main::GameRuntime runtime(options);
        runtime.Logger().SetEcho(false);
        // A catalogue of two copies of the level, made before the save is created.
        Scripts::Levels::FillLevelsConfigWithLevel(
            runtime.Levels(), Scripts::Testing::ParseFixture(Scripts::Testing::kOnePush));
        auto& chapter = runtime.Levels().GameChaptersList[0];
        // A second entry gives the next button somewhere to lead: level 0 is played and level 1 is
        // the same puzzle again.
        chapter.GameLevelsList.push_back(chapter.GameLevelsList[0]);
        runtime.Boot();
        runtime.BootIntoLevel(0, 0);
        Engine::HeadlessPlatform platform(runtime.Scene());
        auto& controller = runtime.Controller<Scripts::Controllers::MainGameController>();
        ASSERT_TRUE(platform.StepUntil([&] { return controller.IsTimerRunning(); }, 10.0));
        platform.StepSeconds(0.5);
        // The piston of the first level.
        for (auto* object : controller.CurrentLevelObject()->GridObjectsList()) {
            if (object->ClassName() == "PistonObject") {
                // Taps the piston directly, without a screen position or a camera.
                object->HandleTap();
            }
        }
        ASSERT_TRUE(platform.StepUntil(
            [&] { return runtime.States()->EnteredState() == "LevelCompleteState"; }, 20.0));
        // The finished level waits on its complete screen until the player chooses.
        platform.StepSeconds(3.0);
        EXPECT_EQ(runtime.States()->EnteredState(), "LevelCompleteState");
        EXPECT_EQ(controller.LevelNum(), 0);
        auto* complete = runtime.Controller<Scripts::Controllers::UIController>()
                             .GetPanel<Scripts::UI::Panels::LevelCompletePanel>();
        ASSERT_NE(complete, nullptr);
        complete->m_completeButton->Press();
        // Waits for the new number and for a built level together, because either one alone could
        // come true while the change is still under way.
        ASSERT_TRUE(platform.StepUntil(
            [&] { return controller.LevelNum() == 1 && controller.CurrentLevelObject(); }, 10.0));
        EXPECT_EQ(runtime.States()->EnteredState(), "MainGameState");
        ASSERT_TRUE(platform.StepUntil([&] { return controller.IsTimerRunning(); }, 10.0));
        // A target left over from the first level would make this 2.
        EXPECT_EQ(controller.RegisteredTargets(), 1) << "the next level is fresh";

        // Leaving the level lands on the map, and the map stays: the player picks the next level there.
        auto& ui = runtime.Controller<Scripts::Controllers::UIController>();
        // Back answers Returned, meaning it went one step back and did not ask to quit; the checks
        // below confirm that no confirmation panel is up and no quit was requested.
        EXPECT_EQ(runtime.Back().Press(), Scripts::Main::BackAction::Result::Returned);
        ASSERT_TRUE(
            platform.StepUntil([&] { return runtime.States()->EnteredState() == "PlayAwaitState"; }, 2.0));
        platform.StepSeconds(3.0);
        EXPECT_EQ(runtime.States()->EnteredState(), "PlayAwaitState") << "the map went on by itself";
        EXPECT_EQ(ui.GetPanel<Scripts::UI::Panels::ConfirmationPanel>(), nullptr);
        EXPECT_NE(ui.GetPanel<Scripts::UI::Panels::MapPointsPanel>(), nullptr)
            << "the chapter markers are up";
        EXPECT_EQ(controller.CurrentLevelObject(), nullptr);
        EXPECT_FALSE(runtime.Back().QuitRequested());
    }
    std::filesystem::remove_all(options.dataDir);
}

// The camera follows a golden chest down a hole; a resize in the middle of the
// follow puts it on the new screen's framed view at once (the follow does not
// carry on from the old place), and the chest stays in view on the lower floor.
TEST(LevelPlay, AResizeDuringTheChestFollowSnapsTheCameraToTheFramedView) {
    std::string level = Scripts::Testing::kUnequalLayers;
    const std::string chest = R"("kind": "ChestObject")";
    // Swaps the kind of the first chest in the level text. The text has to contain that exact
    // spelling: if find fails, replace throws and the test stops here.
    level.replace(level.find(chest), chest.size(), R"("kind": "TargetChestObject")");
    Scripts::Main::LevelPlayer player(Scripts::Testing::ParseFixture(level.c_str()));
    Scripts::Main::GameView view(player.Runtime());
    view.SetScreenSize({400, 1000});
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    auto& cameras = player.Runtime().Controller<Scripts::Controllers::CameraController>();
    // A reference to the live transform, so each later read shows where the camera is at that
    // moment.
    Engine::Transform& camera =
        cameras.GetCameraPlacement(Scripts::Enums::CameraPlace::MainGame).VirtualCamera->GetTransform();
    const float framedHeight = camera.Position().y;

    ASSERT_TRUE(player.Tap({0, 1, 0}));
    // Waiting for a shift of more than 0.05 makes sure the resize below lands while the follow is
    // moving, not before it has begun.
    ASSERT_TRUE(player.Platform().StepUntil(
        [&] { return std::abs(camera.Position().y - framedHeight) > 0.05f; }, 3.0))
        << "the camera follows the chest (follow range " << cameras.LevelFraming()->followDown << " to "
        << cameras.LevelFraming()->followUp << ")";

    const glm::ivec2 resized{540, 960};
    view.SetScreenSize(resized);
    ASSERT_TRUE(cameras.LevelFraming().has_value());
    // Read after the resize, so this is the framing of the 540 by 960 screen and not of the 400 by
    // 1000 one. No frame is stepped before it is compared, which is what makes the snap immediate.
    const glm::vec3 framed = cameras.LevelFraming()->offset;
    const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-3f; };
    EXPECT_TRUE(near(camera.LocalPosition(), framed)) << "at the new framed view at once";
    player.Platform().StepFrames(3);
    // A level that completes within these three frames is accepted as well, since the camera then
    // no longer has to hold the framed view.
    EXPECT_TRUE(near(camera.LocalPosition(), framed) || player.IsComplete())
        << "the old follow does not carry the camera off again";

    ASSERT_TRUE(player.Settle());
    EXPECT_TRUE(player.IsComplete());
    for (auto* object : player.Runtime()
                            .Controller<Scripts::Controllers::MainGameController>()
                            .CurrentLevelObject()
                            ->GridObjectsList()) {
        if (object->ClassName() == "TargetChestObject") {
            const glm::vec3 screen =
                view.WorldToScreen(object->GetTransform().Position() + glm::vec3(0, 0.5f, 0));
            // A positive depth means the point lies in front of the camera. Without this check a
            // point behind it could still project to coordinates inside the screen.
            EXPECT_GT(screen.z, 0.0f);
            EXPECT_TRUE(screen.x > 0.0f && screen.y > 0.0f && screen.x < resized.x && screen.y < resized.y)
                << "the chest on the lower floor is on screen at " << screen.x << ", " << screen.y;
        }
    }
}
