/*
 * Tests the easing curves through Evaluate, which maps a progress t from 0 to 1 to an eased value.
 * Some tests compare curves with each other, by mirroring or by doubling the speed, and others use
 * values worked out by hand, so a wrong constant shows even where both end points are right. The
 * names are checked separately, by sending each ease through EaseName and back through ParseEase.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace Tolvane::Engine::Tweening;

TEST(Ease, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        // The comparison is exact on purpose. A bare 2^(10(t - 1)) for InExpo would give about
        // 0.00098 at t = 0, and an animation would start with a small jump.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    }
}

TEST(Ease, NamesRoundTripAndCoverTheAuthoredNames) {
    // 31 is Linear plus In, Out and InOut for ten families: 1 + 10 * 3. Adding an ease means
    // raising this number.
    ASSERT_EQ(AllEases().size(), 31u);
    for (Ease ease : AllEases()) {
        EXPECT_EQ(ParseEase(EaseName(ease)), ease) << EaseName(ease);
    }
    for (const char* name : {"Linear", "InSine", "OutCirc", "OutQuart", "OutQuint", "InOutExpo", "InBack",
                             "OutBack", "InOutBack", "OutBounce", "InElastic", "InOutBounce"}) {
        EXPECT_TRUE(ParseEase(name).has_value()) << name;
    }
    // Names are case-sensitive, and an unknown or empty one gives no ease instead of falling back
    // to the default.
    EXPECT_FALSE(ParseEase("outBack").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// In and Out of one family mirror each other: In(t) = 1 - Out(1 - t). A wrong
// sign or constant in either formula breaks this.
TEST(Ease, InAndOutFormsMirrorEachOther) {
    // For example InQuad(0.25) is 0.0625 and OutQuad(0.75) is 0.9375, which is 1 - 0.0625.
    const Ease families[][2] = {
        {Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
        {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
        {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(std::string(EaseName(family[0])));
        // The end points are left to the exact test above. The tolerance absorbs rounding in the
        // curves and in the repeatedly added step.
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            EXPECT_NEAR(Evaluate(family[0], t), 1.0f - Evaluate(family[1], 1.0f - t), 2e-5f) << "t=" << t;
        }
    }
}

// InOut runs the In form at double speed for the first half (families whose
// InOut uses the same constants as In).
TEST(Ease, InOutFirstHalfIsTheInFormAtDoubleSpeed) {
    const Ease families[][2] = {
        {Ease::InSine, Ease::InOutSine},   {Ease::InQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::InOutCubic}, {Ease::InQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::InOutQuint}, {Ease::InExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::InOutCirc},   {Ease::InBounce, Ease::InOutBounce},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(std::string(EaseName(family[1])));
        // t stays below 0.5 so that 2t stays below 1. For example InOutQuad(0.25) is half of
        // InQuad(0.5): 0.5 * 0.25 = 0.125.
        for (float t = 0.025f; t < 0.5f; t += 0.025f) {
            EXPECT_NEAR(Evaluate(family[1], t), 0.5f * Evaluate(family[0], 2.0f * t), 2e-5f) << "t=" << t;
            // Covers the second half through symmetry about the point (0.5, 0.5): at 0.75,
            // InOutQuad must give 1 - 0.125 = 0.875.
            EXPECT_NEAR(Evaluate(family[1], 1.0f - t), 1.0f - Evaluate(family[1], t), 2e-5f)
                << "symmetry t=" << t;
        }
    }
}

TEST(Ease, StandardConstants) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Two rows worked out: OutBounce(0.5) is on the second arc, 7.5625 * (0.5 - 1.5 / 2.75)^2 +
    // 0.75 = 0.765625. OutElastic(0.1) is 2^-1 * sin(30 degrees) + 1 = 1.25, so this curve goes
    // above 1 early on.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        // The bounce touches 1 at the standard contact times.
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.5f / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        // Back with overshoot 1.70158: InBack(0.5) = 0.125 * 2.70158 - 0.25 * 1.70158.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
    // Back overshoots by about 10% (the standard constant), Bounce never does.
    float lowest = 0.0f;
    // Starting the extremes at 0 is harmless, since these curves all take the value 0 at t = 0.
    float highest = 0.0f;
    float bounceHighest = 0.0f;
    // Counting in whole steps makes the last t exactly 1, which adding 0.001 again and again would
    // not guarantee.
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        lowest = std::min(lowest, Evaluate(Ease::InBack, t));
        highest = std::max(highest, Evaluate(Ease::OutBack, t));
        bounceHighest = std::max(bounceHighest, Evaluate(Ease::OutBounce, t));
    }
    EXPECT_NEAR(lowest, -0.1f, 2e-3f);
    EXPECT_NEAR(highest, 1.1f, 2e-3f);
    // The small slack allows for float rounding where the curve touches 1.
    EXPECT_LE(bounceHighest, 1.0f + 1e-6f);
}
