/*
 * Turns instants into calendar text and save-file numbers and back, with UTC ticks as the common
 * form. SystemClock rebases the operating system's time and zone onto ticks, while DateTimeFromUtc
 * and FormatUtcCompact cross between ticks and civil fields through the two day-count helpers.
 * FormatBinaryDate and ParseBinaryDate wrap ToBinaryLocal and FromBinary in decimal text. Instants
 * before 1970 go through FloorDiv, so that days and seconds round towards the past.
 */
#include "engine/services/Clock.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace Tolvane::Engine {

namespace {

constexpr std::int64_t kLow62Mask = (std::int64_t{1} << 62) - 1;
// Kind bits 10: bit 63 set, bit 62 clear.
constexpr std::uint64_t kLocalKindBits = std::uint64_t{1} << 63;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar;
// the algorithms of H. Hinnant's "chrono-compatible low-level date algorithms").
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080, which
    // gives day 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take the leap days out before dividing by 365. On the last day of an era,
    // doe 146096, they give 145999 / 365 = 399; without the final term it would be 400, one year
    // too many.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Civil{static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // C++ division truncates towards zero, so an inexact quotient of operands with different signs
    // is one too high: -1 / 10 gives 0 and becomes -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

} // namespace

DateTime SystemClock::UtcNow() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return DateTime{kUnixEpochTicks + static_cast<std::int64_t>(ts.tv_sec) * kTicksPerSecond +
                    static_cast<std::int64_t>(ts.tv_nsec) / 100};
}

std::int64_t SystemClock::UtcOffsetTicks(DateTime instant) const {
    const std::time_t seconds =
        static_cast<std::time_t>(FloorDiv(instant.UtcTicks - kUnixEpochTicks, kTicksPerSecond));
    std::tm local{};
    // When the zone conversion fails, local time falls back to UTC.
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

const Clock& DefaultClock() {
    static const SystemClock clock;
    return clock;
}

DateTime DateTimeFromUtc(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime{kUnixEpochTicks + days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                    second * kTicksPerSecond};
}

std::string FormatUtcCompact(DateTime instant) {
    const std::int64_t sinceEpoch = instant.UtcTicks - kUnixEpochTicks;
    // One tick before 1970 is day -1, which keeps the remainder positive: 86399 seconds, or
    // 23:59:59.
    const std::int64_t days = FloorDiv(sinceEpoch, kTicksPerDay);
    const std::int64_t secondsOfDay = (sinceEpoch - days * kTicksPerDay) / kTicksPerSecond;
    const Civil date = CivilFromDays(days);
    const auto hour = static_cast<unsigned>(secondsOfDay / 3600);
    const auto minute = static_cast<unsigned>(secondsOfDay / 60 % 60);
    const auto second = static_cast<unsigned>(secondsOfDay % 60);
    // Room for any value of the fields, so nothing is ever cut short.
    char text[96];
    std::snprintf(text, sizeof text, "%04lld%02u%02uT%02u%02u%02uZ", static_cast<long long>(date.year),
                  date.month, date.day, hour, minute, second);
    return text;
}

std::int64_t ToBinaryLocal(DateTime instant) {
    std::int64_t ticks = instant.UtcTicks;
    // Ticks are clamped to the date range so that they cannot spill into the kind bits; the
    // largest value still fits below bit 62.
    if (ticks < 0) {
        ticks = 0;
    } else if (ticks > kMaxDateTimeTicks) {
        ticks = kMaxDateTimeTicks;
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalKindBits);
}

std::optional<DateTime> FromBinary(std::int64_t binary) {
    const std::int64_t ticks = binary & kLow62Mask;
    // The 62-bit mask can hold numbers beyond the year 9999, so the range still has to be tested
    // after masking.
    if (ticks > kMaxDateTimeTicks) {
        return std::nullopt;
    }
    return DateTime{ticks};
}

std::string FormatBinaryDate(DateTime instant) {
    return std::to_string(ToBinaryLocal(instant));
}

std::optional<DateTime> ParseBinaryDate(std::string_view text) {
    // from_chars accepts a leading '-' but no '+', blanks or other decoration,
    // which is the strictness wanted here; it must also consume every character.
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return FromBinary(value);
}

} // namespace Tolvane::Engine
