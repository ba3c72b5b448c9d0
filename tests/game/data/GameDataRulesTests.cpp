/*
 * Checks the rules that create, extend and advance a GameData record: new game contents, merging a
 * save with a larger or smaller catalogue, best times, level and chapter progress, and timed
 * rewards. A catalogue is given as a list of level counts, one per chapter, so {3, 4, 2} means
 * three chapters. Most tests build a record with CreateNewGame, overwrite the parts that matter,
 * call one rule and compare the resulting states. Tables of cases spell progress with the short
 * state constants, and LevelStates and ChapterStates turn a record back into such rows. All times
 * are fixed, so no result depends on the real clock.
 */
#include "game/data/GameDataRules.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Controllers::Data {
namespace {

using Enums::ChestType;
using Enums::ProgressState;
using Enums::ResourceType;
using Enums::RewardPlacement;

// Short names for the states, so that a whole row of levels fits on one line of a case table.
constexpr auto L = ProgressState::Locked;
constexpr auto UI = ProgressState::Unlocking;
constexpr auto U = ProgressState::Unlocked;
constexpr auto CI = ProgressState::Completing;
constexpr auto C = ProgressState::Completed;

const Engine::DateTime kNow = Engine::DateTimeFromUtc(2025, 6, 1, 12);

// Gives the states in stored order, so one comparison covers both the number of levels and the
// state of each.
std::vector<ProgressState> LevelStates(const ChapterData& chapter) {
    std::vector<ProgressState> states;
    for (const auto& level : chapter.LevelsList) {
        states.push_back(level.ProgressState);
    }
    return states;
}

std::vector<ProgressState> ChapterStates(const GameData& data) {
    std::vector<ProgressState> states;
    for (const auto& chapter : data.ChaptersList) {
        states.push_back(chapter.ProgressState);
    }
    return states;
}

TEST(GameDataRulesTest, NewGameHasTheFirstStartContents) {
    const GameData data = CreateNewGame({3, 4, 2}, kNow);
    ASSERT_EQ(data.ChestsSlots.size(), 2u);
    EXPECT_EQ(data.ChestsSlots[0], GameData::ChestSlot(ChestType::Basic, 0, false));
    EXPECT_EQ(data.ChestsSlots[1], GameData::ChestSlot(ChestType::Golden, 0, false));
    ASSERT_EQ(data.ResourcesSlots.size(), 9u);
    // The position in the list equals the number of the resource type, with a count of zero
    // throughout.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(data.ResourcesSlots[static_cast<std::size_t>(i)],
                  ResourceSlot(static_cast<ResourceType>(i), 0));
    }
    EXPECT_TRUE(data.CollectedBlocks.empty());
    EXPECT_EQ(ChapterStates(data), (std::vector{U, L, L}));
    // The very first level starts as Unlocking, while the first level of the later chapters is
    // already Unlocked even though those chapters are Locked.
    EXPECT_EQ(LevelStates(data.ChaptersList[0]), (std::vector{UI, L, L}));
    EXPECT_EQ(LevelStates(data.ChaptersList[1]), (std::vector{U, L, L, L}));
    EXPECT_EQ(LevelStates(data.ChaptersList[2]), (std::vector{U, L}));
    for (std::size_t c = 0; c < data.ChaptersList.size(); ++c) {
        EXPECT_EQ(data.ChaptersList[c].Index, static_cast<int>(c));
        for (std::size_t l = 0; l < data.ChaptersList[c].LevelsList.size(); ++l) {
            EXPECT_EQ(data.ChaptersList[c].LevelsList[l].LevelIndex, static_cast<int>(l));
            EXPECT_EQ(data.ChaptersList[c].LevelsList[l].CompleteTime, 0.0f);
        }
    }
    ASSERT_EQ(data.PlayerRewardsList.size(), 2u);
    EXPECT_EQ(data.PlayerRewardsList[0].RewardPlacement, RewardPlacement::ShopEmeralds40);
    EXPECT_EQ(data.PlayerRewardsList[1].RewardPlacement, RewardPlacement::ShopChestsBasic);
    for (const auto& reward : data.PlayerRewardsList) {
        // With kNow at 1 June 12:00, the stored pick time is 31 May 11:00.
        EXPECT_EQ(reward.LastPickedDateTime(), kNow - 25 * Engine::kTicksPerHour);
        // Ready at the first start for any wait up to 25 hours, and not beyond.
        EXPECT_TRUE(IsRewardReady(reward.LastPickedDateTime(), kNow, 25 * 3600.0));
        // 90000 seconds have passed, so a wait of 90001 is one second too long.
        EXPECT_FALSE(IsRewardReady(reward.LastPickedDateTime(), kNow, 25 * 3600.0 + 1));
    }
    // An empty catalogue gives an empty progress list rather than a failure.
    EXPECT_TRUE(CreateNewGame({}, kNow).ChaptersList.empty());
}

TEST(GameDataRulesTest, MergeAppendsMissingChaptersWithFreshStates) {
    GameData data = CreateNewGame({2, 2, 2}, kNow);
    data.ChaptersList[0].ProgressState = C;
    data.ChaptersList[0].LevelsList = {LevelData(0, C, 10.0f), LevelData(1, C, 20.0f)};
    data.ChaptersList[1].ProgressState = C;
    data.ChaptersList[1].LevelsList = {LevelData(0, C, 5.0f), LevelData(1, CI, 6.0f)};
    data.ChaptersList[2].ProgressState = U;
    // Kept for comparison, because the merge changes the record in place.
    const GameData before = data;

    const MergeResult result = MergeSaveData(data, CreateChapterData({2, 2, 2, 3, 1}));
    EXPECT_EQ(result.ChaptersAdded, 2);
    // The new chapters bring 3 + 1 levels of their own, but these are not counted here: the figure
    // covers levels added to chapters that were already stored.
    EXPECT_EQ(result.LevelsAdded, 0);
    ASSERT_EQ(data.ChaptersList.size(), 5u);
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(data.ChaptersList[c], before.ChaptersList[c]);
    }
    // Chapter 2 is not completed, and chapter 3 would stay locked even if it were.
    EXPECT_EQ(data.ChaptersList[3],
              ChapterData(3, L, {LevelData(0, U, 0), LevelData(1, L, 0), LevelData(2, L, 0)}));
    EXPECT_EQ(data.ChaptersList[4], ChapterData(4, L, {LevelData(0, U, 0)}));

    // A stored chapter the catalogue no longer has stays; appended ones come in
    // ascending index order whatever the stored order.
    GameData gaps = CreateNewGame({1}, kNow);
    // Chapters are matched by Index and not by position: index 7 sits in second place, yet chapter
    // 1 still counts as missing. With 0, 7 and 2 stored and a catalogue of 0 to 3, the merge adds
    // 1 and 3 at the end.
    gaps.ChaptersList.push_back(ChapterData(7, C, {}));
    gaps.ChaptersList.push_back(ChapterData(2, U, {LevelData(0, C, 1)}));
    MergeSaveData(gaps, CreateChapterData({1, 1, 1, 1}));
    std::vector<int> indices;
    for (const auto& chapter : gaps.ChaptersList) {
        indices.push_back(chapter.Index);
    }
    EXPECT_EQ(indices, (std::vector{0, 7, 2, 1, 3}));
    // A second merge with the same catalogue finds nothing to add, so merging on every load is
    // harmless.
    EXPECT_EQ(MergeSaveData(gaps, CreateChapterData({1, 1, 1, 1})).Changed(), false);
}

TEST(GameDataRulesTest, MergeAppendsNewLevelsToStoredChapters) {
    struct Case {
        std::vector<ProgressState> stored;
        int catalogueLevels;
        std::vector<ProgressState> expected;
    };
    // The state of the first added level depends on the last stored one. In {C, C} with four
    // catalogue levels, level 1 is completed, so level 2 becomes Unlocking and level 3 stays
    // Locked. In {C, U} the last level is not finished, so the added one is Locked.
    const Case cases[] = {
        {{U, L}, 4, {U, L, L, L}},
        {{C, C}, 4, {C, C, UI, L}}, // last stored level completed: the next one unlocks
        {{C, CI}, 3, {C, CI, UI}},  // completed but not yet shown counts as completed
        {{C, U}, 3, {C, U, L}},
        {{}, 2, {U, L}},           // a chapter stored without levels gets fresh ones
        {{C, C, C}, 2, {C, C, C}}, // levels the catalogue lost stay
    };
    for (const Case& c : cases) {
        GameData data = CreateNewGame({1, 1}, kNow);
        // Chapter 1 is used because a new game treats chapter 0 differently: its first level would
        // start as Unlocking and not as Unlocked.
        ChapterData& chapter = data.ChaptersList[1];
        chapter.ProgressState = C;
        chapter.LevelsList.clear();
        for (std::size_t l = 0; l < c.stored.size(); ++l) {
            LevelData level;
            level.LevelIndex = static_cast<int>(l);
            level.ProgressState = c.stored[l];
            chapter.LevelsList.push_back(level);
        }
        // Chapter 0 has one level both in the save and in the catalogue, so the merge has work to
        // do only in chapter 1.
        MergeSaveData(data, CreateChapterData({1, c.catalogueLevels}));
        EXPECT_EQ(LevelStates(data.ChaptersList[1]), c.expected);
        EXPECT_EQ(data.ChaptersList[1].ProgressState, C); // the chapter state is not revised
        // Added levels continue the numbering, so index and position still agree.
        for (std::size_t l = 0; l < data.ChaptersList[1].LevelsList.size(); ++l) {
            EXPECT_EQ(data.ChaptersList[1].LevelsList[l].LevelIndex, static_cast<int>(l));
        }
    }
}

TEST(GameDataRulesTest, MergeAddsMissingSlotsAtZeroInTypeOrder) {
    GameData data = CreateNewGame({1}, kNow);
    data.ChestsSlots = {GameData::ChestSlot(ChestType::Golden, 4, true)};
    data.ResourcesSlots = {ResourceSlot(ResourceType::Emerald, 12), ResourceSlot(ResourceType::Fish, 3)};
    const MergeResult result = MergeSaveData(data, CreateChapterData({1}));
    // One chest type (Basic) and seven of the nine resource types are missing; Emerald and Fish
    // are already there.
    EXPECT_EQ(result.SlotsAdded, 1 + 7);
    // The missing Basic slot goes in front of the stored Golden one instead of at the end, and
    // Golden keeps its count and its new mark.
    EXPECT_EQ(data.ChestsSlots, (std::vector{GameData::ChestSlot(ChestType::Basic, 0, false),
                                             GameData::ChestSlot(ChestType::Golden, 4, true)}));
    ASSERT_EQ(data.ResourcesSlots.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        const auto type = static_cast<ResourceType>(i);
        const int count = type == ResourceType::Emerald ? 12 : type == ResourceType::Fish ? 3 : 0;
        EXPECT_EQ(data.ResourcesSlots[i], ResourceSlot(type, count));
    }
    // Rewards are not merged.
    data.PlayerRewardsList.pop_back();
    // A reward entry that was removed does not come back, unlike a missing chest or resource slot.
    MergeSaveData(data, CreateChapterData({1}));
    EXPECT_EQ(data.PlayerRewardsList.size(), 1u);
}

TEST(GameDataRulesTest, BestTimeIsKeptUnlessStrictlyBeaten) {
    struct Step {
        float seconds;
        bool record;
        float stored;
    };
    // The steps run in order on the same level, so each one is measured against the time left by
    // those before it. An equal time of 42.5 is no record, while 42.4 is.
    const Step steps[] = {
        {42.5f, true, 42.5f}, {50.0f, false, 42.5f}, {42.5f, false, 42.5f}, {42.4f, true, 42.4f}};
    LevelData level(3, L, 0.0f);
    for (const Step& step : steps) {
        EXPECT_EQ(StoreBestTime(level, step.seconds), step.record) << step.seconds;
        EXPECT_EQ(level.CompleteTime, step.stored);
    }
    // A stored time of 0 or less means "none yet".
    LevelData negative(1, L, -4.0f);
    // A plain "smaller than" test would refuse 99 against -4, so this passes only if a stored
    // negative time is treated as no time at all.
    EXPECT_TRUE(StoreBestTime(negative, 99.0f));
    EXPECT_EQ(negative.CompleteTime, 99.0f);
}

TEST(GameDataRulesTest, CompletionAdvancesLevelsAndChapters) {
    struct Case {
        const char* name;
        std::vector<std::vector<ProgressState>> levels;
        std::vector<ProgressState> chapters;
        // The chapter and level just finished, both counted from zero.
        int chapter;
        int level;
        std::vector<std::vector<ProgressState>> expectedLevels;
        std::vector<ProgressState> expectedChapters;
    };
    // A finished level becomes Completing unless it is already Completed. The next level moves on
    // only from Locked. Finishing the last level completes the chapter even when earlier levels
    // are open: in {U, L}, finishing level 1 gives {U, CI} and chapter states {C, U}. The
    // following chapter's own levels stay as they were.
    const Case cases[] = {
        {"first level unlocks the next", {{UI, L, L}, {U}}, {U, L}, 0, 0, {{CI, UI, L}, {U}}, {U, L}},
        {"next level already unlocked stays", {{C, U, L}, {U}}, {U, L}, 0, 0, {{C, U, L}, {U}}, {U, L}},
        {"next level completed stays", {{U, C, L}, {U}}, {U, L}, 0, 0, {{CI, C, L}, {U}}, {U, L}},
        {"completing level keeps its state", {{CI, L}, {U}}, {U, L}, 0, 0, {{CI, UI}, {U}}, {U, L}},
        {"a locked level can be completed", {{U, L}, {U}}, {U, L}, 0, 1, {{U, CI}, {U}}, {C, U}},
        {"last level completes the chapter and unlocks the next",
         {{C, U}, {U, L}},
         {U, L},
         0,
         1,
         {{C, CI}, {U, L}},
         {C, U}},
        {"last level of the last chapter touches no other chapter",
         {{C}, {C, U}},
         {C, U},
         1,
         1,
         {{C}, {C, CI}},
         {C, C}},
        {"replaying chapter 0's last level sets a completed chapter 1 back to Unlocked",
         {{C, C}, {C}},
         {C, C},
         0,
         1,
         {{C, C}, {C}},
         {C, U}},
    };
    for (const Case& c : cases) {
        // An empty catalogue leaves the chapter list empty, ready to be filled from the table.
        GameData data = CreateNewGame({}, kNow);
        for (std::size_t ch = 0; ch < c.levels.size(); ++ch) {
            ChapterData chapter;
            chapter.Index = static_cast<int>(ch);
            chapter.ProgressState = c.chapters[ch];
            for (std::size_t l = 0; l < c.levels[ch].size(); ++l) {
                // Set field by field so that the states go in exactly as listed, whatever the
                // constructors would do with them.
                LevelData level;
                level.LevelIndex = static_cast<int>(l);
                level.ProgressState = c.levels[ch][l];
                chapter.LevelsList.push_back(level);
            }
            data.ChaptersList.push_back(chapter);
        }
        AdvanceProgress(data, c.chapter, c.level);
        for (std::size_t ch = 0; ch < c.levels.size(); ++ch) {
            EXPECT_EQ(LevelStates(data.ChaptersList[ch]), c.expectedLevels[ch])
                << c.name << ", chapter " << ch;
        }
        EXPECT_EQ(ChapterStates(data), c.expectedChapters) << c.name;
    }
    GameData data = CreateNewGame({2}, kNow);
    // The first index past the end in both calls: the record has one chapter, and that chapter has
    // two levels.
    EXPECT_THROW(AdvanceProgress(data, 1, 0), std::out_of_range);
    EXPECT_THROW(AdvanceProgress(data, 0, 2), std::out_of_range);
}

TEST(GameDataRulesTest, TimedRewardIsReadyExactlyAtItsWait) {
    const Engine::DateTime picked = Engine::DateTimeFromUtc(2025, 6, 1, 8);
    const double wait = 4 * 3600.0;
    EXPECT_TRUE(IsRewardReady(picked, picked + 4 * Engine::kTicksPerHour, wait));
    // One tick short of four hours leaves 14399 whole seconds, below the 14400 needed.
    EXPECT_FALSE(IsRewardReady(picked, picked + 4 * Engine::kTicksPerHour - 1, wait));
    // Whole seconds are truncated: 0.9999999 s past a second does not count.
    EXPECT_TRUE(IsRewardReady(picked, picked + 10 * Engine::kTicksPerSecond + 9'999'999, 10.0));
    // 9.9999999 seconds are cut to 9, not rounded to 10, so a wait of 10 is not over.
    EXPECT_FALSE(IsRewardReady(picked, picked + 9 * Engine::kTicksPerSecond + 9'999'999, 10.0));
    // A clock set back before the pick does not make the reward ready.
    EXPECT_FALSE(IsRewardReady(picked, picked - Engine::kTicksPerHour, 0.5));
    // With no wait, a reward is ready at the very moment it was picked, because reaching the wait
    // is enough and it need not be exceeded.
    EXPECT_TRUE(IsRewardReady(picked, picked, 0.0));
}

} // namespace
} // namespace Tolvane::Scripts::Controllers::Data
