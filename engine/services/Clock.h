#pragma once

// Clock service and the tick date form the save file uses.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tolvane::Engine {

// Date-times are counted the way the save file stores them: in 100-nanosecond
// ticks since 0001-01-01 00:00:00 (proleptic Gregorian calendar).
inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
// Last tick of 9999-12-31, the largest date-time the tick form can hold.
inline constexpr std::int64_t kMaxDateTimeTicks = 3'155'378'975'999'999'999;
// Ticks at 1970-01-01 00:00:00 UTC.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// One instant, held as UTC ticks. Local time is derived from it through a Clock
// (which knows the UTC offset at that instant), so comparisons and differences
// of DateTimes are never disturbed by daylight-saving changes.
struct DateTime {
    std::int64_t UtcTicks = 0;

    auto operator<=>(const DateTime&) const = default;

    DateTime operator+(std::int64_t ticks) const { return DateTime{UtcTicks + ticks}; }
    DateTime operator-(std::int64_t ticks) const { return DateTime{UtcTicks - ticks}; }
    // Ticks elapsed from `earlier` to this instant (negative when `earlier` is later).
    std::int64_t operator-(DateTime earlier) const { return UtcTicks - earlier.UtcTicks; }
};

// Source of "now". Game code asks the clock instead of the operating system so
// that tests and the headless runner can fix or advance time.
class Clock {
public:
    virtual ~Clock() = default;

    virtual DateTime UtcNow() const = 0;
    // Local time minus UTC at `instant`, in ticks (positive east of Greenwich).
    virtual std::int64_t UtcOffsetTicks(DateTime instant) const = 0;

    // Local wall-clock ticks of `instant` and of now.
    std::int64_t LocalTicks(DateTime instant) const { return instant.UtcTicks + UtcOffsetTicks(instant); }
    std::int64_t LocalNowTicks() const { return LocalTicks(UtcNow()); }
};

// The operating system's real-time clock and time zone.
class SystemClock final : public Clock {
public:
    DateTime UtcNow() const override;
    std::int64_t UtcOffsetTicks(DateTime instant) const override;
};

// A clock that stands still until told otherwise; the UTC offset is fixed.
class FakeClock final : public Clock {
public:
    explicit FakeClock(DateTime now = DateTime{kUnixEpochTicks}, std::int64_t utcOffsetTicks = 0)
        : m_now(now), m_offset(utcOffsetTicks) {}

    DateTime UtcNow() const override { return m_now; }
    std::int64_t UtcOffsetTicks(DateTime) const override { return m_offset; }

    void Set(DateTime now) { m_now = now; }
    void Advance(std::int64_t ticks) { m_now.UtcTicks += ticks; }
    void SetUtcOffsetTicks(std::int64_t offset) { m_offset = offset; }

private:
    DateTime m_now;
    std::int64_t m_offset;
};

// The process-wide system clock, for code that is not handed a clock of its own.
const Clock& DefaultClock();

// DateTime of a civil UTC date and time; fields are not range-checked.
DateTime DateTimeFromUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// "YYYYMMDDTHHMMSSZ" of the instant in UTC; used to stamp file names.
std::string FormatUtcCompact(DateTime instant);

// The binary date form of a local date-time, as stored in the save file: a
// signed 64-bit number whose bits 0..61 are the UTC ticks of the instant and
// whose bits 62..63 are the kind, binary 10 for "local". The number is
// therefore negative.
std::int64_t ToBinaryLocal(DateTime instant);
// Reads a binary date: the low 62 bits are taken as UTC ticks whatever the
// kind bits say. Values past the last representable date-time give nothing.
std::optional<DateTime> FromBinary(std::int64_t binary);

// The binary form written as a decimal string, and read back. Parsing accepts
// exactly an optional '-' followed by decimal digits that fit in 64 bits.
std::string FormatBinaryDate(DateTime instant);
std::optional<DateTime> ParseBinaryDate(std::string_view text);

} // namespace Tolvane::Engine
