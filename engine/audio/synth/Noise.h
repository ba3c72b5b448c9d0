#pragma once

// Synth noise: a deterministic generator and white, pink and brown noise.

#include <cstdint>

namespace Tolvane::Engine::Audio::Synth {

// Deterministic generator for synthesis (splitmix64): the same seed always
// gives the same sound, on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 1) : m_state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float Bipolar() { return Unit() * 2.0f - 1.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hiExclusive) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hiExclusive - lo));
    }

private:
    std::uint64_t m_state;
};

// White noise in [-1, 1).
class WhiteNoise {
public:
    explicit WhiteNoise(std::uint64_t seed = 1) : m_rng(seed) {}
    float Next() { return m_rng.Bipolar(); }

private:
    Rng m_rng;
};

// Pink (1/f) noise, softer and rounder than white: the sum of white noise
// through a few one-pole filters (the economy version of the well-known design).
class PinkNoise {
public:
    explicit PinkNoise(std::uint64_t seed = 1) : m_white(seed) {}
    float Next() {
        const float w = m_white.Next();
        m_b0 = 0.99765f * m_b0 + w * 0.0990460f;
        m_b1 = 0.96300f * m_b1 + w * 0.2965164f;
        m_b2 = 0.57000f * m_b2 + w * 1.0526913f;
        return (m_b0 + m_b1 + m_b2 + w * 0.1848f) * 0.25f;
    }

private:
    WhiteNoise m_white;
    float m_b0 = 0.0f;
    float m_b1 = 0.0f;
    float m_b2 = 0.0f;
};

// Brown (1/f^2) noise: a leaky integral of white noise, a deep rumble.
class BrownNoise {
public:
    explicit BrownNoise(std::uint64_t seed = 1) : m_white(seed) {}
    float Next() {
        m_last = (m_last + 0.02f * m_white.Next()) * 0.998f;
        return m_last * 3.5f;
    }

private:
    WhiteNoise m_white;
    float m_last = 0.0f;
};

} // namespace Tolvane::Engine::Audio::Synth
