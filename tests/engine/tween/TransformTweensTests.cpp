/*
 * Runs the engine's transform tweens on real scene objects and checks position, scale and rotation
 * at chosen moments. Each test creates its transforms in the fixture's scene, starts tweens
 * through the engine and advances them with Step. Midway values are compared within a tolerance,
 * while end values of moves, scales, shakes and jumps are mostly compared exactly. Rotations are
 * compared as rotations, since one orientation can be written as different angles or quaternions.
 */
#include "engine/core/Scene.h"
#include "tests/engine/tween/TweenTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Tolvane::Engine;
using namespace Tolvane::Engine::Tweening;
using namespace Tolvane::Engine::Tweening::Testing;

namespace {

class TransformTweens : public ::testing::Test, public TweenFixture {
protected:
    // The scene owns the object, so the returned reference is valid as long as that object lives.
    Transform& NewTransform(const std::string& name, SceneObject* parent = nullptr) {
        return scene.CreateObject(name, parent).GetTransform();
    }
    // The angle is recovered from the stored quaternion, so whole turns are lost: a yaw of 450
    // degrees reads as 90.
    static float Yaw(const Transform& t) { return EulerFromQuat(t.LocalRotation()).y; }
    // A quaternion and its negative describe the same rotation, so the dot product may be near 1
    // or near -1, and the inner fabs accepts both. The dot product is the cosine of half the angle
    // between them, so the default tolerance of 1e-5 lets about 0.5 degrees pass.
    static bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f) {
        return std::fabs(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.0f) < tolerance;
    }

    // As a member of the derived class it is destroyed before the TweenFixture base, so the
    // transforms go first at the end of a test.
    Scene scene;
};

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance) {
    // Each axis is checked on its own, so the tolerance is a box and not a distance. A NaN fails
    // the comparison and is reported as a failure.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(tolerance)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

} // namespace

TEST_F(TransformTweens, AxisMovesOfOneTransformRunSideBySideInWorldAndLocalSpace) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.GetTransform().SetPosition(Vector3(10, 0, 0));
    Transform& t = NewTransform("child", &parent);
    // The three tweens write to one transform, so each must leave the other two axes alone. The
    // world target 12 means local x = 2 under a parent at x = 10.
    engine.MoveX(t, 12.0f, 1.0f).SetEase(Ease::Linear);      // world x
    engine.LocalMoveY(t, 2.0f, 0.5f).SetEase(Ease::Linear);  // local y
    engine.LocalMoveZ(t, -1.0f, 1.0f).SetEase(Ease::Linear); // local z
    // A quarter of the way, world x is 10 + 2 * 0.25 = 10.5 and z is -0.25, while y is already
    // halfway to 2 because it takes only 0.5 s.
    Step(0.25f);
    EXPECT_TRUE(Near(t.Position(), Vector3(10.5f, 1.0f, -0.25f), 1e-5f));
    Step(1.0f);
    EXPECT_TRUE(Near(t.LocalPosition(), Vector3(2.0f, 2.0f, -1.0f), 1e-5f));
    EXPECT_TRUE(Near(t.Position(), Vector3(12.0f, 2.0f, -1.0f), 1e-5f));
}

TEST_F(TransformTweens, MoveAndScaleLandExactlyOnTheirEndValues) {
    Transform& t = NewTransform("t");
    t.SetPosition(Vector3(0.1f, 0.2f, 0.3f));
    // The bounce and back easings do not approach their end evenly, and 1.7, -0.3 and 2.9 have no
    // exact float form. The exact comparison below therefore needs the end value itself to be
    // written, not a start plus a scaled difference.
    engine.Move(t, Vector3(1.7f, -0.3f, 2.9f), 0.3f).SetEase(Ease::OutBounce);
    engine.Scale(t, 0.0f, 0.2f).SetEase(Ease::InBack);
    engine.ScaleY(t, 3.0f, 0.1f); // runs first, then the uniform scale takes over y as well
    // 30 frames make 0.5 s, longer than the longest tween of 0.3 s.
    Step(1.0f / 60.0f, 30);
    EXPECT_EQ(t.Position(), Vector3(1.7f, -0.3f, 2.9f));
    EXPECT_EQ(t.LocalScale(), Vector3(0.0f));
}

TEST_F(TransformTweens, FastRotationTakesTheShortestWay) {
    struct Case {
        float startYaw;
        float endYaw;
        float expectedMidYaw;
    };
    const Case cases[] = {
        {270.0f, 360.0f, 315.0f}, // the grid's quarter turn from Left back to Forward
        {0.0f, 270.0f, 315.0f},   // -90, not +270
        {350.0f, 10.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startYaw);
        // Each case gets a transform of its own, so no earlier rotation affects the start yaw.
        Transform& t = NewTransform("t");
        t.SetLocalEulerAngles(Vector3(0, c.startYaw, 0));
        engine.LocalRotate(t, Vector3(0, c.endYaw, 0), 1.0f).SetEase(Ease::Linear);
        Step(0.5f);
        // Compares angles on a circle. A matching yaw gives 180 whether it is read as -45 or 315:
        // -45 + 360 - 315 + 180 = 180, and 315 + 360 - 315 + 180 = 540, which is 180 modulo 360.
        // Centring on 180 keeps a small error around 0 degrees from jumping to nearly 360.
        EXPECT_NEAR(std::fmod(Yaw(t) + 360.0f - c.expectedMidYaw + 180.0f, 360.0f), 180.0f, 1e-3f);
        Step(0.5f);
        EXPECT_TRUE(SameRotation(t.LocalRotation(), QuatFromEuler(Vector3(0, c.endYaw, 0))));
    }
}

TEST_F(TransformTweens, Beyond360RotationKeepsWholeTurns) {
    Transform& spin = NewTransform("spin");
    // Start and end are the same orientation, so the shortest way would be not to move at all.
    // FastBeyond360 has to interpolate the angle itself.
    engine.LocalRotate(spin, Vector3(0, 360, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Transform& relative = NewTransform("relative");
    relative.SetLocalEulerAngles(Vector3(0, 90, 0));
    engine.LocalRotate(relative, Vector3(0, 1080, 0), 3.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear);
    const float expectedSpin[] = {90.0f, 180.0f, 270.0f};
    for (float yaw : expectedSpin) {
        Step(0.25f);
        EXPECT_NEAR(Yaw(spin), yaw, 1e-3f);
    }
    Step(0.25f);
    // In glm the constructor takes w first, so this is the identity rotation that a full turn
    // returns to.
    EXPECT_TRUE(SameRotation(spin.LocalRotation(), Quaternion(1, 0, 0, 0)));
    Step(0.5f); // 1.5 s of 3 s: 540 degrees on top of 90
    // 90 + 540 = 630 degrees, which reads as 270 once the whole turn is dropped.
    EXPECT_NEAR(Yaw(relative), 270.0f, 1e-3f);
}

TEST_F(TransformTweens, BlendableRotationsOnOneTransformAddUp) {
    // Two quarter turns that overlap, as when the player swipes twice quickly,
    // on an object tilted in its parent: the turns are about the vertical.
    Transform& t = NewTransform("t");
    t.SetLocalEulerAngles(Vector3(10, 0, 0));
    engine.BlendableLocalRotateBy(t, Vector3(0, 90, 0), 0.4f).SetEase(Ease::Linear);
    Step(0.1f); // first at 22.5
    engine.BlendableLocalRotateBy(t, Vector3(0, 90, 0), 0.4f).SetEase(Ease::OutBack);
    Step(0.1f); // first at 45, second starts with 0.1 s
    // The second turn has run 0.1 s of its 0.4 s, hence 0.25. The two shares are added, so a tween
    // writing an absolute rotation would wipe out the other's part.
    const float secondAt = 90.0f * Evaluate(Ease::OutBack, 0.25f);
    EXPECT_NEAR(Yaw(t), 45.0f + secondAt, 1e-3f);
    // Brings the total to 0.7 s. The first turn ends at 0.4 s and the second at 0.5 s, so both
    // have finished and the yaw is 90 + 90.
    Step(0.1f, 5);
    const Vector3 euler = EulerFromQuat(t.LocalRotation());
    EXPECT_NEAR(euler.x, 10.0f, 1e-3f) << "the tilt is kept";
    EXPECT_NEAR(euler.y, 180.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

TEST_F(TransformTweens, BlendableMovesAddUpWithOtherMoves) {
    Transform& t = NewTransform("t");
    t.SetLocalPosition(Vector3(1, 0, 0));
    engine.BlendableLocalMoveBy(t, Vector3(0, 0.1f, 0), 0.2f);
    engine.BlendableLocalMoveBy(t, Vector3(2, 0, 0), 0.5f).SetEase(Ease::InOutBack);
    engine.LocalMoveZ(t, 3.0f, 0.3f); // an absolute move of another axis at the same time
    Step(0.05f, 3);
    // Added at 0.15 s, while the first upward move still has 0.05 s to go, so two tweens change y
    // at once. Their offsets cancel: 0.1 - 0.1 = 0. On x the result is 1 + 2 = 3.
    engine.BlendableLocalMoveBy(t, Vector3(0, -0.1f, 0), 0.1f).SetEase(Ease::OutBounce);
    Step(0.05f, 20);
    EXPECT_TRUE(Near(t.LocalPosition(), Vector3(3.0f, 0.0f, 3.0f), 1e-5f));
}

TEST_F(TransformTweens, RelativeMoveIsAnOffsetFromTheStartPosition) {
    Transform& t = NewTransform("t");
    t.SetLocalPosition(Vector3(1, 2, 3));
    engine.LocalMove(t, Vector3(0, 0, 1), 0.5f).SetRelative();
    t.SetLocalPosition(Vector3(5, 5, 5)); // before the start: the offset applies to this
    Step(1.0f);
    // Taking the start when the tween was created would give (1, 2, 4) instead.
    EXPECT_EQ(t.LocalPosition(), Vector3(5, 5, 6));
}

TEST_F(TransformTweens, ShakeMovesWithinItsStrengthAndEndsExactlyAtRest) {
    // The failure shake: 0.5 s, strength (0.1, 0, 0), vibrato 10, no randomness, fading out.
    Transform& t = NewTransform("piston");
    const Vector3 rest(0.3f, 0.7f, -1.1f);
    t.SetLocalPosition(rest);
    bool sawPositive = false;
    bool sawNegative = false;
    float largest = 0.0f;
    engine.ShakePosition(t, 0.5f, Vector3(0.1f, 0, 0), 10, 0.0f, true).SetEase(Ease::OutQuint).OnUpdate([&] {
        // Measured in the update callback, so every frame of the shake is checked and not just the
        // last one. An axis with zero strength must not move at all, hence the exact comparisons.
        const Vector3 offset = t.LocalPosition() - rest;
        EXPECT_EQ(offset.y, 0.0f);
        EXPECT_EQ(offset.z, 0.0f);
        largest = std::max(largest, std::fabs(offset.x));
        // The threshold of 0.01 is a tenth of the strength, so rounding noise does not count as
        // movement.
        sawPositive = sawPositive || offset.x > 0.01f;
        sawNegative = sawNegative || offset.x < -0.01f;
    });
    Step(1.0f / 60.0f, 40);
    EXPECT_TRUE(sawPositive && sawNegative) << "it shakes both ways";
    // The small allowance covers rounding when the offset is recovered by subtracting rest.
    EXPECT_LE(largest, 0.1f + 1e-6f);
    EXPECT_EQ(t.LocalPosition(), rest);
}

TEST_F(TransformTweens, EveryShakeAndPunchReturnsToRest) {
    Transform& t = NewTransform("t");
    const Vector3 position(1, 2, 3);
    const Vector3 scale(1.5f, 1.0f, 0.5f);
    const Quaternion rotation = QuatFromEuler(Vector3(20, 130, 5));
    t.SetLocalPosition(position);
    t.SetLocalScale(scale);
    t.SetLocalRotation(rotation);
    // Read back from the transform, so that later comparisons use the rotation as it is stored.
    const Quaternion storedRotation = t.LocalRotation();

    // The three shakes run together on one transform but on separate channels, and each has to
    // restore its own.
    engine.ShakePosition(t, 3.0f, Vector3(0.1f), 100, 90.0f, true).SetEase(Ease::InSine);
    engine.ShakeRotation(t, 1.0f, Vector3(15.0f), 10, 90.0f, false);
    engine.ShakeScale(t, 0.7f, Vector3(0.2f), 12, 45.0f, true);
    bool moved = false;
    float largest = 0.0f;
    engine.DelayedCall(0.0f, [] {}).OnUpdate([&] {}); // keeps the pass busy; harmless
    // Used as a probe that looks at the position on each of its updates. It runs for 2 s, inside
    // the 3 s of the position shake, so it samples the shake while that is still going.
    Tween watch = engine.Value(0.0f, 1.0f, 2.0f, [&](float) {
        const Vector3 offset = t.LocalPosition() - position;
        largest = std::max({largest, std::fabs(offset.x), std::fabs(offset.y), std::fabs(offset.z)});
        moved = moved || glm::length(offset) > 1e-3f;
    });
    // 120 frames make 4 s, past the end of the longest shake.
    Step(1.0f / 30.0f, 120);
    EXPECT_TRUE(moved);
    EXPECT_LE(largest, 0.1f + 1e-6f) << "each axis stays within its strength";
    EXPECT_EQ(t.LocalPosition(), position);
    EXPECT_EQ(t.LocalScale(), scale);
    EXPECT_TRUE(SameRotation(t.LocalRotation(), storedRotation, 1e-6f));

    engine.PunchScale(t, Vector3(0.2f), 0.2f, 10, 1.0f).SetEase(Ease::InBack);
    engine.PunchPosition(t, Vector3(0, 1, 0), 0.5f, 6, 0.5f);
    engine.PunchRotation(t, Vector3(0, 0, 30), 0.4f);
    Step(0.1f);
    // Makes sure the punch really displaces the transform; otherwise the checks for returning to
    // rest would prove nothing.
    EXPECT_NE(t.LocalPosition(), position);
    Step(0.1f, 10);
    EXPECT_EQ(t.LocalPosition(), position);
    EXPECT_EQ(t.LocalScale(), scale);
    EXPECT_TRUE(SameRotation(t.LocalRotation(), storedRotation, 1e-6f));

    // Completing a shake half-way also leaves it at rest.
    Tween shake = engine.ShakePosition(t, 1.0f, Vector3(1.0f));
    Step(0.3f);
    // Cut off at 0.3 s of 1 s, the shake is likely away from rest, so completing it must write the
    // rest position.
    shake.Complete();
    EXPECT_EQ(t.LocalPosition(), position);
}

TEST_F(TransformTweens, JumpArcsOverTheStraightLineAndLandsOnTheEndPoint) {
    Transform& t = NewTransform("t");
    engine.Jump(t, Vector3(4, 0, 2), 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    Transform& twice = NewTransform("twice");
    engine.Jump(twice, Vector3(4, 0, 0), 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    // The arc is a parabola over the straight line, with height 4 * h * p * (1 - p). For t that is
    // 4 * 2 * 0.25 * 0.75 = 1.5. The second transform splits the time over two jumps, so 0.25 s is
    // the middle of its first one and it is at its full height of 1.
    Step(0.25f);
    EXPECT_TRUE(Near(t.Position(), Vector3(1.0f, 1.5f, 0.5f), 1e-5f));
    EXPECT_NEAR(twice.Position().y, 1.0f, 1e-5f) << "top of the first of two jumps";
    Step(0.25f);
    EXPECT_TRUE(Near(t.Position(), Vector3(2.0f, 2.0f, 1.0f), 1e-5f));
    EXPECT_NEAR(twice.Position().y, 0.0f, 1e-5f) << "touching down between the jumps";
    Step(0.5f);
    EXPECT_EQ(t.Position(), Vector3(4, 0, 2));
    EXPECT_EQ(twice.Position(), Vector3(4, 0, 0));
}

TEST_F(TransformTweens, PathPassesItsWaypointsInOrderAndPausesExactlyAtOne) {
    Transform& walker = NewTransform("walker");
    const std::vector<Vector3> points{{2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    std::vector<int> reached;
    std::vector<Vector3> where;
    // Declared on its own first because the waypoint callback captures it by reference and pauses
    // through it.
    Tween path;
    path = engine.LocalPath(walker, points, 3.0f, PathOptions{.closed = true, .orientToPath = true})
               .SetEase(Ease::Linear)
               .OnWaypoint([&](int index) {
                   // The index counts the given points, not the starting position. Closing the
                   // path adds a leg back to the start, and reaching that is not reported.
                   reached.push_back(index);
                   where.push_back(walker.LocalPosition());
                   if (index == 1) {
                       path.Pause();
                   }
               });
    // 3.1 s would be enough to finish the 3 s path, so the list ending at 1 shows that the pause
    // held.
    Step(0.1f, 31);
    // ASSERT stops the test here on a mismatch, because where[0] below would be out of range if
    // nothing had been reached.
    ASSERT_EQ(reached, (std::vector<int>{0, 1}));
    EXPECT_TRUE(Near(where[0], points[0], 1e-4f));
    // A step can pass beyond the waypoint, so the rest of that step has to be dropped when the
    // callback pauses.
    EXPECT_TRUE(Near(walker.LocalPosition(), points[1], 1e-4f)) << "paused exactly at the waypoint";
    const float pausedAt = path.Elapsed();
    Step(0.1f, 5);
    EXPECT_TRUE(Near(walker.LocalPosition(), points[1], 1e-4f));
    path.Play();
    Step(0.1f);
    EXPECT_NEAR(path.Elapsed(), pausedAt + 0.1f, 1e-4f) << "resumes from where it stopped";
    Step(0.1f, 30);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(path.IsActive());
    EXPECT_TRUE(Near(walker.LocalPosition(), Vector3(0.0f), 1e-5f)) << "a closed path ends where it began";
}

TEST_F(TransformTweens, PathOrientsTheMoverAlongItsWay) {
    Transform& straight = NewTransform("straight");
    engine.Path(straight, {{2, 0, 0}, {5, 0, 0}}, 1.0f, PathOptions{.orientToPath = true});
    Transform& corner = NewTransform("corner");
    engine.Path(corner, {{2, 0, 0}, {2, 0, 2}}, 2.0f, PathOptions{.orientToPath = true})
        .SetEase(Ease::Linear);
    Step(0.1f);
    EXPECT_TRUE(Near(straight.Forward(), Vector3(1, 0, 0), 1e-4f));
    // A dot product of 0.95 between unit vectors allows about 18 degrees off the axis, leaving
    // room for the heading to turn gradually near the corner.
    EXPECT_GT(glm::dot(corner.Forward(), Vector3(1, 0, 0)), 0.95f) << "heading along the first leg";
    Step(0.1f, 18);
    EXPECT_GT(glm::dot(corner.Forward(), Vector3(0, 0, 1)), 0.95f) << "heading along the second leg";
    Step(0.1f);
    EXPECT_GT(glm::dot(corner.Forward(), Vector3(0, 0, 1)), 0.95f) << "keeps its heading at the end";
    EXPECT_EQ(corner.Position(), Vector3(2, 0, 2));
    EXPECT_EQ(straight.Position(), Vector3(5, 0, 0));
}

TEST_F(TransformTweens, LookAtTurnsForwardTowardThePoint) {
    Transform& fish = NewTransform("fish");
    // Off the origin on purpose: the direction must be the point minus the position, (0, 0, -6),
    // which normalises to (0, 0, -1). Using the point itself as a direction would give about (0.2,
    // 0, -0.98).
    fish.SetPosition(Vector3(1, 0, 1));
    engine.LookAt(fish, Vector3(1, 0, -5), 0.2f);
    Step(0.1f, 3);
    EXPECT_TRUE(Near(fish.Forward(), Vector3(0, 0, -1), 1e-5f));
}
