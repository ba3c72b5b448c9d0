/*
 * Builds the record of a new game, brings a loaded one up to date with the level catalogue, and
 * moves it forward as levels are finished. CreateChapterData turns level counts into fresh
 * chapters, which CreateNewGame stores directly; MergeSaveData takes chapters of the same type as
 * its reference and adds only what the record lacks. MergeSaveData matches chapters by Index,
 * whereas AdvanceProgress addresses them by list position. No state is kept between calls: each
 * function works on its arguments alone, and the current time is passed in.
 */
#include "game/data/GameDataRules.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace Tolvane::Scripts::Controllers::Data {

using Enums::ProgressState;

namespace {

// Loops cast 0 up to these counts to the enum types, so the values must run from 0 without gaps. A
// type beyond the count would get no slot from MergeSaveData; CreateNewGame also lists its chest
// slots by hand.
constexpr std::int32_t kChestTypeCount = 2;
constexpr std::int32_t kResourceTypeCount = 9;

// Inserts a slot of `type` before the first slot of a larger type, when no slot
// of that type exists. Returns whether it added one.
template <class Slot, class Type, class MakeSlot>
bool AddMissingSlot(std::vector<Slot>& slots, Type type, Type Slot::*field, MakeSlot make) {
    const auto has = std::any_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.*field == type; });
    if (has) {
        return false;
    }
    // With slots of types 0, 1 and 3, adding 2 inserts before 3. When no larger type exists the
    // search returns end() and the slot is appended.
    const auto before =
        std::find_if(slots.begin(), slots.end(), [&](const Slot& s) { return s.*field > type; });
    slots.insert(before, make(type));
    return true;
}

} // namespace

std::vector<ChapterData> CreateChapterData(const std::vector<int>& levelsPerChapter) {
    std::vector<ChapterData> chapters;
    chapters.reserve(levelsPerChapter.size());
    for (std::size_t c = 0; c < levelsPerChapter.size(); ++c) {
        std::vector<LevelData> levels;
        // A negative count cast to size_t would become huge and make reserve throw; clamped to 0,
        // it gives a chapter without levels.
        levels.reserve(static_cast<std::size_t>(std::max(levelsPerChapter[c], 0)));
        for (int l = 0; l < levelsPerChapter[c]; ++l) {
            levels.emplace_back(l, ProgressState::Locked, 0.0f);
        }
        chapters.emplace_back(static_cast<std::int32_t>(c), ProgressState::Locked, std::move(levels));
    }
    return chapters;
}

GameData CreateNewGame(const std::vector<int>& levelsPerChapter, Engine::DateTime now) {
    std::vector<GameData::ChestSlot> chests = {
        GameData::ChestSlot(Enums::ChestType::Basic, 0, false),
        GameData::ChestSlot(Enums::ChestType::Golden, 0, false),
    };
    const std::string ready = Engine::FormatBinaryDate(now - kNewGameRewardAgeTicks);
    std::vector<PlayerReward> rewards = {
        PlayerReward(Enums::RewardPlacement::ShopEmeralds40, ready, false),
        PlayerReward(Enums::RewardPlacement::ShopChestsBasic, ready, false),
    };
    // The flags are matched by position alone, so two swapped bools would still compile.
    GameData data(Enums::ChestType::Basic, std::move(chests), {}, {}, {}, std::move(rewards), true, true,
                  true, true, 60, 10.0f, true, false, true);
    for (std::int32_t type = 0; type < kResourceTypeCount; ++type) {
        data.ResourcesSlots.emplace_back(static_cast<Enums::ResourceType>(type), 0);
    }
    data.ChaptersList = CreateChapterData(levelsPerChapter);
    // Both checks are needed because front() on an empty list is undefined: the catalogue may have
    // no chapters, or its first chapter no levels.
    if (!data.ChaptersList.empty() && !data.ChaptersList.front().LevelsList.empty()) {
        data.ChaptersList.front().LevelsList.front().ProgressState = ProgressState::Unlocking;
    }
    return data;
}

MergeResult MergeSaveData(GameData& data, const std::vector<ChapterData>& freshChapters) {
    MergeResult result;

    std::unordered_set<ChapterData, ChapterDataComparer, ChapterDataComparer> stored(
        data.ChaptersList.begin(), data.ChaptersList.end());
    // Points into freshChapters, which stays unmodified throughout, so the pointers remain valid
    // while the record's own list grows.
    std::vector<const ChapterData*> missing;
    for (const ChapterData& fresh : freshChapters) {
        if (!stored.contains(fresh)) {
            missing.push_back(&fresh);
        }
    }
    std::stable_sort(missing.begin(), missing.end(),
                     [](const ChapterData* a, const ChapterData* b) { return a->Index < b->Index; });

    // Levels first, on the chapters that were stored, so that appended
    // chapters (already complete from the catalogue) are not looked at again.
    for (ChapterData& chapter : data.ChaptersList) {
        const auto fresh = std::find_if(freshChapters.begin(), freshChapters.end(),
                                        [&](const ChapterData& f) { return f.Index == chapter.Index; });
        if (fresh == freshChapters.end()) {
            continue;
        }
        auto& levels = chapter.LevelsList;
        // List size serves as the next level's index. With 3 stored levels, the last completed,
        // and 5 in the catalogue, level 3 becomes Unlocking and level 4 Locked, because the level
        // before it is now the one just added. A stored list longer than the catalogue's is not
        // cut.
        while (levels.size() < fresh->LevelsList.size()) {
            const auto index = static_cast<std::int32_t>(levels.size());
            const bool previousCompleted = !levels.empty() && IsCompleted(levels.back().ProgressState);
            levels.emplace_back(index, previousCompleted ? ProgressState::Unlocking : ProgressState::Locked,
                                0.0f);
            ++result.LevelsAdded;
        }
    }

    for (const ChapterData* chapter : missing) {
        data.ChaptersList.push_back(*chapter);
        ++result.ChaptersAdded;
    }

    // Running the merge again with the same catalogue finds every slot present and adds none.
    for (std::int32_t type = 0; type < kChestTypeCount; ++type) {
        result.SlotsAdded +=
            AddMissingSlot(data.ChestsSlots, static_cast<Enums::ChestType>(type),
                           &GameData::ChestSlot::ChestType,
                           [](Enums::ChestType t) { return GameData::ChestSlot(t, 0, false); })
                ? 1
                : 0;
    }
    for (std::int32_t type = 0; type < kResourceTypeCount; ++type) {
        result.SlotsAdded += AddMissingSlot(data.ResourcesSlots, static_cast<Enums::ResourceType>(type),
                                            &ResourceSlot::ResourceType,
                                            [](Enums::ResourceType t) { return ResourceSlot(t, 0); })
                                 ? 1
                                 : 0;
    }
    return result;
}

// The comparison is strict: against a stored 42.5, another 42.5 returns false and 41 replaces it.
bool StoreBestTime(LevelData& level, float seconds) {
    if (level.CompleteTime <= 0.0f || seconds < level.CompleteTime) {
        level.CompleteTime = seconds;
        return true;
    }
    return false;
}

void AdvanceProgress(GameData& data, int chapterNum, int levelNum) {
    // Both range checks come before the first write, so a throw leaves the record unchanged. A
    // chapter without levels always throws.
    if (chapterNum < 0 || static_cast<std::size_t>(chapterNum) >= data.ChaptersList.size()) {
        throw std::out_of_range("no chapter " + std::to_string(chapterNum));
    }
    ChapterData& chapter = data.ChaptersList[static_cast<std::size_t>(chapterNum)];
    if (levelNum < 0 || static_cast<std::size_t>(levelNum) >= chapter.LevelsList.size()) {
        throw std::out_of_range("no level " + std::to_string(levelNum) + " in chapter " +
                                std::to_string(chapterNum));
    }
    const auto level = static_cast<std::size_t>(levelNum);
    LevelData& completed = chapter.LevelsList[level];
    // Replaying a finished level keeps its state instead of putting it back to Completing.
    if (!IsCompleted(completed.ProgressState)) {
        completed.ProgressState = ProgressState::Completing;
    }
    if (level + 1 < chapter.LevelsList.size()) {
        LevelData& next = chapter.LevelsList[level + 1];
        // Only a Locked level moves on, so a replay cannot set back a next level that is already
        // open or completed.
        if (next.ProgressState == ProgressState::Locked) {
            next.ProgressState = ProgressState::Unlocking;
        }
        return;
    }
    chapter.ProgressState = ProgressState::Completed;
    const auto nextChapter = static_cast<std::size_t>(chapterNum) + 1;
    if (nextChapter < data.ChaptersList.size()) {
        data.ChaptersList[nextChapter].ProgressState = ProgressState::Unlocked;
    }
}

bool IsRewardReady(Engine::DateTime lastPicked, Engine::DateTime now, double waitSeconds) {
    // Integer division drops the fraction: 59.9 seconds count as 59 and do not meet a wait of 60.
    // If the clock was set back, the result is zero or negative and a positive wait is not met. A
    // new game's rewards start at 25 hours, or 90000 seconds, which covers a 24-hour wait of
    // 86400.
    const std::int64_t elapsedSeconds = (now - lastPicked) / Engine::kTicksPerSecond;
    return static_cast<double>(elapsedSeconds) >= waitSeconds;
}

} // namespace Tolvane::Scripts::Controllers::Data
