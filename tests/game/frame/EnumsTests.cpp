/*
 * Pins the numeric values, names and member counts of the game's enums, along with the engine
 * helpers that step through them, so that a renumbering shows up as a failed test.
 */
#include "engine/core/EnumInfo.h"
#include "game/frame/Enums.h"

#include <gtest/gtest.h>

using namespace Tolvane;

TEST(Enums, ValuesAndStepping) {
    using namespace Tolvane::Scripts::Enums;
    EXPECT_EQ(static_cast<int>(ObjectSide::Left), -90);
    EXPECT_EQ(Engine::EnumNext(ObjectSide::Left), ObjectSide::Forward);
    EXPECT_EQ(Engine::EnumPrevious(ObjectSide::Forward), ObjectSide::Left);
    // Stepping wraps round at both ends: the member after the last is the first, and the one
    // before the first is the last.
    EXPECT_EQ(Engine::EnumNext(ChestType::Golden), ChestType::Basic);
    EXPECT_EQ(Engine::EnumPrevious(ChestType::Basic), ChestType::Golden);
    // None has a different number in each placement enum, so the two cannot be exchanged as
    // integers.
    EXPECT_EQ(static_cast<int>(RewardPlacement::None), 2);
    EXPECT_EQ(static_cast<int>(NotificationPlacement::None), 0);
    EXPECT_EQ(static_cast<int>(Block::Furnace), 18);
    EXPECT_EQ(static_cast<int>(Block::Dynamite), 33);
    EXPECT_EQ(static_cast<int>(Block::Spawner), 59);
    EXPECT_EQ(static_cast<int>(SoundClass::PistonIn), 8);
    EXPECT_EQ(static_cast<int>(SoundClass::AdBreak_1), 49);
    EXPECT_EQ(static_cast<int>(SoundClass::TakeScreenshot), 65);
    EXPECT_EQ(Engine::EnumMembers<Skin>().size(), 19u);
    EXPECT_EQ(Engine::EnumName(SoundClass::AdBreak_1), "AdBreak_1");
}
