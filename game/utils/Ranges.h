#pragma once

// Weighted ranges: draw ranges of weighted list entries.

#include <cstdint>

namespace Tolvane::Scripts::Utils {

// Half-open draw range [Min, Max) of a weighted list entry.
struct IntRange {
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    IntRange() = default;
    IntRange(std::int32_t min, std::int32_t max) : Min(min), Max(max) {}
};

struct FloatRange {
    float Min = 0.0f;
    float Max = 0.0f;
    FloatRange() = default;
    FloatRange(float min, float max) : Min(min), Max(max) {}
};

} // namespace Tolvane::Scripts::Utils
