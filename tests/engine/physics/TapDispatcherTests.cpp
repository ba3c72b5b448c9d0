/*
 * Drives TapDispatcher with injected pointer input and checks which object gets a tap or counts as
 * hovered. Input goes into a HeadlessPlatform and takes effect as frames are stepped; the
 * dispatcher turns the screen point into a ray, casts it into the scene, and looks from the
 * collider that was hit up to a parent with a tap handler. A flag for touches taken by the UI
 * shuts this path off.
 */
#include "engine/camera/CameraRig.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TapDispatcher.h"
#include "engine/platform/HeadlessPlatform.h"

#include <functional>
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
    // The collider sits on a child and the handler on its parent, so a tap only counts if the
    // search climbs the hierarchy.
    SceneObject& part = scene.CreateObject("part", &parent);
    part.GetTransform().SetLocalPosition({0, 0, 5});
    part.AddComponent<BoxCollider>();
    // A camera at the origin looking down +Z; the screen centre sees the part.
    TapDispatcher taps(scene, [](Vector2 p) {
        // Parallel rays along +Z at 100 pixels per unit, with (270, 480) at the origin. That pixel
        // hits the part, while (500, 900) becomes (2.3, 4.2) and misses its half-unit extent.
        return std::optional<TapDispatcher::ScreenRay>(
            TapDispatcher::ScreenRay{{(p.x - 270.0f) / 100.0f, (p.y - 480.0f) / 100.0f, 0.0f}, {0, 0, 1}});
    });

    platform.InjectTap({270, 480});
    platform.StepFrames(3);
    EXPECT_EQ(counter.taps, 1) << "the handler on a parent of the collider gets the tap";

    // Pressed on the part but released beside it, so the two ends do not meet on one collider.
    platform.InjectPointer({270, 480}, true);
    platform.InjectPointer({500, 900}, false);
    platform.StepFrames(3);
    EXPECT_EQ(counter.taps, 1) << "a drag off the collider is no tap";

    taps.SetUiBlocked(true);
    platform.InjectTap({270, 480});
    platform.StepFrames(3);
    EXPECT_EQ(counter.taps, 1) << "touches the UI took never reach the world";
    taps.SetUiBlocked(false);
    // TapAt acts at once, with no frame stepped, and returns whether the tap was handled.
    EXPECT_TRUE(taps.TapAt({270, 480}));
    EXPECT_EQ(counter.taps, 2);
}

// A hovering mouse points at the object a tap would reach; a pressed button, a
// finger or the UI under the pointer points at nothing.
TEST(TapDispatcher, AHoveringMousePointsAtTheObjectATapWouldReach) {
    Scene scene;
    HeadlessPlatform platform(scene);
    SceneObject& parent = scene.CreateObject("piston");
    parent.AddComponent<TapCounter>();
    SceneObject& part = scene.CreateObject("part", &parent);
    part.GetTransform().SetLocalPosition({0, 0, 5});
    part.AddComponent<BoxCollider>();
    // A box without a handler, placed at x = 3 so that pixel 570 reaches it: (570 - 270) / 100 =
    // 3.
    SceneObject& plain = scene.CreateObject("stone");
    plain.GetTransform().SetLocalPosition({3, 0, 5});
    plain.AddComponent<BoxCollider>();
    TapDispatcher taps(scene, [](Vector2 p) {
        return std::optional<TapDispatcher::ScreenRay>(
            TapDispatcher::ScreenRay{{(p.x - 270.0f) / 100.0f, (p.y - 480.0f) / 100.0f, 0.0f}, {0, 0, 1}});
    });
    EXPECT_EQ(taps.Hovered(), nullptr);

    platform.InjectHover({270, 480});
    platform.StepFrame();
    EXPECT_EQ(taps.Hovered(), &parent) << "the handler's object, not the collider's part";
    platform.StepFrame();
    EXPECT_EQ(taps.Hovered(), &parent) << "the mouse stays where it hovers";

    // One way to lose the hover; act changes the input or the UI flag after the piston has been
    // hovered.
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"over a collider without tap handlers",
         [&] {
             platform.InjectHover({570, 480});
         }},
        {"over nothing",
         [&] {
             // Maps to (-2.6, -4.7), clear of both boxes.
             platform.InjectHover({10, 10});
         }},
        {"with the button held",
         [&] {
             platform.InjectPointer({270, 480}, true);
         }},
        {"as a finger",
         [&] {
             // Same place with no button down, but sent as a pointer event rather than a mouse
             // hover.
             platform.InjectPointer({270, 480}, false);
         }},
        {"over the UI",
         [&] {
             platform.InjectHover({270, 480});
             taps.SetUiBlocked(true);
         }},
    };
    for (const Case& c : cases) {
        // Every case starts from a confirmed hover, so a null afterwards can only come from its
        // act.
        platform.InjectHover({270, 480});
        platform.StepFrame();
        ASSERT_EQ(taps.Hovered(), &parent);
        c.act();
        platform.StepFrame();
        EXPECT_EQ(taps.Hovered(), nullptr) << c.what;
        // Undoes what a case may leave behind, a blocked UI or a held button, before the next one
        // begins.
        taps.SetUiBlocked(false);
        platform.InjectPointer({270, 480}, false);
        platform.StepFrame();
    }

    platform.InjectHover({270, 480});
    platform.StepFrame();
    // The mouse has not moved, so the hover must end because of the destruction alone.
    scene.Destroy(parent);
    platform.StepFrame();
    EXPECT_EQ(taps.Hovered(), nullptr) << "a destroyed object is hovered no more";
}
