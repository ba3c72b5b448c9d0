// Layers of unequal size in the real game: the cells stack by row and column, a fall takes the
// rules model's time, and every tap leaves the game where the model says it does.

#include "game/grid/PlacementGridController.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/levels/solver/RulesModel.h"
#include "game/main/LevelPlayer.h"
#include "tests/e2e/Fixtures.h"
#include "tests/game/grid/UnequalLayers.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts {
namespace {

// Carries one game and one model state through the same two taps, so the second comparison also
// depends on what the first tap left behind.
TEST(UnequalLayers, TheGameAndTheRulesModelAgreeTapByTap) {
    const Levels::LevelDefinition level =
        Tolvane::Scripts::Testing::ParseFixture(Tolvane::Scripts::Testing::kUnequalLayers);
    Scripts::Main::LevelPlayer player(level);
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    const GridObjects::LevelGrid* grid =
        player.Runtime().Controller<Controllers::MainGameController>().CurrentLevelObject();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Testing::CellsOffTheLayout(*grid), "");
    // Created once the level is at rest and before the first tap, so the single fall expected at
    // the end is one that the taps caused.
    Testing::FallFrames falls(player.Runtime().Scene(),
                              player.Runtime().Controller<Controllers::PlacementGridController>().Events(),
                              2);

    const Levels::RulesModel model(level);
    Levels::ModelState state = model.InitialState();
    ASSERT_EQ(Levels::ToString(player.Objects()), Levels::ToString(model.ListObjects(state)));
    for (const Levels::TapPosition tap : {Levels::TapPosition{0, 4, 0}, Levels::TapPosition{0, 1, 0}}) {
        SCOPED_TRACE(Levels::ToString(tap));
        ASSERT_TRUE(player.Tap(tap));
        ASSERT_TRUE(player.Settle());
        // Tap advances the state passed to it, so it must run exactly once for each game tap, and
        // before the two comparisons that read the state.
        ASSERT_EQ(model.Tap(state, tap), Levels::TapResult::Settled);
        EXPECT_EQ(Levels::ToString(player.Objects()), Levels::ToString(model.ListObjects(state)));
        EXPECT_EQ(player.IsComplete(), model.IsComplete(state));
    }
    EXPECT_TRUE(player.IsComplete());
    // Has to be fatal, since the next check reads the first element. Of the two taps, just one may
    // start a recorded fall.
    ASSERT_EQ(falls.frames.size(), 1u);
    EXPECT_TRUE(Testing::IsModelFall(falls.frames[0], Tolvane::Scripts::Testing::kUnequalLayersDropSpeed))
        << falls.frames[0] << " frames";
}

} // namespace
} // namespace Tolvane::Scripts
