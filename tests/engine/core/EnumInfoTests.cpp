/*
 * Checks stepping, naming, parsing and random choice for an enum whose values have gaps and a
 * negative member.
 */
#include "engine/core/EnumInfo.h"

#include <cstdint>
#include <gtest/gtest.h>

enum class Side : std::int32_t { Forward = 0, Right = 90, Backward = 180, Left = -90 };
TOLVANE_ENUM_TRAITS(Side, {Side::Forward, "Forward"}, {Side::Right, "Right"}, {Side::Backward, "Backward"},
                    {Side::Left, "Left"})

using namespace Tolvane::Engine;

// Left is -90, which is 4294967206 as an unsigned value and so sorts last: Forward, Right,
// Backward, Left, then round again. A value that is no member, such as 45, has no place in that
// order and throws.
TEST(EnumInfo, StepsByUnsignedValueAndWraps) {
    EXPECT_EQ(EnumNext(Side::Forward), Side::Right);
    EXPECT_EQ(EnumNext(Side::Backward), Side::Left);
    EXPECT_EQ(EnumNext(Side::Left), Side::Forward);
    EXPECT_EQ(EnumPrevious(Side::Forward), Side::Left);
    EXPECT_THROW(EnumNext(static_cast<Side>(45)), std::invalid_argument);
}

TEST(EnumInfo, NamesAndParsing) {
    EXPECT_EQ(EnumName(Side::Left), "Left");
    Side s{};
    EXPECT_TRUE(EnumTryParse("Backward", s));
    EXPECT_EQ(s, Side::Backward);
    EXPECT_FALSE(EnumTryParse("Up", s));
    EXPECT_TRUE(EnumIsDefined<Side>(-90));
    EXPECT_FALSE(EnumIsDefined<Side>(270));
}

TEST(EnumInfo, RandomMemberIsAlwaysAMember) {
    Random random(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(EnumIsDefined<Side>(static_cast<std::int32_t>(EnumRandom<Side>(random))));
    }
}
