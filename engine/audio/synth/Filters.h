#pragma once

// Synth filters: one-pole and state-variable.

#include "engine/audio/Biquad.h"
#include "engine/audio/synth/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tolvane::Engine::Audio::Synth {

// One-pole low-pass: a gentle 6 dB/octave darkening, cheap enough to sweep every sample.
class OnePole {
public:
    explicit OnePole(float cutoffHz = 1000.0f) { SetCutoff(cutoffHz); }
    void SetCutoff(float hz) { m_a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * hz / kRate); }
    float LowPass(float x) {
        m_y += m_a * (x - m_y);
        return m_y;
    }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float m_a = 0.1f;
    float m_y = 0.0f;
};

// State-variable filter (trapezoidal, stable under fast sweeps) giving low,
// band and high outputs at once. Resonance 0 is smooth, toward 1 it rings.
class Svf {
public:
    struct Out {
        float low;
        float band;
        float high;
    };
    Out Process(float x, float cutoffHz, float resonance = 0.0f) {
        const float f = std::min(cutoffHz, 0.45f * kRate);
        const float g = std::tan(std::numbers::pi_v<float> * f / kRate);
        const float k = 2.0f - 2.0f * std::min(std::max(resonance, 0.0f), 0.98f);
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = x - m_ic2;
        const float v1 = a1 * m_ic1 + a2 * v3;
        const float v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
        m_ic1 = 2.0f * v1 - m_ic1;
        m_ic2 = 2.0f * v2 - m_ic2;
        return {v2, v1, x - k * v1 - v2};
    }

private:
    float m_ic1 = 0.0f;
    float m_ic2 = 0.0f;
};

// Whole-buffer helpers with fixed settings.
void LowPass(Buffer& buffer, float cutoffHz, float q = 0.7071f);
void HighPass(Buffer& buffer, float cutoffHz, float q = 0.7071f);
void BandPass(Buffer& buffer, float centreHz, float q);
void PeakEq(Buffer& buffer, float centreHz, float q, float gainDb);

} // namespace Tolvane::Engine::Audio::Synth
