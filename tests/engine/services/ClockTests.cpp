/*
 * Pins down the tick arithmetic that other time code builds on: civil dates to ticks, compact
 * stamps, and the signed 64-bit binary form with its text. Ticks count from 0001-01-01 UTC, and
 * the top two bits of the binary form hold the kind. The clocks are checked last, a fake one moved
 * by hand and the system one under a zone set through TZ.
 */
#include "engine/services/Clock.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace Tolvane::Engine {
namespace {

TEST(ClockTest, CivilDatesMapToTicks) {
    EXPECT_EQ(DateTimeFromUtc(1, 1, 1).UtcTicks, 0);
    EXPECT_EQ(DateTimeFromUtc(1970, 1, 1).UtcTicks, kUnixEpochTicks);
    // That is 738,885 days of 864,000,000,000 ticks each.
    EXPECT_EQ(DateTimeFromUtc(2024, 1, 1).UtcTicks, 638'396'640'000'000'000);
    // The maximum is inclusive: it is the last tick of the last second of 9999.
    EXPECT_EQ((DateTimeFromUtc(9999, 12, 31, 23, 59, 59) + (kTicksPerSecond - 1)).UtcTicks,
              kMaxDateTimeTicks);
    // 2024 is a leap year, 2100 is not.
    EXPECT_EQ(DateTimeFromUtc(2024, 3, 1) - DateTimeFromUtc(2024, 2, 28), 2 * kTicksPerDay);
    EXPECT_EQ(DateTimeFromUtc(2100, 3, 1) - DateTimeFromUtc(2100, 2, 28), kTicksPerDay);
}

TEST(ClockTest, FormatsCompactUtcStamps) {
    EXPECT_EQ(FormatUtcCompact(DateTimeFromUtc(2024, 2, 29, 13, 5, 9)), "20240229T130509Z");
    // The fraction is cut off, not rounded; rounding up would give the first second of 2000.
    EXPECT_EQ(FormatUtcCompact(DateTimeFromUtc(1999, 12, 31, 23, 59, 59) + (kTicksPerSecond - 1)),
              "19991231T235959Z");
    EXPECT_EQ(FormatUtcCompact(DateTimeFromUtc(1, 1, 1)), "00010101T000000Z");
}

TEST(ClockTest, BinaryFormHoldsUtcTicksWithTheLocalKind) {
    // The extra ticks are a fraction of a second, so a conversion that kept whole seconds would
    // fail the round trip.
    const DateTime instant = DateTimeFromUtc(2024, 1, 1) + 1234567;
    const std::int64_t binary = ToBinaryLocal(instant);
    // The local kind sets the top bit, which is the sign bit.
    EXPECT_LT(binary, 0);
    const auto bits = static_cast<std::uint64_t>(binary);
    EXPECT_EQ(bits >> 62, 0b10u);
    EXPECT_EQ(static_cast<std::int64_t>(bits & ((std::uint64_t{1} << 62) - 1)), instant.UtcTicks);
    // This is -2^63 plus the ticks: -9223372036854775808 + 638396640000000000.
    EXPECT_EQ(FormatBinaryDate(DateTimeFromUtc(2024, 1, 1)), "-8584975396854775808");
    EXPECT_EQ(ParseBinaryDate(FormatBinaryDate(instant)), instant);
    // The stored number does not depend on the local offset: it is the instant.
    EXPECT_EQ(FromBinary(binary), instant);
}

TEST(ClockTest, BinaryParsingReadsTheLow62BitsAndRejectsJunk) {
    const DateTime instant = DateTimeFromUtc(2030, 6, 15, 8, 30, 0);
    // Kind bits 01 (UTC) or 00: the low 62 bits are still the ticks.
    EXPECT_EQ(ParseBinaryDate(std::to_string(instant.UtcTicks)), instant);
    // Bit 62 alone gives the kind bits 01.
    EXPECT_EQ(FromBinary(instant.UtcTicks | (std::int64_t{1} << 62)), instant);

    // The whole text must be a decimal number that fits 64 signed bits. The last entry does fit,
    // being 2^62 - 1, but as ticks it lies past the largest date.
    const char* junk[] = {
        "",
        "-",
        "+5",
        " 5",
        "5 ",
        "5x",
        "0x10",
        "1.5",
        "99999999999999999999",
        "-99999999999999999999",
        // Low 62 bits past 9999-12-31.
        "4611686018427387903",
    };
    for (const char* text : junk) {
        EXPECT_FALSE(ParseBinaryDate(text).has_value()) << text;
    }
}

TEST(ClockTest, FakeClockStandsStillAndAdvancesOnRequest) {
    // The second argument is the local offset, so local time reads 02:00 while UTC reads midnight.
    FakeClock clock(DateTimeFromUtc(2025, 5, 1), 2 * kTicksPerHour);
    EXPECT_EQ(clock.UtcNow(), DateTimeFromUtc(2025, 5, 1));
    EXPECT_EQ(clock.LocalNowTicks(), DateTimeFromUtc(2025, 5, 1, 2).UtcTicks);
    clock.Advance(90 * kTicksPerSecond);
    EXPECT_EQ(clock.UtcNow(), DateTimeFromUtc(2025, 5, 1, 0, 1, 30));
}

// The system clock's offset follows the zone's rules at the instant asked
// about, not the offset in force now.
TEST(ClockTest, SystemClockOffsetFollowsDaylightSaving) {
    const char* old = std::getenv("TZ");
    // Copied because the pointer from getenv may not survive the setenv below.
    const std::string saved = old != nullptr ? old : "";
    // In POSIX zone text, -2 means two hours east of UTC. Summer time runs from the last Sunday of
    // March to the last Sunday of October.
    setenv("TZ", "EET-2EEST,M3.5.0/3,M10.5.0/4", 1);
    tzset();
    const SystemClock clock;
    EXPECT_EQ(clock.UtcOffsetTicks(DateTimeFromUtc(2024, 1, 15, 12)), 2 * kTicksPerHour);
    EXPECT_EQ(clock.UtcOffsetTicks(DateTimeFromUtc(2024, 7, 15, 12)), 3 * kTicksPerHour);
    // TZ belongs to the whole process, so it is put back for later tests. The checks above are
    // EXPECTs, so a failed one still gets here.
    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace
} // namespace Tolvane::Engine
