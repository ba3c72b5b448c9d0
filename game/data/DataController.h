#pragma once

// Data controller: owner of the player's persistent state.

#include "engine/core/Event.h"
#include "engine/services/Clock.h"
#include "engine/services/Files.h"
#include "game/data/GameData.h"
#include "game/data/SaveFile.h"
#include "game/frame/BaseController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tolvane::Scripts::Controllers::Data {

// Another run of the game already works with the data folder; raised by
// Initialize before anything in the folder is read or written.
class DataFolderInUseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Owns the player's whole persistent state: one GameData record, held for the
// whole run and changed only through the operations below, each of which
// rewrites the save file before it returns.
//
// Time comes from the scene's Engine::Clock service when there is one (the
// headless runner and tests install theirs), else from the system clock.
class DataController : public BaseController {
    TOLVANE_BINDABLE(DataController)
public:
    // Where the save lives; set before injection. Unset, it is the platform's
    // persistent data folder for "tolvane" ($XDG_DATA_HOME/tolvane or
    // ~/.local/share/tolvane).
    void SetPersistentDataFolder(std::filesystem::path folder) { m_dataFolder = std::move(folder); }
    // Full path of the save file (known after Initialize).
    const std::filesystem::path& SavePath() const { return m_path; }

    // The lock file that keeps a second run of the game out of the data folder
    // for as long as this controller lives: "GameData.json.lock".
    std::filesystem::path LockPath() const { return m_path.string() + ".lock"; }

    // What the player must be told about a save that could not be read or was
    // repaired, once: the message (empty when nothing went wrong), cleared by
    // taking it. It is also logged as a warning when it is made.
    const std::string& RecoveryNotice() const { return m_recoveryNotice; }
    std::string TakeRecoveryNotice() { return std::exchange(m_recoveryNotice, std::string{}); }

    // A save that failed. The record keeps every change; the next change and
    // SaveBeforeExit try again. The player is told once per run of failures
    // (and again when the reason changes): the notice below is set, OnSaveFailed
    // is raised with it and it is logged as a warning; a later successful save
    // clears a notice nobody took.
    bool HasUnsavedProgress() const { return m_unsaved; }
    // Why the last save failed ("" after a successful one).
    const std::string& SaveFailure() const { return m_saveFailure; }
    const std::string& SaveFailureNotice() const { return m_saveFailureNotice; }
    std::string TakeSaveFailureNotice() { return std::exchange(m_saveFailureNotice, std::string{}); }
    Engine::Event<const std::string&> OnSaveFailed;
    // Raised after each successful write of the save file, with its size in bytes.
    Engine::Event<std::size_t> OnSaved;
    // At the end of a run: tries once more when progress is unsaved. Returns
    // whether everything is saved.
    bool SaveBeforeExit();

    // The record. Readers read fields directly; the level buttons of the
    // chapter screen also write the shown states back and then call SerializeData.
    const Data::GameData& GameData() const { return m_gameData; }
    Data::GameData& GameData() { return m_gameData; }

    // Reading. Look-ups of a type without a slot, a block not in the album or
    // a placement without a reward throw std::out_of_range.
    std::int32_t GetResourceCount(Enums::ResourceType resourceType) const;
    bool IsEnoughResource(Enums::ResourceType resourceType, std::int32_t value) const;
    // 0 when there is no slot of that type.
    std::int32_t GetChestCount(Enums::ChestType chestType) const;
    const Data::GameData::ChestSlot& GetCurrentChestSlot() const;
    const CollectedBlock& GetCollectedBlock(Enums::Block blockType) const;
    bool IsBlockNew(Enums::Block blockType) const;
    bool IsBlockDuplicate(Enums::Block blockType) const;
    bool IsAlbumContainsNew() const;
    bool IsNewChestsAvailable() const;
    // Whether the placement's timed reward is ready again (needs an
    // IRewardWaitTimes in the container).
    bool HasNewReward(Enums::RewardPlacement rewardPlacement) const;
    // Whether any reward of the list is ready.
    bool HasNewReward() const;
    const PlayerReward& GetRewardInfo(Enums::RewardPlacement rewardPlacement) const;

    // Changing; every one ends by writing the save file. Counts never go below
    // 0 or above the largest 32-bit value.
    void AddResource(Enums::ResourceType resourceType, std::int32_t resourceQuantity, bool fireSignal);
    // Does nothing at all (no change, no signal, no write) when the slot holds
    // less than the quantity.
    void SpendResource(Enums::ResourceType resourceType, std::int32_t resourceQuantity, bool fireSignal);
    // Does nothing for a count of 0 or less. Always announces OnChestObtained.
    void AddChest(Enums::ChestType chestType, std::int32_t count, bool fireSignal);
    // Takes one chest of the current type (none are taken from an empty slot).
    void SpendChest(bool fireSignal);
    void SwipeChestLeft();
    void SwipeChestRight();
    // Counts a block into the album; a block new to the album announces
    // OnAlbumPopulated first. A value outside the block list throws std::invalid_argument.
    void PopulateCollection(Enums::Block blockType);
    void RemoveNewMark(Enums::Block blockType);
    void MarkCollectionAsNew();
    // Records the completion of a level (positions in the lists): best time,
    // then `isRecordCallback(isRecord)`, then the progress steps, then the
    // save. This form takes the time from the level play controller (an
    // ILevelTimer in the container).
    void CompleteLevel(int chapterNum, int levelNum, const std::function<void(bool)>& isRecordCallback);
    void CompleteLevel(int chapterNum, int levelNum, float levelSeconds,
                       const std::function<void(bool)>& isRecordCallback);
    void GetReward(Enums::RewardPlacement rewardPlacement);

    // Settings. A volume that is not a finite number throws std::invalid_argument.
    void EnableHaptic(bool value);
    void EnableBloom(bool value);
    void EnableShadows(bool value);
    void SetApplicationVolume(float value);
    void EnableSound(bool value);
    void EnableChestAnimationSkipping(bool value);
    void SwitchCollectionNameVisibility();
    // Also sets the engine's target frame rate at once.
    void SetFramerate(int value);
    // Switching off also clears every pending notification.
    void EnableNotifications(bool value);

    // Visual-only signals: they change nothing and write nothing.
    void AddResourceVisual(Enums::ResourceType resourceType, std::int32_t resourceQuantity);
    void AddChestVisual(Enums::ChestType chestType, std::int32_t count);

    // Writes the record to the save file. A disk that refuses is reported (see
    // HasUnsavedProgress) and the game goes on; the previous save stays intact
    // and the next change tries again.
    void SerializeData();
    // Replaces the record with the one in the save file; throws
    // SaveFormatError or Engine::FileError when it cannot be read.
    void DeserializeData();

protected:
    void Initialize() override;

private:
    const Engine::Clock& Clock() const;
    ResourceSlot& ResourceSlotOf(Enums::ResourceType resourceType);
    Data::GameData::ChestSlot& ChestSlotOf(Enums::ChestType chestType);
    Data::GameData::ChestSlot& CurrentChestSlot();
    CollectedBlock* FindCollectedBlock(Enums::Block blockType);
    const PlayerReward* FindReward(Enums::RewardPlacement rewardPlacement) const;
    std::vector<int> CatalogueLevelCounts() const;
    void MergeSaveData();
    void DeleteGameSave();
    template <class Signal> void Fire(const Signal& signal);
    void Announce(Enums::NotificationEvent notificationEvent);
    void LogWarning(const std::string& message) const;
    void TakeFolderLock(const std::filesystem::path& folder);

    std::string m_saveFileName = "GameData.json";
    Data::GameData m_gameData;
    Engine::SignalBus* m_signalBus = nullptr;
    std::filesystem::path m_path;
    std::optional<std::filesystem::path> m_dataFolder;
    std::unique_ptr<SaveFile> m_saveFile;
    std::string m_recoveryNotice;
    std::unique_ptr<Engine::FolderLock> m_folderLock;
    bool m_unsaved = false;
    std::string m_saveFailure;
    std::string m_saveFailureNotice;
    std::string m_backupProblem;
};

} // namespace Tolvane::Scripts::Controllers::Data
