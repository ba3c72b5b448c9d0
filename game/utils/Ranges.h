// Ranges: draw ranges and the weighted lists built on them.
#pragma once

// Weighted ranges: draw ranges of weighted list entries.

#include <cstdint>
#include <vector>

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

// Weighted lists: entries carrying a `Weight` and the `IntRange` a draw lands them by. A draw is
// uniform over 0 .. TotalWeight - 1 and picks the entry whose range holds it.

// Gives each entry the half-open range [sum, sum + Weight) of a running sum of the weights.
template <class Entry> void AssignWeightedRanges(std::vector<Entry>& entries) {
    std::int32_t sum = 0;
    for (Entry& entry : entries) {
        entry.IntRange = IntRange(sum, sum + entry.Weight);
        sum += entry.Weight;
    }
}

template <class Entry> std::int32_t TotalWeight(const std::vector<Entry>& entries) {
    std::int32_t sum = 0;
    for (const Entry& entry : entries) {
        sum += entry.Weight;
    }
    return sum;
}

// The first entry whose range holds `draw`, or none.
template <class Entry> const Entry* WeightedEntryAt(const std::vector<Entry>& entries, std::int32_t draw) {
    for (const Entry& entry : entries) {
        if (entry.IntRange.Min <= draw && draw < entry.IntRange.Max) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace Tolvane::Scripts::Utils
