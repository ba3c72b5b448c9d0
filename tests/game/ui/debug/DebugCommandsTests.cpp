/*
 * Feeds command lines to the debug console and checks both the text it answers and the effect on
 * the game data. The fixture sets up its levels and adds their config before Boot, then registers
 * the commands with the data controller and a callback that only records the requested jumps.
 */
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/ui/console/DebugConsole.h"
#include "game/data/DataController.h"
#include "game/frame/Signals.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/ui/debug/DebugCommands.h"
#include "tests/support/GameScene.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI {
namespace {

class DebugCommandsTest : public ::testing::Test, public Testing::GameScene {
protected:
    DebugCommandsTest() : GameScene({.dataController = true}) {
        // Two chapters, one with 4 levels and one with 2, so a level number can be valid in the
        // first and out of range in the second.
        levels.GameChaptersList.emplace_back().GameLevelsList.resize(4);
        levels.GameChaptersList.emplace_back().GameLevelsList.resize(2);
        AddConfig(levels);
        Boot();
        RegisterDebugCommands(console, {data, [this](int c, int l) { jumps.emplace_back(c, l); }});
    }
    Configs::LevelsConfig levels;
    Engine::UI::DebugConsole console;
    std::vector<std::pair<int, int>> jumps;
};

TEST_F(DebugCommandsTest, AddsResourcesAndChestsByName) {
    const int gold = data->GetResourceCount(Enums::ResourceType::Gold);
    // The answer gives the new total, not the amount added. Names are matched regardless of case,
    // as "worms" on the next line shows.
    EXPECT_EQ(console.Execute("add Gold 250"), "Gold: " + std::to_string(gold + 250));
    EXPECT_EQ(console.Execute("add worms 3"), "Worms: " + std::to_string(3 + 0));
    console.Execute("chest golden 2");
    EXPECT_EQ(data->GetChestCount(Enums::ChestType::Golden), 2);
    // A wrong name or amount is answered with a message; Execute does not throw.
    const std::string error = console.Execute("add diamonds 1");
    EXPECT_NE(error.find("no resource 'diamonds'"), std::string::npos) << error;
    EXPECT_NE(console.Execute("add gold lots").find("whole number"), std::string::npos);
}

TEST_F(DebugCommandsTest, JumpsOnlyToLevelsThatExist) {
    // Chapters and levels count from zero, so this is the last level of the second chapter and
    // "level 1 2" lies one past it.
    console.Execute("level 1 1");
    EXPECT_EQ(jumps, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_NE(console.Execute("level 1 2").find("there is no level 1 2"), std::string::npos);
    EXPECT_NE(console.Execute("level 0").find("usage"), std::string::npos);
    // Neither refused command reached the callback, so the one jump is still the first.
    EXPECT_EQ(jumps.size(), 1u);
}

TEST_F(DebugCommandsTest, ResetSaveStartsAfreshWithTheSameLevels) {
    // A copy, not a reference, so it still holds the starting values after the commands have
    // changed the live data.
    const Controllers::Data::GameData fresh = data->GameData();
    console.Execute("add gold 5000");
    // Written straight into the live data, so the reset has to clear level progress as well as
    // resources.
    data->GameData().ChaptersList[0].LevelsList[2].CompleteTime = 42.0f;
    EXPECT_EQ(console.Execute("reset-save"), "the save starts afresh");
    // Relies on gold being the first resource slot.
    EXPECT_EQ(data->GetResourceCount(Enums::ResourceType::Gold), fresh.ResourcesSlots[0].Count);
    // The fresh save is filled again from the level config: both chapters must be back, not an
    // empty list.
    ASSERT_EQ(data->GameData().ChaptersList.size(), 2u);
    EXPECT_EQ(data->GameData().ChaptersList[0].LevelsList[2].CompleteTime, 0.0f);
    // And it is what the save file now holds.
    data->DeserializeData();
    EXPECT_EQ(data->GameData().ChaptersList[1].LevelsList.size(), 2u);
    EXPECT_EQ(data->GetResourceCount(Enums::ResourceType::Gold), fresh.ResourcesSlots[0].Count);
}

} // namespace
} // namespace Tolvane::Scripts::UI
