/*
 * Plays small levels through RulesModel and checks where their objects end up after each tap. Each
 * test writes its level as text, and Play parses it, builds the model and keeps one state that the
 * taps change in place. Its queries read that same state, so the order of taps matters and later
 * checks build on earlier moves. Sides follow the grid: Right and Left change the column, Forward
 * goes to a smaller row and Backward to a larger one. The last tests cover the order in which
 * objects are listed and the keys that stand for a state.
 */
#include "game/levels/solver/RulesModel.h"
#include "tests/game/levels/solver/LevelText.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Levels {
namespace {

using namespace Testing;

// A level being played in the model.
class Play {
public:
    explicit Play(const std::string& text)
        : m_level(ParseOrFail(text)), m_model(m_level), m_state(m_model.InitialState()) {}

    TapResult Tap(int layer, int row, int column) { return m_model.Tap(m_state, {layer, row, column}); }

    // The kinds in a cell's list, in order ("StoneObject,TargetObject"); hidden objects end in '*'.
    std::string Cell(int layer, int row, int column) const {
        // ListObjects gives the objects of a cell in the cell's own order and this loop keeps it,
        // so tests can check who stands before whom. An empty cell gives an empty string.
        std::string text;
        for (const SettledObject& object : m_model.ListObjects(m_state)) {
            if (object.Layer == layer && object.Row == row && object.Column == column) {
                if (!text.empty()) {
                    text += ",";
                }
                text += object.Kind;
                if (!object.Active) {
                    text += "*";
                }
            }
        }
        return text;
    }
    // Positions "L:R:C" of every object of a kind.
    std::string Where(const std::string& kind) const {
        // Positions come in listing order, separated by spaces. The result is empty when no object
        // of the kind is left, which is how the pot test sees that the pot is gone.
        std::string text;
        for (const SettledObject& object : m_model.ListObjects(m_state)) {
            if (object.Kind == kind) {
                if (!text.empty()) {
                    text += " ";
                }
                text += ToString(TapPosition{object.Layer, object.Row, object.Column});
            }
        }
        return text;
    }
    // Answers for the first listed object of the kind, so it is clear only in levels that hold a
    // single one.
    ObjectSide SideOf(const std::string& kind) const {
        for (const SettledObject& object : m_model.ListObjects(m_state)) {
            if (object.Kind == kind) {
                return object.Side;
            }
        }
        // Fails the test by itself, so the Forward returned below cannot pass for a real answer
        // when the kind is missing.
        ADD_FAILURE() << "no " << kind;
        return ObjectSide::Forward;
    }
    bool Complete() const { return m_state.Complete; }
    const RulesModel& Model() const { return m_model; }
    ModelState& State() { return m_state; }

private:
    // The order of these three matters: the model is built from the level and the first state
    // comes from the model, and members initialise in the order they are declared.
    LevelDefinition m_level;
    RulesModel m_model;
    ModelState m_state;
};

// The default is the far corner of a 5-wide layer, away from the pushes. Smaller layers have no
// such cell and need a target of their own.
std::string Target(int row = 4, int column = 4) {
    return Obj("TargetObject", row, column);
}

// --- Pistons -----------------------------------------------------------------------------------

struct PushCase {
    const char* Name;
    std::string Top;         // extra objects on the top layer
    std::string GroundCells; // the ground's "cells" pattern
    int PistonRow, PistonColumn;
    std::string PistonSide;
    std::string ExpectedBlock; // where the block ends
};
void PrintTo(const PushCase& c, std::ostream* out) {
    *out << c.Name;
}

class PistonPush : public testing::TestWithParam<PushCase> {};

TEST_P(PistonPush, MovesTheFrontCellByTheMoveRules) {
    const PushCase& c = GetParam();
    std::string top = Obj("PistonObject", c.PistonRow, c.PistonColumn, c.PistonSide) + ", " + Target();
    if (!c.Top.empty()) {
        top += ", " + c.Top;
    }
    // The ground has its "cells" member only when the case gives a pattern. Without one the whole
    // 5 x 5 layer is stone.
    std::string text =
        R"({ "format": 1, "name": "T", "biome": "Plains", "layers": [ { "size": 5, "objects": [ )" + top +
        R"( ] }, { "size": 5, "fill": "StoneObject")" +
        (c.GroundCells.empty() ? "" : R"(, "cells": )" + c.GroundCells) + " } ] }";
    Play play(text);
    // A tap counts as Settled even when the push fails, so only the block's position tells whether
    // it moved.
    EXPECT_EQ(play.Tap(0, c.PistonRow, c.PistonColumn), TapResult::Settled);
    EXPECT_EQ(play.Where("DirtObject"), c.ExpectedBlock);
}

// A piston at (2,0) facing Right has its front cell at (2,1) and pushes into (2,2). In
// NothingSolidBeneath the ground's row 2 is "##.##", so (2,2) has no support and the block stays.
// In SecondCellOutsideLayer the piston at (1,2) faces Forward with the block at (0,2), and the
// next cell would be row -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PistonPush,
    testing::Values(PushCase{"IntoEmptyCell", Obj("DirtObject", 2, 1), "", 2, 0, "Right", "0:2:2"},
                    PushCase{"IntoCellWithOnlyNonSolid",
                             Obj("DirtObject", 2, 1) + ", " + Obj("BeltObject", 2, 2, "Backward"), "", 2, 0,
                             "Right", "0:2:2"},
                    PushCase{"BlockedBySolid", Obj("DirtObject", 2, 1) + ", " + Obj("StoneObject", 2, 2), "",
                             2, 0, "Right", "0:2:1"},
                    PushCase{"NothingSolidBeneath", Obj("DirtObject", 2, 1),
                             R"(["#####","#####","##.##","#####","#####"])", 2, 0, "Right", "0:2:1"},
                    PushCase{"SecondCellOutsideLayer", Obj("DirtObject", 0, 2), "", 1, 2, "Forward", "0:0:2"},
                    PushCase{"NotMovable", Obj("DirtObject", 2, 3, "Forward", R"("movable": false)"), "", 2,
                             4, "Left", "0:2:3"},
                    PushCase{"FacingLeft", Obj("DirtObject", 2, 3), "", 2, 4, "Left", "0:2:2"},
                    PushCase{"FacingBackward", Obj("DirtObject", 3, 0), "", 2, 0, "Backward", "0:4:0"}),
    [](const testing::TestParamInfo<PushCase>& info) { return std::string(info.param.Name); });

TEST(PistonPush, NonSolidCompanionMovesOnlyWhenItFollowsItsSolidObject) {
    // The two strings differ in the order of the objects within their cell, and that order decides
    // whether the sand goes along.
    std::string follows =
        Obj("DirtObject", 1, 1) + ", " + Obj("SandObject", 1, 1, "Forward", R"("solid": false)");
    std::string precedes =
        Obj("SandObject", 3, 1, "Forward", R"("solid": false)") + ", " + Obj("DirtObject", 3, 1);
    Play play(LevelText({Layer(5, {Obj("PistonObject", 1, 0, "Right"), Obj("PistonObject", 3, 0, "Right"),
                                   Target(), follows, precedes}),
                         Ground(5)}));
    // In row 1 the sand comes after the dirt, so both go to (1,2) and keep their order.
    play.Tap(0, 1, 0);
    EXPECT_EQ(play.Cell(0, 1, 2), "DirtObject,SandObject");
    EXPECT_EQ(play.Cell(0, 1, 1), "");
    // In row 3 the sand comes before the dirt, so the dirt leaves alone and the sand stays at
    // (3,1).
    play.Tap(0, 3, 0);
    EXPECT_EQ(play.Cell(0, 3, 2), "DirtObject");
    EXPECT_EQ(play.Cell(0, 3, 1), "SandObject");
}

TEST(DoublePiston, JumpsOverTheNextCellWhenItHoldsNothingSolid) {
    // The middle cell has no ground: the double piston jumps the gap, a plain piston could not.
    std::string ground = Layer(5, {}, "StoneObject", R"(["#####","#####","###.#","#####","#####"])");
    // The front part at (2,1) pushes the chest from (2,2) over (2,3), which has no ground, to the
    // target at (2,4).
    Play play(LevelText(
        {Layer(5, {Obj("DoublePistonBackObject", 2, 0), Obj("DoublePistonFrontObject", 2, 1, "Right"),
                   Obj("ChestObject", 2, 2), Target(2, 4)}),
         ground}));
    // Tapping the back part acts as the front part.
    EXPECT_EQ(play.Tap(0, 2, 0), TapResult::Settled);
    EXPECT_EQ(play.Where("ChestObject"), "0:2:4");
    EXPECT_TRUE(play.Complete());
}

TEST(DoublePiston, FailsWhenTheMiddleOrLandingCellHoldsSomethingSolid) {
    // Row 1 has its stone in the middle cell (1,2) and row 3 has it in the landing cell (3,3).
    // Either one is enough to stop the push.
    Play play(LevelText({Layer(5, {Obj("DoublePistonFrontObject", 1, 0, "Right"), Obj("ChestObject", 1, 1),
                                   Obj("StoneObject", 1, 2), Obj("DoublePistonFrontObject", 3, 0, "Right"),
                                   Obj("ChestObject", 3, 1), Obj("StoneObject", 3, 3), Target()}),
                         Ground(5)}));
    play.Tap(0, 1, 0);
    play.Tap(0, 3, 0);
    EXPECT_EQ(play.Where("ChestObject"), "0:1:1 0:3:1");
}

TEST(DoublePiston, WithTooFewCellsAheadMovesNothing) {
    // Three ahead lies outside the layer: the push fails even though the landing is two ahead.
    Play play(LevelText({Layer(3, {Obj("DoublePistonFrontObject", 0, 0, "Right"), Obj("ChestObject", 0, 1),
                                   Obj("TargetObject", 2, 2)}),
                         Ground(3)}));
    // The chest at column 1 would have to land two further on, at column 3, but a layer of size 3
    // ends at column 2.
    play.Tap(0, 0, 0);
    EXPECT_EQ(play.Where("ChestObject"), "0:0:1");
    // The same set-up with five columns has room, so the chest goes from column 1 to column 3.
    // This shows that the layer's edge stopped the first push.
    Play reaching(LevelText({Layer(5, {Obj("DoublePistonFrontObject", 0, 0, "Right"),
                                       Obj("ChestObject", 0, 1), Obj("TargetObject", 3, 3)}),
                             Ground(5)}));
    reaching.Tap(0, 0, 0);
    EXPECT_EQ(reaching.Where("ChestObject"), "0:0:3");
}

TEST(StickyPiston, PullsTheNearestSolidCellIntoItsFrontCell) {
    // Blocks 3 and 5 cells away; the target lies between and is passed over.
    Play play(LevelText({Layer(6, {Obj("StickyPistonObject", 2, 0, "Right"), Obj("TargetObject", 2, 2),
                                   Obj("DirtObject", 2, 3), Obj("SandObject", 2, 5)}),
                         Ground(6)}));
    // The piston at column 0 looks along its row to the right, passes over the target at column 2
    // because it is not solid, and brings the dirt from column 3 to column 1.
    play.Tap(0, 2, 0);
    EXPECT_EQ(play.Cell(0, 2, 1), "DirtObject");
    EXPECT_EQ(play.Cell(0, 2, 5), "SandObject");
    // The front cell now holds the nearest solid object, which cannot move onto itself.
    play.Tap(0, 2, 0);
    EXPECT_EQ(play.Cell(0, 2, 1), "DirtObject");
}

TEST(StickyPiston, FailsWhenTheNearestSolidCellHoldsNothingMovable) {
    // The clay at column 3 is the nearest solid object and cannot move. The search ends there, so
    // the movable chest behind it at column 5 is not pulled in its place.
    Play play(LevelText({Layer(6, {Obj("StickyPistonObject", 2, 0, "Right"),
                                   Obj("ClayObject", 2, 3, "Forward", R"("movable": false)"),
                                   Obj("ChestObject", 2, 5), Target()}),
                         Ground(6)}));
    play.Tap(0, 2, 0);
    EXPECT_EQ(play.Where("ChestObject"), "0:2:5");
    EXPECT_EQ(play.Where("ClayObject"), "0:2:3");
}

TEST(Rotator, TurnsThePistonInFrontSoItPushesElsewhere) {
    // The rotator at (1,2) faces Backward, so the piston at (2,2) is in front of it. That piston
    // starts out facing the rotator and can reach the chest at (2,3) only once it has been turned.
    Play play(
        LevelText({Layer(5, {Obj("RotatorObject", 1, 2, "Backward"), Obj("PistonObject", 2, 2, "Forward"),
                             Obj("ChestObject", 2, 3), Target(2, 4)}),
                   Ground(5)}));
    play.Tap(0, 1, 2); // Forward -> Right
    EXPECT_EQ(play.SideOf("PistonObject"), ObjectSide::Right);
    play.Tap(0, 2, 2);
    EXPECT_EQ(play.Where("ChestObject"), "0:2:4");
    EXPECT_TRUE(play.Complete());
}

TEST(Rotator, AnticlockwiseStepsBackAndFailsOnUnrotatableObjects) {
    // The rotator at (1,2) turns its piston the other way, from Forward to Left. The one at (1,0)
    // has no direction set and faces a pot, whose side must stay at Obj's default of Forward.
    Play play(LevelText({Layer(5, {Obj("RotatorObject", 1, 2, "Backward", R"("direction": "Anticlockwise")"),
                                   Obj("PistonObject", 2, 2, "Forward"),
                                   Obj("RotatorObject", 1, 0, "Backward"), Obj("PotObject", 2, 0), Target()}),
                         Ground(5)}));
    play.Tap(0, 1, 2);
    EXPECT_EQ(play.SideOf("PistonObject"), ObjectSide::Left);
    play.Tap(0, 1, 0);
    EXPECT_EQ(play.SideOf("PotObject"), ObjectSide::Forward);
}

// --- Belts, holes, elevators -------------------------------------------------------------------

TEST(Belt, CarriesAlongTheChainAndStopsOnTheLastBelt) {
    // The piston puts the dirt on the belt at (2,0), which sends it through (2,1) and (2,2) to
    // (3,2). That belt points at (4,2), where there is no belt, so the dirt stays on it.
    Play play(LevelText(
        {Layer(5, {Obj("PistonObject", 0, 0, "Backward"), Obj("DirtObject", 1, 0),
                   Obj("BeltObject", 2, 0, "Right"), Obj("BeltObject", 2, 1, "Right"),
                   Obj("BeltObject", 2, 2, "Backward"), Obj("BeltObject", 3, 2, "Backward"), Target()}),
         Ground(5)}));
    play.Tap(0, 0, 0);
    // The belt was in the cell from the start and the dirt joined later, so the dirt is listed
    // second.
    EXPECT_EQ(play.Cell(0, 3, 2), "BeltObject,DirtObject");
}

TEST(Belt, BlockedChainHoldsItsCargo) {
    // The stone on the belt at (2,2) is solid, so the dirt gets from (2,0) to (2,1) and no
    // further.
    Play play(LevelText({Layer(5, {Obj("PistonObject", 0, 0, "Backward"), Obj("DirtObject", 1, 0),
                                   Obj("BeltObject", 2, 0, "Right"), Obj("BeltObject", 2, 1, "Right"),
                                   Obj("BeltObject", 2, 2, "Right"), Obj("StoneObject", 2, 2), Target()}),
                         Ground(5)}));
    play.Tap(0, 0, 0);
    EXPECT_EQ(play.Where("DirtObject"), "0:2:1");
}

TEST(Belt, WatchersStayWithTheObjectWhereverItComesToRest) {
    // Block A rides belts (2,0)->(2,1)->(2,2) and rests at the end. Block B is pushed onto (2,0) and
    // stops at (2,1) behind A. Pushing A away (it comes to rest off the belts) runs every belt A rode:
    // belt (2,1) carries B on to (2,2).
    Play play(LevelText({Layer(5, {Obj("PistonObject", 0, 0, "Backward"), Obj("DirtObject", 1, 0),
                                   Obj("BeltObject", 2, 0, "Right"), Obj("BeltObject", 2, 1, "Right"),
                                   Obj("BeltObject", 2, 2, "Right"), Obj("PistonObject", 1, 2, "Backward"),
                                   Obj("PistonObject", 4, 0, "Forward"), Obj("SandObject", 3, 0), Target()}),
                         Ground(5)}));
    play.Tap(0, 0, 0);
    EXPECT_EQ(play.Where("DirtObject"), "0:2:2");
    // Pushes B from (3,0) onto the belt at (2,0). It rides to (2,1) and stops there, because A
    // still fills (2,2).
    play.Tap(0, 4, 0);
    EXPECT_EQ(play.Where("SandObject"), "0:2:1");
    // The piston at (1,2) touches only A, which goes from (2,2) to (3,2). B's move in the same tap
    // comes from the belts alone.
    play.Tap(0, 1, 2);
    EXPECT_EQ(play.Where("DirtObject"), "0:3:2");
    EXPECT_EQ(play.Where("SandObject"), "0:2:2");
}

// Four layers: the top with piston, chest and hole, stone beneath it, the landing, and stone
// again. The chest ends on the hole at (1,2) after one tap. The target at (0,0) stays out of its
// reach, so the level remains incomplete. topExtra is added after the hole, which fixes their
// order in a shared cell.
std::string HoleLevel(const std::string& topExtra, const std::string& landingExtra = "") {
    std::string top = R"({ "size": 4, "objects": [ )" + Obj("PistonObject", 1, 0, "Right") + ", " +
                      Obj("ChestObject", 1, 1) + ", " + Obj("HoleObject", 1, 2) + ", " +
                      Obj("TargetObject", 0, 0) + (topExtra.empty() ? "" : ", " + topExtra) + " ] }";
    std::string landing = R"({ "size": 4, "objects": [ )" + Obj("TargetObject", 1, 2) +
                          (landingExtra.empty() ? "" : ", " + landingExtra) + " ] }";
    return LevelText({top, Ground(4), landing, Ground(4)});
}

TEST(Hole, DropsItsCargoTwoLayersDownAndHidesTheShaft) {
    Play play(HoleLevel(""));
    // The stone right under the hole is hidden from the first state on, before any tap, while its
    // neighbour at (1,1) is still shown.
    EXPECT_EQ(play.Cell(1, 1, 2), "StoneObject*");
    EXPECT_EQ(play.Cell(1, 1, 1), "StoneObject");
    play.Tap(0, 1, 0);
    EXPECT_EQ(play.Where("ChestObject"), "2:1:2");
    EXPECT_FALSE(play.Complete()); // one of the two targets
}

TEST(Hole, KeepsItsCargoWhenTheLandingIsTaken) {
    // The pot stands on the landing cell in layer 2 and is solid, so the chest stays in the hole's
    // own cell in layer 0.
    Play play(HoleLevel("", Obj("PotObject", 1, 2)));
    play.Tap(0, 1, 0);
    EXPECT_EQ(play.Where("ChestObject"), "0:1:2");
}

TEST(Hole, HandlersRunInTheCellsSetUpOrder) {
    // The same cell holds a hole and a belt facing another belt; whichever set up first acts first.
    Play holeFirst(
        HoleLevel(Obj("BeltObject", 1, 2, "Backward") + ", " + Obj("BeltObject", 2, 2, "Backward")));
    // Written out in full because HoleLevel puts the hole before anything passed to it, and here
    // the belt has to come first.
    Play beltFirst(
        LevelText({R"({ "size": 4, "objects": [ )" + Obj("PistonObject", 1, 0, "Right") + ", " +
                       Obj("ChestObject", 1, 1) + ", " + Obj("BeltObject", 1, 2, "Backward") + ", " +
                       Obj("HoleObject", 1, 2) + ", " + Obj("BeltObject", 2, 2, "Backward") + ", " +
                       Obj("TargetObject", 0, 0) + " ] }",
                   Ground(4), Layer(4, {Obj("TargetObject", 1, 2)}), Ground(4)}));
    holeFirst.Tap(0, 1, 0);
    beltFirst.Tap(0, 1, 0);
    // With the hole first the chest drops at once to layer 2. With the belt first it is carried
    // from (1,2) to (2,2) and stays there, since the belt at (2,2) points at a cell without a
    // belt.
    EXPECT_EQ(holeFirst.Where("ChestObject"), "2:1:2");
    EXPECT_EQ(beltFirst.Where("ChestObject"), "0:2:2");
}

TEST(Hole, BeltFeedsAHoleAtTheEndOfItsChain) {
    std::string top =
        Layer(4, {Obj("PistonObject", 0, 0, "Backward"), Obj("ChestObject", 1, 0),
                  Obj("BeltObject", 2, 0, "Right"), Obj("BeltObject", 2, 1, "Right"),
                  Obj("BeltObject", 2, 2, "Right"), Obj("HoleObject", 2, 2), Obj("TargetObject", 3, 3)});
    Play play(LevelText({top, Ground(4), Layer(4, {}), Ground(4)}));
    // The chest is pushed from (1,0) to (2,0) and rides to (2,2). The belt there has no next belt
    // and leaves it in place, so the hole in the same cell gets to drop it into the empty layer 2.
    play.Tap(0, 0, 0);
    EXPECT_EQ(play.Where("ChestObject"), "2:2:2");
}

TEST(Elevator, LiftsWhatIsPushedOntoItsPullupToTheCellInFront) {
    // The elevator at (1,3) faces Left, so its front cell is (1,2), where the target is. The text
    // lists no pullup: the model itself places one two layers down, in the same row and column.
    std::string top = Layer(4, {Obj("ElevatorObject", 1, 3, "Left"), Obj("TargetObject", 1, 2)});
    std::string bottom = Layer(4, {Obj("PistonObject", 1, 0, "Right"), Obj("ChestObject", 1, 1)});
    Play play(LevelText({top, Ground(4), bottom, Ground(4)}));
    // The stone between the two cells is hidden to open the shaft, as it is under a hole.
    EXPECT_EQ(play.Cell(1, 1, 2), "StoneObject*");
    EXPECT_EQ(play.Cell(2, 1, 2), "PullupObject");
    // Pushes the chest on the lower floor from (1,1) to the pullup at (1,2), which lifts it from
    // layer 2 to layer 0 and onto the target.
    play.Tap(2, 1, 0);
    EXPECT_EQ(play.Where("ChestObject"), "0:1:2");
    EXPECT_TRUE(play.Complete());
}

TEST(Elevator, AHoleAboveItsPullupCyclesForeverAndNeverSettles) {
    std::string top =
        Layer(4, {Obj("ElevatorObject", 1, 3, "Left"), Obj("HoleObject", 1, 2),
                  Obj("PistonObject", 1, 0, "Right"), Obj("ChestObject", 1, 1), Obj("TargetObject", 3, 3)});
    Play play(LevelText({top, Ground(4), Layer(4, {}), Ground(4)}));
    // The chest falls from the hole at 0:1:2 to the pullup at 2:1:2, is lifted back into the hole
    // and falls again. The tap must still return, and Unsettled is how it tells that nothing came
    // to rest.
    EXPECT_EQ(play.Tap(0, 1, 0), TapResult::Unsettled);
}

// --- Targets, pots, taps -----------------------------------------------------------------------

TEST(Target, ReportsAChestThatComesToRestOnItOnly) {
    Play play(LevelText(
        {Layer(5, {Obj("PistonObject", 1, 0, "Right"), Obj("DirtObject", 1, 1), Obj("TargetObject", 1, 2),
                   Obj("PistonObject", 3, 0, "Right"), Obj("ChestObject", 3, 1), Obj("TargetObject", 3, 2)}),
         Ground(5)}));
    play.Tap(0, 1, 0); // a block on a target reports nothing
    // Reported has one bit for each target, numbered in the order they are listed: the target at
    // (1,2) is bit 0 and the one at (3,2) is bit 1. A chest on the second alone therefore gives 2.
    EXPECT_EQ(play.State().Reported, 0u);
    play.Tap(0, 3, 0);
    EXPECT_EQ(play.State().Reported, 2u); // the second target
    EXPECT_FALSE(play.Complete());
}

TEST(Target, AChestStartingOnATargetIsNotCounted) {
    Play play(LevelText({Layer(5, {Obj("TargetObject", 2, 2), Obj("ChestObject", 2, 2),
                                   Obj("RotatorObject", 1, 2, "Backward")}),
                         Ground(5)}));
    play.Tap(0, 1, 2); // turning the chest brings it to rest, but the target never saw it arrive
    // The chest stands on the only target here, so its position alone does not complete a level:
    // it has to arrive.
    EXPECT_FALSE(play.Complete());
}

TEST(Target, AChestCarriedOverATargetReportsOnlyIfItIsStillThereWhenTheTargetRuns) {
    // Belt listed before the target: the belt carries the chest on before the target looks.
    std::string beltFirst = Obj("BeltObject", 2, 1, "Right") + ", " + Obj("TargetObject", 2, 1);
    std::string targetFirst = Obj("TargetObject", 2, 1) + ", " + Obj("BeltObject", 2, 1, "Right");
    // Both rounds use the same objects and differ only in the order of belt and target within the
    // cell (2,1).
    for (const auto& [cell, reports] : {std::pair{beltFirst, false}, std::pair{targetFirst, true}}) {
        Play play(LevelText({Layer(5, {Obj("PistonObject", 0, 1, "Backward"), Obj("ChestObject", 1, 1), cell,
                                       Obj("BeltObject", 2, 2, "Right")}),
                             Ground(5)}));
        play.Tap(0, 0, 1);
        // The chest ends on the belt at (2,2) either way, so the place where it stops cannot
        // explain the different outcome below.
        EXPECT_EQ(play.Where("ChestObject"), "0:2:2");
        // With the target first the report is made while the chest is there, and it still counts
        // after the belt has carried the chest away.
        EXPECT_EQ(play.Complete(), reports);
    }
}

TEST(Target, TheLevelIsCompleteOnceEveryTargetHasReported) {
    Play play(LevelText(
        {Layer(5, {Obj("PistonObject", 1, 0, "Right"), Obj("ChestObject", 1, 1), Obj("TargetObject", 1, 2),
                   Obj("PistonObject", 1, 3, "Left"), Obj("TargetObject", 3, 2)}),
         Ground(5)}));
    play.Tap(0, 1, 0); // onto the first target
    EXPECT_EQ(play.State().Reported, 1u);
    // The piston at (1,3) faces Left and pushes the chest from (1,2) back to (1,1), in front of
    // the first piston, which can then push it onto the target again.
    play.Tap(0, 1, 3); // pushed back off it and on again: still one target of two
    EXPECT_EQ(play.Where("ChestObject"), "0:1:1");
    play.Tap(0, 1, 0);
    EXPECT_FALSE(play.Complete());
    // A repeated arrival sets a bit that is already set. The second target at (3,2) never gets a
    // chest, so the level stays incomplete.
    EXPECT_EQ(play.State().Reported, 1u);
}

TEST(Pot, BreaksWhenTappedAndClearsTheWay) {
    Play play(LevelText({Layer(5, {Obj("PistonObject", 2, 0, "Right"), Obj("ChestObject", 2, 1),
                                   Obj("PotObject", 2, 2), Obj("TargetObject", 2, 2)}),
                         Ground(5)}));
    // Fails because the pot at (2,2) is solid. The same tap is made again at the end and works
    // once the pot is broken.
    play.Tap(0, 2, 0);
    EXPECT_EQ(play.Where("ChestObject"), "0:2:1");
    EXPECT_EQ(play.Tap(0, 2, 2), TapResult::Settled);
    EXPECT_EQ(play.Where("PotObject"), "");
    EXPECT_EQ(play.Tap(0, 2, 2), TapResult::NotTappable); // only the target is left there
    play.Tap(0, 2, 0);
    EXPECT_TRUE(play.Complete());
}

TEST(Taps, OnlyTappableShownObjectsTakeTaps) {
    Play play(HoleLevel(""));
    EXPECT_EQ(play.Tap(0, 1, 1), TapResult::NotTappable); // a chest
    EXPECT_EQ(play.Tap(0, 3, 3), TapResult::NotTappable); // an empty cell
    EXPECT_EQ(play.Tap(9, 0, 0), TapResult::NotTappable); // no such layer
    // The refused taps before it have left the level playable. A layer that does not exist is
    // answered with NotTappable too, so callers need not check the range first.
    EXPECT_EQ(play.Tap(0, 1, 0), TapResult::Settled);
}

TEST(SettledState, ListsByLayerRowColumnAndCellOrderWithReturningObjectsLast) {
    // The chest starts first in its cell, before the target; once it leaves and comes back it is
    // listed after the target.
    Play play(LevelText({Layer(5, {Obj("ChestObject", 2, 2), Obj("TargetObject", 2, 2),
                                   Obj("PistonObject", 2, 1, "Right"), Obj("PistonObject", 2, 4, "Left")}),
                         Ground(5)}));
    EXPECT_EQ(play.Cell(0, 2, 2), "ChestObject,TargetObject");
    // The piston at (2,1) pushes the chest out to (2,3), and the one at (2,4) pushes it back to
    // (2,2), where it joins the end of the cell's list.
    play.Tap(0, 2, 1);
    play.Tap(0, 2, 4);
    EXPECT_EQ(play.Cell(0, 2, 2), "TargetObject,ChestObject");
    std::vector<SettledObject> listed = play.Model().ListObjects(play.State());
    // front() below needs at least one element, so an empty list has to end the test here.
    ASSERT_FALSE(listed.empty());
    // Rows 0 and 1 of the top layer are empty, so the first object is the one with the smallest
    // column in row 2.
    EXPECT_EQ(ToString(listed.front()), "PistonObject 0:2:1 Right");
    for (std::size_t i = 1; i < listed.size(); ++i) {
        auto key = [](const SettledObject& o) { return std::tuple(o.Layer, o.Row, o.Column); };
        // Not strictly less, because objects that share a cell, like the target and the chest
        // here, have equal keys.
        EXPECT_LE(key(listed[i - 1]), key(listed[i]));
    }
}

TEST(Keys, EqualKeysForStatesThatDifferOnlyInWhatCannotMatter) {
    // Turning the chest four times changes nothing that matters; turning the piston does.
    Play play(
        LevelText({Layer(5, {Obj("RotatorObject", 1, 1, "Backward"), Obj("ChestObject", 2, 1),
                             Obj("RotatorObject", 1, 3, "Backward"), Obj("PistonObject", 2, 3), Target()}),
                   Ground(5)}));
    // AppendKey adds to the end of the vector it is given and does not empty it, so each key needs
    // an empty vector.
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    play.Model().AppendKey(play.State(), before);
    // The rotator at (1,1) turns the chest at (2,1). One turn is enough for the check: a chest's
    // side must not show in the key.
    play.Tap(0, 1, 1);
    play.Model().AppendKey(play.State(), after);
    EXPECT_EQ(before, after);
    // Turns the piston at (2,3) from Forward to Right. It now pushes another cell, so the key has
    // to change.
    play.Tap(0, 1, 3);
    // Without this the new key would follow the old one in the same vector, and the comparison
    // below would differ whatever the piston did.
    after.clear();
    play.Model().AppendKey(play.State(), after);
    EXPECT_NE(before, after);
    // A state rebuilt from its key gives the same key.
    ModelState rebuilt;
    // Only a pointer is passed and no length, so the bytes must be a whole key written by this
    // same model.
    play.Model().StateFromKey(after.data(), rebuilt);
    std::vector<std::uint8_t> again;
    play.Model().AppendKey(rebuilt, again);
    EXPECT_EQ(after, again);
}

} // namespace
} // namespace Tolvane::Scripts::Levels
