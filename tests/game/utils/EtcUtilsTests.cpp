/*
 * Pins the text and list helpers by example, including their edges: the ends of the numeral range,
 * an empty string, a request for more elements than exist and an empty list.
 */
#include "game/utils/EtcUtils.h"

#include <gtest/gtest.h>
#include <set>

using namespace Tolvane::Scripts::Utils;

TEST(EtcUtils, RomanNumerals) {
    // Zero has no classical numeral and is written N. 1994 splits into M, CM, XC and IV, which
    // covers the subtractive pairs.
    const std::pair<int, const char*> cases[] = {{0, "N"},          {1, "I"},           {4, "IV"},
                                                 {9, "IX"},         {14, "XIV"},        {40, "XL"},
                                                 {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}};
    for (const auto& [n, roman] : cases) {
        EXPECT_EQ(EtcUtils::NumToRoman(n), roman) << n;
    }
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
    EXPECT_EQ(EtcUtils::SplitCamelCase("TNT"), "T N T");
    EXPECT_EQ(EtcUtils::SplitCamelCase(""), "");
}

TEST(EtcUtils, TakeRandomCountYieldsDistinctElementsInOrder) {
    const std::vector<int> list{10, 20, 30, 40, 50};
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        const auto taken = EtcUtils::TakeRandomCount(list, 3, seed);
        ASSERT_EQ(taken.size(), 3u);
        // The source list ascends, so a sorted result proves that the original order was kept.
        EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));
        EXPECT_EQ(std::set<int>(taken.begin(), taken.end()).size(), 3u);
    }
    EXPECT_EQ(EtcUtils::TakeRandomCount(list, 9, 1), list);
    // An empty list yields a value-initialized int instead of an out-of-range read.
    EXPECT_EQ(EtcUtils::RandomValue(std::vector<int>{}, 3), 0);
}
