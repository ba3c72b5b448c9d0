/*
 * Pins down how Transform turns angles into axes, carries a pose across a change of parent, and
 * orders siblings. Every test builds its own Scene and takes transforms by reference from objects
 * that scene created, so no state passes between tests. Expected values are worked out by hand for
 * a yaw that turns +Z toward +X.
 */
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using namespace Tolvane::Engine;

namespace {
// Compares axis by axis with an absolute tolerance, so a failure shows which component is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Transform, PositiveYawTurnsForwardTowardRight) {
    Scene scene;
    Transform& t = scene.CreateObject("o").GetTransform();
    t.SetLocalEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
}

TEST(Transform, EulerReadBackIsInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Out-of-range angles wrap by whole turns: -90 + 360 = 270 and 450 - 360 = 90. The {6, 180, 0}
    // row also needs the same triple back, not the equal rotation {174, 0, 180}.
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}},   {{0, 450, 0}, {0, 90, 0}},  {{30, 0, 0}, {30, 0, 0}},
        {{-10, 0, 0}, {350, 0, 0}},   {{6, 180, 0}, {6, 180, 0}}, {{0, 0, -45}, {0, 0, 315}},
        {{20, 45, 10}, {20, 45, 10}},
    };
    Scene scene;
    Transform& t = scene.CreateObject("o").GetTransform();
    for (const auto& c : cases) {
        t.SetLocalEulerAngles(c.in);
        const Vector3 e = t.LocalEulerAngles();
        ExpectNear(e, c.out, 1e-2f);
        EXPECT_GE(e.y, 0.0f);
        EXPECT_LT(e.y, 360.0f);
    }
}

TEST(Transform, TiltAppliesAfterYaw) {
    // A (6, 0, 0) tilt on an object facing Right tips its forward axis down toward +X.
    Scene scene;
    Transform& t = scene.CreateObject("o").GetTransform();
    t.SetLocalEulerAngles({6, 90, 0});
    // Forward should be (cos 6°, -sin 6°, 0), about (0.995, -0.105, 0). Tilting about the world X
    // axis after the yaw would leave it at (1, 0, 0), and the check on y would fail.
    const Vector3 f = t.Forward();
    EXPECT_GT(f.x, 0.99f);
    EXPECT_LT(f.y, 0.0f);
}

TEST(Transform, ParentingKeepsOrResetsWorldPose) {
    Scene scene;
    Transform& parent = scene.CreateObject("p").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = scene.CreateObject("c").GetTransform();
    child.SetPosition({10, 0, 2});

    // With true the world pose is kept and the local one recomputed: the offset (0, 0, 2) turned
    // back by the yaw is (-2, 0, 0), and the parent's scale of 2 halves it to (-1, 0, 0).
    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {10, 0, 2});
    ExpectNear(child.LocalPosition(), {-1, 0, 0});
    ExpectNear(child.LossyScale(), {1, 1, 1});

    child.SetParent(nullptr, true);
    ExpectNear(child.Position(), {10, 0, 2});

    child.SetLocalPosition({1, 0, 0});
    // With false the local numbers stay and the world pose moves: (1, 0, 0) scaled to 2 and yawed
    // is (0, 0, -2), added to the parent's (10, 0, 0).
    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), {1, 0, 0});
    ExpectNear(child.Position(), {10, 0, -2});
}

TEST(Transform, RefusesCycles) {
    Scene scene;
    Transform& a = scene.CreateObject("a").GetTransform();
    // b starts as a child of a, so putting a under b would close a loop.
    Transform& b = scene.CreateObject("b", &a.Object()).GetTransform();
    EXPECT_THROW(a.SetParent(&b), std::invalid_argument);
}

TEST(Transform, SiblingIndexReorders) {
    Scene scene;
    SceneObject& p = scene.CreateObject("p");
    SceneObject& a = scene.CreateObject("a", &p);
    SceneObject& b = scene.CreateObject("b", &p);
    SceneObject& c = scene.CreateObject("c", &p);
    // Moving c to the front shifts the others back by one, so b goes from index 1 to 2.
    c.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(p.Children(), (std::vector<SceneObject*>{&c, &a, &b}));
    EXPECT_EQ(b.GetTransform().SiblingIndex(), 2);
}
