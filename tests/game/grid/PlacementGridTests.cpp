// The placement grid: cells and their admission rule, positions, layer look-ups,
// and the cell-to-cell move and turn that every mechanism relies on.

#include "game/grid/Pistons.h"
#include "game/grid/PlatformBlocks.h"
#include "tests/game/grid/GridFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tolvane::Scripts {
namespace {

using Enums::Direction;
using Enums::GridObjectState;
using Enums::ObjectSide;
using GridObjects::GridCell;
using GridObjects::GridObject;
using GridObjects::MatrixPosition;
using Testing::GridScene;

// ------------------------------------------------------------------ admission

struct AdmissionCase {
    const char* name;
    std::vector<bool> present; // solid flags of the objects already in the cell
    bool incomingSolid;
    bool admitted;
};

// Each row gets its own scene inside the test body, so the fixture carries no state from one case
// to the next.
class Admission : public ::testing::TestWithParam<AdmissionCase> {};

// The cell is seeded through PlaceGridObject, which puts objects in without asking the rule; a
// start such as two solids could not be built with AddGridObject. Only the newcomer goes through
// AddGridObject, whose verdict is read from the event count, the list size and the last entry.
TEST_P(Admission, MixesSolidAndNonSolidButNeverTwoOfOneSort) {
    const AdmissionCase& c = GetParam();
    Engine::Scene scene;
    auto& cell = scene.CreateObject("Cell").AddComponent<GridCell>();
    std::vector<GridObject*> objects;
    for (bool solid : c.present) {
        auto& o = scene.CreateObject("o").AddComponent<GridObject>();
        o.SetSolid(solid);
        cell.PlaceGridObject(o);
    }
    auto& incoming = scene.CreateObject("incoming").AddComponent<GridObject>();
    incoming.SetSolid(c.incomingSolid);
    int added = 0;
    // Subscribed after the seeding, so the counter sees the newcomer alone. A refusal must raise
    // no event at all.
    cell.OnGridObjectAdded.Subscribe([&](GridObject& o) {
        EXPECT_EQ(&o, &incoming);
        ++added;
    });

    cell.AddGridObject(incoming);

    EXPECT_EQ(added, c.admitted ? 1 : 0);
    EXPECT_EQ(cell.GridObjectsList().size(), c.present.size() + (c.admitted ? 1 : 0));
    if (c.admitted) {
        EXPECT_EQ(cell.GridObjectsList().back(), &incoming);
    }
}

// The rows fit one rule: a newcomer is refused when the cell holds something and everything in it
// has the newcomer's own solid flag. {true} refuses true, and {true, true} does as well, but
// {true, false} takes either sort because one object of the other sort is enough. An empty cell
// takes both. The names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(GridCell, Admission,
                         ::testing::Values(AdmissionCase{"EmptyTakesSolid", {}, true, true},
                                           AdmissionCase{"EmptyTakesNonSolid", {}, false, true},
                                           AdmissionCase{"SolidRefusesSolid", {true}, true, false},
                                           AdmissionCase{"SolidTakesNonSolid", {true}, false, true},
                                           AdmissionCase{"NonSolidRefusesNonSolid", {false}, false, false},
                                           AdmissionCase{"NonSolidTakesSolid", {false}, true, true},
                                           AdmissionCase{"MixedTakesSolid", {true, false}, true, true},
                                           AdmissionCase{"MixedTakesNonSolid", {true, false}, false, true},
                                           AdmissionCase{"TwoSolidsRefuseSolid", {true, true}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The list may hold the same object twice. From a, b, a, removing a drops the entry at the front
// and leaves b, a. Removing an object that was never in the cell leaves the list alone but still
// raises the event, so a subscriber can't take the event as proof that the object was there.
TEST(GridCell, RemoveTakesTheFirstOccurrenceAndAlwaysRaisesTheEvent) {
    Engine::Scene scene;
    auto& cell = scene.CreateObject("Cell").AddComponent<GridCell>();
    auto& a = scene.CreateObject("a").AddComponent<GridObject>();
    auto& b = scene.CreateObject("b").AddComponent<GridObject>();
    auto& stranger = scene.CreateObject("c").AddComponent<GridObject>();
    cell.PlaceGridObject(a);
    cell.PlaceGridObject(b);
    cell.PlaceGridObject(a);
    std::vector<GridObject*> removed;
    cell.OnGridObjectRemoved.Subscribe([&](GridObject& o) { removed.push_back(&o); });

    cell.RemoveGridObject(a);
    cell.RemoveGridObject(stranger);

    EXPECT_EQ(cell.GridObjectsList(), (std::vector<GridObject*>{&b, &a}));
    EXPECT_EQ(removed, (std::vector<GridObject*>{&a, &stranger}));
}

// Occupancy comes from the cell's list and the object's solid flag, not from whether its scene
// object is active. No SetSolid call is made here, so the test also relies on a new GridObject
// being solid by default.
TEST(GridCell, HiddenObjectsStillCountAsSolid) {
    Engine::Scene scene;
    auto& cell = scene.CreateObject("Cell").AddComponent<GridCell>();
    auto& block = scene.CreateObject("block").AddComponent<GridObject>();
    cell.PlaceGridObject(block);
    block.GetObject().SetActive(false);
    EXPECT_TRUE(cell.IsContainSolid());
    EXPECT_FALSE(cell.IsEmpty());
}

// ------------------------------------------------------------------ positions and layers

TEST(PlacementGridController, OffsetPositionsFollowTheSideTable) {
    GridScene s;
    const MatrixPosition start{2, 3, 1};
    struct Case {
        ObjectSide side;
        int offset;
        MatrixPosition expected;
    };
    // Positions are written row, column, layer. Forward lowers the row, Backward raises it, Right
    // raises the column and Left lowers it, and the layer stays as it is. A negative offset walks
    // the opposite way: from {2, 3, 1}, Forward by -1 gives row 3, just as Backward by 1 would.
    const Case cases[] = {
        {ObjectSide::Forward, 1, {1, 3, 1}},  {ObjectSide::Right, 1, {2, 4, 1}},
        {ObjectSide::Backward, 2, {4, 3, 1}}, {ObjectSide::Left, 3, {2, 0, 1}},
        {ObjectSide::Forward, -1, {3, 3, 1}}, {ObjectSide::Right, -2, {2, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.grid.GetOffsetPosition(start, c.side, c.offset), c.expected)
            << Engine::EnumName(c.side) << " " << c.offset;
    }
    // Outside the layer is the caller's business.
    EXPECT_EQ(s.grid.GetOffsetPosition({2, 0, 1}, ObjectSide::Left, 1), (MatrixPosition{2, -1, 1}));
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must be
    // the bare number of the refused side.
    try {
        s.grid.GetOffsetPosition(start, static_cast<ObjectSide>(45), 1);
        FAIL() << "a side outside the four values must be refused";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "45");
    }
}

TEST(PlacementGridController, CellArraysHoldTheFirstCellOfAPositionAndNothingWhereThereIsNone) {
    GridScene s;
    // Nine flags for a 3 × 3 layer; the fifth is false, which leaves out the middle cell (1, 1).
    // That gap is what the null look-up further down reads.
    s.builder->AddLayer(3, {true, true, true, true, false, true, true, true, true});
    s.Layer(3);
    GridObjects::PlatformObject& top = s.builder->Layer(0);
    // A second cell authored at (0, 1): the array keeps the first.
    GridCell& duplicate = s.scene.CreateObject("Duplicate", &top.GetObject()).AddComponent<GridCell>();
    // The duplicate is added before Finish, so it is already among the layer's cells when the
    // array is read.
    duplicate.SetMatrixPosition(0, 1, 0);
    top.AddGridCell(duplicate);
    GridObjects::LevelGrid& level = s.Finish();

    const GridObjects::CellArray& cells = level.GetGridCellsArray(0);
    EXPECT_EQ(cells.Size(), 3);
    EXPECT_NE(cells.At(0, 1), &duplicate);
    EXPECT_EQ(cells.At(0, 1)->MatrixPosition(), (MatrixPosition{0, 1, 0}));
    // A gap inside the layer and an index outside it both read as null, so callers of At can probe
    // a neighbour without checking the bounds first.
    EXPECT_EQ(cells.At(1, 1), nullptr);
    EXPECT_EQ(cells.At(-1, 0), nullptr);

    // Mind the two argument orders: a MatrixPosition is row, column, layer, while the scene's Cell
    // takes layer, row, column. {2, 0, 1} one layer up is therefore Cell(0, 2, 0). Layer 0 is the
    // top, so going lower raises the index.
    EXPECT_EQ(s.grid.GetLowerCell({1, 1, 0}, 1), &s.Cell(1, 1, 1));
    EXPECT_EQ(s.grid.GetUpperCell({2, 0, 1}, 1), &s.Cell(0, 2, 0));
    EXPECT_EQ(&s.grid.GetLowerCells({0, 0, 0}, 1), &level.GetGridCellsArray(1));
    // Below the last layer the two look-ups part ways: GetLowerCell throws, FindLowerCell returns
    // null. Code that may be standing on the bottom layer needs the second.
    EXPECT_THROW(s.grid.GetLowerCell({0, 0, 1}, 1), std::out_of_range);
    EXPECT_EQ(s.grid.FindLowerCell({0, 0, 1}, 1), nullptr);
}

TEST(GridBuilder, LaysCellsOutSoThatLayersStackAndSidesPointAlongTheTable) {
    GridScene s;
    s.Layer(4);
    s.Layer(4);
    GridObject& piston = s.Place("PistonObject", 0, 1, 2, ObjectSide::Right);
    s.Finish();
    // Same row and column one layer down lies one unit straight below.
    EXPECT_EQ(s.Cell(1, 1, 2).Position(), s.Cell(0, 1, 2).Position() + Engine::Vector3(0, -1, 0));
    EXPECT_EQ(piston.GetTransform().Position(), s.Cell(0, 1, 2).Position());
    // Facing Right: the object's forward axis points at column + 1; Forward is row - 1.
    const Engine::Vector3 ahead = s.Cell(0, 1, 3).Position() - s.Cell(0, 1, 2).Position();
    // The step to the next column, measured along the piston's forward axis, must be one whole
    // unit. This ties the side stored on the object to its actual rotation in the world; a turn
    // the wrong way would give -1.
    EXPECT_NEAR(glm::dot(piston.GetTransform().Forward(), ahead), 1.0f, 1e-5f);
    const Engine::Vector3 forward = s.Cell(0, 0, 2).Position() - s.Cell(0, 1, 2).Position();
    // One row less is one unit along positive Z, which fixes the world direction that Forward
    // stands for.
    EXPECT_NEAR(glm::dot(forward, Engine::Vector3(0, 0, 1)), 1.0f, 1e-5f);
}

// ------------------------------------------------------------------ cell-to-cell move

TEST(PlacementGridController, TiltDirectionFollowsColumnsFirstThenRows) {
    using C = Controllers::PlacementGridController;
    // Arguments are from, then to. A falling column gives Forward, a rising one Backward, a
    // falling row Left and a rising row Right. If neither changes, as in a move between layers
    // only, the result is Forward. These names do not match the side table, where Forward means a
    // lower row, so the two must not be swapped for each other.
    EXPECT_EQ(C::TiltDirection({2, 2, 0}, {2, 1, 0}), Direction::Forward);
    EXPECT_EQ(C::TiltDirection({2, 2, 0}, {2, 4, 0}), Direction::Backward);
    EXPECT_EQ(C::TiltDirection({2, 2, 0}, {1, 2, 0}), Direction::Left);
    EXPECT_EQ(C::TiltDirection({2, 2, 0}, {3, 2, 0}), Direction::Right);
    EXPECT_EQ(C::TiltDirection({2, 2, 0}, {2, 2, 3}), Direction::Forward);
    // Columns decide before rows.
    EXPECT_EQ(C::TiltDirection({2, 2, 0}, {5, 1, 0}), Direction::Forward);
}

// A 1 × 3 strip on top of a full ground layer, with a "flag": a movable, non-solid object.
struct MoveScene : GridScene {
    // Layers are numbered in the order they are added, from the top. Objects move about in layer
    // 0, and the stones filling layer 1 give every cell there solid support, so a refused move in
    // these tests has some other cause.
    MoveScene() {
        Layer(3);
        Layer(3);
        Fill("StoneObject", 1);
    }
    // The object becomes non-solid only after it is placed, so for a moment a cell may hold two
    // solids. Place has to allow that. Call this before or after placing a block to choose their
    // order in the cell, which the companion test depends on.
    GridObject& Flag(int row, int column) {
        GridObject& flag = Place("StoneObject", 0, row, column);
        flag.SetSolid(false);
        return flag;
    }
};

// Objects are taken in cell-list order. With the block first, it is already in the destination
// when the flag's turn comes, so the flag has something solid to join. With the flag first, the
// destination is still empty and it stays behind.
TEST(PlacementGridController, ASolidObjectTakesAFollowingNonSolidCompanionButNotAPrecedingOne) {
    {
        MoveScene s;
        GridObject& block = s.Place("StoneObject", 0, 0, 0);
        GridObject& flag = s.Flag(0, 0);
        s.Finish();
        EXPECT_TRUE(s.grid.MoveCellObjects(s.Cell(0, 0, 0), s.Cell(0, 0, 1), 0.3f, false,
                                           Engine::Tweening::Ease::Linear));
        EXPECT_TRUE(s.In(0, 0, 0).empty());
        EXPECT_EQ(s.In(0, 0, 1), (std::vector<GridObject*>{&block, &flag}));
        EXPECT_EQ(flag.ObjectGridCell(), &s.Cell(0, 0, 1));
    }
    {
        MoveScene s;
        GridObject& flag = s.Flag(0, 0);
        GridObject& block = s.Place("StoneObject", 0, 0, 0);
        s.Finish();
        // Still true although the flag did not go: the result says that something moved, not that
        // the source cell was emptied.
        EXPECT_TRUE(s.grid.MoveCellObjects(s.Cell(0, 0, 0), s.Cell(0, 0, 1), 0.3f, false,
                                           Engine::Tweening::Ease::Linear));
        EXPECT_EQ(s.In(0, 0, 0), (std::vector<GridObject*>{&flag}));
        EXPECT_EQ(s.In(0, 0, 1), (std::vector<GridObject*>{&block}));
    }
}

TEST(PlacementGridController, MovesOnlyIntoCellsTheRulesAdmitAndOnlyOverSupport) {
    GridScene s;
    s.Layer(3);
    s.Layer(3);
    // The ground is laid by hand instead of with Fill so that one cell can be left without
    // support.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row != 2 || column != 1) { // a gap in the ground under (2, 1)
                s.Place("StoneObject", 1, row, column);
            }
        }
    }
    GridObject& block = s.Place("StoneObject", 0, 0, 0);
    GridObject& wall = s.Place("StoneObject", 0, 0, 1);
    GridObject& lone = s.Place("StoneObject", 0, 1, 1);
    GridObject& flag = s.Place("StoneObject", 0, 0, 2);
    flag.SetSolid(false);
    s.Finish();
    const auto linear = Engine::Tweening::Ease::Linear;
    // A solid block refuses a solid newcomer before admission is even asked.
    EXPECT_FALSE(s.grid.MoveCellObjects(s.Cell(0, 0, 0), s.Cell(0, 0, 1), 0.3f, false, linear));
    // A cell never moves its solid objects into itself.
    EXPECT_FALSE(s.grid.MoveCellObjects(s.Cell(0, 0, 1), s.Cell(0, 0, 1), 0.3f, false, linear));
    // Nothing solid beneath the destination: nothing moves.
    EXPECT_FALSE(s.grid.MoveCellObjects(s.Cell(0, 1, 1), s.Cell(0, 2, 1), 0.3f, false, linear));
    // A non-solid object goes only where something solid stands.
    EXPECT_FALSE(s.grid.MoveCellObjects(s.Cell(0, 0, 2), s.Cell(0, 1, 2), 0.3f, false, linear));
    // Refused moves must leave the lists as they were, which is checked before the one move that
    // succeeds.
    EXPECT_TRUE(s.Holds(0, 0, 0, block));
    EXPECT_TRUE(s.Holds(0, 0, 1, wall));
    EXPECT_TRUE(s.Holds(0, 1, 1, lone));
    // The flag was refused at the empty cell (1, 2) above but may join the wall at (0, 1), and it
    // is appended behind it.
    EXPECT_TRUE(s.grid.MoveCellObjects(s.Cell(0, 0, 2), s.Cell(0, 0, 1), 0.3f, false, linear));
    EXPECT_EQ(s.In(0, 0, 1), (std::vector<GridObject*>{&wall, &flag}));
}

// The cell lists and the object's own cell change inside the call, while the state and the
// transform follow over the next frames. Code that reads the grid during a move therefore sees the
// destination, not the place where the object is drawn.
TEST(PlacementGridController, UpdatesTheGridAtOnceAndTheObjectRestsOnlyWhenItsTweenEnds) {
    MoveScene s;
    GridObject& block = s.Place("StoneObject", 0, 0, 0);
    s.Finish();
    std::vector<GridObjectState> states;
    block.OnStateChanged.Subscribe([&](GridObject& o, GridObjectState state) {
        EXPECT_EQ(&o, &block);
        states.push_back(state);
    });

    ASSERT_TRUE(s.grid.MoveCellObjects(s.Cell(0, 0, 0), s.Cell(0, 0, 2), 0.3f, false,
                                       Engine::Tweening::Ease::Linear));
    EXPECT_TRUE(s.Holds(0, 0, 2, block));
    EXPECT_EQ(block.ObjectGridCell(), &s.Cell(0, 0, 2));
    // Still at rest until the tween engine starts the move.
    EXPECT_EQ(block.GridObjectState(), GridObjectState::Inactive);
    // This flag covers the gap between the request and the first tween update. The state alone
    // still reads Inactive then, so IsAtRest has to take both into account.
    EXPECT_TRUE(block.HasTweenWaitingToStart());
    EXPECT_FALSE(block.IsAtRest());

    // Two state changes mark the whole move, one when the tween starts and one when it ends, so
    // the wait stops at the landing.
    const float seconds = s.RunUntil([&] { return states.size() == 2; });
    EXPECT_EQ(states, (std::vector<GridObjectState>{GridObjectState::Active, GridObjectState::Inactive}));
    // The move tween starts one update after its sequence: 0.3 s from the second frame on.
    EXPECT_NEAR(seconds, 0.3f + 1.0f / 60.0f, Testing::kFrameTolerance);
    EXPECT_TRUE(block.IsAtRest());
    EXPECT_NEAR(glm::distance(block.GetTransform().Position(), s.Cell(0, 0, 2).Position()), 0.0f, 1e-5f);
}

// Three kinds of busy object are set up, one per row: moving, with an animated view, and turning.
// Each is then asked both to move and to turn, and all six requests must be refused.
TEST(PlacementGridController, ObjectsStillMovingOrWithABusyViewStayWhereTheyAre) {
    MoveScene s;
    GridObject& moving = s.Place("StoneObject", 0, 0, 0);
    GridObject& busy = s.Place("StoneObject", 0, 1, 0);
    GridObject& turning = s.Place("StoneObject", 0, 2, 0);
    s.Finish();
    const auto linear = Engine::Tweening::Ease::Linear;
    ASSERT_TRUE(s.grid.MoveCellObjects(s.Cell(0, 0, 0), s.Cell(0, 0, 1), 0.3f, false, linear));
    // Set by hand with no tween running, so only the view can be the reason for this object's
    // refusal.
    busy.GridObjectView()->SetAsAnimated(true);
    ASSERT_TRUE(s.grid.RotateCellObjects(s.Cell(0, 2, 0), 90.0f));
    // A few frames let the tweens start, which the two assertions confirm. The 0.3 s move lasts
    // about 18 frames at 60 Hz, so it is still under way after three.
    s.Frames(3);
    ASSERT_EQ(moving.GridObjectState(), GridObjectState::Active);
    ASSERT_EQ(turning.GridObjectState(), GridObjectState::Active);

    // The request names (0, 1) and not the starting cell, because the moving object has been
    // listed at its destination since the first call.
    EXPECT_FALSE(s.grid.MoveCellObjects(s.Cell(0, 0, 1), s.Cell(0, 0, 2), 0.3f, false, linear));
    EXPECT_FALSE(s.grid.MoveCellObjects(s.Cell(0, 1, 0), s.Cell(0, 1, 1), 0.3f, false, linear));
    EXPECT_FALSE(s.grid.MoveCellObjects(s.Cell(0, 2, 0), s.Cell(0, 2, 1), 0.3f, false, linear));
    EXPECT_FALSE(s.grid.RotateCellObjects(s.Cell(0, 0, 1), 90.0f));
    EXPECT_FALSE(s.grid.RotateCellObjects(s.Cell(0, 1, 0), 90.0f));
    EXPECT_FALSE(s.grid.RotateCellObjects(s.Cell(0, 2, 0), 90.0f));
}

// An object reads Inactive until its move tween starts on the next update; a
// second move or a turn asked for meanwhile must not send it off again.
TEST(PlacementGridController, AnObjectAskedToMoveIsNotMovedOrTurnedAgainBeforeItsTweenStarts) {
    MoveScene s;
    GridObject& block = s.Place("StoneObject", 0, 0, 0);
    s.Finish();
    const auto linear = Engine::Tweening::Ease::Linear;
    ASSERT_TRUE(s.grid.MoveCellObjects(s.Cell(0, 0, 0), s.Cell(0, 0, 1), 0.3f, false, linear));
    // No frame has run since the request. Without this check the refusals below could come from
    // the Active state, which the test above already covers.
    ASSERT_EQ(block.GridObjectState(), GridObjectState::Inactive);
    EXPECT_FALSE(s.grid.MoveCellObjects(s.Cell(0, 0, 1), s.Cell(0, 0, 2), 0.3f, false, linear));
    EXPECT_FALSE(s.grid.RotateCellObjects(s.Cell(0, 0, 1), 90.0f));
    s.RunUntilAtRest();
    EXPECT_TRUE(s.Holds(0, 0, 1, block));
    // An unchanged side after coming to rest shows that the refused turn was dropped and not kept
    // for later. The same holds for the cell checked just before, and the last move shows that the
    // refusal ends with the motion.
    EXPECT_EQ(block.GridObjectSide(), ObjectSide::Forward);
    EXPECT_TRUE(s.grid.MoveCellObjects(s.Cell(0, 0, 1), s.Cell(0, 0, 2), 0.3f, false, linear));
}

TEST(PlacementGridController, TurnsEveryRotatableObjectOfTheCellAtRest) {
    MoveScene s;
    GridObject& block = s.Place("StoneObject", 0, 0, 0);
    GridObject& flag = s.Flag(0, 0);
    flag.SetRotatable(false);
    GridObject& pistonA = s.Place("PistonObject", 0, 1, 0);
    s.Finish();
    // The sides are read with no frame in between, so a turn, like a move, is recorded at once.
    // From Forward, -90 degrees gives Left and 90 gives Right. The flag that can't rotate keeps
    // its side without stopping the block in the same cell.
    EXPECT_TRUE(s.grid.RotateCellObjects(s.Cell(0, 0, 0), -90.0f));
    EXPECT_EQ(block.GridObjectSide(), ObjectSide::Left);
    EXPECT_EQ(flag.GridObjectSide(), ObjectSide::Forward);
    EXPECT_FALSE(s.grid.RotateCellObjects(s.Cell(0, 2, 2), 90.0f)); // empty
    EXPECT_TRUE(s.grid.RotateCellObjects(s.Cell(0, 1, 0), 90.0f));  // pistons turn by default
    EXPECT_EQ(pistonA.GridObjectSide(), ObjectSide::Right);
}

} // namespace
} // namespace Tolvane::Scripts
