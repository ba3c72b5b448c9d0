// The grid's layout with layers of unequal size, built as the game builds a level file: the cells
// stack by row and column, a fall takes the rules model's time, and the grid ends where the model
// says it does.

#include "game/grid/GridBuilder.h"
#include "game/grid/GridLayout.h"
#include "game/levels/format/GridKinds.h"
#include "game/levels/play/LevelBuilder.h"
#include "game/levels/solver/RulesModel.h"
#include "tests/e2e/Fixtures.h"
#include "tests/game/grid/GridFixture.h"
#include "tests/game/grid/UnequalLayers.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts {
namespace {

using Testing::GridScene;

// Taps the first tappable, shown object of the cell and runs until the grid and the views are idle
// (a reached target's view stays busy for good).
bool TapAndSettle(GridScene& s, const Levels::TapPosition& tap) {
    GridObjects::GridCell* cell = s.builder->Cell(tap.Layer, tap.Row, tap.Column);
    if (cell == nullptr) {
        return false;
    }
    for (GridObjects::GridObject* object : cell->GridObjectsList()) {
        const Levels::KindInfo* kind = Levels::FindKind(object->ClassName());
        if (kind == nullptr || !Levels::IsTappable(kind->Category) ||
            !object->GetObject().ActiveInHierarchy()) {
            continue;
        }
        object->HandleTap();
        s.Frames(1);
        return s.RunUntil([&s] {
            for (GridObjects::GridObject* o : s.builder->Level().GridObjectsList()) {
                const bool viewBusy = o->GridObjectView() != nullptr && o->GridObjectView()->Animated() &&
                                      o->ClassName() != "TargetObject";
                if (!o->IsAtRest() || viewBusy) {
                    return false;
                }
            }
            return true;
        }) >= 0.0f;
    }
    return false;
}

TEST(GridLayout, PutsTheSameRowAndColumnOfEveryLayerStraightAboveEachOther) {
    // Top layer 3 wide: every layer is laid out by the top layer's size.
    EXPECT_EQ(GridObjects::Layout::CellPosition(0, 0, 0, 3), Engine::Vector3(0.5f, 0.0f, 2.5f));
    EXPECT_EQ(GridObjects::Layout::CellPosition(2, 0, 0, 3), Engine::Vector3(0.5f, -2.0f, 2.5f));
    EXPECT_EQ(GridObjects::Layout::CellPosition(1, 4, 5, 3), Engine::Vector3(5.5f, -1.0f, -1.5f));
}

TEST(GridLayout, UnequalLayersBuiltAsTheGameBuildsThemAgreeWithTheRulesModel) {
    const Levels::LevelDefinition level =
        Tolvane::Scripts::Testing::ParseFixture(Tolvane::Scripts::Testing::kUnequalLayers);
    GridScene s;
    Levels::BuildLevelGrid(*s.builder, level);
    GridObjects::LevelGrid& grid = s.Finish();
    EXPECT_EQ(Testing::CellsOffTheLayout(grid), "");
    Testing::FallFrames falls(s.scene, s.grid.Events(), 2);

    const Levels::RulesModel model(level);
    Levels::ModelState state = model.InitialState();
    ASSERT_EQ(Levels::ToString(Testing::SettledObjects(grid)), Levels::ToString(model.ListObjects(state)));
    for (const Levels::TapPosition tap : {Levels::TapPosition{0, 4, 0}, Levels::TapPosition{0, 1, 0}}) {
        SCOPED_TRACE(Levels::ToString(tap));
        ASSERT_TRUE(TapAndSettle(s, tap));
        ASSERT_EQ(model.Tap(state, tap), Levels::TapResult::Settled);
        EXPECT_EQ(Levels::ToString(Testing::SettledObjects(grid)),
                  Levels::ToString(model.ListObjects(state)));
    }
    EXPECT_TRUE(model.IsComplete(state));
    EXPECT_EQ(s.events.targetsReached, 1);
    ASSERT_EQ(falls.frames.size(), 1u);
    EXPECT_TRUE(Testing::IsModelFall(falls.frames[0], Tolvane::Scripts::Testing::kUnequalLayersDropSpeed))
        << falls.frames[0] << " frames";
}

} // namespace
} // namespace Tolvane::Scripts
