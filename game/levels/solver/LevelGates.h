// Quality gates of a shipped level: what a level must meet to be a fair, readable puzzle, and the
// figures the level tools print about it.
//
// The gates:
//  - minimal: the level stores a solution, the solution completes it, and no shorter one exists;
//  - random: a random tapper (uniform over the tappable objects, fixed seed) completes the level
//    within `RandomTaps` taps in at most `MaxRandomRate` of its runs; the first two levels of a
//    chapter teach and are exempt;
//  - visible: every target and every tappable object can be seen from at least one of the four
//    views, and at least one target from the starting view;
//  - first tap: no single tap completes the level.
//
// Visibility. The level camera looks down at the level across a corner: in the starting view it
// stands on the side of the smallest column and the largest row, and for every layer it rises
// towards the camera its line of sight crosses `CameraRun` cells in each of the two directions
// (the authored placement stands 7.5 cells off on each axis for 6 cells of height: 1.25). A turn
// of the level by a quarter brings the camera round to the next corner. An object is seen from a
// view when the line from the middle of its top face towards the camera meets no shown object of
// a higher layer (a cell's objects fill its unit cube; hidden shaft blocks cover nothing).
#pragma once

#include "game/levels/format/LevelDefinition.h"
#include "game/levels/solver/RulesModel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Levels {

inline constexpr float kDefaultCameraRun = 1.25f;
inline constexpr int kViewCount = 4;

// Direction towards the camera in view `view` (0 is the starting view), in columns and rows.
std::array<int, 2> ViewTowardsCamera(int view);

// Bit v set when the top face of the cell (layer, row, column) is seen from view v; `covers`
// tells, per layer, row-major, which positions hold a shown object.
std::uint8_t VisibleViews(const std::vector<std::vector<bool>>& covers, const std::vector<int>& sizes,
                          int layer, int row, int column, float cameraRun = kDefaultCameraRun);

struct GateOptions {
    int RandomRuns = 1000;
    int RandomTaps = 50;
    double MaxRandomRate = 0.10;
    std::uint64_t RandomSeed = 0x70714E5EULL;
    // The first level (0-based, within its chapter) the random gate applies to.
    int FirstRandomGatedLevel = 2;
    int MaxTaps = 40;
    std::size_t MaxStates = 4'000'000;
    float CameraRun = kDefaultCameraRun;
    // Count every state reachable within MaxTaps (costly for big levels), not only those within
    // the shortest solution's length.
    bool CountAllStates = true;
};

struct GateObject {
    std::string Kind;
    TapPosition Position;
    std::uint8_t Views = 0; // bit v: seen from view v
};

struct LevelRating {
    bool Solvable = false;
    int MinimalTaps = 0;
    std::size_t ShortestSolutions = 0;
    std::size_t StatesWithinMinimal = 0; // distinct states within the shortest solution's length
    std::size_t ReachableStates = 0;     // distinct states within MaxTaps (see ReachableExhausted)
    bool ReachableExhausted = false;     // false: the count stopped at the state limit
    int Tappables = 0;                   // tappable objects at the start
    double RandomRate = 0.0;             // share of random runs completing within RandomTaps
    bool RandomGated = false;            // whether the random gate applies to this level

    bool MinimalGate = false;
    bool RandomGate = false; // true also when the gate does not apply
    bool VisibleGate = false;
    bool FirstTapGate = false;
    std::vector<GateObject> Unseen; // targets and tappable objects no view shows
    bool TargetInStartingView = false;
    std::vector<std::string> Problems; // one line per failed gate, saying why

    bool Passes() const { return MinimalGate && RandomGate && VisibleGate && FirstTapGate; }
};

// Rates the level and runs every gate. `indexInChapter` is the level's place in its chapter
// (0-based), or -1 when the level is rated on its own (the random gate then applies).
LevelRating RateLevel(const LevelDefinition& level, const RulesModel& model, int indexInChapter,
                      const GateOptions& options = {});

// The visibility part alone, on the level's starting state.
struct VisibilityReport {
    std::vector<GateObject> Objects; // every target and tappable object
    bool AllSeen = false;
    bool TargetInStartingView = false;
};
VisibilityReport CheckVisibility(const LevelDefinition& level, const RulesModel& model,
                                 float cameraRun = kDefaultCameraRun);

} // namespace Tolvane::Scripts::Levels
