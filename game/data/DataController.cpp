/*
 * Keeps the player's progress and settings in memory and mirrors them to a save file. Initialize
 * must come first: it locks the data folder, then loads the save or creates a new game. After
 * that, reading methods answer from m_gameData, while changing methods edit it in place, fire any
 * signal and finish with SerializeData, which writes the whole record. A write that fails with a
 * FileError does not undo the change: m_unsaved remembers it, and the next change or
 * SaveBeforeExit tries again. The visual methods fire signals without touching the data.
 */
#include "game/data/DataController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Files.h"
#include "game/data/DataLinks.h"
#include "game/data/GameDataRules.h"
#include "game/frame/LogController.h"
#include "game/frame/Signals.h"
#include "game/levels/catalog/LevelsConfig.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Tolvane::Scripts::Controllers::Data {

namespace {

// Spawner is taken as the highest block value. A block numbered above it would be refused by
// PopulateCollection until this constant is changed.
constexpr std::int32_t kLastBlock = static_cast<std::int32_t>(Enums::Block::Spawner);

// Counts stay within 0 and the largest 32-bit value whatever is added, so no
// operation can produce a save that reads back as invalid.
std::int32_t ClampedSum(std::int32_t count, std::int64_t change) {
    // The sum is made in 64 bits because it may not fit in 32: 2147483600 + 100 is cut to
    // 2147483647, and 3 - 5 is raised to 0.
    const std::int64_t sum = static_cast<std::int64_t>(count) + change;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

// Gives the numeric value, which also works for a value that matches no enum member.
template <class E> std::string Number(E value) {
    return std::to_string(static_cast<std::int32_t>(value));
}

} // namespace

// Start-up

void DataController::Initialize() {
    BaseController::Initialize();
    // A missing bus is accepted here, so loading works without one; Fire throws when a signal is
    // actually sent.
    m_signalBus = Container->TryResolve<Engine::SignalBus>();

    const std::filesystem::path folder =
        m_dataFolder ? *m_dataFolder : Engine::ResolvePersistentDataFolder("tolvane", std::nullopt);
    m_path = folder / m_saveFileName;
    m_saveFile = std::make_unique<SaveFile>(m_path, Clock());
    // A folder that cannot be made is logged and start-up goes on. SerializeData has its own
    // handling for writes that fail later.
    try {
        Engine::EnsureFolder(folder);
    } catch (const Engine::FileError& error) {
        LogWarning(error.what());
    }
    // Before anything in the folder is read or written: a second run on the
    // same folder would mix its saves with this one's.
    TakeFolderLock(folder);

    SaveLoadResult loaded = m_saveFile->Load();
    for (const std::string& problem : loaded.Problems) {
        LogWarning("Save problem: " + problem);
    }
    for (const std::string& repair : loaded.Repairs) {
        LogWarning("Save repaired: " + repair);
    }
    // Told once: the log line now, and the notice for the screen to show.
    m_recoveryNotice = loaded.Notice();
    if (!m_recoveryNotice.empty()) {
        LogWarning(m_recoveryNotice);
    }
    // A save that cannot be written over is not written at start-up either:
    // nothing has changed yet that would be lost.
    const bool mayWrite = m_saveFile->WriteBlockedReason().empty();
    // With data present, the save is adopted and then merged with the level catalogue; without it,
    // a new game is created below.
    if (loaded.Data) {
        // Asked before the data is moved out, so the answer comes from the intact load result.
        const bool writeBack = loaded.NeedsWriteBack();
        m_gameData = std::move(*loaded.Data);
        MergeSaveData();
        // A record restored from the backup or repaired is written back at
        // once, so the save is whole again and the next start does not
        // restore or repair it again.
        if (writeBack && mayWrite) {
            SerializeData();
        }
        return;
    }
    // The new game gets its chapters from the level catalogue, so LevelsConfig should be bound
    // before Initialize runs.
    m_gameData = Data::CreateNewGame(CatalogueLevelCounts(), Clock().UtcNow());
    if (mayWrite) {
        SerializeData();
    }
}

// Two outcomes are kept apart: a folder in use by another run stops the start with an exception,
// while a lock that cannot be made for other file reasons is logged and the game runs without it.
// The lock is a member, so it outlives this call.
void DataController::TakeFolderLock(const std::filesystem::path& folder) {
    try {
        m_folderLock = std::make_unique<Engine::FolderLock>(LockPath());
    } catch (const Engine::FolderInUseError& error) {
        throw DataFolderInUseError("the game is already running with the data folder '" + folder.string() +
                                   "'" + error.Holder() + "; nothing was loaded or saved");
    } catch (const Engine::FileError& error) {
        LogWarning(std::string("Running without the data folder lock: ") + error.what());
        // m_folderLock is still null after this failure, so the check below must not be reached.
        return;
    }
    // A lock object can exist without holding the lock, and Problem() then supplies the reason.
    if (!m_folderLock->Held()) {
        LogWarning("Running without the data folder lock: " + m_folderLock->Problem());
    }
}

// The position in the result is the chapter index: two chapters with 12 and 10 levels give {12,
// 10}. Without a levels config the list is empty.
std::vector<int> DataController::CatalogueLevelCounts() const {
    std::vector<int> counts;
    if (const Configs::LevelsConfig* levels = LevelsConfig.Get()) {
        for (const auto& chapter : levels->GameChaptersList) {
            counts.push_back(static_cast<int>(chapter.GameLevelsList.size()));
        }
    }
    return counts;
}

// Compares the loaded save with chapter data built from the current catalogue and adds what the
// save lacks. Initialize calls this before its write-back, so a repaired save is written with the
// additions in it.
void DataController::MergeSaveData() {
    // The additions are saved with the next change; loading itself writes nothing.
    const MergeResult merged = Data::MergeSaveData(m_gameData, CreateChapterData(CatalogueLevelCounts()));
    if (merged.Changed() && LogController.Get() != nullptr) {
        LogController->Log("Save brought up to date: " + std::to_string(merged.ChaptersAdded) +
                               " chapters, " + std::to_string(merged.LevelsAdded) + " levels, " +
                               std::to_string(merged.SlotsAdded) + " slots added",
                           GetObject().Name(), m_logColor);
    }
}

// Looked up on each call, with the scene's clock service taking precedence over the default clock.
const Engine::Clock& DataController::Clock() const {
    if (const Engine::Clock* clock = GetScene().TryService<Engine::Clock>()) {
        return *clock;
    }
    return Engine::DefaultClock();
}

// Save file

void DataController::SerializeData() {
    // Initialize creates m_saveFile, so calling a changing method earlier ends here, after the
    // change in memory has been made.
    if (!m_saveFile) {
        throw std::logic_error("DataController: SerializeData before Initialize");
    }
    SaveWriteResult written;
    try {
        written = m_saveFile->Write(m_gameData);
    } catch (const Engine::FileError& error) {
        const std::string reason = error.what();
        // A repeated failure with the same reason stays quiet: ten changes on a full disk give one
        // notice if the reason text stays the same. A different reason, or a failure after a
        // successful save, is reported again.
        const bool news = !m_unsaved || reason != m_saveFailure;
        m_unsaved = true;
        m_saveFailure = reason;
        if (news) {
            m_saveFailureNotice =
                "Your progress could not be saved: " + reason +
                ". The game keeps it and tries again with your next change and when you quit.";
            LogWarning(std::string("Could not save the game: ") + reason);
            // Invoked after the flags and the notice are set, so a handler that queries the
            // controller sees the failed state.
            OnSaveFailed.Invoke(m_saveFailureNotice);
        }
        return;
    }
    // This was a retry that worked, so the player's failure notice no longer applies.
    if (m_unsaved) {
        if (LogController.Get() != nullptr) {
            LogController->Log("Saved the game again", GetObject().Name(), m_logColor);
        }
        m_saveFailureNotice.clear();
    }
    m_unsaved = false;
    m_saveFailure.clear();
    // Comes after the failure flags are cleared, so a handler that calls SaveBeforeExit gets true
    // without another write.
    OnSaved.Invoke(written.Bytes);
    // A backup that could not be kept is worth one warning, not one per save.
    const std::string backupProblem = written.BackupProblem.value_or(std::string{});
    if (!backupProblem.empty() && backupProblem != m_backupProblem) {
        LogWarning("Saved the game, but could not keep its backup: " + backupProblem);
    }
    // Stored even when empty, so a backup problem that goes away and later returns is warned about
    // again.
    m_backupProblem = backupProblem;
}

// Writes just when the last attempt failed, since changes are otherwise saved as they happen. The
// result is false if this attempt fails as well, which tells the caller that progress would be
// lost.
bool DataController::SaveBeforeExit() {
    if (m_unsaved && m_saveFile) {
        SerializeData();
    }
    return !m_unsaved;
}

// Replaces the data in memory with what the file holds, dropping changes that were not saved. It
// neither merges in new levels nor writes anything back. m_path must have been set by Initialize
// or DeleteGameSave.
void DataController::DeserializeData() {
    const std::optional<std::string> content = Engine::ReadWholeFile(m_path, SaveFile::kMaxFileBytes);
    // A missing file arrives as an empty optional and becomes a FileError, so callers handle it
    // like other file failures.
    if (!content) {
        throw Engine::FileError("no save file '" + m_path.string() + "'", ENOENT);
    }
    m_gameData = SaveFile::DecodeTolerant(*content, Clock().UtcNow()).Data;
}

// Works out the path itself, so it can be called before Initialize. The data in memory stays as it
// is, and a later change writes a save again.
void DataController::DeleteGameSave() {
    const std::filesystem::path folder =
        m_dataFolder ? *m_dataFolder : Engine::ResolvePersistentDataFolder("tolvane", std::nullopt);
    m_path = folder / m_saveFileName;
    Engine::DeleteFileIfExists(m_path);
}

// Look-ups

ResourceSlot& DataController::ResourceSlotOf(Enums::ResourceType resourceType) {
    // The slot is returned by reference so that callers can edit it in place. It must not be kept
    // across a load, which replaces m_gameData.
    for (ResourceSlot& slot : m_gameData.ResourcesSlots) {
        if (slot.ResourceType == resourceType) {
            return slot;
        }
    }
    throw std::out_of_range("DataController: no slot for resource " + Number(resourceType));
}

// Throws for a missing slot, whereas GetChestCount answers 0 for the same case.
Data::GameData::ChestSlot& DataController::ChestSlotOf(Enums::ChestType chestType) {
    for (auto& slot : m_gameData.ChestsSlots) {
        if (slot.ChestType == chestType) {
            return slot;
        }
    }
    throw std::out_of_range("DataController: no slot for chest type " + Number(chestType));
}

Data::GameData::ChestSlot& DataController::CurrentChestSlot() {
    return ChestSlotOf(m_gameData.CurrentChestType);
}

// Null means the block has not been collected. The pointer refers to an entry of the list, so it
// should not be kept after the list changes.
CollectedBlock* DataController::FindCollectedBlock(Enums::Block blockType) {
    for (CollectedBlock& block : m_gameData.CollectedBlocks) {
        if (block.Block == blockType) {
            return &block;
        }
    }
    return nullptr;
}

const PlayerReward* DataController::FindReward(Enums::RewardPlacement rewardPlacement) const {
    for (const PlayerReward& reward : m_gameData.PlayerRewardsList) {
        if (reward.RewardPlacement == rewardPlacement) {
            return &reward;
        }
    }
    return nullptr;
}

// Reading

std::int32_t DataController::GetResourceCount(Enums::ResourceType resourceType) const {
    // The const_cast lets reading share the look-up that changing uses; nothing is modified here.
    // A resource without a slot throws std::out_of_range.
    return const_cast<DataController*>(this)->ResourceSlotOf(resourceType).Count;
}

bool DataController::IsEnoughResource(Enums::ResourceType resourceType, std::int32_t value) const {
    // Having exactly the amount is enough: 5 covers a price of 5.
    return GetResourceCount(resourceType) >= value;
}

std::int32_t DataController::GetChestCount(Enums::ChestType chestType) const {
    for (const auto& slot : m_gameData.ChestsSlots) {
        if (slot.ChestType == chestType) {
            return slot.Count;
        }
    }
    return 0;
}

const Data::GameData::ChestSlot& DataController::GetCurrentChestSlot() const {
    return const_cast<DataController*>(this)->CurrentChestSlot();
}

const CollectedBlock& DataController::GetCollectedBlock(Enums::Block blockType) const {
    const CollectedBlock* block = const_cast<DataController*>(this)->FindCollectedBlock(blockType);
    if (block == nullptr) {
        throw std::out_of_range("DataController: block " + Number(blockType) + " is not in the album");
    }
    return *block;
}

bool DataController::IsBlockNew(Enums::Block blockType) const {
    return GetCollectedBlock(blockType).New;
}

bool DataController::IsBlockDuplicate(Enums::Block blockType) const {
    return GetCollectedBlock(blockType).Count > 1;
}

bool DataController::IsAlbumContainsNew() const {
    return std::any_of(m_gameData.CollectedBlocks.begin(), m_gameData.CollectedBlocks.end(),
                       [](const CollectedBlock& block) { return block.New; });
}

bool DataController::IsNewChestsAvailable() const {
    return std::any_of(m_gameData.ChestsSlots.begin(), m_gameData.ChestsSlots.end(),
                       [](const auto& slot) { return slot.IsNew; });
}

bool DataController::HasNewReward(Enums::RewardPlacement rewardPlacement) const {
    const PlayerReward* reward = FindReward(rewardPlacement);
    // Checked before the wait times are resolved, so a missing or None placement answers false
    // even when no rewards config is bound.
    if (reward == nullptr || rewardPlacement == Enums::RewardPlacement::None) {
        return false;
    }
    const auto* waits = Container->TryResolve<IRewardWaitTimes>();
    if (waits == nullptr) {
        throw std::logic_error("DataController: no rewards config (IRewardWaitTimes) is bound");
    }
    // Readiness is worked out afresh from the last pick-up time, the current time and the
    // configured wait; no ready flag is stored.
    return IsRewardReady(reward->LastPickedDateTime(), Clock().UtcNow(),
                         waits->RewardWaitSeconds(rewardPlacement));
}

bool DataController::HasNewReward() const {
    // Stops at the first reward that is ready. A missing rewards config surfaces from here as the
    // exception thrown by the other overload.
    return std::any_of(m_gameData.PlayerRewardsList.begin(), m_gameData.PlayerRewardsList.end(),
                       [this](const PlayerReward& reward) { return HasNewReward(reward.RewardPlacement); });
}

const PlayerReward& DataController::GetRewardInfo(Enums::RewardPlacement rewardPlacement) const {
    const PlayerReward* reward = FindReward(rewardPlacement);
    if (reward == nullptr) {
        throw std::out_of_range("DataController: no reward for placement " + Number(rewardPlacement));
    }
    return *reward;
}

// Changing

void DataController::AddResource(Enums::ResourceType resourceType, std::int32_t resourceQuantity,
                                 bool fireSignal) {
    ResourceSlot& slot = ResourceSlotOf(resourceType);
    // A negative quantity lowers the count, stopping at 0.
    slot.Count = ClampedSum(slot.Count, resourceQuantity);
    if (fireSignal) {
        // Carries the new total, not the amount added, with false as the last field;
        // AddResourceVisual sends a quantity with true instead.
        Fire(Signals::ResourceSignal{resourceType, slot.Count, false});
    }
    SerializeData();
}

void DataController::SpendResource(Enums::ResourceType resourceType, std::int32_t resourceQuantity,
                                   bool fireSignal) {
    ResourceSlot& slot = ResourceSlotOf(resourceType);
    // Spending is all or nothing: with 3 in the slot, a request for 5 changes nothing, fires
    // nothing and saves nothing. Callers that need to know should ask IsEnoughResource first.
    if (slot.Count < resourceQuantity) {
        return;
    }
    // Widened before the minus sign, because negating the smallest 32-bit value would overflow.
    slot.Count = ClampedSum(slot.Count, -static_cast<std::int64_t>(resourceQuantity));
    if (fireSignal) {
        Fire(Signals::ResourceSignal{resourceType, slot.Count, false});
    }
    SerializeData();
}

void DataController::AddChest(Enums::ChestType chestType, std::int32_t count, bool fireSignal) {
    // Leaves early so that a count of 0 does not mark the slot as new or announce a chest.
    if (count <= 0) {
        return;
    }
    auto& slot = ChestSlotOf(chestType);
    slot.IsNew = true;
    slot.Count = ClampedSum(slot.Count, count);
    if (fireSignal) {
        Fire(Signals::ChestSignal{chestType, slot.Count, false});
    }
    // Sent whatever fireSignal says, so this method needs a signal bus even when fireSignal is
    // false.
    Announce(Enums::NotificationEvent::OnChestObtained);
    SerializeData();
}

// Works on the chest kind chosen by the swipe methods. The new mark is cleared for the whole slot,
// however many chests remain in it, and a count of 0 stays 0.
void DataController::SpendChest(bool fireSignal) {
    auto& slot = CurrentChestSlot();
    slot.IsNew = false;
    slot.Count = ClampedSum(slot.Count, -1);
    if (fireSignal) {
        Fire(Signals::ChestSignal{slot.ChestType, slot.Count, false});
    }
    SerializeData();
}

void DataController::SwipeChestLeft() {
    // A left swipe moves to the next kind in enum order, a right swipe to the previous one. The
    // choice is part of the save.
    m_gameData.CurrentChestType = Engine::EnumNext(m_gameData.CurrentChestType);
    SerializeData();
}

void DataController::SwipeChestRight() {
    m_gameData.CurrentChestType = Engine::EnumPrevious(m_gameData.CurrentChestType);
    SerializeData();
}

void DataController::PopulateCollection(Enums::Block blockType) {
    const auto value = static_cast<std::int32_t>(blockType);
    // An enum variable can hold any number cast into it, so the range is checked before the value
    // can enter the save.
    if (value < 0 || value > kLastBlock) {
        throw std::invalid_argument("DataController: " + std::to_string(value) + " is not a block");
    }
    if (CollectedBlock* block = FindCollectedBlock(blockType)) {
        // A block already in the album just gains one; its New mark stays as it was.
        block->Count = ClampedSum(block->Count, 1);
    } else {
        // Fired before the block is added, so a handler that looks in the album during the signal
        // does not find it yet.
        Announce(Enums::NotificationEvent::OnAlbumPopulated);
        m_gameData.CollectedBlocks.emplace_back(blockType, Clock());
    }
    SerializeData();
}

void DataController::RemoveNewMark(Enums::Block blockType) {
    // The entry belongs to this object's own non-const data, so casting const away is allowed. A
    // block that is not in the album throws before anything changes.
    const_cast<CollectedBlock&>(GetCollectedBlock(blockType)).New = false;
    SerializeData();
}

void DataController::MarkCollectionAsNew() {
    for (CollectedBlock& block : m_gameData.CollectedBlocks) {
        block.New = true;
    }
    SerializeData();
}

void DataController::CompleteLevel(int chapterNum, int levelNum,
                                   const std::function<void(bool)>& isRecordCallback) {
    // The time comes from the running level timer; the overload below does the actual work.
    const auto* timer = Container->TryResolve<ILevelTimer>();
    if (timer == nullptr) {
        throw std::logic_error("DataController: no level play controller (ILevelTimer) is bound");
    }
    CompleteLevel(chapterNum, levelNum, timer->LevelSeconds(), isRecordCallback);
}

void DataController::CompleteLevel(int chapterNum, int levelNum, float levelSeconds,
                                   const std::function<void(bool)>& isRecordCallback) {
    // NaN and infinities are refused before anything is changed, as are bad indices below, so a
    // rejected call leaves the data as it was.
    if (!std::isfinite(levelSeconds)) {
        throw std::invalid_argument("DataController: level time is not a finite number");
    }
    auto& chapters = m_gameData.ChaptersList;
    // Chapter and level numbers count from zero: with 3 chapters, 0 to 2 are valid.
    if (chapterNum < 0 || static_cast<std::size_t>(chapterNum) >= chapters.size()) {
        throw std::out_of_range("DataController: no chapter " + std::to_string(chapterNum));
    }
    auto& levels = chapters[static_cast<std::size_t>(chapterNum)].LevelsList;
    if (levelNum < 0 || static_cast<std::size_t>(levelNum) >= levels.size()) {
        throw std::out_of_range("DataController: no level " + std::to_string(levelNum) + " in chapter " +
                                std::to_string(chapterNum));
    }
    // The order matters to the callback: the best time is already stored when it runs, but
    // progress has not been advanced and nothing has been saved.
    const bool isRecord = StoreBestTime(levels[static_cast<std::size_t>(levelNum)], levelSeconds);
    if (isRecordCallback) {
        isRecordCallback(isRecord);
    }
    AdvanceProgress(m_gameData, chapterNum, levelNum);
    SerializeData();
}

// Stamps the current time as the last pick-up, from which HasNewReward measures the next wait. It
// does not check that the reward was ready and hands nothing out itself.
void DataController::GetReward(Enums::RewardPlacement rewardPlacement) {
    const_cast<PlayerReward&>(GetRewardInfo(rewardPlacement)).LastPickedTime =
        Engine::FormatBinaryDate(Clock().UtcNow());
    SerializeData();
}

// Settings

void DataController::EnableHaptic(bool value) {
    m_gameData.HapticEnabled = value;
    SerializeData();
}

void DataController::EnableBloom(bool value) {
    m_gameData.BloomEnabled = value;
    SerializeData();
}

void DataController::EnableShadows(bool value) {
    m_gameData.ShadowsEnabled = value;
    SerializeData();
}

void DataController::SetApplicationVolume(float value) {
    // A finite value is stored unchanged, with no clamping to a range.
    if (!std::isfinite(value)) {
        throw std::invalid_argument("DataController: volume is not a finite number");
    }
    m_gameData.ApplicationVolume = value;
    SerializeData();
}

void DataController::EnableSound(bool value) {
    m_gameData.SoundEnabled = value;
    SerializeData();
}

void DataController::EnableChestAnimationSkipping(bool value) {
    m_gameData.ChestAnimationSkipping = value;
    SerializeData();
}

void DataController::SwitchCollectionNameVisibility() {
    m_gameData.CollectionNameVisibility = !m_gameData.CollectionNameVisibility;
    SerializeData();
}

void DataController::SetFramerate(int value) {
    m_gameData.TargetFramerate = value;
    // Applied to the running scene at once, as well as being stored for the save.
    GetScene().Time().SetTargetFrameRate(value);
    SerializeData();
}

void DataController::EnableNotifications(bool value) {
    m_gameData.NotificationsEnabled = value;
    // Switching notifications off also clears those already pending; switching them on just stores
    // the choice.
    if (!value) {
        // Without a push-notification controller there is nothing pending to clear.
        if (auto* pool = Container->TryResolve<INotificationsPool>()) {
            pool->ClearNotificationsPool();
        }
    }
    SerializeData();
}

// Visual-only signals

void DataController::AddResourceVisual(Enums::ResourceType resourceType, std::int32_t resourceQuantity) {
    // The quantity is passed on as given, and the true flag marks the signal as visual. Nothing is
    // stored or saved.
    Fire(Signals::ResourceSignal{resourceType, resourceQuantity, true});
}

void DataController::AddChestVisual(Enums::ChestType chestType, std::int32_t count) {
    Fire(Signals::ChestSignal{chestType, count, true});
}

// Signals and log

template <class Signal> void DataController::Fire(const Signal& signal) {
    // Initialize tolerates a missing bus, so its absence shows up here, on the first signal sent.
    if (m_signalBus == nullptr) {
        throw std::logic_error("DataController: no signal bus");
    }
    m_signalBus->Fire(signal);
}

void DataController::Announce(Enums::NotificationEvent notificationEvent) {
    Signals::NotificationSignal signal;
    signal.NotificationEvent = notificationEvent;
    Fire(signal);
}

void DataController::LogWarning(const std::string& message) const {
    // Without a log controller the message is dropped, so the start-up steps can call this freely.
    if (const auto* log = LogController.Get()) {
        log->LogWarning(message, GetObject().Name(), m_logColor);
    }
}

} // namespace Tolvane::Scripts::Controllers::Data
