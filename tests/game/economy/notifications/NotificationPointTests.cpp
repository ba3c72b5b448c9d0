/*
 * Checks the animated marker on a button: its scale shows whether it is visible, and its height
 * shows the bounce. Each test shows or hides the marker and then steps short frames of 0.02 s,
 * sampling the position or counting the live tweens. The main rule is that the resting height
 * stays fixed however often the marker is shown or hidden, and that no tween outlives the marker.
 */
#include "game/economy/notifications/NotificationPoint.h"
#include "game/economy/notifications/NotificationTemplates.h"
#include "tests/game/ui/GameUiFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

class NotificationPointTest : public GameUiFixture {
protected:
    static constexpr float kRest = -18.0f;

    // Boots first and then builds the button through the container. The build callback sets point,
    // so it is ready once Instantiate has returned.
    NotificationPointTest() {
        Boot();
        Engine::SceneObject& button = container.Instantiate(
            "Button",
            [this](Engine::SceneObject& root, Engine::Container&) {
                Engine::UI::Build::Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 180});
                point = &AddNotificationPoint(root, {-18.0f, kRest});
            },
            canvasObject);
        buttonObject = &button;
    }

    float Y() const { return point->m_notificationPointRect->AnchoredPosition().y; }
    float Scale() const { return point->m_notificationPointImage->GetTransform().LocalScale().x; }
    // The highest and lowest y over `seconds`, in frames of 0.02 s.
    std::pair<float, float> Range(float seconds) {
        // The starting height is counted before the first step. Sampling also moves the scene on,
        // so a second call continues the animation where the first one stopped.
        float low = Y();
        float high = Y();
        for (float t = 0; t < seconds; t += 0.02f) {
            Step(1, 0.02f);
            low = std::min(low, Y());
            high = std::max(high, Y());
        }
        return {low, high};
    }

    NotificationPoint* point = nullptr;
    Engine::SceneObject* buttonObject = nullptr;
};

TEST_F(NotificationPointTest, ItStartsHiddenAtItsRestingHeight) {
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_FLOAT_EQ(point->RestingY(), kRest);
    EXPECT_FALSE(point->IsBouncing());
}

TEST_F(NotificationPointTest, ShownItPopsInAndBouncesFifteenUnitsEveryThreeSeconds) {
    point->Show();
    Step(1, 0.02f);
    EXPECT_TRUE(point->IsBouncing());
    EXPECT_LT(Scale(), 1.0f);
    // Starts 0.02 s after the show and ends about 2.8 s in, which covers the whole bounce and part
    // of the pause but stops short of the next rise at 3 s.
    const auto [low, high] = Range(2.8f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_NEAR(low, kRest, 1e-3f);
    // From a rest of -18 the peak is -18 + 15 = -3.
    EXPECT_NEAR(high, kRest + NotificationPoint::kBounceHeight, 0.05f);
    // During the pause it rests; then it rises again.
    EXPECT_NEAR(Y(), kRest, 1e-3f);
    const auto [low2, high2] = Range(0.5f);
    EXPECT_GT(high2, kRest + 10.0f);
    EXPECT_NEAR(low2, kRest, 1e-3f);
}

TEST_F(NotificationPointTest, ShownTwiceItKeepsOneBounceAndItsRestingHeight) {
    point->Show();
    Step(1, 0.02f);
    // Taken one frame after the show, and compared below with a count also taken one frame after
    // the second show, so that both are at the same stage.
    const std::size_t tweensOfOneShow = tweens.ActiveCount();
    StepSeconds(0.3f, 0.02f); // in the air
    ASSERT_GT(Y(), kRest + 5.0f);

    point->Show();
    // The second show must put the marker back before it starts a new bounce. Started from -13 in
    // mid-air, the bounce would peak at 2 instead of -3.
    EXPECT_FLOAT_EQ(Y(), kRest); // back at rest at once
    EXPECT_FLOAT_EQ(point->RestingY(), kRest);
    Step(1, 0.02f);
    EXPECT_EQ(tweens.ActiveCount(), tweensOfOneShow);
    // The bounce still peaks fifteen above the resting height, not above the mid-air one.
    const auto [low, high] = Range(3.0f);
    EXPECT_NEAR(low, kRest, 1e-3f);
    EXPECT_NEAR(high, kRest + NotificationPoint::kBounceHeight, 0.05f);
}

TEST_F(NotificationPointTest, HiddenItSettlesAtRestAndShrinksAway) {
    point->Show();
    StepSeconds(0.3f, 0.02f);
    point->Hide();
    // The flag drops as soon as Hide is called, while the shrinking and settling still need the
    // frames stepped below.
    EXPECT_FALSE(point->IsBouncing());
    StepSeconds(0.6f, 0.02f);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_FLOAT_EQ(Y(), kRest);
    // No tween may be left waiting out a pause, or it would lift the hidden marker again later.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // It stays down.
    const auto [low, high] = Range(3.0f);
    EXPECT_FLOAT_EQ(low, kRest);
    EXPECT_FLOAT_EQ(high, kRest);
}

TEST_F(NotificationPointTest, ImmediateShowAndHideTakeEffectAtOnce) {
    point->ShowImmediately();
    // Read without stepping a frame, so the full scale cannot have come from a tween.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(point->IsBouncing());
    point->HideImmediately();
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(point->IsBouncing());
    // A hide in progress does not undo a show that follows it.
    point->Hide();
    point->Show();
    StepSeconds(0.6f, 0.02f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(NotificationPointTest, DestroyedItLeavesNoTweensBehind) {
    point->Show();
    Step(1, 0.02f);
    ASSERT_GT(tweens.ActiveCount(), 0u);
    // Destroys the button that the marker was built on, so point must not be used after this.
    // Tweens left running would go on writing to a rectangle and an image that no longer exist.
    scene.Destroy(buttonObject);
    Step(1, 0.02f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
