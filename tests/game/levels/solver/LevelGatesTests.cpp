#include "game/levels/solver/LevelGates.h"
#include "game/levels/solver/Solver.h"
#include "tests/game/levels/solver/LevelText.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Levels {
namespace {

using namespace Testing;

// A 5 x 5 stack of `layers` layers where only the listed positions are covered.
struct CoverCase {
    const char* Name;
    int Layer, Row, Column;                  // the object looked at
    std::vector<std::array<int, 3>> Covered; // layer, row, column of shown objects above
    std::uint8_t Views;                      // expected bit v: seen from view v
};

TEST(LevelGatesVisibility, ALineOfSightIsBlockedOnlyByWhatStandsAboveAlongIt) {
    const std::vector<CoverCase> cases = {
        {"nothing above", 2, 2, 2, {}, 0b1111},
        {"a block right above covers every view", 2, 2, 2, {{1, 2, 2}}, 0b0000},
        // The starting view's camera stands towards smaller columns and larger rows.
        {"a block one layer up towards the starting camera", 1, 2, 2, {{0, 3, 1}}, 0b1110},
        {"a block one layer up towards the second view's camera", 1, 2, 2, {{0, 3, 3}}, 0b1101},
        {"two layers up the line has moved on past the near cell", 2, 2, 2, {{0, 3, 2}}, 0b1111},
        {"one layer up that cell covers it", 2, 2, 2, {{1, 3, 2}}, 0b1110},
        {"two layers up it meets the cell two and a half away", 2, 2, 2, {{0, 4, 0}}, 0b1110},
        {"a block on the same layer never covers", 1, 2, 2, {{1, 3, 1}}, 0b1111},
        {"blocks round every side", 1, 2, 2, {{0, 3, 1}, {0, 3, 3}, {0, 1, 3}, {0, 1, 1}}, 0b0000},
    };
    for (const CoverCase& c : cases) {
        std::vector<std::vector<bool>> covers(3, std::vector<bool>(25, false));
        for (const auto& cell : c.Covered) {
            covers[static_cast<std::size_t>(cell[0])][static_cast<std::size_t>(cell[1] * 5 + cell[2])] = true;
        }
        EXPECT_EQ(VisibleViews(covers, {5, 5, 5}, c.Layer, c.Row, c.Column), c.Views) << c.Name;
    }
}

TEST(LevelGatesVisibility, ASteeperCameraSeesCloserPastAnOverhang) {
    std::vector<std::vector<bool>> covers(2, std::vector<bool>(25, false));
    covers[0][3 * 5 + 1] = true; // one layer up, one cell towards the starting camera on each axis
    EXPECT_EQ(VisibleViews(covers, {5, 5}, 1, 2, 2, 1.25f) & 1u, 0u);
    // Nearly straight down the line leaves the cell before it gets that far.
    EXPECT_EQ(VisibleViews(covers, {5, 5}, 1, 2, 2, 0.4f) & 1u, 1u);
}

// Two storeys: an upper strip (rows 0 and 1) over a lower floor.
std::string TwoStoreys(const std::string& lowerObjects) {
    return R"({ "format": 1, "name": "Test", "biome": "Snow", "layers": [
        { "size": 5, "cells": ["#####","#####",".....",".....","....."],
          "objects": [ { "kind": "PistonObject", "row": 0, "column": 0, "side": "Right" },
                       { "kind": "ChestObject", "row": 0, "column": 1 },
                       { "kind": "HoleObject", "row": 0, "column": 2 } ] },
        { "size": 5, "cells": ["#####","#####",".....",".....","....."], "fill": "SnowObject" },
        { "size": 5, "objects": [ )" +
           lowerObjects + R"( ] },
        { "size": 5, "fill": "PackedIceObject" } ] })";
}

TEST(LevelGatesVisibility, TargetsUnderTheUpperStoreyAreReported) {
    // Under the strip: covered from straight above in every view.
    LevelDefinition hidden = ParseOrFail(TwoStoreys(R"({ "kind": "TargetObject", "row": 1, "column": 3 })"));
    RulesModel hiddenModel(hidden);
    VisibilityReport report = CheckVisibility(hidden, hiddenModel);
    EXPECT_FALSE(report.AllSeen);
    EXPECT_FALSE(report.TargetInStartingView);
    ASSERT_EQ(report.Objects.size(), 2u); // the piston and the target
    EXPECT_EQ(report.Objects[1].Views, 0u);

    // Out in the open on the lower floor, beside the hole's landing.
    LevelDefinition open = ParseOrFail(TwoStoreys(R"({ "kind": "TargetObject", "row": 3, "column": 2 })"));
    RulesModel openModel(open);
    report = CheckVisibility(open, openModel);
    EXPECT_TRUE(report.AllSeen);
    EXPECT_TRUE(report.TargetInStartingView);
}

// Push the chest right twice; the second piston's push is blocked by a block a third piston clears;
// a fourth piston is a distraction (3 taps).
const std::string kThreeTaps =
    LevelText({Layer(5, {Obj("PistonObject", 2, 0, "Right"), Obj("ChestObject", 2, 1),
                         Obj("PistonObject", 1, 2, "Backward"), Obj("StoneObject", 3, 2),
                         Obj("PistonObject", 4, 2, "Forward"), Obj("PistonObject", 3, 3, "Left"),
                         Obj("TargetObject", 3, 2)}),
               Ground(5)});

LevelDefinition WithSolution(const std::string& text, const std::string& solution) {
    std::string withSolution = text.substr(0, text.size() - 1) + R"(, "solution": )" + solution + " }";
    return ParseOrFail(withSolution);
}

// The level's shortest solution as a JSON list of taps.
std::string ShortestList(const std::string& text) {
    const RulesModel model(ParseOrFail(text));
    std::string list = "[";
    for (const TapPosition& tap : Solve(model).Taps) {
        list += (list.size() > 1 ? ", \"" : "\"") + ToString(tap) + "\"";
    }
    return list + "]";
}

GateOptions QuickGates() {
    GateOptions options;
    options.RandomRuns = 200;
    return options;
}

TEST(LevelGates, TheMinimalGateWantsTheShortestStoredSolution) {
    struct Case {
        const char* Name;
        std::optional<std::string> Solution;
        bool Pass;
    };
    const std::string list = ShortestList(kThreeTaps);
    const std::vector<Case> cases = {
        {"shortest", list, true},
        {"none stored", std::nullopt, false},
        {"incomplete", R"(["0:2:0"])", false},
        {"with a tap to spare after completion", list.substr(0, list.size() - 1) + R"(, "0:1:2"])", false},
        {"longer, with a punch at nothing first", R"(["0:1:2", )" + list.substr(1), false},
    };
    for (const Case& c : cases) {
        LevelDefinition level = c.Solution ? WithSolution(kThreeTaps, *c.Solution) : ParseOrFail(kThreeTaps);
        RulesModel model(level);
        LevelRating rating = RateLevel(level, model, 0, QuickGates());
        EXPECT_EQ(rating.MinimalGate, c.Pass) << c.Name;
        EXPECT_EQ(rating.MinimalTaps, 3) << c.Name;
        EXPECT_EQ(rating.Problems.empty(), c.Pass)
            << c.Name << ": " << (rating.Problems.empty() ? "" : rating.Problems.front());
    }
}

TEST(LevelGates, RandomTappingIsJudgedFromTheThirdLevelOfAChapterOn) {
    // One piston, one push: any tapper completes it at once (and it is solved by its first tap).
    const std::string trivial = LevelText(
        {Layer(4, {Obj("PistonObject", 1, 0, "Right"), Obj("ChestObject", 1, 1), Obj("TargetObject", 1, 2)}),
         Ground(4)});
    LevelDefinition level = WithSolution(trivial, R"(["0:1:0"])");
    RulesModel model(level);
    for (int index : {0, 1}) {
        LevelRating rating = RateLevel(level, model, index, QuickGates());
        EXPECT_FALSE(rating.RandomGated) << index;
        EXPECT_TRUE(rating.RandomGate) << index;
        EXPECT_DOUBLE_EQ(rating.RandomRate, 1.0);
        EXPECT_FALSE(rating.FirstTapGate);
        EXPECT_FALSE(rating.Passes());
    }
    for (int index : {2, 9, -1}) {
        LevelRating rating = RateLevel(level, model, index, QuickGates());
        EXPECT_TRUE(rating.RandomGated) << index;
        EXPECT_FALSE(rating.RandomGate) << index;
    }
}

TEST(LevelGates, ALevelThatResistsBlindTappingPassesEveryGate) {
    // The three-tap level, with its shortest solution stored.
    LevelDefinition level = WithSolution(kThreeTaps, ShortestList(kThreeTaps));
    RulesModel model(level);
    LevelRating rating = RateLevel(level, model, 5, QuickGates());
    EXPECT_TRUE(rating.MinimalGate);
    EXPECT_TRUE(rating.VisibleGate);
    EXPECT_TRUE(rating.FirstTapGate);
    EXPECT_EQ(rating.Tappables, 4);
    EXPECT_GE(rating.ReachableStates, rating.StatesWithinMinimal);
    EXPECT_TRUE(rating.ReachableExhausted);
    // Deterministic: the same seed gives the same rate.
    EXPECT_DOUBLE_EQ(RateLevel(level, model, 5, QuickGates()).RandomRate, rating.RandomRate);
}

TEST(SolverExploreAll, CountsEveryReachableStateAndStopsAtCompletion) {
    RulesModel model(ParseOrFail(kThreeTaps));
    SolveOptions shortest;
    shortest.StopAtFirstSolution = false;
    SolveOptions all = shortest;
    all.ExploreAll = true;
    const SolveResult within = Solve(model, shortest);
    const SolveResult everything = Solve(model, all);
    ASSERT_TRUE(everything.Solvable);
    EXPECT_TRUE(everything.Exhausted);
    EXPECT_EQ(everything.Taps.size(), within.Taps.size());
    EXPECT_EQ(everything.ShortestSolutions, within.ShortestSolutions);
    EXPECT_GE(everything.Explored, within.Explored);
    // With a state limit below the total the count is marked as cut short.
    all.MaxStates = everything.Explored - 1;
    EXPECT_FALSE(Solve(model, all).Exhausted);
}

} // namespace
} // namespace Tolvane::Scripts::Levels
