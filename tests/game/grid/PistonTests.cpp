// Pistons, double pistons and sticky pistons: what they move, when they fail,
// how long their views stay busy, and the pole and plate they animate.

#include "game/grid/Mechanisms.h"
#include "game/grid/PistonViews.h"
#include "game/grid/Pistons.h"
#include "game/presentation/particles/ParticleSystem.h"
#include "tests/game/grid/GridFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tolvane::Scripts {
namespace {

using Enums::ObjectSide;
using GridObjects::GridObject;
using GridObjects::Objects::DoublePistonBackObject;
using GridObjects::Objects::DoublePistonFrontObject;
using GridObjects::Objects::PistonObject;
using GridObjects::Objects::StickyPistonObject;
using GridObjects::Views::BasePistonView;
using GridObjects::Views::StickyPistonView;
using Testing::GridScene;
using Testing::kFrameTolerance;

// A 6 × 6 play layer over a layer of stone (or over a ground with gaps).
struct GroundScene : GridScene {
    // Layer 0 is the play layer and layer 1 the ground. Each gap is a (row, column) pair on the
    // ground that gets no stone, so an empty list lays all 36 stones and {{2, 2}} leaves 35. Tests
    // use a gap to take the support away from under a play cell.
    explicit GroundScene(std::vector<std::pair<int, int>> gaps = {}) {
        Layer(6);
        Layer(6);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                if (std::find(gaps.begin(), gaps.end(), std::make_pair(row, column)) == gaps.end()) {
                    Place("StoneObject", 1, row, column);
                }
            }
        }
    }
};

// The object must already have a view. The cast is to a reference, so an object whose view is not
// a piston view ends the test with std::bad_cast instead of handing back null.
BasePistonView& ViewOf(const GridObject& piston) {
    return dynamic_cast<BasePistonView&>(*piston.GridObjectView());
}

// Plays frames until the piston's view is idle, recording the plate's largest
// extension, the view's largest sideways offset and the most pole segments shown.
struct Act {
    // Negative until Play fills it in, so an Act that was never played cannot pass for one of zero
    // length.
    float busySeconds = -1.0f;
    float maxExtension = 0.0f;
    float maxShake = 0.0f;
    int maxSegments = 0;
};

// Starts nothing itself: the caller taps first, and the time counts from this call. A test that
// has already let frames pass must add them to busySeconds. The sampling sits inside the condition
// given to RunUntil, so it sees the view each time the condition is evaluated.
Act Play(GridScene& s, const GridObject& piston) {
    BasePistonView& view = ViewOf(piston);
    Act act;
    act.busySeconds = s.RunUntil([&] {
        // The plate travels along the view's local z, so the reading is in the piston's own
        // direction whichever side it faces. A plate at rest reads 0.
        act.maxExtension = std::max(act.maxExtension, view.m_pistonPlate->LocalPosition().z);
        // The shake is a sideways swing on local x, and the absolute value counts a swing to
        // either side.
        act.maxShake = std::max(act.maxShake, std::abs(view.GetTransform().LocalPosition().x));
        // The list also holds the segments that are hidden at the moment, so its size says nothing
        // about the pole's length. Counting the active objects does.
        const auto shown = std::count_if(view.m_poleList.begin(), view.m_poleList.end(),
                                         [](const Engine::Transform* t) { return t->Object().ActiveSelf(); });
        act.maxSegments = std::max(act.maxSegments, static_cast<int>(shown));
        // Checked after the sampling, so the frame in which the view turns idle is still part of
        // the maxima.
        return !view.Animated();
    });
    return act;
}

// ------------------------------------------------------------------ piston

TEST(PistonObject, PushesTheFrontCellOneOnAndIsBusyForHalfASecond) {
    GroundScene s;
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 0, ObjectSide::Right);
    GridObject& block = s.Place("StoneObject", 0, 2, 1);
    s.Finish();

    piston.HandleTap();
    // No frame has run since the tap: the grid takes its new state inside HandleTap, and the view
    // catches up during the act that Play follows.
    EXPECT_TRUE(s.Holds(0, 2, 2, block));
    EXPECT_TRUE(s.In(0, 2, 1).empty());
    const Act act = Play(s, piston);
    EXPECT_NEAR(act.busySeconds, 0.5f, kFrameTolerance);
    EXPECT_NEAR(act.maxExtension, 1.0f, 1e-4f);
    EXPECT_EQ(act.maxSegments, 3); // trunc(1 / 0.27)
    // The maximum above proves that the plate went out; this proves that it came back by the time
    // the view is idle.
    EXPECT_FLOAT_EQ(ViewOf(piston).m_pistonPlate->LocalPosition().z, 0.0f);
    EXPECT_EQ(act.maxShake, 0.0f);
    EXPECT_EQ(s.events.plateOut, 1);
    // Once the act is over, the block's transform has to stand where the grid already put it at
    // the tap.
    EXPECT_NEAR(glm::distance(block.GetTransform().Position(), s.Cell(0, 2, 2).Position()), 0.0f, 1e-5f);
}

// Forward runs towards lower rows, so from row 2 the cells ahead are rows 1 and 0, both inside the
// layer. With nothing to push, the piston still plays the half-second act without a shake.
TEST(PistonObject, PunchesEmptyAirWhenTwoCellsLieAhead) {
    GroundScene s;
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 2, ObjectSide::Forward);
    s.Finish();
    piston.HandleTap();
    const Act act = Play(s, piston);
    EXPECT_NEAR(act.busySeconds, 0.5f, kFrameTolerance);
    EXPECT_EQ(act.maxShake, 0.0f);
}

TEST(PistonObject, IgnoresTapsWhileItsViewIsBusy) {
    GroundScene s;
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 0, ObjectSide::Right);
    s.Place("StoneObject", 0, 2, 1);
    s.Finish();
    piston.HandleTap();
    // Halfway through the act of 0.5 s, so the second tap falls while the view is busy.
    s.Seconds(0.25f);
    piston.HandleTap(); // the front cell is empty now: a handled tap would punch again
    const float rest = s.BusySeconds(piston);
    // An act restarted by the second tap would last beyond the first one's end and bring the sum
    // to about 0.75 s. The single plate event below rules out a second punch as well.
    EXPECT_NEAR(0.25f + rest, 0.5f, kFrameTolerance);
    EXPECT_EQ(s.events.plateOut, 1);
}

struct FailureCase {
    const char* name;
    int pistonRow;
    int pistonColumn;
    ObjectSide side;
    std::vector<std::pair<int, int>> blocks; // stone blocks on the play layer
    std::vector<std::pair<int, int>> gaps;   // ground positions left empty
    const char* front = "";                  // another kind standing in the front cell
};

class PistonFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PistonFailure, ShakesForSixTenthsOfASecondAndMovesNothing) {
    const FailureCase& c = GetParam();
    // The gaps have to go in here, because the ground stones are laid in the constructor.
    GroundScene s(c.gaps);
    auto& piston = s.Place<PistonObject>("PistonObject", 0, c.pistonRow, c.pistonColumn, c.side);
    // Keeps each block with the cell it was placed in, so that the check after the tap can tell
    // whether any of them moved.
    std::vector<std::pair<GridObject*, std::pair<int, int>>> placed;
    for (auto [row, column] : c.blocks) {
        placed.push_back({&s.Place("StoneObject", 0, row, column), {row, column}});
    }
    if (std::string(c.front) != "") {
        // Column + 1 is the front cell only for a piston facing Right, so a case that names
        // another kind here has to use that side.
        s.Place(c.front, 0, c.pistonRow, c.pistonColumn + 1, ObjectSide::Right);
    }
    s.Finish();

    piston.HandleTap();
    // Checked before any frame runs, since a push that went through would show in the grid
    // straight after the tap.
    for (auto& [object, at] : placed) {
        EXPECT_TRUE(s.Holds(0, at.first, at.second, *object)) << at.first << ":" << at.second;
    }
    const Act act = Play(s, piston);
    EXPECT_NEAR(act.busySeconds, 0.6f, kFrameTolerance);
    EXPECT_GT(act.maxShake, 0.01f);
    EXPECT_EQ(act.maxExtension, 0.0f);
    // The shake has to end where it began, or repeated failures would leave the view off its cell.
    EXPECT_NEAR(ViewOf(piston).GetTransform().LocalPosition().x, 0.0f, 1e-5f);
}

// In a layer six wide, column 5 is the last, so FacingTheEdge has no cell ahead at all.
// BlockedBySolid fills the cell the front block would enter, (2, 2), and NothingSolidBeyond leaves
// that cell empty but without ground below. The names become part of the test names, so they must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    PistonObject, PistonFailure,
    ::testing::Values(
        // Row 1 facing Forward: the second cell ahead is row -1, even with an empty front cell.
        FailureCase{"NoSecondCellAhead", 1, 3, ObjectSide::Forward, {}, {}},
        FailureCase{"FacingTheEdge", 2, 5, ObjectSide::Right, {}, {}},
        FailureCase{"BlockedBySolid", 2, 0, ObjectSide::Right, {{2, 1}, {2, 2}}, {}},
        FailureCase{"NothingSolidBeyond", 2, 0, ObjectSide::Right, {{2, 1}}, {{2, 2}}},
        FailureCase{"FrontNotMovable", 2, 0, ObjectSide::Right, {}, {}, "RotatorObject"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PistonObject, FailsWhenTheBlockInFrontIsStillMoving) {
    GroundScene s;
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 0, ObjectSide::Right);
    GridObject& block = s.Place("StoneObject", 0, 2, 1);
    s.Finish();
    block.RotateBy(90.0f);
    s.Frames(3);
    // The turn must still be running at this point. Had it finished within the three frames, the
    // tap would push the block as usual and the test would prove nothing.
    ASSERT_EQ(block.GridObjectState(), Enums::GridObjectState::Active);
    piston.HandleTap();
    EXPECT_TRUE(s.Holds(0, 2, 1, block));
    EXPECT_NEAR(Play(s, piston).busySeconds, 0.6f, kFrameTolerance);
}

TEST(PistonObject, TreatsAPositionWithoutACellAsOutsideTheLayer) {
    GridScene s;
    // The flags run row by row, so the false at index 2 is row 0, column 2 (0 * 3 + 2). The cell
    // is absent although its row and column lie within the 3 × 3 bounds.
    s.builder->AddLayer(3, {true, true, false, true, true, true, true, true, true});
    s.Layer(3);
    // A full ground layer rules out lack of support as the reason for the failure.
    s.Fill("StoneObject", 1);
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 0, 0, ObjectSide::Right);
    GridObject& block = s.Place("StoneObject", 0, 0, 1);
    s.Finish();
    piston.HandleTap(); // its second cell ahead, (0, 2), does not exist
    EXPECT_TRUE(s.Holds(0, 0, 1, block));
    EXPECT_NEAR(Play(s, piston).busySeconds, 0.6f, kFrameTolerance);
}

TEST(PistonObject, ARotatorTurnsItAndItPushesAlongItsNewFacing) {
    GroundScene s;
    auto& rotator = s.Place<RotatorObject>("RotatorObject", 0, 2, 0, ObjectSide::Right);
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 1, ObjectSide::Forward);
    GridObject& ahead = s.Place("StoneObject", 0, 1, 1);
    GridObject& aside = s.Place("StoneObject", 0, 2, 2);
    s.Finish();

    rotator.HandleTap();
    // The side changes within the rotator's tap, while the visible turn takes further frames. That
    // is why the test waits for the piston to be at rest before tapping it.
    EXPECT_EQ(piston.GridObjectSide(), ObjectSide::Right);
    s.RunUntil([&] { return piston.IsAtRest(); });
    piston.HandleTap();
    // The piston now faces along row 2, so the block at (2, 2) moves to (2, 3). The block at (1,
    // 1), which lay ahead before the turn, stays.
    EXPECT_TRUE(s.Holds(0, 2, 3, aside));
    EXPECT_TRUE(s.Holds(0, 1, 1, ahead));
}

// ------------------------------------------------------------------ double piston

struct DoubleScene : GroundScene {
    DoublePistonFrontObject* front = nullptr;
    DoublePistonBackObject* back = nullptr;
    // Takes the front part's cell. The back part goes one column to the left, so the column must
    // be at least 1, and both face Right, which puts the back directly behind the front. The
    // caller still has to place its blocks and call Finish.
    DoubleScene(int row, int column) {
        back =
            &Place<DoublePistonBackObject>("DoublePistonBackObject", 0, row, column - 1, ObjectSide::Right);
        front = &Place<DoublePistonFrontObject>("DoublePistonFrontObject", 0, row, column, ObjectSide::Right);
    }
};

TEST(DoublePistonFrontObject, PushesTheFrontCellTwoOnOverTheNextCell) {
    // A tap on either half must give the same push, so the whole scene is built afresh for each.
    for (const bool tapBack : {false, true}) {
        SCOPED_TRACE(tapBack ? "tap on the back part" : "tap on the front part");
        DoubleScene s(2, 1);
        GridObject& block = s.Place("StoneObject", 0, 2, 2);
        s.Finish();
        ASSERT_EQ(s.front->BackObject(), s.back);
        // The back part's look hangs under the front's, so the shake moves both.
        EXPECT_TRUE(
            s.back->GridObjectView()->GetTransform().IsChildOf(s.front->GridObjectView()->GetTransform()));

        if (tapBack) {
            s.back->HandleTap();
        } else {
            s.front->HandleTap();
        }
        EXPECT_TRUE(s.Holds(0, 2, 4, block));
        // The act is read from the front's view even when the back was tapped, because the front
        // carries the plate and pole that move.
        const Act act = Play(s, *s.front);
        EXPECT_NEAR(act.busySeconds, 0.5f, kFrameTolerance);
        EXPECT_NEAR(act.maxExtension, 2.0f, 1e-4f);
        EXPECT_EQ(act.maxSegments, 7); // trunc(2 / 0.27)
    }
}

// With the front part at (2, 1), the front cell is (2, 2), the cell pushed over is (2, 3) and the
// landing cell is (2, 4). Each case puts a solid block in one of the last two.
TEST(DoublePistonFrontObject, FailsWhenTheCellsItPushesOverOrIntoHoldSomethingSolid) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> blocks;
    };
    const Case cases[] = {
        {"MiddleSolid", {{2, 3}}}, // empty front cell, solid over which it would push
        {"MiddleSolidBehindBlock", {{2, 2}, {2, 3}}},
        {"LandingSolid", {{2, 2}, {2, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoubleScene s(2, 1);
        std::vector<GridObject*> blocks;
        for (auto [row, column] : c.blocks) {
            blocks.push_back(&s.Place("StoneObject", 0, row, column));
        }
        s.Finish();
        s.front->HandleTap();
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_TRUE(s.Holds(0, c.blocks[i].first, c.blocks[i].second, *blocks[i]));
        }
        const Act act = Play(s, *s.front);
        EXPECT_NEAR(act.busySeconds, 0.6f, kFrameTolerance);
        EXPECT_GT(act.maxShake, 0.01f);
    }
}

// A double piston needs three cells ahead in its layer: nearer the edge it
// fails like a plain piston and moves nothing, even where the push itself
// would fit.
TEST(DoublePistonFrontObject, FailsWithoutMovingWhenACellAheadLiesOutsideTheLayer) {
    // Columns run from 0 to 5. From column 3 the cells ahead are 4, 5 and 6, so just the third is
    // outside; from 4 two are outside, and from 5 all three.
    for (const int column : {3, 4, 5}) {
        SCOPED_TRACE(column);
        DoubleScene s(2, column);
        // At column 5 there is no front cell to hold a block, so that round checks the act alone.
        GridObject* block = column < 5 ? &s.Place("StoneObject", 0, 2, column + 1) : nullptr;
        s.Finish();
        s.front->HandleTap();
        if (block != nullptr) {
            EXPECT_TRUE(s.Holds(0, 2, column + 1, *block));
        }
        const Act act = Play(s, *s.front);
        EXPECT_NEAR(act.busySeconds, 0.6f, kFrameTolerance);
        EXPECT_EQ(act.maxExtension, 0.0f);
    }
}

TEST(DoublePistonBackObject, DoesNothingWithoutAFrontBehindWhichItStands) {
    GroundScene s;
    auto& back = s.Place<DoublePistonBackObject>("DoublePistonBackObject", 0, 2, 2, ObjectSide::Right);
    // Two rows below the back part, so it is not the cell in front of it, and the two do not pair
    // up when the scene is finished.
    auto& front = s.Place<DoublePistonFrontObject>("DoublePistonFrontObject", 0, 4, 2, ObjectSide::Right);
    s.Finish();
    EXPECT_EQ(front.BackObject(), nullptr);
    back.HandleTap();
    // Gives an act passed on from the back part time to show before the front is checked for being
    // idle.
    s.Frames(2);
    EXPECT_FALSE(front.GridObjectView()->Animated());
    // The front alone still pushes.
    front.HandleTap();
    EXPECT_TRUE(front.GridObjectView()->Animated());
}

// ------------------------------------------------------------------ sticky piston

TEST(StickyPistonObject, PullsTheNearestSolidCellIntoItsFrontCell) {
    GroundScene s;
    auto& sticky = s.Place<StickyPistonObject>("StickyPistonObject", 0, 2, 0, ObjectSide::Right);
    s.Place("BeltObject", 0, 2, 2); // not solid: passed over
    GridObject& near = s.Place("StoneObject", 0, 2, 3);
    GridObject& far = s.Place("StoneObject", 0, 2, 5);
    s.Finish();

    sticky.HandleTap();
    auto& view = dynamic_cast<StickyPistonView&>(*sticky.GridObjectView());
    // The plate has to travel from the front cell, column 1, to the block in column 3, hence 2.
    // The belt in between neither stops it nor counts as a target.
    EXPECT_EQ(view.m_plateOffset, 2);
    EXPECT_TRUE(view.Animated());
    // Nothing moves before the plate has reached the block.
    EXPECT_TRUE(s.Holds(0, 2, 3, near));
    const float reached = s.RunUntil([&] { return s.Holds(0, 2, 1, near); });
    // Half of the act: 0.3 s for the plate to go out, after which the block jumps to the front
    // cell in the grid, and 0.3 s to come back.
    EXPECT_NEAR(reached, 0.3f, kFrameTolerance);
    EXPECT_TRUE(s.Holds(0, 2, 5, far));

    const Act act = Play(s, sticky);
    // Play starts counting when the block is caught, so the way out has to be added to get the
    // whole act.
    EXPECT_NEAR(reached + act.busySeconds, 0.6f, kFrameTolerance);
    EXPECT_FLOAT_EQ(view.m_pistonPlate->LocalPosition().z, 0.0f);
    EXPECT_FALSE(view.IsPlateOut());
}

TEST(StickyPistonObject, ShowsOnePoleSegmentPerSegmentLengthPlusOne) {
    GroundScene s;
    auto& sticky = s.Place<StickyPistonObject>("StickyPistonObject", 0, 2, 0, ObjectSide::Right);
    s.Place("StoneObject", 0, 2, 3);
    s.Finish();
    s.Frames(1);
    const auto& poles = ViewOf(sticky).m_poleList;
    EXPECT_TRUE(poles[0]->Object().ActiveSelf()); // i <= trunc(0 / 0.4375)
    EXPECT_FALSE(poles[1]->Object().ActiveSelf());
    sticky.HandleTap();
    const Act act = Play(s, sticky);
    EXPECT_NEAR(act.maxExtension, 2.0f, 1e-4f);
    // 2 / 0.4375 is about 4.57, which truncates to 4, and indices 0 to 4 make five segments. The
    // plain piston's count has no such extra one.
    EXPECT_EQ(act.maxSegments, 5); // i <= trunc(2 / 0.4375)
}

// In the second case the rotator at column 2 is the nearest solid object and cannot be moved. It
// ends the search, so the movable stone behind it at column 4 is not pulled in its place.
TEST(StickyPistonObject, FailsWithoutMovingThePlateWhenThereIsNothingToPull) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> line; // kind and column on row 2
    };
    const Case cases[] = {
        {"NothingSolidAhead", {{"BeltObject", 3}}},
        {"NearestSolidNotMovable", {{"RotatorObject", 2}, {"StoneObject", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroundScene s;
        auto& sticky = s.Place<StickyPistonObject>("StickyPistonObject", 0, 2, 0, ObjectSide::Right);
        for (auto [kind, column] : c.line) {
            s.Place(kind, 0, 2, column);
        }
        s.Finish();
        sticky.HandleTap();
        const Act act = Play(s, sticky);
        // The target is judged before the plate starts, so this failure looks like a plain
        // piston's: a shake of 0.6 s with the plate at rest.
        EXPECT_EQ(act.maxExtension, 0.0f);
        EXPECT_GT(act.maxShake, 0.01f);
        EXPECT_NEAR(act.busySeconds, 0.6f, kFrameTolerance);
    }
}

// When the pull itself fails after the plate has gone out, the plate comes
// back in 0.3 s and the piston takes taps again: it never stays stuck.
TEST(StickyPistonObject, RetractsAndFreesThePistonWhenThePullFailsAfterThePlateWentOut) {
    struct Case {
        const char* name;
        int blockColumn;
        std::vector<std::pair<int, int>> gaps;
    };
    const Case cases[] = {
        {"TargetIsTheFrontCell", 1, {}},             // the block cannot move into its own cell
        {"NoSupportUnderTheFrontCell", 3, {{2, 1}}}, // nothing solid beneath the front cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroundScene s(c.gaps);
        auto& sticky = s.Place<StickyPistonObject>("StickyPistonObject", 0, 2, 0, ObjectSide::Right);
        GridObject& block = s.Place("StoneObject", 0, 2, c.blockColumn);
        s.Finish();
        auto& view = dynamic_cast<StickyPistonView&>(*sticky.GridObjectView());

        sticky.HandleTap();
        const Act act = Play(s, sticky);
        EXPECT_NEAR(act.busySeconds, 0.6f, kFrameTolerance);
        // The plate goes as far as the block even though the pull will fail: 3 - 1 = 2 cells in
        // the second case, and 1 - 1 = 0 in the first, where the act still takes its full time.
        EXPECT_NEAR(act.maxExtension, static_cast<float>(c.blockColumn - 1), 1e-4f);
        EXPECT_EQ(act.maxShake, 0.0f); // already busy: only the buzz, no shake
        EXPECT_FLOAT_EQ(view.m_pistonPlate->LocalPosition().z, 0.0f);
        EXPECT_FALSE(view.IsPlateOut());
        EXPECT_TRUE(s.Holds(0, 2, c.blockColumn, block));

        // Free again: the next tap is handled.
        sticky.HandleTap();
        EXPECT_TRUE(view.Animated());
        // Nothing in the scene has changed, so the second tap runs into the same failure and must
        // again end by itself after 0.6 s.
        EXPECT_NEAR(Play(s, sticky).busySeconds, 0.6f, kFrameTolerance);
    }
}

} // namespace
} // namespace Tolvane::Scripts
