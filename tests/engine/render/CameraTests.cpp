/*
 * Checks the camera's maths in a left-handed world: projecting world points to pixels, casting
 * rays back from pixels, and building views from a pose. Most tests start from one simple camera
 * whose expected pixels can be worked out by hand. Screen positions have their origin at the
 * bottom left, and z holds the depth in front of the camera.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace Tolvane::Engine::Render {
namespace {

constexpr glm::ivec2 kScreen{540, 960};

// Sits 10 units in front of the origin and looks along +Z. The aspect matches kScreen, so the
// origin lands at its middle: 540 / 2 = 270 and 960 / 2 = 480.
Camera LookingForward() {
    Camera c;
    c.view = LookAtLH({0, 0, -10}, {0, 0, 0});
    c.projection = PerspectiveLH(60.0f, 540.0f / 960.0f, 0.3f, 100.0f);
    return c;
}

TEST(CameraTest, WorldToScreenHasTheOriginBottomLeftAndXRightYUp) {
    const Camera c = LookingForward();
    const glm::vec3 center = WorldToScreenPoint(c, kScreen, {0, 0, 0});
    EXPECT_NEAR(center.x, 270.0f, 1e-3f);
    EXPECT_NEAR(center.y, 480.0f, 1e-3f);
    EXPECT_NEAR(center.z, 10.0f, 1e-4f);
    const glm::vec3 right = WorldToScreenPoint(c, kScreen, {1, 0, 0});
    const glm::vec3 up = WorldToScreenPoint(c, kScreen, {0, 1, 0});
    // This point lies 10 units behind the camera. Its x and y mean little, and the negative z is
    // how a caller can tell.
    const glm::vec3 behind = WorldToScreenPoint(c, kScreen, {0, 0, -20});
    EXPECT_GT(right.x, center.x);
    EXPECT_NEAR(right.y, center.y, 1e-3f);
    EXPECT_GT(up.y, center.y);
    EXPECT_LT(behind.z, 0.0f);
}

TEST(CameraTest, ScreenPointToRayGoesBackThroughTheProjectedPoint) {
    const Camera c = LookingForward();
    for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, -1, 3), glm::vec3(-1.5f, 2.5f, 0.5f)}) {
        const glm::vec3 s = WorldToScreenPoint(c, kScreen, p);
        const Ray ray = ScreenPointToRay(c, kScreen, {s.x, s.y});
        const glm::vec3 toPoint = glm::normalize(p - ray.origin);
        // The dot product of two unit vectors is 1 only when they point the same way, so the ray
        // may start anywhere on the line before the point.
        EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-4f);
    }
}

TEST(CameraTest, ViewportPlacesTheCameraOnPartOfTheTarget) {
    Camera c = LookingForward();
    // Fractions of the target as x, y, width and height. The right half starts at pixel 270 and is
    // 270 wide, so its centre is 270 + 135 = 405; the lower half's centre is 480 / 2 = 240.
    c.viewport = {0.5f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(ViewportPixels(c.viewport, kScreen), glm::ivec4(270, 0, 270, 480));
    const glm::vec3 center = WorldToScreenPoint(c, kScreen, {0, 0, 0});
    EXPECT_NEAR(center.x, 405.0f, 1e-3f);
    EXPECT_NEAR(center.y, 240.0f, 1e-3f);
}

TEST(CameraTest, ViewFromPoseMatchesLookAtAndPositiveYawTurnsForwardTowardRight) {
    // A camera at (0, 0, -10) yawed +90 looks along +X.
    const glm::quat yaw = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Camera posed;
    posed.view = ViewFromPose({0, 0, -10}, yaw);
    Camera looked;
    looked.view = LookAtLH({0, 0, -10}, {1, 0, -10});
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(posed.view[col][row], looked.view[col][row], 1e-5f);
        }
    }
    EXPECT_NEAR(glm::dot(CameraForward(posed), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(CameraPosition(posed), glm::vec3(0, 0, -10)), 0.0f, 1e-4f);
}

TEST(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera c;
    c.view = LookAtLH({0, 0, -10}, {0, 0, 0});
    // A size of 5 shows 10 units over 100 pixels, or 10 pixels a unit: y = 5 lands at 50 + 50 =
    // 100, the top edge, and x = -5 at 0.
    c.projection = OrthographicLH(5.0f, 1.0f, 0.1f, 50.0f);
    EXPECT_NEAR(WorldToScreenPoint(c, {100, 100}, {0, 5, 0}).y, 100.0f, 1e-3f);
    EXPECT_NEAR(WorldToScreenPoint(c, {100, 100}, {-5, 0, 0}).x, 0.0f, 1e-3f);
}

} // namespace
} // namespace Tolvane::Engine::Render
