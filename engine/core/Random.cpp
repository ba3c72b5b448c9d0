#include "engine/core/Random.h"

namespace Tolvane::Engine {

void Random::SetSeed(std::uint32_t seed) {
    // Spread the seed over the four words with the linear generator customary
    // for xorshift seeding, so nearby seeds give unrelated sequences.
    m_x = seed;
    m_y = m_x * 1812433253u + 1u;
    m_z = m_y * 1812433253u + 1u;
    m_w = m_z * 1812433253u + 1u;
    if ((m_x | m_y | m_z | m_w) == 0) {
        m_w = 1;
    }
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t t = m_x ^ (m_x << 11);
    m_x = m_y;
    m_y = m_z;
    m_z = m_w;
    m_w = m_w ^ (m_w >> 19) ^ t ^ (t >> 8);
    return m_w;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextUInt() % span));
}

float Random::Value() {
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace Tolvane::Engine
