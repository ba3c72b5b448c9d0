/*
 * Tests the controller that owns the player's saved progress, mostly by comparing three views of
 * an operation: the data in memory, the file on disk and the signals recorded by the run. Start
 * builds a run over a temporary folder that lasts for the whole test, so a second Start acts as a
 * restart and reads what the first one left. The clock moves only when a test advances it, which
 * makes reward waits, collection times and the names of set-aside saves exact. The save's inode
 * shows whether an operation wrote at all.
 */
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "game/data/DataController.h"
#include "game/data/DataLinks.h"
#include "game/data/GameDataRules.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/frame/Signals.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "tests/game/data/GameRun.h"
#include "tests/game/data/TempFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace Tolvane::Scripts::Controllers::Data {
namespace {

namespace fs = std::filesystem;
using Enums::Block;
using Enums::ChestType;
using Enums::NotificationEvent;
using Enums::ProgressState;
using Enums::ResourceType;
using Enums::RewardPlacement;

class DataControllerTest : public testing::Test {
protected:
    // One number per chapter: {3, 2} means two chapters with three and two levels. Passing other
    // numbers on a later start imitates an updated catalogue.
    std::unique_ptr<GameRun> Start(const std::vector<int>& levelsPerChapter = {3, 2}) {
        return std::make_unique<GameRun>(m_folder.Path(), m_now, levelsPerChapter);
    }
    fs::path SavePath() const { return m_folder.Path() / "GameData.json"; }
    // Decodes the file afresh rather than asking the controller, so a change that stayed in memory
    // shows up as a difference. The save has to exist by then.
    GameData Saved() const { return SaveFile::Decode(*Engine::ReadWholeFile(SavePath())); }
    // Every save replaces the file by renaming a new one over it, so the inode
    // number tells whether anything was written.
    ino_t SaveInode() const {
        struct stat info {};
        EXPECT_EQ(stat(SavePath().c_str(), &info), 0);
        return info.st_ino;
    }

    TempFolder m_folder;
    Engine::DateTime m_now = Engine::DateTimeFromUtc(2025, 7, 1, 9, 30);
};

TEST_F(DataControllerTest, FirstStartWritesTheNewGame) {
    auto run = Start({3, 2, 4});
    const GameData& data = run->data.GameData();
    EXPECT_EQ(run->data.SavePath(), SavePath());
    EXPECT_EQ(Saved(), data);
    EXPECT_EQ(data, CreateNewGame({3, 2, 4}, m_now));
    EXPECT_TRUE(run->data.HasNewReward(RewardPlacement::ShopEmeralds40));
    EXPECT_TRUE(run->data.HasNewReward(RewardPlacement::ShopChestsBasic));
    EXPECT_FALSE(run->data.HasNewReward(RewardPlacement::None));
    // An absent save is an ordinary first start, so it brings no recovery notice, warning or
    // signal.
    EXPECT_EQ(run->data.RecoveryNotice(), "");
    EXPECT_TRUE(run->Warnings().empty());
    EXPECT_TRUE(run->signals.empty());
}

TEST_F(DataControllerTest, NextStartLoadsWhatWasSavedAndMergesTheCatalogue) {
    {
        // The inner scope ends the first run before the second one opens the same folder.
        auto run = Start({2, 2});
        run->data.AddResource(ResourceType::Emerald, 40, false);
        run->data.PopulateCollection(Block::Dynamite);
        // Finishing both levels completes chapter 0 and opens chapter 1, which the merge below has
        // to preserve.
        run->data.CompleteLevel(0, 0, 12.5f, {});
        run->data.CompleteLevel(0, 1, 20.0f, {});
        run->data.EnableSound(false);
    }
    const GameData written = Saved();
    // Taken between the runs, so a write during loading would change it.
    const ino_t before = SaveInode();
    auto run = Start({3, 2, 1});
    // Loading writes nothing.
    EXPECT_EQ(SaveInode(), before);
    const GameData& data = run->data.GameData();
    EXPECT_EQ(data.ResourcesSlots, written.ResourcesSlots);
    EXPECT_EQ(data.CollectedBlocks, written.CollectedBlocks);
    EXPECT_FALSE(data.SoundEnabled);
    ASSERT_EQ(data.ChaptersList.size(), 3u);
    // Chapter 0 got a third level; the one before it is completed, so it unlocks.
    ASSERT_EQ(data.ChaptersList[0].LevelsList.size(), 3u);
    EXPECT_EQ(data.ChaptersList[0].LevelsList[2], LevelData(2, ProgressState::Unlocking, 0.0f));
    EXPECT_EQ(data.ChaptersList[1], written.ChaptersList[1]);
    // A chapter the save has not seen arrives locked, as chapter 1 is unfinished, but with its
    // first level already unlocked.
    EXPECT_EQ(data.ChaptersList[2],
              ChapterData(2, ProgressState::Locked, {LevelData(0, ProgressState::Unlocked, 0)}));
}

TEST_F(DataControllerTest, ResourceOperationsSignalAndSave) {
    auto run = Start();
    DataController& data = run->data;
    data.AddResource(ResourceType::Gold, 9, true);
    // The last argument decides about the signal alone: the fish are saved like the gold but not
    // announced.
    data.AddResource(ResourceType::Fish, 2, false);
    // A signal holds the type's number and the new total, not the amount changed, as the 0 after
    // spending 9 shows below.
    EXPECT_EQ(run->signals, (std::vector<std::string>{"Resource 0 9"}));
    EXPECT_EQ(Saved().ResourcesSlots[0].Count, 9);
    EXPECT_EQ(Saved().ResourcesSlots[7].Count, 2);

    // Too little: nothing changes, nothing is signalled, nothing is written.
    const ino_t before = SaveInode();
    EXPECT_FALSE(data.IsEnoughResource(ResourceType::Gold, 10));
    data.SpendResource(ResourceType::Gold, 10, true);
    EXPECT_EQ(data.GetResourceCount(ResourceType::Gold), 9);
    EXPECT_EQ(run->signals.size(), 1u);
    EXPECT_EQ(SaveInode(), before);

    // Having exactly the price is enough: 9 of 9 can be spent, down to 0.
    EXPECT_TRUE(data.IsEnoughResource(ResourceType::Gold, 9));
    data.SpendResource(ResourceType::Gold, 9, true);
    EXPECT_EQ(run->signals.back(), "Resource 0 0");
    EXPECT_EQ(Saved().ResourcesSlots[0].Count, 0);

    // Visual-only signals carry the quantity and write nothing.
    const ino_t quiet = SaveInode();
    data.AddResourceVisual(ResourceType::Emerald, 5);
    data.AddChestVisual(ChestType::Golden, 2);
    EXPECT_EQ(SaveInode(), quiet);
    EXPECT_EQ(run->signals, (std::vector<std::string>{"Resource 0 9", "Resource 0 0", "Resource 1 5 visual",
                                                      "Chest 1 2 visual"}));
}

// Counts stay within 0 and the 32-bit maximum, so the save stays readable.
TEST_F(DataControllerTest, CountsNeverLeaveTheirRange) {
    auto run = Start();
    DataController& data = run->data;
    data.AddResource(ResourceType::Gold, 3, false);
    // 3 - 5 would be -2 and is held at 0.
    data.AddResource(ResourceType::Gold, -5, true);
    EXPECT_EQ(data.GetResourceCount(ResourceType::Gold), 0);
    data.AddResource(ResourceType::Worms, std::numeric_limits<std::int32_t>::max(), false);
    // One more than the maximum would overflow, so the count stays where it is.
    data.AddResource(ResourceType::Worms, 1, false);
    EXPECT_EQ(data.GetResourceCount(ResourceType::Worms), std::numeric_limits<std::int32_t>::max());
    data.SpendChest(true); // callers must not, but an empty slot stays at 0
    EXPECT_EQ(data.GetChestCount(ChestType::Basic), 0);
    EXPECT_EQ(Saved(), data.GameData());
}

TEST_F(DataControllerTest, ChestOperationsSignalAndMarkNewChests) {
    auto run = Start();
    DataController& data = run->data;
    // Amounts of zero or less are ignored entirely: no signal and no new mark.
    data.AddChest(ChestType::Golden, 0, true);
    data.AddChest(ChestType::Golden, -1, true);
    EXPECT_TRUE(run->signals.empty());
    EXPECT_FALSE(data.IsNewChestsAvailable());

    // With false the Chest signal is left out, but the notification about a new chest still goes
    // out.
    data.AddChest(ChestType::Golden, 1, false);
    EXPECT_EQ(run->signals, (std::vector<std::string>{"Notification 1"}));
    EXPECT_TRUE(Saved().ChestsSlots[1].IsNew);
    EXPECT_TRUE(data.IsNewChestsAvailable());

    data.AddChest(ChestType::Basic, 2, true);
    EXPECT_EQ(run->signals, (std::vector<std::string>{"Notification 1", "Chest 0 2", "Notification 1"}));
    EXPECT_EQ(data.GetChestCount(ChestType::Basic), 2);

    // Spending takes from the current type, Basic at this point, so 2 becomes 1 and that slot
    // loses its new mark.
    data.SpendChest(true);
    EXPECT_EQ(run->signals.back(), "Chest 0 1");
    EXPECT_FALSE(data.GetCurrentChestSlot().IsNew);
    EXPECT_TRUE(data.IsNewChestsAvailable()); // the golden ones are still new

    // With two types swiping wraps around: left leads from Basic to Golden and back to Basic, and
    // right from Basic reaches Golden as well.
    data.SwipeChestLeft();
    EXPECT_EQ(data.GameData().CurrentChestType, ChestType::Golden);
    EXPECT_EQ(data.GetCurrentChestSlot().Count, 1);
    data.SwipeChestLeft();
    EXPECT_EQ(data.GameData().CurrentChestType, ChestType::Basic);
    data.SwipeChestRight();
    EXPECT_EQ(Saved().CurrentChestType, ChestType::Golden);
}

TEST_F(DataControllerTest, PopulateCollectionAnnouncesNewBlocksBeforeAddingThem) {
    auto run = Start();
    DataController& data = run->data;
    // Starts as true so that the check also fails if no notification arrives.
    bool inAlbumWhenAnnounced = true;
    run->installer.Bus().Subscribe<Signals::NotificationSignal>([&](const Signals::NotificationSignal&) {
        inAlbumWhenAnnounced = !data.GameData().CollectedBlocks.empty();
    });
    // Moves the clock off the start time, so the collection time checked below has to be the
    // moment of collecting.
    run->Clock().Advance(Engine::kTicksPerHour);
    data.PopulateCollection(Block::Obsidian);
    EXPECT_FALSE(inAlbumWhenAnnounced);
    EXPECT_EQ(run->signals, (std::vector<std::string>{"Notification 2"}));
    const CollectedBlock& block = data.GetCollectedBlock(Block::Obsidian);
    EXPECT_EQ(block.Count, 1);
    EXPECT_TRUE(block.New);
    EXPECT_EQ(Engine::ParseBinaryDate(block.CollectedTime), m_now + Engine::kTicksPerHour);
    EXPECT_TRUE(data.IsAlbumContainsNew());
    EXPECT_FALSE(data.IsBlockDuplicate(Block::Obsidian));

    // Again: counted, not announced, and the New flag is left alone either way.
    data.PopulateCollection(Block::Obsidian);
    EXPECT_TRUE(data.IsBlockNew(Block::Obsidian));
    data.RemoveNewMark(Block::Obsidian);
    data.PopulateCollection(Block::Obsidian);
    EXPECT_FALSE(data.IsBlockNew(Block::Obsidian));
    EXPECT_EQ(data.GetCollectedBlock(Block::Obsidian).Count, 3);
    EXPECT_TRUE(data.IsBlockDuplicate(Block::Obsidian));
    EXPECT_EQ(run->signals.size(), 1u);
    EXPECT_FALSE(data.IsAlbumContainsNew());
    data.MarkCollectionAsNew();
    EXPECT_TRUE(Saved().CollectedBlocks[0].New);

    // A number that is no block is rejected, and so is asking for a block not yet collected;
    // neither leaves the file and memory apart.
    EXPECT_THROW(data.PopulateCollection(static_cast<Block>(60)), std::invalid_argument);
    EXPECT_THROW(data.GetCollectedBlock(Block::Sand), std::out_of_range);
    EXPECT_EQ(Saved(), data.GameData());
}

TEST_F(DataControllerTest, CompleteLevelReportsRecordsBeforeAdvancing) {
    auto run = Start({2, 1});
    DataController& data = run->data;
    std::vector<std::pair<bool, ProgressState>> calls;
    // Reads the level's state from inside the callback, which shows whether the completion had
    // already been applied at that moment.
    const auto callback = [&](bool isRecord) {
        calls.emplace_back(isRecord, data.GameData().ChaptersList[0].LevelsList[0].ProgressState);
    };
    // 42.5 is a record because there is no earlier time, 50 is slower, and repeating 42.5 merely
    // ties: a record has to be strictly faster.
    run->timer.seconds = 42.5f;
    data.CompleteLevel(0, 0, callback);
    run->timer.seconds = 50.0f;
    data.CompleteLevel(0, 0, callback);
    run->timer.seconds = 42.5f;
    data.CompleteLevel(0, 0, callback);
    // The first callback still sees the state from before the completion.
    EXPECT_EQ(calls, (std::vector<std::pair<bool, ProgressState>>{{true, ProgressState::Unlocking},
                                                                  {false, ProgressState::Completing},
                                                                  {false, ProgressState::Completing}}));
    const GameData saved = Saved();
    EXPECT_EQ(saved.ChaptersList[0].LevelsList[0].CompleteTime, 42.5f);
    EXPECT_EQ(saved.ChaptersList[0].LevelsList[1].ProgressState, ProgressState::Unlocking);

    // This form takes the time directly instead of reading the timer. Level 1 is the last of
    // chapter 0, so completing it also completes the chapter and unlocks the next.
    data.CompleteLevel(0, 1, 30.0f, {});
    EXPECT_EQ(Saved().ChaptersList[0].ProgressState, ProgressState::Completed);
    EXPECT_EQ(Saved().ChaptersList[1].ProgressState, ProgressState::Unlocked);
    EXPECT_THROW(data.CompleteLevel(2, 0, 1.0f, {}), std::out_of_range);
    // Ordered comparisons with NaN are false, so such a time could not be ranked against a record;
    // it is refused instead.
    EXPECT_THROW(data.CompleteLevel(0, 0, std::numeric_limits<float>::quiet_NaN(), {}),
                 std::invalid_argument);
}

TEST_F(DataControllerTest, TimedRewardIsReadyExactlyAtItsWait) {
    auto run = Start();
    DataController& data = run->data;
    // Picking up a reward stamps it with the current time, and the wait counts from there.
    data.GetReward(RewardPlacement::ShopEmeralds40);
    EXPECT_EQ(data.GetRewardInfo(RewardPlacement::ShopEmeralds40).LastPickedDateTime(), m_now);
    EXPECT_EQ(Saved().PlayerRewardsList[0].LastPickedTime, Engine::FormatBinaryDate(m_now));
    EXPECT_FALSE(data.HasNewReward(RewardPlacement::ShopEmeralds40));
    // The other reward is still ready from the first start.
    EXPECT_TRUE(data.HasNewReward());
    data.GetReward(RewardPlacement::ShopChestsBasic);
    EXPECT_FALSE(data.HasNewReward());

    // The wait is four hours. One tick short is not ready; the single tick after it lands on the
    // boundary, which counts as ready.
    run->Clock().Advance(4 * Engine::kTicksPerHour - 1);
    EXPECT_FALSE(data.HasNewReward(RewardPlacement::ShopEmeralds40));
    run->Clock().Advance(1);
    EXPECT_TRUE(data.HasNewReward(RewardPlacement::ShopEmeralds40));
    EXPECT_TRUE(data.HasNewReward());
    EXPECT_FALSE(data.HasNewReward(RewardPlacement::ShopChestsBasic));

    // A reward without an entry in the save counts as not new, with no exception.
    data.GameData().PlayerRewardsList.clear();
    EXPECT_FALSE(data.HasNewReward());
    EXPECT_FALSE(data.HasNewReward(RewardPlacement::ShopEmeralds40));
}

TEST_F(DataControllerTest, SettingsAreStoredAndApplied) {
    auto run = Start();
    DataController& data = run->data;
    data.EnableHaptic(false);
    data.EnableBloom(false);
    data.EnableShadows(false);
    data.SetApplicationVolume(3.7f);
    data.EnableSound(false);
    data.EnableChestAnimationSkipping(true);
    data.SwitchCollectionNameVisibility();
    data.SetFramerate(30);
    EXPECT_EQ(run->scene.Time().TargetFrameRate(), 30);
    // Switching notifications off clears the pool once; switching them on leaves it alone.
    data.EnableNotifications(true);
    EXPECT_EQ(run->pool.clears, 0);
    data.EnableNotifications(false);
    EXPECT_EQ(run->pool.clears, 1);

    const GameData saved = Saved();
    EXPECT_FALSE(saved.HapticEnabled);
    EXPECT_FALSE(saved.BloomEnabled);
    EXPECT_FALSE(saved.ShadowsEnabled);
    EXPECT_EQ(saved.ApplicationVolume, 3.7f);
    EXPECT_FALSE(saved.SoundEnabled);
    EXPECT_TRUE(saved.ChestAnimationSkipping);
    // The switch flips the stored value, which is true in a new game.
    EXPECT_FALSE(saved.CollectionNameVisibility);
    EXPECT_EQ(saved.TargetFramerate, 30);
    EXPECT_FALSE(saved.NotificationsEnabled);

    EXPECT_THROW(data.SetApplicationVolume(std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_EQ(data.GameData().ApplicationVolume, 3.7f);
}

// An unreadable save is kept aside, the backup restored and written back, and
// the player told once; the next start is quiet.
TEST_F(DataControllerTest, UnreadableSaveFallsBackToTheBackupAndIsToldOnce) {
    {
        auto run = Start();
        // Two saves leave the file with 1 + 2 = 3 gold and the backup with the state before, 1
        // gold. The restored count of 1 below therefore shows that it came from the backup.
        run->data.AddResource(ResourceType::Gold, 1, false);
        run->data.AddResource(ResourceType::Gold, 2, false);
    }
    Engine::WriteFileDurably(SavePath(), "not a save");
    {
        auto run = Start();
        EXPECT_EQ(run->data.GetResourceCount(ResourceType::Gold), 1);
        // Taking the notice also clears it, so the second call gets an empty string.
        const std::string notice = run->data.TakeRecoveryNotice();
        EXPECT_NE(notice.find("previous copy"), std::string::npos);
        EXPECT_EQ(run->data.TakeRecoveryNotice(), "");
        int told = 0;
        for (const std::string& line : run->Warnings()) {
            told += line.find(notice) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(told, 1);
        EXPECT_EQ(Saved().ResourcesSlots[0].Count, 1);
        // The unreadable file keeps its content under a name stamped with the start time in UTC.
        EXPECT_EQ(Engine::ReadWholeFile(m_folder.Path() / "GameData.json.corrupt-20250701T093000Z"),
                  "not a save");
    }
    auto run = Start();
    EXPECT_EQ(run->data.RecoveryNotice(), "");
    EXPECT_TRUE(run->Warnings().empty());
    EXPECT_EQ(run->data.GetResourceCount(ResourceType::Gold), 1);
}

TEST_F(DataControllerTest, UnreadableSaveWithoutBackupStartsANewGame) {
    Engine::WriteFileDurably(SavePath(), "AAAA");
    auto run = Start();
    EXPECT_NE(run->data.RecoveryNotice().find("new game"), std::string::npos);
    EXPECT_EQ(run->data.GameData(), CreateNewGame({3, 2}, m_now));
    EXPECT_EQ(Saved(), run->data.GameData());
    EXPECT_EQ(Engine::ReadWholeFile(m_folder.Path() / "GameData.json.corrupt-20250701T093000Z"), "AAAA");
}

// A disk that refuses a write does not stop the game, loses no earlier save,
// tells the player once per run of failures, and the next change saves
// everything. Here the save is a link into a folder that goes missing.
TEST_F(DataControllerTest, RefusedWriteIsToldAndRetriedWithTheNextChange) {
    fs::create_directory(m_folder.Path() / "synced");
    fs::create_symlink(m_folder.Path() / "synced" / "GameData.json", SavePath());
    auto run = Start();
    std::vector<std::string> raised;
    run->data.OnSaveFailed.Subscribe([&](const std::string& notice) { raised.push_back(notice); });
    const GameData before = Saved();
    // Leaves the link pointing at nothing, so writes through it fail until the folder returns.
    fs::rename(m_folder.Path() / "synced", m_folder.Path() / "synced-away");

    // Two changes fail to save, yet both count in memory: 5 + 5 = 10. One event, one notice and
    // one warning cover the pair.
    run->data.AddResource(ResourceType::Gold, 5, false);
    run->data.AddResource(ResourceType::Gold, 5, false);
    EXPECT_EQ(run->data.GetResourceCount(ResourceType::Gold), 10);
    EXPECT_TRUE(run->data.HasUnsavedProgress());
    EXPECT_NE(run->data.SaveFailure().find("No such file or directory"), std::string::npos)
        << run->data.SaveFailure();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].rfind("Your progress could not be saved: ", 0), 0u) << raised[0];
    EXPECT_EQ(run->data.TakeSaveFailureNotice(), raised[0]);
    EXPECT_EQ(run->data.TakeSaveFailureNotice(), "");
    ASSERT_EQ(run->Warnings().size(), 1u);
    EXPECT_NE(run->Warnings()[0].find("Could not save the game"), std::string::npos);
    // The folder is still away, so the save on exit fails too and reports it.
    EXPECT_FALSE(run->data.SaveBeforeExit());
    EXPECT_EQ(SaveFile::Decode(*Engine::ReadWholeFile(m_folder.Path() / "synced-away" / "GameData.json")),
              before);

    fs::rename(m_folder.Path() / "synced-away", m_folder.Path() / "synced");
    // A change of one emerald writes the complete state, including the 10 gold from the failed
    // attempts.
    run->data.AddResource(ResourceType::Emerald, 1, false);
    EXPECT_FALSE(run->data.HasUnsavedProgress());
    EXPECT_EQ(Saved(), run->data.GameData());
    EXPECT_EQ(Saved().ResourcesSlots[0].Count, 10);
    EXPECT_TRUE(run->data.SaveBeforeExit());
    // Saving replaced the file behind the link, not the link itself.
    EXPECT_TRUE(fs::is_symlink(SavePath()));
}

} // namespace
} // namespace Tolvane::Scripts::Controllers::Data
