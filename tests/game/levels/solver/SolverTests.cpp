#include "game/levels/solver/Solver.h"
#include "tests/game/levels/solver/LevelText.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Levels {
namespace {

using namespace Testing;

// The chest must be pushed right twice, but the second piston's push is blocked by a block that a
// third piston has to clear first; a fourth piston is a distraction.
const std::string kOrderMatters =
    LevelText({Layer(5, {Obj("PistonObject", 2, 0, "Right"), Obj("ChestObject", 2, 1),
                         Obj("PistonObject", 1, 2, "Backward"), Obj("StoneObject", 3, 2),
                         Obj("PistonObject", 4, 2, "Forward"), Obj("PistonObject", 3, 3, "Left"),
                         Obj("TargetObject", 3, 2)}),
               Ground(5)});

TEST(Solver, FindsTheShortestTapSequence) {
    // Push the chest to (2,2), clear the block from (3,2) sideways, push the chest down onto the target.
    RulesModel model(ParseOrFail(kOrderMatters));
    SolveResult result = Solve(model);
    ASSERT_TRUE(result.Solvable);
    EXPECT_TRUE(result.Exhausted);
    ASSERT_EQ(result.Taps.size(), 3u);
    EXPECT_EQ(result.Taps.back(), (TapPosition{0, 1, 2}));
    // The sequence really completes the level in the model.
    ModelState state = model.InitialState();
    EXPECT_EQ(model.Play(state, result.Taps), result.Taps.size());
    EXPECT_TRUE(state.Complete);
    EXPECT_GT(result.Explored, 3u);
    EXPECT_EQ(result.StatesPerDepth.front(), 1u);
}

TEST(Solver, CountsEveryShortestSolution) {
    RulesModel model(ParseOrFail(kOrderMatters));
    SolveOptions options;
    options.StopAtFirstSolution = false;
    SolveResult result = Solve(model, options);
    ASSERT_TRUE(result.Solvable);
    // The first two taps may come in either order.
    EXPECT_EQ(result.ShortestSolutions, 2u);
}

TEST(Solver, ReportsUnsolvableWithinTheTapLimit) {
    RulesModel model(ParseOrFail(kOrderMatters));
    SolveOptions options;
    options.MaxTaps = 2;
    SolveResult result = Solve(model, options);
    EXPECT_FALSE(result.Solvable);
    EXPECT_TRUE(result.Exhausted);
    EXPECT_TRUE(result.Taps.empty());
}

TEST(Solver, ReportsAnUnsolvableLevelAfterSearchingEverything) {
    // The chest can never reach the target: nothing pushes it there.
    RulesModel model(ParseOrFail(LevelText(
        {Layer(4, {Obj("PistonObject", 0, 0, "Right"), Obj("ChestObject", 0, 1), Obj("TargetObject", 3, 3)}),
         Ground(4)})));
    SolveResult result = Solve(model);
    EXPECT_FALSE(result.Solvable);
    EXPECT_TRUE(result.Exhausted);
    EXPECT_EQ(result.Explored, 2u);
}

TEST(Solver, StopsAtTheStateLimit) {
    RulesModel model(ParseOrFail(kOrderMatters));
    SolveOptions options;
    options.MaxStates = 2;
    SolveResult result = Solve(model, options);
    EXPECT_FALSE(result.Solvable);
    EXPECT_FALSE(result.Exhausted);
}

TEST(RandomPlay, IsRepeatableForASeedAndSolvesAOneTapLevelAtOnce) {
    RulesModel single(ParseOrFail(LevelText(
        {Layer(4, {Obj("PistonObject", 0, 0, "Right"), Obj("ChestObject", 0, 1), Obj("TargetObject", 0, 2)}),
         Ground(4)})));
    RandomPlayResult once = RandomPlay(single, 50, 5, 7);
    EXPECT_EQ(once.Solved, 50);
    EXPECT_DOUBLE_EQ(once.MeanTaps, 1.0);

    RulesModel model(ParseOrFail(kOrderMatters));
    RandomPlayResult a = RandomPlay(model, 200, 10, 99);
    RandomPlayResult b = RandomPlay(model, 200, 10, 99);
    EXPECT_EQ(a.Solved, b.Solved);
    EXPECT_DOUBLE_EQ(a.MeanTaps, b.MeanTaps);
    EXPECT_LT(a.Solved, 200);
}

} // namespace
} // namespace Tolvane::Scripts::Levels
