#pragma once

// Random: the scene's shared, re-seedable uniform generator.

#include <cstdint>

namespace Tolvane::Engine {

// Small, fast, seedable uniform generator (xorshift128). The scene owns one
// shared instance that game code re-seeds from the clock before some draws;
// code that needs its own sequence makes its own instance.
class Random {
public:
    explicit Random(std::uint32_t seed = 0x1234567u) { SetSeed(seed); }

    void SetSeed(std::uint32_t seed);

    std::uint32_t NextUInt();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float Value();

private:
    std::uint32_t m_x = 0;
    std::uint32_t m_y = 0;
    std::uint32_t m_z = 0;
    std::uint32_t m_w = 0;
};

} // namespace Tolvane::Engine
