// The swipe handler of a level: it adopts the level camera and turns it a
// quarter around the level's centre for each horizontal swipe.

#include "engine/camera/CameraRig.h"
#include "game/input/InputController.h"
#include "game/levels/play/SwipeRotateHandler.h"
#include "game/presentation/camera/CameraController.h"
#include "tests/game/levels/play/PlayFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace Tolvane::Scripts {
namespace {

using Enums::SwipeDirection;
using Testing::PlayScene;

// A level of two layers; a target keeps the file valid.
std::string TwoLayers(int topSize, int lowerSize) {
    // Each raw string closes just before a size and reopens after it. TwoLayers(6, 4) gives a
    // first layer of size 6 holding only the target and a second layer of size 4 filled with
    // GrassObject.
    return R"({ "format": 1, "name": "Turntable", "biome": "Plains", "layers": [
        { "size": )" +
           std::to_string(topSize) + R"(, "objects": [ { "kind": "TargetObject", "row": 0, "column": 0 } ] },
        { "size": )" +
           std::to_string(lowerSize) + R"(, "fill": "GrassObject" } ] })";
}

// Heading of a rotation about the vertical axis, in degrees: where it turns +Z.
float Heading(const Engine::Quaternion& rotation) {
    const Engine::Vector3 forward = rotation * Engine::Vector3(0.0f, 0.0f, 1.0f);
    // x goes in first, so +Z has heading 0 and +X has heading 90. The result lies in [-180, 180],
    // and a half turn may come out at either end, so headings are compared through AngleBetween
    // and not directly.
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// Difference of two headings brought into [-180, 180].
float AngleBetween(float a, float b) {
    // remainder rounds the quotient to the nearest whole turn. For 180 and -180 the difference of
    // 360 becomes 0, and for -179.99 and 180 the difference of -359.99 becomes 0.01.
    return std::remainder(a - b, 360.0f);
}

// Holds copies, so a pose taken earlier stays as it was while the transform it came from moves on.
struct Pose {
    Engine::Vector3 position;
    Engine::Quaternion rotation;
};

Pose WorldPose(const Engine::Transform& t) {
    return {t.Position(), t.Rotation()};
}

void ExpectSamePose(const Pose& actual, const Pose& expected) {
    EXPECT_NEAR(glm::distance(actual.position, expected.position), 0.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, and their dot product is -1. The
    // absolute value lets either sign pass.
    EXPECT_NEAR(std::fabs(glm::dot(actual.rotation, expected.rotation)), 1.0f, 1e-5f);
}

// The pose `start` takes when turned by `degrees` about the vertical axis through `centre`.
Pose Orbited(const Pose& start, const Engine::Vector3& centre, float degrees) {
    const Engine::Quaternion turn = Engine::QuatFromEuler(Engine::Vector3(0.0f, degrees, 0.0f));
    // The offset from the centre is turned and added back, so the distance to the centre is kept.
    // With centre (3, 0, 3) and a start at (3, 5, -5), the offset (0, 5, -8) turns by 90 degrees
    // into (-8, 5, 0), which gives (-5, 5, 3). The turn multiplies from the left because it
    // happens about the world's axis, not the camera's own.
    return {centre + turn * (start.position - centre), turn * start.rotation};
}

// A six-wide level, built, with the level camera's pose from before it was built.
struct SwipeLevel {
    // The members below initialise in the order they are declared, and each uses what stands above
    // it. The scene must stay first.
    PlayScene play{TwoLayers(6, 6)};
    Engine::Transform& camera = play.Resolve<Controllers::CameraController>()
                                    .GetCameraPlacement(Enums::CameraPlace::MainGame)
                                    .VirtualCamera->GetTransform();
    // Must stay above `level`: Start() builds the level, which takes the camera over, and this
    // copy has to show the camera before that.
    Pose cameraBefore = WorldPose(camera);
    LevelObject& level = play.Start();
    SwipeRotateHandler& handler = *level.SwipeHandler();
    Engine::Event<SwipeDirection>& onSwipe = play.Resolve<Controllers::InputController>().OnSwipe;

    float HandlerHeading() const { return Heading(handler.GetTransform().Rotation()); }
};

// ------------------------------------------------------------------ placement

struct CentreCase {
    int topSize;
    int lowerSize;
    // Expected x and z of the handler, which is half of topSize.
    float centre;
};
void PrintTo(const CentreCase& c, std::ostream* os) {
    *os << c.topSize << " over " << c.lowerSize;
}

class SwipeHandlerCentre : public ::testing::TestWithParam<CentreCase> {};

TEST_P(SwipeHandlerCentre, SitsAtTheMiddleOfTheFirstLayerUnderTheLevel) {
    const CentreCase c = GetParam();
    PlayScene play(TwoLayers(c.topSize, c.lowerSize));
    LevelObject& level = play.Start();
    SwipeRotateHandler* handler = level.SwipeHandler();
    // An ASSERT, because the next line dereferences the pointer and the test cannot go on without
    // it.
    ASSERT_NE(handler, nullptr);
    const Engine::Transform& t = handler->GetTransform();
    EXPECT_NEAR(glm::distance(t.Position(), Engine::Vector3(c.centre, 0.0f, c.centre)), 0.0f, 1e-5f);
    // The quaternion is given w first, so this is the identity: the handler starts unturned.
    EXPECT_NEAR(std::fabs(glm::dot(t.Rotation(), Engine::Quaternion(1, 0, 0, 0))), 1.0f, 1e-6f);
    EXPECT_EQ(t.Parent(), &level.GetTransform());
    EXPECT_FALSE(handler->IsRotating());
}

// The unequal sizes show which layer decides. For 6 over 4 the second layer would give 2.0 instead
// of 3.0, and for 3 over 6 it would give 3.0 instead of 1.5.
INSTANTIATE_TEST_SUITE_P(Sizes, SwipeHandlerCentre,
                         ::testing::Values(CentreCase{6, 6, 3.0f}, CentreCase{6, 4, 3.0f},
                                           CentreCase{3, 6, 1.5f}));

// The camera becomes a child of the handler, so turning the handler carries it round. Its world
// pose must survive the change of parent, or the view would jump when the level starts.
TEST(SwipeRotateHandler, AdoptsTheLevelCameraKeepingItsWorldPose) {
    SwipeLevel s;
    EXPECT_EQ(s.camera.Parent(), &s.handler.GetTransform());
    ExpectSamePose(WorldPose(s.camera), s.cameraBefore);
    // A few frames later (the brain, the level's appearance) it is still where it was.
    s.play.Frames(5);
    ExpectSamePose(WorldPose(s.camera), s.cameraBefore);
}

// ------------------------------------------------------------------ swipes

struct TurnCase {
    SwipeDirection direction;
    // Signed change of heading, positive from +Z towards +X.
    float degrees;
};
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << Engine::EnumName(c.direction);
}

class SwipeTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SwipeTurn, AHorizontalSwipeTurnsTheViewAQuarterInFourTenthsOfASecond) {
    const TurnCase c = GetParam();
    SwipeLevel s;
    const Engine::Vector3 centre = s.handler.GetTransform().Position();
    s.onSwipe.Invoke(c.direction);
    EXPECT_TRUE(s.handler.IsRotating());
    // Checks both sides of the end of the turn: at 0.35 s it must still run, and after 0.1 s more,
    // at 0.45 s, it must be over.
    s.play.Seconds(0.35);
    EXPECT_TRUE(s.handler.IsRotating()) << "the turn lasts 0.4 s";
    s.play.Seconds(0.1);
    EXPECT_FALSE(s.handler.IsRotating());
    EXPECT_NEAR(AngleBetween(s.HandlerHeading(), c.degrees), 0.0f, 0.01f);
    // Compares the whole pose with one worked out independently of the handler, so a camera that
    // turned on the spot without moving round the centre would fail.
    ExpectSamePose(WorldPose(s.camera), Orbited(s.cameraBefore, centre, c.degrees));
    // The handler stays where it is; only its heading changes.
    EXPECT_NEAR(glm::distance(s.handler.GetTransform().Position(), centre), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Directions, SwipeTurn,
                         ::testing::Values(TurnCase{SwipeDirection::Right, 90.0f},
                                           TurnCase{SwipeDirection::Left, -90.0f}),
                         [](const auto& info) {
                             return std::string(Engine::EnumName(info.param.direction));
                         });

TEST(SwipeRotateHandler, VerticalSwipesDoNothing) {
    SwipeLevel s;
    for (SwipeDirection direction : {SwipeDirection::Up, SwipeDirection::Down}) {
        s.onSwipe.Invoke(direction);
        EXPECT_FALSE(s.handler.IsRotating()) << Engine::EnumName(direction);
    }
    // Longer than a whole turn, so a turn that had started unnoticed would show in the heading and
    // the camera by now.
    s.play.Seconds(0.6);
    EXPECT_NEAR(AngleBetween(s.HandlerHeading(), 0.0f), 0.0f, 1e-3f);
    ExpectSamePose(WorldPose(s.camera), s.cameraBefore);
}

TEST(SwipeRotateHandler, ASwipeDuringARunningTurnIsIgnored) {
    SwipeLevel s;
    const Engine::Vector3 centre = s.handler.GetTransform().Position();
    s.onSwipe.Invoke(SwipeDirection::Right);
    s.play.Seconds(0.1);
    ASSERT_TRUE(s.handler.IsRotating());
    s.onSwipe.Invoke(SwipeDirection::Right);
    s.play.Seconds(0.1);
    s.onSwipe.Invoke(SwipeDirection::Right);
    // Long enough for the rest of the first turn and for two more. If the later swipes were queued
    // instead of dropped, the heading would end at 270 and not at 90.
    s.play.Seconds(1.0);
    EXPECT_FALSE(s.handler.IsRotating());
    EXPECT_NEAR(AngleBetween(s.HandlerHeading(), 90.0f), 0.0f, 0.01f);
    ExpectSamePose(WorldPose(s.camera), Orbited(s.cameraBefore, centre, 90.0f));
}

TEST(SwipeRotateHandler, TwoRightSwipesInARowTurnTheViewHalfAround) {
    SwipeLevel s;
    const Engine::Vector3 centre = s.handler.GetTransform().Position();
    s.onSwipe.Invoke(SwipeDirection::Right);
    s.play.Seconds(0.5);
    // The second swipe counts only once the first turn is over. If it were still running, the
    // swipe would be ignored and the checks below would fail for a misleading reason.
    ASSERT_FALSE(s.handler.IsRotating());
    s.onSwipe.Invoke(SwipeDirection::Right);
    EXPECT_TRUE(s.handler.IsRotating());
    s.play.Seconds(0.5);
    EXPECT_FALSE(s.handler.IsRotating());
    EXPECT_NEAR(AngleBetween(s.HandlerHeading(), 180.0f), 0.0f, 0.01f);
    ExpectSamePose(WorldPose(s.camera), Orbited(s.cameraBefore, centre, 180.0f));
    // Looking from the opposite side: the camera's offset from the centre is mirrored.
    const Engine::Vector3 before = s.cameraBefore.position - centre;
    // A half turn about the vertical axis negates x and z and leaves the height alone, so this
    // checks the result without going through Orbited.
    const Engine::Vector3 after = s.camera.Position() - centre;
    EXPECT_NEAR(after.x, -before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    EXPECT_NEAR(after.z, -before.z, 1e-4f);
}

// ------------------------------------------------------------------ destruction

class SwipeHandlerDestroyed : public ::testing::TestWithParam<bool> {};

TEST_P(SwipeHandlerDestroyed, StopsListeningToSwipes) {
    const bool midTurn = GetParam();
    SwipeLevel s;
    // Subscriptions are looked up by the handler's address. After the level is destroyed the
    // pointer is only compared and never followed.
    const void* key = &s.handler;
    EXPECT_EQ(s.onSwipe.CountOf(key), 1u);
    // With a turn under way there is also a running movement that has to end with the handler, not
    // just the subscription.
    if (midTurn) {
        s.onSwipe.Invoke(SwipeDirection::Right);
        s.play.Seconds(0.1);
        ASSERT_TRUE(s.handler.IsRotating());
    }
    // The level goes as a reset or leaving does: the camera is detached first.
    s.play.Game().DestroyLevelImmediately();
    s.play.Frames(1);
    // (Raising the event at a handler still subscribed would reach freed memory.)
    ASSERT_EQ(s.onSwipe.CountOf(key), 0u);
    // The camera is not destroyed with the level. It stays in the scene without a parent.
    EXPECT_EQ(s.camera.Parent(), nullptr);
    // Taken after the destruction and not compared with cameraBefore, because in the MidTurn case
    // the camera is left part way round.
    const Pose left = WorldPose(s.camera);

    s.onSwipe.Invoke(SwipeDirection::Right);
    s.onSwipe.Invoke(SwipeDirection::Left);
    // Long enough for a whole turn, so a swipe that still had an effect would have moved the
    // camera away from `left`.
    s.play.Seconds(0.6);
    ExpectSamePose(WorldPose(s.camera), left);
}

INSTANTIATE_TEST_SUITE_P(AtRestOrTurning, SwipeHandlerDestroyed, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MidTurn" : "AtRest"; });

} // namespace
} // namespace Tolvane::Scripts
