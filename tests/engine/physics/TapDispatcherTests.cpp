#include "engine/camera/CameraRig.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TapDispatcher.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

using namespace Tolvane::Engine;

namespace {
struct TapCounter : Component, ITapHandler {
    int taps = 0;
    void OnTap() override { ++taps; }
};
} // namespace

TEST(TapDispatcher, PressAndReleaseOnTheSameColliderIsATap) {
    Scene scene;
    HeadlessPlatform platform(scene);
    SceneObject& parent = scene.CreateObject("piston");
    auto& counter = parent.AddComponent<TapCounter>();
    SceneObject& part = scene.CreateObject("part", &parent);
    part.GetTransform().SetLocalPosition({0, 0, 5});
    part.AddComponent<BoxCollider>();
    // A camera at the origin looking down +Z; the screen centre sees the part.
    TapDispatcher taps(scene, [](Vector2 p) {
        return std::optional<TapDispatcher::ScreenRay>(
            TapDispatcher::ScreenRay{{(p.x - 270.0f) / 100.0f, (p.y - 480.0f) / 100.0f, 0.0f}, {0, 0, 1}});
    });

    platform.InjectTap({270, 480});
    platform.StepFrames(3);
    EXPECT_EQ(counter.taps, 1) << "the handler on a parent of the collider gets the tap";

    platform.InjectPointer({270, 480}, true);
    platform.InjectPointer({500, 900}, false);
    platform.StepFrames(3);
    EXPECT_EQ(counter.taps, 1) << "a drag off the collider is no tap";

    taps.SetUiBlocked(true);
    platform.InjectTap({270, 480});
    platform.StepFrames(3);
    EXPECT_EQ(counter.taps, 1) << "touches the UI took never reach the world";
    taps.SetUiBlocked(false);
    EXPECT_TRUE(taps.TapAt({270, 480}));
    EXPECT_EQ(counter.taps, 2);
}
