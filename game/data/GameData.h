#pragma once

// The player's saved record.

#include "engine/services/Clock.h"
#include "game/frame/Enums.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The player's saved record. Every field is public and its name is the key it
// is stored under in the save file; the order of the fields is the order in
// the file.

namespace Tolvane::Scripts {

struct ResourceSlot {
    Enums::ResourceType ResourceType = Enums::ResourceType::Gold;
    std::int32_t Count = 0;

    ResourceSlot() = default;
    ResourceSlot(Enums::ResourceType resourceType, std::int32_t count)
        : ResourceType(resourceType), Count(count) {}

    bool operator==(const ResourceSlot&) const = default;
};

struct CollectedBlock {
    Enums::Block Block = Enums::Block::CoalOre;
    // When the block first entered the album, in the binary date form.
    std::string CollectedTime;
    // Not yet looked at in the album.
    bool New = false;
    // How many times it was obtained; more than 1 means duplicates.
    std::int32_t Count = 0;

    CollectedBlock() = default;
    // A block collected now for the first time.
    explicit CollectedBlock(Enums::Block block, const Engine::Clock& clock = Engine::DefaultClock())
        : Block(block), CollectedTime(Engine::FormatBinaryDate(clock.UtcNow())), New(true), Count(1) {}

    bool operator==(const CollectedBlock&) const = default;
};

struct LevelData {
    // Position of the level in its chapter, from 0.
    std::int32_t LevelIndex = 0;
    Enums::ProgressState ProgressState = Enums::ProgressState::Locked;
    // Best completion time in seconds; 0 means none yet.
    float CompleteTime = 0.0f;

    LevelData() = default;
    // The first level of a chapter is always at least unlocked.
    LevelData(std::int32_t levelIndex, Enums::ProgressState progressState, float completeTime)
        : LevelIndex(levelIndex),
          ProgressState(levelIndex == 0 ? Enums::ProgressState::Unlocked : progressState),
          CompleteTime(completeTime) {}

    bool operator==(const LevelData&) const = default;
};

struct ChapterData {
    // Chapter number, from 0.
    std::int32_t Index = 0;
    Enums::ProgressState ProgressState = Enums::ProgressState::Locked;
    std::vector<LevelData> LevelsList;

    ChapterData() = default;
    // The first chapter is always at least unlocked.
    ChapterData(std::int32_t index, Enums::ProgressState progressState, std::vector<LevelData> levelsList)
        : Index(index), ProgressState(index == 0 ? Enums::ProgressState::Unlocked : progressState),
          LevelsList(std::move(levelsList)) {}

    bool operator==(const ChapterData&) const = default;
};

struct PlayerReward {
    Enums::RewardPlacement RewardPlacement = Enums::RewardPlacement::None;
    // When the reward was last taken, in the binary date form.
    std::string LastPickedTime;

    PlayerReward() = default;
    // `picked` is accepted for the callers' convenience and not stored.
    PlayerReward(Enums::RewardPlacement rewardPlacement, std::string lastPickedTime, bool picked)
        : RewardPlacement(rewardPlacement), LastPickedTime(std::move(lastPickedTime)) {
        (void)picked;
    }

    // LastPickedTime read back; throws std::invalid_argument when it is not a binary date.
    Engine::DateTime LastPickedDateTime() const;

    bool operator==(const PlayerReward&) const = default;
};

// Equality of chapters by their Index alone; one object serves as both the
// hash and the equality of an unordered container.
struct ChapterDataComparer {
    bool Equals(const ChapterData& x, const ChapterData& y) const { return x.Index == y.Index; }
    std::size_t GetHashCode(const ChapterData& chapter) const {
        return std::hash<std::int32_t>{}(chapter.Index);
    }

    bool operator()(const ChapterData& x, const ChapterData& y) const { return Equals(x, y); }
    std::size_t operator()(const ChapterData& chapter) const { return GetHashCode(chapter); }
};

} // namespace Tolvane::Scripts

namespace Tolvane::Scripts::Controllers::Data {

struct GameData {
    struct ChestSlot {
        Enums::ChestType ChestType = Enums::ChestType::Basic;
        std::int32_t Count = 0;
        // Chests of this type were added since the player last opened one.
        bool IsNew = false;

        ChestSlot() = default;
        ChestSlot(Enums::ChestType chestType, std::int32_t count, bool isNew)
            : ChestType(chestType), Count(count), IsNew(isNew) {}

        bool operator==(const ChestSlot&) const = default;
    };

    Enums::ChestType CurrentChestType = Enums::ChestType::Basic;
    bool SoundEnabled = true;
    bool HapticEnabled = true;
    bool BloomEnabled = true;
    bool ShadowsEnabled = true;
    std::int32_t TargetFramerate = 60;
    // Master volume on the settings slider's scale of 0 to 10.
    float ApplicationVolume = 10.0f;
    bool NotificationsEnabled = true;
    bool CollectionNameVisibility = true;
    bool ChestAnimationSkipping = false;
    std::vector<ChestSlot> ChestsSlots;
    std::vector<ResourceSlot> ResourcesSlots;
    std::vector<CollectedBlock> CollectedBlocks;
    std::vector<ChapterData> ChaptersList;
    std::vector<PlayerReward> PlayerRewardsList;

    GameData() = default;
    GameData(Enums::ChestType currentChestType, std::vector<ChestSlot> chestSlots,
             std::vector<ResourceSlot> resourcesSlots, std::vector<CollectedBlock> collectedBlocks,
             std::vector<ChapterData> chaptersList, std::vector<PlayerReward> playerRewardsList,
             bool soundEnabled, bool hapticEnabled, bool bloomEnabled, bool shadowsEnabled,
             std::int32_t targetFramerate, float applicationVolume, bool collectionNameVisibility,
             bool chestAnimationSkipping, bool notificationsEnabled)
        : CurrentChestType(currentChestType), SoundEnabled(soundEnabled), HapticEnabled(hapticEnabled),
          BloomEnabled(bloomEnabled), ShadowsEnabled(shadowsEnabled), TargetFramerate(targetFramerate),
          ApplicationVolume(applicationVolume), NotificationsEnabled(notificationsEnabled),
          CollectionNameVisibility(collectionNameVisibility), ChestAnimationSkipping(chestAnimationSkipping),
          ChestsSlots(std::move(chestSlots)), ResourcesSlots(std::move(resourcesSlots)),
          CollectedBlocks(std::move(collectedBlocks)), ChaptersList(std::move(chaptersList)),
          PlayerRewardsList(std::move(playerRewardsList)) {}

    bool operator==(const GameData&) const = default;
};

} // namespace Tolvane::Scripts::Controllers::Data
