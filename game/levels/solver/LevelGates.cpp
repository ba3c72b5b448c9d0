/*
 * Rates a level by solving it, replaying its stored solution, playing it at random, looking at it
 * from four corners and trying single first taps. RateLevel runs these in turn on the model's
 * initial state or on copies of it, setting one flag per gate and adding a line of text for each
 * failure. CheckVisibility serves it by marking which positions hold shown objects and letting
 * VisibleViews walk a line of sight through that map.
 */
#include "game/levels/solver/LevelGates.h"

#include "game/levels/solver/Solver.h"

#include <cmath>
#include <memory>

namespace Tolvane::Scripts::Levels {

namespace {

// Steps along the line of sight per layer of rise; fine enough that no cell corner is skipped at
// any CameraRun the camera can have (a step crosses at most 1/20 of a cell per unit of run).
constexpr int kStepsPerLayer = 20;

// Takes a fraction, not a percentage: 0.125 comes out as 12.5%.
std::string Percent(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * rate);
    return text;
}

} // namespace

std::array<int, 2> ViewTowardsCamera(int view) {
    // Starting view: towards smaller columns and larger rows; each quarter turn moves the camera
    // on to the next corner.
    static constexpr std::array<std::array<int, 2>, kViewCount> kDirections{
        {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}};
    // The mask keeps two bits, so views wrap round: 4 reads as view 0 and 5 as view 1.
    return kDirections[static_cast<std::size_t>(view & 3)];
}

// Layer 0 is the top, so the walk goes from the layer just above the cell up to index 0, and the
// cell's own layer is not tested. From row 2, column 2 at a run of 1.25, view 0 starts over that
// same position and by t = 0.95 is over row 3, column 1, since 2.5 - 1.1875 = 1.3125 and 2.5 +
// 1.1875 = 3.6875. An object directly on top therefore blocks all four views.
std::uint8_t VisibleViews(const std::vector<std::vector<bool>>& covers, const std::vector<int>& sizes,
                          int layer, int row, int column, float cameraRun) {
    std::uint8_t views = 0;
    for (int view = 0; view < kViewCount; ++view) {
        const std::array<int, 2> towards = ViewTowardsCamera(view);
        bool blocked = false;
        for (int above = layer - 1; above >= 0 && !blocked; --above) {
            const int size = sizes[static_cast<std::size_t>(above)];
            const int rise = layer - above; // the line crosses layer `above` for t in [rise - 1, rise)
            for (int step = 0; step < kStepsPerLayer && !blocked; ++step) {
                const double t = rise - 1 + static_cast<double>(step) / kStepsPerLayer;
                const double u = column + 0.5 + towards[0] * cameraRun * t;
                const double w = row + 0.5 + towards[1] * cameraRun * t;
                // Rounding down before the cast matters just outside the grid: -0.3 must give -1,
                // where a plain cast would give 0 and test a real cell.
                const int c = static_cast<int>(std::floor(u));
                const int r = static_cast<int>(std::floor(w));
                // Layers can differ in size, and a line that starts outside a smaller one may
                // enter it further on, so the walk goes on instead of stopping here.
                if (r < 0 || c < 0 || r >= size || c >= size) {
                    continue;
                }
                blocked = covers[static_cast<std::size_t>(above)][static_cast<std::size_t>(r * size + c)];
            }
        }
        if (!blocked) {
            views = static_cast<std::uint8_t>(views | (1u << view));
        }
    }
    return views;
}

VisibilityReport CheckVisibility(const LevelDefinition& level, const RulesModel& model, float cameraRun) {
    VisibilityReport report;
    std::vector<int> sizes;
    std::vector<std::vector<bool>> covers;
    for (const LayerDefinition& layer : level.Layers) {
        sizes.push_back(layer.Size);
        covers.emplace_back(static_cast<std::size_t>(layer.Size * layer.Size), false);
    }
    const std::vector<SettledObject> objects = model.ListObjects(model.InitialState());
    for (const SettledObject& object : objects) {
        if (object.Active) {
            covers[static_cast<std::size_t>(object.Layer)][static_cast<std::size_t>(
                object.Row * sizes[static_cast<std::size_t>(object.Layer)] + object.Column)] = true;
        }
    }
    // Starts true and falls at the first object no view shows. With nothing to count it stays
    // true, and the visible gate then fails on TargetInStartingView instead.
    report.AllSeen = true;
    for (const SettledObject& object : objects) {
        const KindInfo* kind = FindKind(object.Kind);
        if (kind == nullptr || !object.Active) {
            continue;
        }
        // A double piston is tapped on either part; its front stands for both.
        const bool counted = kind->Category == KindCategory::Target ||
                             (IsTappable(kind->Category) && kind->Category != KindCategory::DoublePistonBack);
        if (!counted) {
            continue;
        }
        GateObject entry{object.Kind, {object.Layer, object.Row, object.Column}, 0};
        entry.Views = VisibleViews(covers, sizes, object.Layer, object.Row, object.Column, cameraRun);
        if (kind->Category == KindCategory::DoublePistonFront && entry.Views == 0) {
            // The back part stands one step behind the front.
            for (const SettledObject& back : objects) {
                if (back.Kind == "DoublePistonBackObject" && back.Layer == object.Layer) {
                    int row = object.Row;
                    int column = object.Column;
                    StepPosition(object.Side, -1, row, column);
                    if (back.Row == row && back.Column == column) {
                        // The entry keeps the front's position but takes the back's views, so the
                        // pair is unseen only when both parts are covered.
                        entry.Views =
                            VisibleViews(covers, sizes, back.Layer, back.Row, back.Column, cameraRun);
                    }
                }
            }
        }
        if (entry.Views == 0) {
            report.AllSeen = false;
        }
        if (kind->Category == KindCategory::Target && (entry.Views & 1u) != 0) {
            report.TargetInStartingView = true;
        }
        report.Objects.push_back(std::move(entry));
    }
    return report;
}

LevelRating RateLevel(const LevelDefinition& level, const RulesModel& model, int indexInChapter,
                      const GateOptions& options) {
    LevelRating rating;

    SolveOptions search;
    search.MaxTaps = options.MaxTaps;
    search.MaxStates = options.MaxStates;
    search.StopAtFirstSolution = false;
    const SolveResult solved = Solve(model, search);
    rating.Solvable = solved.Solvable;
    rating.MinimalTaps = static_cast<int>(solved.Taps.size());
    rating.ShortestSolutions = solved.ShortestSolutions;
    rating.StatesWithinMinimal = solved.Explored;
    rating.ReachableStates = solved.Explored;
    // With a solution found, the first search's count covers only the shortest length, so it is
    // not yet the full count; without one, the search has already gone as far as its limits allow
    // and its figures stand.
    rating.ReachableExhausted = solved.Exhausted && !solved.Solvable;
    if (options.CountAllStates && solved.Solvable) {
        SolveOptions all = search;
        all.ExploreAll = true;
        const SolveResult everything = Solve(model, all);
        rating.ReachableStates = everything.Explored;
        rating.ReachableExhausted = everything.Exhausted;
    }

    std::vector<int> candidates;
    model.TapCandidates(model.InitialState(), candidates);
    rating.Tappables = static_cast<int>(candidates.size());

    // Minimal: the stored solution completes the level in exactly the shortest length.
    if (!level.Solution) {
        rating.Problems.push_back("minimal: the level stores no solution");
    } else if (!solved.Solvable) {
        rating.Problems.push_back("minimal: no solution within " + std::to_string(options.MaxTaps) +
                                  (solved.Exhausted ? " taps" : " taps as far as the state limit allowed"));
    } else {
        ModelState state = model.InitialState();
        const std::vector<TapPosition>& taps = *level.Solution;
        bool early = false;
        std::size_t played = 0;
        for (; played < taps.size(); ++played) {
            // Tested before each tap, so completing on the last tap is not early. If five taps are
            // stored and the third completes the level, the loop stops with played at 3 and the
            // text says after 3 of its 5 taps.
            if (state.Complete) {
                early = true;
                break;
            }
            if (model.Tap(state, taps[played]) != TapResult::Settled) {
                break;
            }
        }
        // Must come before the next test, because an early finish also leaves played short of the
        // list's length.
        if (early) {
            rating.Problems.push_back("minimal: the stored solution completes the level after " +
                                      std::to_string(played) + " of its " + std::to_string(taps.size()) +
                                      " taps");
        } else if (played < taps.size() || !state.Complete) {
            rating.Problems.push_back("minimal: the stored solution does not complete the level");
        } else if (static_cast<int>(taps.size()) != rating.MinimalTaps) {
            rating.Problems.push_back("minimal: the stored solution has " + std::to_string(taps.size()) +
                                      " taps, the shortest " + std::to_string(rating.MinimalTaps) + ": " +
                                      ToString(solved.Taps));
        } else {
            rating.MinimalGate = true;
        }
    }

    // Random tapper.
    rating.RandomGated = indexInChapter < 0 || indexInChapter >= options.FirstRandomGatedLevel;
    const RandomPlayResult random =
        RandomPlay(model, options.RandomRuns, options.RandomTaps, options.RandomSeed);
    rating.RandomRate = random.Runs > 0 ? static_cast<double>(random.Solved) / random.Runs : 0.0;
    // A level outside the gate still has its rate recorded but cannot fail on it. The limit itself
    // passes: 100 completions in 1000 runs give 0.10.
    rating.RandomGate = !rating.RandomGated || rating.RandomRate <= options.MaxRandomRate;
    if (!rating.RandomGate) {
        rating.Problems.push_back("random: a random tapper completes it within " +
                                  std::to_string(options.RandomTaps) + " taps in " +
                                  Percent(rating.RandomRate) + " of its runs (at most " +
                                  Percent(options.MaxRandomRate) + ")");
    }

    // Visibility.
    VisibilityReport seen = CheckVisibility(level, model, options.CameraRun);
    rating.TargetInStartingView = seen.TargetInStartingView;
    for (const GateObject& object : seen.Objects) {
        if (object.Views == 0) {
            rating.Unseen.push_back(object);
            rating.Problems.push_back("visible: " + object.Kind + " at " + ToString(object.Position) +
                                      " is covered in all four views");
        }
    }
    if (!seen.TargetInStartingView) {
        rating.Problems.push_back("visible: no target can be seen in the starting view");
    }
    rating.VisibleGate = seen.AllSeen && seen.TargetInStartingView;

    // First tap.
    rating.FirstTapGate = true;
    // One working state is reused for all candidates; CopyState resets it before each tap, since
    // TapObject changes the state it is given.
    auto work = std::make_unique<ModelState>();
    for (int candidate : candidates) {
        model.CopyState(*work, model.InitialState());
        // An unsettled tap does not count, even if the level was complete when the simulation gave
        // up.
        if (model.TapObject(*work, candidate) == TapResult::Settled && work->Complete) {
            rating.FirstTapGate = false;
            rating.Problems.push_back("first tap: tapping " +
                                      ToString(model.PositionOf(model.InitialState(), candidate)) +
                                      " completes the level");
            break;
        }
    }
    return rating;
}

} // namespace Tolvane::Scripts::Levels
