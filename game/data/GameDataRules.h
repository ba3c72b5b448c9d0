#pragma once

// Rules that build and advance the saved record.

#include "engine/services/Clock.h"
#include "game/data/GameData.h"

#include <cstdint>
#include <vector>

// The rules that build and advance the saved record, apart from the
// controller that owns it so that they can be checked on plain records.

namespace Tolvane::Scripts::Controllers::Data {

// How long the shop's timed rewards count as already waited for at the first start.
inline constexpr std::int64_t kNewGameRewardAgeTicks = 25 * Engine::kTicksPerHour;

// A level or chapter counts as completed once its state is past Unlocked.
inline bool IsCompleted(Enums::ProgressState state) {
    return state > Enums::ProgressState::Unlocked;
}

// Fresh progress for a catalogue with the given number of levels per chapter:
// everything locked except, through the record constructors, chapter 0 and
// level 0 of every chapter, which are unlocked.
std::vector<ChapterData> CreateChapterData(const std::vector<int>& levelsPerChapter);

// The record of a new game: settings at their defaults, both chest slots and
// every resource slot at 0, an empty album, fresh progress whose very first
// level is Unlocking (so its unlock is shown once), and both shop rewards last
// picked 25 hours before `now`.
GameData CreateNewGame(const std::vector<int>& levelsPerChapter, Engine::DateTime now);

// What bringing a loaded record up to date with the catalogue changed.
struct MergeResult {
    int ChaptersAdded = 0;
    int LevelsAdded = 0;
    int SlotsAdded = 0;

    bool Changed() const { return ChaptersAdded + LevelsAdded + SlotsAdded > 0; }
};

// Brings a loaded record up to date:
// - chapters of the catalogue whose Index is not in the record are appended in
//   ascending order with fresh states (not unlocked because the chapter before
//   them is completed); stored chapters, and chapters no longer in the
//   catalogue, stay as they are;
// - levels that the catalogue has beyond a stored chapter's list are appended,
//   Locked, or Unlocking when the level before them is completed (a chapter's
//   level 0 is Unlocked, as in fresh progress);
// - missing chest and resource slots are added at count 0, each before the
//   first slot of a larger type so that a complete list is in type order.
// Reward entries are left as they are.
MergeResult MergeSaveData(GameData& data, const std::vector<ChapterData>& freshChapters);

// Stores `seconds` as the level's best time when it has none (0 or less) or
// `seconds` is strictly less. Returns whether it did: a new record.
bool StoreBestTime(LevelData& level, float seconds);

// The progress steps of completing level `levelNum` of chapter `chapterNum`
// (positions in the lists; out of range throws std::out_of_range): the level
// becomes Completing unless already completed; the next level of the chapter,
// if Locked, becomes Unlocking; after the chapter's last level the chapter
// becomes Completed and the next chapter, if any, Unlocked.
void AdvanceProgress(GameData& data, int chapterNum, int levelNum);

// Whether a timed reward taken at `lastPicked` is ready again at `now`: the
// whole seconds elapsed (truncated) are at least `waitSeconds`. Time is
// measured between instants, so a change of the local UTC offset in between
// neither shortens nor lengthens the wait.
bool IsRewardReady(Engine::DateTime lastPicked, Engine::DateTime now, double waitSeconds);

} // namespace Tolvane::Scripts::Controllers::Data
