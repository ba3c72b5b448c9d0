/*
 * Checks ray casts against box colliders, from a plain nearest-hit query to a ray built from a
 * screen point. Boxes take position, rotation and scale from their object's transform, and a hit
 * gives back the collider and its distance. The last test chains camera and physics: a world point
 * is projected to the screen and the ray back through that pixel must hit the object there.
 */
#include "engine/camera/CameraRig.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

using namespace Tolvane::Engine;

TEST(Physics, RayHitsTheNearestActiveBox) {
    Scene scene;
    SceneObject& near = scene.CreateObject("near");
    near.GetTransform().SetPosition({0, 0, 5});
    near.AddComponent<BoxCollider>();
    SceneObject& far = scene.CreateObject("far");
    far.GetTransform().SetPosition({0, 0, 10});
    far.AddComponent<BoxCollider>();

    auto hit = Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), &near);
    // The default box has a side of 1, so the face of the near one lies at 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);

    // With the nearer object inactive, the same ray must pass through to the one behind it.
    near.SetActive(false);
    hit = Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), &far);
    EXPECT_FALSE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, -1})) << "boxes behind the ray are missed";
}

TEST(Physics, RotatedAndScaledBoxes) {
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    o.GetTransform().SetPosition({3, 0, 0});
    o.GetTransform().SetLocalEulerAngles({0, 45, 0});
    o.GetTransform().SetLocalScale({2, 2, 2});
    auto& box = o.AddComponent<BoxCollider>();
    const auto t = Physics::IntersectBox(box, {0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(t);
    // The direction has unit length, so the result is a distance: 3 - 1.414, about 1.586.
    EXPECT_NEAR(*t, 3.0f - std::sqrt(2.0f), 1e-3f) << "a 2-unit box turned 45 degrees reaches sqrt(2) out";
}

TEST(Physics, ScreenPointThroughCameraFindsTheObjectItShows) {
    Scene scene;
    SceneObject& cameraObject = scene.CreateObject("camera");
    cameraObject.GetTransform().SetPosition({0, 5, -5});
    cameraObject.GetTransform().LookAt({0, 0, 0});
    auto& camera = cameraObject.AddComponent<CameraComponent>();
    SceneObject& target = scene.CreateObject("target");
    target.AddComponent<BoxCollider>();

    const Vector2 viewport{540, 960};
    const Vector3 screen = camera.WorldToScreenPoint({0, 0, 0}, viewport);
    // The camera looks straight at the origin, so that point projects to the middle of the 540 ×
    // 960 viewport.
    EXPECT_NEAR(screen.x, 270.0f, 0.5f);
    EXPECT_NEAR(screen.y, 480.0f, 0.5f);
    const auto ray = camera.ScreenPointToRay({screen.x, screen.y}, viewport);
    const auto hit = Physics::Raycast(scene, ray.origin, ray.direction);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), &target);
    // A ray through a corner pixel passes well beside the box at the centre of the view.
    EXPECT_FALSE(Physics::Raycast(scene, camera.ScreenPointToRay({5, 5}, viewport).origin,
                                  camera.ScreenPointToRay({5, 5}, viewport).direction));
}
