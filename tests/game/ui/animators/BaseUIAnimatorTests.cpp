/*
 * Runs the UI animators frame by frame and checks where a show or hide starts, where it ends and
 * when it calls back. The fixture builds one element with an image, tests attach animators to it,
 * and the clock is the sum of the frame times they run. Two wobbling components and the PingPong
 * function are covered at the end.
 */
#include "game/ui/animators/BaseUIAnimator.h"
#include "tests/game/ui/GameUiFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

namespace B = Engine::UI::Build;
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// An angle in degrees brought into (-180, 180].
float Wrapped(float degrees) {
    // fmod keeps the sign of the angle and stays within a full turn, so a single correction is
    // enough: 270 becomes -90, -190 becomes 170 and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) {
        a -= 360.0f;
    } else if (a <= -180.0f) {
        a += 360.0f;
    }
    return a;
}

class AnimatorTest : public GameUiFixture {
protected:
    AnimatorTest() {
        element = &B::Child(*canvasObject, "Element");
        B::Place(*element, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        image = &B::AddImage(*element, nullptr);
        // Comes last so that the element and its image already exist when the scene is injected.
        container.InjectScene();
    }
    template <class A> A& Add() {
        A& animator = element->AddComponent<A>();
        // The animator is added after the fixture injected the scene, so it is injected here by
        // hand before a test can call Show on it.
        container.InjectComponent(animator);
        return animator;
    }
    // Runs 20 ms frames until `done` holds (or 5 s pass); the seconds it took.
    float TimeUntil(const std::function<bool()>& done) {
        float t = 0;
        // The cap keeps a callback that never comes from hanging the run; the caller's next check
        // then fails instead.
        while (!done() && t < 5.0f) {
            scene.RunFrame(0.02f);
            t += 0.02f;
        }
        return t;
    }
    Engine::SceneObject* element = nullptr;
    Engine::UI::Image* image = nullptr;
};

TEST_F(AnimatorTest, ShowWaitsItsOwnDelayOverTheCallersThenTweensAndCallsBack) {
    struct Case {
        float ownDelay;
        float callerDelay;
        float expectedStart;
    };
    // The animator's own delay wins when it is set, so 0.5 beats the caller's 2.0; at zero the
    // caller's 0.3 is used, and with both at zero the tween starts straight away.
    for (const Case c : {Case{0.5f, 2.0f, 0.5f}, Case{0.0f, 0.3f, 0.3f}, Case{0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.ownDelay << " / " << c.callerDelay);
        Engine::SceneObject& part = B::Child(*canvasObject, "Part");
        auto& partImage = B::AddImage(part, nullptr);
        auto& fade = part.AddComponent<FadeUIAnimator>();
        container.InjectComponent(fade);
        fade.m_image = &partImage;
        fade.m_showDelay = c.ownDelay;
        fade.m_showDuration = 0.4f;
        // -1 marks an event that has not happened, since 0 is a valid start time.
        float started = -1;
        float finished = -1;
        float clock = 0;
        fade.m_onShow.Subscribe([&](Engine::UI::UISystem*) { started = clock; });
        fade.Show([&] { finished = clock; }, c.callerDelay);
        // The hidden look comes first, at the call.
        EXPECT_EQ(partImage.GetColor(), fade.m_hideColor);
        while (finished < 0 && clock < 5) {
            scene.RunFrame(0.02f);
            // Advanced after the frame, so an event is stamped with the time at which its frame
            // began. That can read 0.02 s low, which the tolerance of 0.03 allows for.
            clock += 0.02f;
        }
        // Within a frame: the delay, then the tween's duration.
        EXPECT_NEAR(started, c.expectedStart, 0.03f);
        EXPECT_NEAR(finished - started, 0.4f, 0.03f);
        EXPECT_EQ(partImage.GetColor(), fade.m_showColor);
        // The subscribed handlers refer to locals of this round, so the part must not live on into
        // the next one.
        scene.Destroy(part);
    }
}

TEST_F(AnimatorTest, MoveEntersFromTheStartAndLeavesTowardsTheEnd) {
    auto& move = Add<MoveUIAnimator>();
    move.m_startPosition = {-500, 0, 0};
    move.m_resultPosition = {0, 100, 0};
    move.m_endPosition = {500, 0, 0};
    auto* rect = element->GetComponent<Engine::UI::RectTransform>();
    bool shown = false;
    move.Show([&] { shown = true; }, 0);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(-500, 0));
    TimeUntil([&] { return shown; });
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(0, 100));
    bool hidden = false;
    move.Hide([&] { hidden = true; }, 0);
    TimeUntil([&] { return hidden; });
    // Hiding moves on to the far side at 500 instead of going back to the start at -500.
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(500, 0));
    // Showing again starts from the start position, not from where it left.
    move.Show(nullptr, 0);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(-500, 0));
}

TEST_F(AnimatorTest, RotateAndScaleReachTheirTargets) {
    auto& rotate = Add<RotateUIAnimator>();
    rotate.m_startRotation = {0, 0, -90};
    rotate.m_resultRotation = {0, 0, 0};
    // In spite of its name this holds angles: the rotation that Hide ends at.
    rotate.m_endPosition = {0, 0, 45};
    bool done = false;
    rotate.Show([&] { done = true; }, 0);
    // Euler angles read back without a sign, so -90 appears as 270. A rotation close to zero may
    // likewise read just under 360, which is why the next check wraps it.
    EXPECT_NEAR(element->GetTransform().LocalEulerAngles().z, 270, 1e-3);
    TimeUntil([&] { return done; });
    EXPECT_NEAR(Wrapped(element->GetTransform().LocalEulerAngles().z), 0, 1e-3);
    done = false;
    rotate.Hide([&] { done = true; }, 0);
    TimeUntil([&] { return done; });
    EXPECT_NEAR(element->GetTransform().LocalEulerAngles().z, 45, 1e-3);

    auto& scale = Add<ScaleUIAnimator>();
    scale.m_resultScale = {1.5f, 1.5f, 1};
    done = false;
    scale.Hide([&] { done = true; }, 0);
    TimeUntil([&] { return done; });
    // The hide ends at scale zero on all axes; the result scale of 1.5 belongs to the show and has
    // no part in it.
    EXPECT_EQ(element->GetTransform().LocalScale(), Vector3(0));
}

TEST_F(AnimatorTest, OnlyTheScaleAnimatorCallsBackFromAnImmediateShow) {
    Engine::SceneObject& label = B::Child(*element, "Label");
    auto& text = B::AddText(label, "x", 30, Engine::UI::TextAnchor::MiddleCenter);
    auto& fade = Add<FadeUIAnimator>();
    fade.m_image = image;
    auto& fadeText = Add<FadeTextUIAnimator>();
    fadeText.m_text = &text;
    auto& move = Add<MoveUIAnimator>();
    auto& rotate = Add<RotateUIAnimator>();
    auto& scale = Add<ScaleUIAnimator>();
    struct Case {
        const char* name;
        UIElement* animator;
        bool showCallsBack;
    };
    const Case cases[] = {{"fade", &fade, false},
                          {"text fade", &fadeText, false},
                          {"move", &move, false},
                          {"rotate", &rotate, false},
                          {"scale", &scale, true}};
    for (const auto& c : cases) {
        // Counts calls instead of setting a flag, so a callback raised twice would fail as well.
        int shows = 0;
        int hides = 0;
        c.animator->ShowImmediately([&] { ++shows; });
        c.animator->HideImmediately([&] { ++hides; });
        EXPECT_EQ(shows, c.showCallsBack ? 1 : 0) << c.name;
        EXPECT_EQ(hides, 1) << c.name;
    }
    // The loop ended each round with an immediate hide, so the text is left in its hidden colour
    // without a frame having run.
    EXPECT_EQ(text.GetColor(), fadeText.m_hideColor);
}

TEST_F(AnimatorTest, TheBaseAnimatorNeverCallsBack) {
    auto& base = Add<BaseUIAnimator>();
    bool called = false;
    base.Show([&] { called = true; }, 0);
    base.Hide([&] { called = true; }, 0);
    base.ShowImmediately([&] { called = true; });
    base.HideImmediately([&] { called = true; });
    // A whole second of frames also catches a callback that would come late.
    StepSeconds(1.0f);
    EXPECT_FALSE(called);
}

TEST_F(AnimatorTest, HideRaisesItsEventAfterItsOwnDelay) {
    auto& scale = Add<ScaleUIAnimator>();
    scale.m_hideDelay = 0.25f;
    float raised = -1;
    float clock = 0;
    scale.m_onHide.Subscribe([&](Engine::UI::UISystem* system) {
        raised = clock;
        EXPECT_EQ(system, &ui);
    });
    // The caller's 3 s must lose to the animator's own 0.25 s, as it does for Show.
    scale.Hide(nullptr, 3.0f);
    while (raised < 0 && clock < 5) {
        scene.RunFrame(0.02f);
        clock += 0.02f;
    }
    EXPECT_NEAR(raised, 0.25f, 0.03f);
}

TEST_F(AnimatorTest, ADestroyedFadeStopsTheTweenOnItsImage) {
    // The image lives elsewhere, so only the animator's own clean-up can stop its tween.
    Engine::SceneObject& holder = B::Child(*canvasObject, "Holder");
    auto& fade = holder.AddComponent<FadeUIAnimator>();
    container.InjectComponent(fade);
    fade.m_image = image;
    fade.m_showDuration = 1.0f;
    fade.Show(nullptr, 0);
    Step(3, 0.1f);
    scene.Destroy(holder);
    // The animator is cleaned up at the end of a frame, so the alpha is sampled only after this
    // step. Four frames of 0.1 s out of a 1 s fade leave it between the two ends.
    Step(1, 0.1f); // freed (and cleaned up) at the end of this frame
    const float alpha = image->GetColor().a;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    Step(5, 0.1f);
    // Half a second more would have moved the alpha visibly if the tween were still running.
    EXPECT_FLOAT_EQ(image->GetColor().a, alpha);
}

TEST(PingPong, IsATriangleWaveBetweenZeroAndTheLength) {
    struct Case {
        float t, length, expected;
    };
    // The wave repeats after twice the length: 5.5 with length 2 is 1.5 into the second period,
    // still rising. Negative times continue the same wave, so -1 gives 1. A length of zero gives
    // 0, and a negative length turns the results negative.
    const Case cases[] = {{0, 2, 0},  {1, 2, 1},  {2, 2, 2}, {3, 2, 1},   {4, 2, 0},  {5.5f, 2, 1.5f},
                          {-1, 2, 1}, {-3, 2, 1}, {7, 0, 0}, {1, -2, -1}, {3, -2, -1}};
    for (const auto& c : cases) {
        EXPECT_NEAR(PingPong(c.t, c.length), c.expected, 1e-5) << c.t << ", " << c.length;
    }
}

TEST_F(AnimatorTest, WobblersSwingAroundWhereTheyStarted) {
    element->GetTransform().SetLocalEulerAngles({0, 0, 10});
    element->GetTransform().SetLocalScale({2, 2, 2});
    auto& rotation = element->AddComponent<PingPongRotation>();
    // The swing runs from the starting value to start plus this amount, not to both sides: z goes
    // from 10 to 30 and, for the scale below, x from 2 to 2.5.
    rotation.m_pingPongValue = {0, 0, 20};
    rotation.m_pingPongSpeed = 10;
    auto& size = element->AddComponent<PingPongSize>();
    size.m_pingPongValue = {0.5f, 0, 0};
    size.m_pingPongSpeed = 1;
    // The extremes start outside the reachable angles, so the first frame replaces both.
    float minZ = 1e9f;
    float maxZ = -1e9f;
    float maxX = 0;
    for (int i = 0; i < 200; ++i) {
        scene.RunFrame(0.01f);
        const float z = element->GetTransform().LocalEulerAngles().z;
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
        maxX = std::max(maxX, element->GetTransform().LocalScale().x);
        // An axis whose swing is zero must hold its start value in each frame, not just at the
        // end.
        EXPECT_FLOAT_EQ(element->GetTransform().LocalScale().y, 2.0f);
    }
    EXPECT_NEAR(rotation.StartRotation().z, 10, 1e-3);
    EXPECT_NEAR(minZ, 10, 0.5f);
    EXPECT_NEAR(maxZ, 30, 0.5f);
    EXPECT_NEAR(maxX, 2.5f, 0.02f);
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
