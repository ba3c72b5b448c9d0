// Grid objects: the templates of every kind with their default flags and
// animated parts, placement sounds, quarter turns and the tilt of moved chests.

#include "engine/physics/BoxCollider.h"
#include "game/grid/Chests.h"
#include "game/grid/MechanismViews.h"
#include "game/grid/Mechanisms.h"
#include "game/grid/PistonViews.h"
#include "game/grid/Pistons.h"
#include "game/grid/PlatformBlocks.h"
#include "game/grid/Tilt.h"
#include "game/levels/format/GridKinds.h"
#include "game/presentation/particles/ParticleSystem.h"
#include "tests/game/grid/GridFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Tolvane::Scripts {
namespace {

using Enums::Direction;
using Enums::GridObjectState;
using Enums::ObjectSide;
using Enums::SoundClass;
using GridObjects::GridObject;
using GridObjects::GridObjectTemplates;
using Testing::GridScene;

// Builds one kind straight from its template, outside any layer or cell, so flags, views and
// sounds can be checked without a level. The kind serves twice, as the name of the instance and as
// the key of the template; an unknown key makes Get throw std::out_of_range. The GridObject
// component is looked up on the template's root, not on a child.
GridObject& Build(GridScene& s, const std::string& kind) {
    Engine::SceneObject& root = s.container.Instantiate(kind, GridObjectTemplates::Default().Get(kind));
    GridObject* object = root.GetComponent<GridObject>();
    EXPECT_NE(object, nullptr) << kind;
    return *object;
}

// ------------------------------------------------------------------ templates

struct KindCase {
    const char* kind;
    bool solid;
    bool movable;
    bool rotatable;
    bool tilts;
};

// The expected table, built once on first use and shared by later calls. It is written out by hand
// rather than read from the templates, so a changed default shows up as a difference.
const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds = [] {
        std::vector<KindCase> k;
        for (const char* block :
             {"BasaltObject",       "BlackstoneObject", "BlueIceObject",    "ClayObject",
              "DeepslateObject",    "DirtObject",       "FrostedIceObject", "GrassObject",
              "GravelObject",       "LavaObject",       "MagmaObject",      "MossObject",
              "NetherQuartzObject", "NetherrackObject", "PackedIceObject",  "RootedDirtObject",
              "SandObject",         "SandstoneObject",  "SnowGrassObject",  "SnowObject",
              "SoulsandObject",     "StoneObject",      "WaterObject",      "ShoreSandObject",
              "SeaStoneObject",     "ReefStoneObject",  "MossSlateObject",  "OreSlateObject"}) {
            // The 28 plain blocks share one set of flags: solid, movable, rotatable and never
            // tilting.
            k.push_back({block, true, true, true, false});
        }
        // The 13 kinds that differ from plain blocks, which makes 41 rows in all. The first two
        // rows are the ones that tilt, and the last four are not solid.
        const std::vector<KindCase> others{
            {"ChestObject", true, true, true, true},
            {"TargetChestObject", true, true, true, true},
            {"PistonObject", true, false, true, false},
            {"StickyPistonObject", true, false, true, false},
            {"DoublePistonFrontObject", true, false, false, false},
            {"DoublePistonBackObject", true, false, false, false},
            {"RotatorObject", true, false, false, false},
            {"ElevatorObject", true, false, false, false},
            {"PotObject", true, true, false, false},
            {"BeltObject", false, false, false, false},
            {"HoleObject", false, false, false, false},
            {"TargetObject", false, false, false, false},
            {"PullupObject", false, false, false, false},
        };
        k.insert(k.end(), others.begin(), others.end());
        return k;
    }();
    return kinds;
}

TEST(GridObjectTemplates, EveryKindBuildsItsClassWithItsDefaultFlagsViewAndCollider) {
    GridScene s;
    // Catches a kind that has a template but no row here. The opposite slip, a row without a
    // template, surfaces in the loop because Get throws.
    EXPECT_EQ(GridObjectTemplates::Default().ClassNames().size(), Kinds().size());
    for (const KindCase& c : Kinds()) {
        SCOPED_TRACE(c.kind);
        GridObject& object = Build(s, c.kind);
        EXPECT_EQ(object.ClassName(), c.kind);
        EXPECT_EQ(object.Solid(), c.solid);
        EXPECT_EQ(object.Movable(), c.movable);
        EXPECT_EQ(object.Rotatable(), c.rotatable);
        EXPECT_EQ(object.ApplyTilt(), c.tilts);
        // DefaultFlags looks flags up by name without building anything, so it is checked apart
        // from the built object. Only Solid and ApplyTilt are compared here; the next test covers
        // all four flags.
        const auto flags = GridObjects::DefaultFlags(c.kind);
        ASSERT_TRUE(flags.has_value());
        EXPECT_EQ(flags->Solid, c.solid);
        EXPECT_EQ(flags->ApplyTilt, c.tilts);
        // The view sits on its own child, so shakes and tilts never move the logical object.
        ASSERT_NE(object.GridObjectView(), nullptr);
        EXPECT_EQ(object.GridObjectView()->GetObject().Parent(), &object.GetObject());
        EXPECT_NE(object.GetObject().GetComponent<Engine::BoxCollider>(), nullptr);
        // A freshly built object starts Inactive, the same state it returns to after a move or a
        // turn.
        EXPECT_EQ(object.GridObjectState(), GridObjectState::Inactive);
    }
    // The two lookups treat an unknown name differently: DefaultFlags returns an empty optional,
    // while Get throws.
    EXPECT_FALSE(GridObjects::DefaultFlags("NoSuchObject").has_value());
    EXPECT_THROW(GridObjectTemplates::Default().Get("NoSuchObject"), std::out_of_range);
}

// The level files carry the same defaults: both tables must name the same kinds alike.
TEST(GridObjectTemplates, DefaultFlagsAgreeWithTheLevelFormat) {
    // Gathers the kinds of the level format. The loop proves that each of them has matching flags,
    // and the comparison at the end proves that the templates know exactly the same names.
    std::set<std::string> fileKinds;
    for (const Levels::KindInfo& info : Levels::AllKinds()) {
        SCOPED_TRACE(std::string(info.Name));
        fileKinds.insert(std::string(info.Name));
        const auto flags = GridObjects::DefaultFlags(info.Name);
        ASSERT_TRUE(flags.has_value());
        EXPECT_EQ(flags->Solid, info.Solid);
        EXPECT_EQ(flags->Movable, info.Movable);
        EXPECT_EQ(flags->Rotatable, info.Rotatable);
        EXPECT_EQ(flags->ApplyTilt, info.ApplyTilt);
    }
    const auto& names = GridObjectTemplates::Default().ClassNames();
    // Compared as sets because the two tables need not list their kinds in the same order.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), fileKinds);
}

TEST(GridObjectTemplates, ViewsCarryThePartsTheyAnimate) {
    GridScene s;
    {
        auto* view = dynamic_cast<GridObjects::Views::PistonView*>(Build(s, "PistonObject").GridObjectView());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->m_pistonPlate, nullptr);
        ASSERT_NE(view->m_polePoint, nullptr);
        ASSERT_NE(view->m_pistonPoint, nullptr);
        // The piston point hangs below the plate, so it travels with the plate while the distance
        // to the pole point gives the length of the pole.
        EXPECT_TRUE(view->m_pistonPoint->IsChildOf(*view->m_pistonPlate));
        EXPECT_EQ(view->m_poleList.size(), 4u);
        EXPECT_EQ(view->m_steamPoints.size(), 1u);
        // At rest the pole has no length.
        EXPECT_NEAR(glm::distance(view->m_polePoint->Position(), view->m_pistonPoint->Position()), 0.0f,
                    1e-5f);
    }
    {
        auto* view = dynamic_cast<GridObjects::Views::DoublePistonFrontView*>(
            Build(s, "DoublePistonFrontObject").GridObjectView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_poleList.size(), 8u);
    }
    {
        auto* view = dynamic_cast<GridObjects::Views::StickyPistonView*>(
            Build(s, "StickyPistonObject").GridObjectView());
        ASSERT_NE(view, nullptr);
        EXPECT_FLOAT_EQ(view->m_poleSize, 0.4375f);
        EXPECT_EQ(view->m_poleList.size(), 16u);
    }
    {
        // A cast to a reference throws std::bad_cast on the wrong class, so no null check is
        // needed, unlike the pointer casts around it.
        auto& rotator = dynamic_cast<RotatorObject&>(Build(s, "RotatorObject"));
        ASSERT_NE(rotator.m_rotatorView, nullptr);
        // The typed view pointer and the general one must name the same component; otherwise the
        // cogs and the shake would play on different views.
        EXPECT_EQ(rotator.m_rotatorView, rotator.GridObjectView());
        EXPECT_NE(rotator.m_rotatorView->m_cogsTransform, nullptr);
    }
    {
        auto* view = dynamic_cast<GridObjects::Views::TargetView*>(Build(s, "TargetObject").GridObjectView());
        ASSERT_NE(view, nullptr);
        EXPECT_NE(view->m_targetSprite, nullptr);
        EXPECT_NE(view->m_pointerHandler, nullptr);
        EXPECT_NE(view->m_flagAnimator, nullptr);
        EXPECT_NE(view->m_confettiPoint, nullptr);
    }
    for (const char* chest : {"ChestObject", "TargetChestObject"}) {
        GridObject& object = Build(s, chest);
        // Stops before the indexing below if the chest has no tilt behaviour.
        ASSERT_EQ(object.m_tiltBehaviours.size(), 1u) << chest;
        const GridObjects::TiltPoints* points = object.m_tiltBehaviours[0]->m_tiltPoints;
        ASSERT_NE(points, nullptr);
        // Each direction needs its own point, since a tilt towards a direction without one does
        // nothing and never calls back.
        for (Direction d : {Direction::Forward, Direction::Backward, Direction::Left, Direction::Right}) {
            EXPECT_NE(points->GetTiltPoint(d), nullptr) << chest << " " << Engine::EnumName(d);
        }
    }
}

TEST(GridObject, PlacementSoundsFollowTheClassTable) {
    GridScene s;
    struct Case {
        const char* kind;
        SoundClass sound;
        float min;
        float max;
    };
    // The 12 kinds that sound, with the volume range of each. Loose ground plays at 0.02 to 0.05,
    // wood and stone at 0.2 to 0.3. Of the double piston only the front half is listed, so the
    // back half falls under the silent check below.
    const Case sounding[] = {
        {"ClayObject", SoundClass::Grass, 0.02f, 0.05f},
        {"DirtObject", SoundClass::Grass, 0.02f, 0.05f},
        {"GrassObject", SoundClass::Grass, 0.02f, 0.05f},
        {"GravelObject", SoundClass::Gravel, 0.02f, 0.05f},
        {"SandObject", SoundClass::Sand, 0.02f, 0.05f},
        {"ShoreSandObject", SoundClass::Sand, 0.02f, 0.05f},
        {"ChestObject", SoundClass::Wood, 0.2f, 0.3f},
        {"TargetChestObject", SoundClass::Wood, 0.2f, 0.3f},
        {"RotatorObject", SoundClass::Wood, 0.2f, 0.3f},
        {"PistonObject", SoundClass::Stone, 0.2f, 0.3f},
        {"DoublePistonFrontObject", SoundClass::Stone, 0.2f, 0.3f},
        {"StickyPistonObject", SoundClass::Stone, 0.2f, 0.3f},
    };
    std::set<std::string> withSound;
    for (const Case& c : sounding) {
        withSound.insert(c.kind);
        const GridObjects::PlacementSound* sound = Build(s, c.kind).BlockShowSound();
        ASSERT_NE(sound, nullptr) << c.kind;
        EXPECT_EQ(sound->SoundClass, c.sound) << c.kind;
        EXPECT_FLOAT_EQ(sound->MinVolume, c.min) << c.kind;
        EXPECT_FLOAT_EQ(sound->MaxVolume, c.max) << c.kind;
    }
    // Goes through the templates' own names, so a newly added kind must be silent until it gets a
    // row above.
    for (const std::string& kind : GridObjectTemplates::Default().ClassNames()) {
        if (!withSound.contains(kind)) {
            EXPECT_EQ(Build(s, kind).BlockShowSound(), nullptr) << kind << " should be silent";
        }
    }
    // Showing and hiding are told to the presentation, whether the class sounds or not.
    Build(s, "GravelObject").RaiseHidden();
    Build(s, "StoneObject").RaiseShown();
    // A count of exactly one also shows that building the many objects above raised neither event.
    EXPECT_EQ(s.events.hidden, 1);
    EXPECT_EQ(s.events.shown, 1);
}

// ------------------------------------------------------------------ quarter turns

struct TurnCase {
    ObjectSide from;
    float angle;
    ObjectSide to;
    float yaw;
};

class QuarterTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(QuarterTurn, StepsTheFacingAndTurnsTheObjectIn0_3Seconds) {
    const TurnCase& c = GetParam();
    GridScene s;
    s.Layer(1);
    GridObject& block = s.Place("StoneObject", 0, 0, 0, c.from);
    s.Finish();
    // Recorded from before the turn, so that an extra or missing state change shows in the list.
    std::vector<GridObjectState> states;
    block.OnStateChanged.Subscribe([&](GridObject&, GridObjectState state) { states.push_back(state); });

    block.RotateBy(c.angle);
    // The facing changes within the call, while the visible turn is only queued: the state is
    // still Inactive and the tween waits for the next frame. IsAtRest has to count that waiting
    // tween as unrest, or RunUntil, which tests its condition before running a frame, would return
    // 0 seconds.
    EXPECT_EQ(block.GridObjectSide(), c.to);
    EXPECT_EQ(block.GridObjectState(), GridObjectState::Inactive);
    EXPECT_TRUE(block.HasTweenWaitingToStart());

    const float seconds = s.RunUntil([&] { return block.IsAtRest(); });
    // 0.3 s of turning plus the frame in which the tween starts, about 0.317 s. With the tolerance
    // of 0.025 s, anything from about 0.292 to 0.342 s passes.
    EXPECT_NEAR(seconds, 0.3f + 1.0f / 60.0f, Testing::kFrameTolerance);
    EXPECT_EQ(states, (std::vector<GridObjectState>{GridObjectState::Active, GridObjectState::Inactive}));
    const float yaw = block.GetTransform().LocalEulerAngles().y;
    // Measures the shorter way round the circle. A yaw of 359.995 against an expected 0 differs by
    // 359.995 directly but by only 0.005 across the wrap, and must pass.
    EXPECT_NEAR(std::min(std::abs(yaw - c.yaw), 360.0f - std::abs(yaw - c.yaw)), 0.0f, 0.01f) << yaw;
}

// Positive angles step Forward, Right, Backward, Left and back to Forward. The first and third
// cases cross the wrap in opposite directions.
INSTANTIATE_TEST_SUITE_P(GridObject, QuarterTurn,
                         ::testing::Values(TurnCase{ObjectSide::Forward, -90.0f, ObjectSide::Left, 270.0f},
                                           TurnCase{ObjectSide::Forward, 90.0f, ObjectSide::Right, 90.0f},
                                           TurnCase{ObjectSide::Left, 90.0f, ObjectSide::Forward, 0.0f},
                                           TurnCase{ObjectSide::Right, 90.0f, ObjectSide::Backward, 180.0f},
                                           TurnCase{ObjectSide::Backward, -90.0f, ObjectSide::Right, 90.0f}));

// ------------------------------------------------------------------ tilt

// A chest on a 4 × 4 layer over ground, pushed by hand one cell in each direction.
struct TiltScene : GridScene {
    GridObject* chest = nullptr;
    // chestTilts replaces the template's default for this one chest. Row 1, column 1 leaves a free
    // neighbour on all four sides, so one cell in any direction stays inside the layer.
    explicit TiltScene(bool chestTilts = true, ObjectSide chestSide = ObjectSide::Forward) {
        Layer(4);
        Layer(4);
        Fill("StoneObject", 1);
        chest = &Place("ChestObject", 0, 1, 1, chestSide);
        chest->SetApplyTilt(chestTilts);
        Finish();
    }
    // The transform of the view, not of the logical object. A tilt hangs it under a pivot, so its
    // parent can change during a test.
    Engine::Transform& Body() { return chest->GridObjectView()->GetTransform(); }
    // row and column are offsets from the chest's present cell: from (1, 1), Push(0, -1) moves to
    // (1, 0). The tilt argument is the mover's half of the condition; the chest's own flag is the
    // other half. A failed ASSERT_TRUE leaves only this helper, not the calling test.
    void Push(int row, int column, bool tilt = true) {
        const auto& from = chest->ObjectGridCell()->MatrixPosition();
        ASSERT_TRUE(grid.MoveCellObjects(*chest->ObjectGridCell(),
                                         Cell(0, from.Row + row, from.Column + column), 0.3f, tilt,
                                         Engine::Tweening::Ease::Linear));
    }
};

TEST(TiltBehaviour, AMovedChestTipsTowardsItsTravelAndSettlesUpright) {
    struct Case {
        int row;
        int column;
        Direction direction;
        Engine::Vector3 lean; // where the chest's top leans at the peak
    };
    // Columns grow towards +X and rows towards -Z, so a step to a lower row leans towards +Z. The
    // direction names the tilt point to use and is not the chest's facing.
    const Case cases[] = {
        {0, -1, Direction::Forward, {-1, 0, 0}},
        {0, 1, Direction::Backward, {1, 0, 0}},
        {-1, 0, Direction::Left, {0, 0, 1}},
        {1, 0, Direction::Right, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::EnumName(c.direction));
        TiltScene s;
        s.Push(c.row, c.column);
        // 0.3 s is 18 frames, and with the 2 extra frames the check falls on frame 20.
        s.Seconds(0.3f + 2.0f / 60.0f); // the peak
        const GridObjects::TiltPoint* point =
            s.chest->m_tiltBehaviours[0]->m_tiltPoints->GetTiltPoint(c.direction);
        // At the peak the body hangs under the pivot of the matching point, which shows that the
        // right one was chosen.
        EXPECT_EQ(s.Body().Parent(), point->TiltPivot);
        // The dot product of two unit vectors is here the sine of the lean angle, so 0.15 asks for
        // a tilt of more than about 8.6 degrees.
        EXPECT_GT(glm::dot(s.Body().Up(), c.lean), 0.15f);
        s.Seconds(0.5f);
        EXPECT_NEAR(glm::dot(s.Body().Up(), Engine::Vector3(0, 1, 0)), 1.0f, 1e-4f);
    }
}

TEST(TiltBehaviour, OnlyTiltsWhenBothTheObjectAndTheMoverAskForIt) {
    for (const bool objectTilts : {false, true}) {
        for (const bool moverTilts : {false, true}) {
            TiltScene s(objectTilts);
            // Remembered before the push, because a tilt moves the body to another parent.
            Engine::Transform* home = s.Body().Parent();
            s.Push(0, 1, moverTilts);
            float maxLean = 0.0f;
            // 40 frames are about 0.67 s, well past the peak near 0.33 s. The greatest lean is
            // kept because the chest rights itself again. Up().x is enough, as a push along a
            // column step leans along X.
            for (int frame = 0; frame < 40; ++frame) {
                s.Frames(1);
                maxLean = std::max(maxLean, std::abs(s.Body().Up().x));
            }
            const bool tilted = objectTilts && moverTilts;
            EXPECT_EQ(maxLean > 0.1f, tilted) << objectTilts << moverTilts;
            // A tilted body is still under its pivot at this point, whereas a push without tilt
            // leaves the parent alone.
            EXPECT_EQ(s.Body().Parent() == home, !tilted);
        }
    }
}

TEST(TiltBehaviour, ATurnedChestStillTipsAlongTheGrid) {
    TiltScene s(true, ObjectSide::Right);
    s.chest->RotateBy(90.0f); // now Backward
    // The turn must finish first, so that the push starts from a chest at rest.
    s.RunUntil([&] { return s.chest->IsAtRest(); });
    s.Push(-1, 0); // towards +Z: tilt Left
    s.Seconds(0.3f + 2.0f / 60.0f);
    // The lean follows the travel in grid space. If it were taken relative to the chest's facing,
    // this chest, turned by 180 degrees, would tip the opposite way.
    EXPECT_GT(s.Body().Up().z, 0.15f);
    EXPECT_NEAR(s.Body().Up().x, 0.0f, 0.01f);
    // The chest keeps its facing through the tilt.
    s.Seconds(0.5f);
    // Backward is a yaw of 180 degrees, which points the chest's forward axis along -Z.
    EXPECT_NEAR(glm::dot(s.Body().Forward(), Engine::Vector3(0, 0, -1)), 1.0f, 1e-4f);
}

TEST(TiltBehaviour, CallsBackJustAfterThePeakAndNotAtAllWithoutAPoint) {
    TiltScene s;
    GridObjects::TiltBehaviour& tilt = *s.chest->m_tiltBehaviours[0];
    int calls = 0;
    // Starts the tilt directly, without a move, so the measured time belongs to the tilt alone.
    tilt.TiltObject(Direction::Left, [&] { ++calls; });
    const float seconds = s.RunUntil([&] { return calls == 1; });
    // 0.3 s to the peak and 0.03 s more.
    EXPECT_NEAR(seconds, 0.33f, Testing::kFrameTolerance);

    s.chest->m_tiltBehaviours[0]->m_tiltPoints->m_tiltPointsList.pop_back(); // no Right point any more
    // Taken after the first tilt, so it may already be a pivot. What matters is that the second
    // call leaves it unchanged.
    Engine::Transform* parent = s.Body().Parent();
    tilt.TiltObject(Direction::Right, [&] { ++calls; });
    s.Seconds(1.0f);
    // Still one call after a full second: the second tilt never reports, and the first does not
    // report twice.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.Body().Parent(), parent);
}

} // namespace
} // namespace Tolvane::Scripts
