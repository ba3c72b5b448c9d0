/*
 * Checks that the receiver component passes named animation events on to its subscribers. In the
 * first test the event comes from a clip that an animator plays on the same object; in the second
 * it is raised by a direct call, with no animator there at all.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Clip.h"
#include "engine/core/Scene.h"
#include "game/frame/AnimatorEventReceiver.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Tolvane;
using Scripts::AnimatorEventReceiver;

TEST(AnimatorEventReceiver, RaisesTheEventsOfTheAnimatorOnItsObject) {
    Engine::Scene scene;
    auto walk = std::make_shared<Engine::Anim::Clip>("Walk", true);
    walk->SetLength(1.0f);
    walk->AddEvent(0.5f, "WalkSound");
    auto controller = std::make_shared<Engine::Anim::AnimatorController>();
    controller->AddNode("Walk", walk);

    Engine::SceneObject& figure = scene.CreateObject("Figure");
    auto& receiver =
        figure.AddComponent<AnimatorEventReceiver>(); // before the animator: order does not matter
    figure.AddComponent<Engine::Anim::Animator>().SetController(controller);
    std::vector<std::string> heard;
    const auto token =
        receiver.OnAnimationEventInvoked.Subscribe([&heard](const std::string& n) { heard.push_back(n); });

    // The event sits at 0.5 s in a looping clip of 1 s, so 1.5 s of play meets it at 0.5 and again
    // at 1.5.
    for (int i = 0; i < 16; ++i) {
        scene.RunFrame(0.1f); // entry, then 1.5 s
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"WalkSound", "WalkSound"}));

    receiver.OnAnimationEventInvoked.Unsubscribe(token);
    // Another full second holds one more WalkSound, so a subscription that survived would raise
    // the count to three.
    for (int i = 0; i < 10; ++i) {
        scene.RunFrame(0.1f);
    }
    EXPECT_EQ(heard.size(), 2u);
}

TEST(AnimatorEventReceiver, TriggerAnimationEventWithAndWithoutListeners) {
    Engine::Scene scene;
    auto& receiver = scene.CreateObject("Bobber").AddComponent<AnimatorEventReceiver>();
    receiver.TriggerAnimationEvent("Landing"); // no one listens: nothing happens
    std::string heard;
    receiver.OnAnimationEventInvoked.Subscribe([&heard](const std::string& n) { heard = n; });
    receiver.TriggerAnimationEvent("WaterRipple");
    EXPECT_EQ(heard, "WaterRipple");
}
