/*
 * Runs the text, list and number helpers side by side, with no fixture and no state shared between
 * tests. Inputs that involve chance are pinned by an explicit seed or tick count, so a failure
 * repeats on the next run.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/utils/EtcUtils.h"
#include "game/utils/MathUtils.h"

using namespace Tolvane::Scripts::Utils;

TEST(EtcUtils, RomanNumerals) {
    const std::pair<int, const char*> cases[] = {{0, "N"}, {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"},
                                                 {40, "XL"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}};
    for (const auto& [n, roman] : cases) {
        EXPECT_EQ(EtcUtils::NumToRoman(n), roman) << n;
    }
    // One value past each end of the accepted range. The message is compared in full, so its
    // wording is part of the contract.
    for (int bad : {4000, -1}) {
        try {
            EtcUtils::NumToRoman(bad);
            FAIL() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Value must be in the range 0 - 3,999.");
        }
    }
}

TEST(EtcUtils, SplitCamelCase) {
    EXPECT_EQ(EtcUtils::SplitCamelCase("BlueIce"), "Blue Ice");
    EXPECT_EQ(EtcUtils::SplitCamelCase("NetherQuartz"), "Nether Quartz");
    EXPECT_EQ(EtcUtils::SplitCamelCase("stoneBricks"), "stone Bricks");
    // A space goes before each capital except a leading one, so an acronym falls apart into
    // letters.
    EXPECT_EQ(EtcUtils::SplitCamelCase("TNT"), "T N T");
    EXPECT_EQ(EtcUtils::SplitCamelCase(""), "");
}

TEST(EtcUtils, TakeRandomCountYieldsDistinctElementsInOrder) {
    const std::vector<int> list{10, 20, 30, 40, 50};
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        const auto taken = EtcUtils::TakeRandomCount(list, 3, seed);
        ASSERT_EQ(taken.size(), 3u);
        EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));
        EXPECT_EQ(std::set<int>(taken.begin(), taken.end()).size(), 3u);
    }
    // Asking for 9 of 5 elements returns the whole list, not an error or repeats.
    EXPECT_EQ(EtcUtils::TakeRandomCount(list, 9, 1), list);
    EXPECT_EQ(EtcUtils::RandomValue(std::vector<int>{}, 3), 0);
}

TEST(MathUtils, MapValueAndWrapAngle) {
    // 5 lies halfway through 0 to 10, and halfway from -80 to 0 is -40.
    EXPECT_FLOAT_EQ(MathUtils::MapValue(5, 0, 10, -80, 0), -40);
    EXPECT_FLOAT_EQ(MathUtils::MapValue(3, 2, 2, 7, 9), 7);
    EXPECT_FLOAT_EQ(MathUtils::MapValue(20, 0, 10, 0, 1), 2) << "unclamped";
    EXPECT_FLOAT_EQ(MathUtils::WrapAngle(270), -90);
    // Only angles above 180 are brought down by a full turn: 270 becomes -90, while -270 is left
    // as it is.
    EXPECT_FLOAT_EQ(MathUtils::WrapAngle(-270), -270);
    EXPECT_FLOAT_EQ(MathUtils::WrapAngle(180), 180);
    // 1 + 4 + 4 = 9, so thresholds compared with this result must be squared too.
    EXPECT_FLOAT_EQ(MathUtils::Distance({0, 0, 0}, {1, 2, 2}), 9) << "squared, no root";
    EXPECT_TRUE(MathUtils::IsValueInRange(5, 0, 5));
    // The two range checks differ at the bounds: 5 belongs to 0 to 5 in the first and not in the
    // second.
    EXPECT_FALSE(MathUtils::IsValueInRangeExc(5, 0, 5));
}

TEST(MathUtils, ProbabilityReseedsFromTheClock) {
    Tolvane::Engine::Random a(1);
    Tolvane::Engine::Random b(999);
    for (std::int64_t ticks : {0LL, 123456789LL, 638000000000000000LL}) {
        EXPECT_EQ(MathUtils::GetProbabilityBool(50, a, ticks), MathUtils::GetProbabilityBool(50, b, ticks));
    }
    // 0 and 100 percent are the certain outcomes.
    EXPECT_FALSE(MathUtils::GetProbabilityBool(0, a, 42));
    EXPECT_TRUE(MathUtils::GetProbabilityBool(100, a, 42));
}
