/*
 * Pins the range, angle and probability helpers with values small enough to check by hand.
 */
#include "game/utils/MathUtils.h"

#include <gtest/gtest.h>

using namespace Tolvane::Scripts::Utils;

TEST(MathUtils, MapValueAndWrapAngle) {
    EXPECT_FLOAT_EQ(MathUtils::MapValue(5, 0, 10, -80, 0), -40);
    // The source range 2 to 2 has no width, so the start of the target range comes back instead of
    // a division by zero.
    EXPECT_FLOAT_EQ(MathUtils::MapValue(3, 2, 2, 7, 9), 7);
    EXPECT_FLOAT_EQ(MathUtils::MapValue(20, 0, 10, 0, 1), 2) << "unclamped";
    EXPECT_FLOAT_EQ(MathUtils::WrapAngle(270), -90);
    EXPECT_FLOAT_EQ(MathUtils::WrapAngle(-270), -270);
    EXPECT_FLOAT_EQ(MathUtils::WrapAngle(180), 180);
    EXPECT_FLOAT_EQ(MathUtils::Distance({0, 0, 0}, {1, 2, 2}), 9) << "squared, no root";
    EXPECT_TRUE(MathUtils::IsValueInRange(5, 0, 5));
    EXPECT_FALSE(MathUtils::IsValueInRangeExc(5, 0, 5));
}

TEST(MathUtils, ProbabilityReseedsFromTheClock) {
    Tolvane::Engine::Random a(1);
    Tolvane::Engine::Random b(999);
    for (std::int64_t ticks : {0LL, 123456789LL, 638000000000000000LL}) {
        // The generators start from different seeds, so they can agree for the same ticks only if
        // the ticks decide the draw.
        EXPECT_EQ(MathUtils::GetProbabilityBool(50, a, ticks), MathUtils::GetProbabilityBool(50, b, ticks));
    }
    EXPECT_FALSE(MathUtils::GetProbabilityBool(0, a, 42));
    EXPECT_TRUE(MathUtils::GetProbabilityBool(100, a, 42));
}
