// Whole-game runs on the simulated clock: a level is built from its file,
// appears, is played by taps and completes, as a player would see it.

#include <gtest/gtest.h>

#include "game/levels/format/LevelReader.h"
#include "game/grid/GridObject.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/LevelPlayer.h"

using namespace Tolvane;
using Scripts::Levels::TapPosition;

namespace {

Scripts::Levels::LevelDefinition Parse(const std::string& json) {
    auto result = Scripts::Levels::ParseLevel(json, "inline.json");
    if (!result.Level) {
        ADD_FAILURE() << "fixture level is broken: " << (result.Errors.empty() ? "" : result.Errors.front().Message());
        return {};
    }
    return *result.Level;
}

// A piston facing right, a chest, then a target: one tap delivers the chest.
const char* kOnePush = R"({ "format": 1, "name": "One Push", "biome": "Plains",
  "layers": [
    { "size": 4, "objects": [
        { "kind": "PistonObject", "row": 1, "column": 0, "side": "Right" },
        { "kind": "ChestObject", "row": 1, "column": 1 },
        { "kind": "TargetObject", "row": 1, "column": 2 } ] },
    { "size": 4, "fill": "GrassObject" } ] })";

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

TEST(LevelPlay, APistonTapDeliversTheChestAndCompletesTheLevel) {
    Game::LevelPlayer player(Parse(kOnePush));
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    EXPECT_FALSE(player.IsComplete());
    EXPECT_TRUE(player.Tap({0, 1, 0}));
    ASSERT_TRUE(player.Settle());
    EXPECT_TRUE(player.IsComplete());
    EXPECT_EQ(player.CompletedTargets(), 1);
    EXPECT_EQ(player.Targets(), 1);
    const auto objects = player.Objects();
    const auto chest = std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o.kind == "ChestObject"; });
    ASSERT_NE(chest, objects.end());
    EXPECT_EQ(chest->column, 2);
}

TEST(LevelPlay, TapsOnNothingTappableAreNotApplied) {
    Game::LevelPlayer player(Parse(kOnePush));
    ASSERT_TRUE(player.WaitUntilPlaying());
    EXPECT_FALSE(player.Tap({0, 1, 1})) << "a chest takes no taps";
    EXPECT_FALSE(player.Tap({0, 9, 9})) << "no such cell";
    EXPECT_FALSE(player.Tap({5, 0, 0})) << "no such layer";
}

TEST(LevelPlay, BothTargetsAreNeeded) {
    Game::LevelPlayer player(Parse(kTwoTargets));
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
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
    Game::LevelPlayer player(Parse(kOnePush));
    auto& controller = player.Runtime().Controller<Scripts::Controllers::MainGameController>();
    // A finished appearance leaves the scale at exactly 1 (the ease overshoots before that).
    int finishedWhenTimerStarted = -1;
    int total = 0;
    controller.OnTimerStarted.Subscribe([&] {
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
    EXPECT_EQ(finishedWhenTimerStarted, total - 1);
}
