#pragma once

// Biquad filter sections (cookbook low-pass, high-pass, band-pass, shelves).

#include <cmath>
#include <numbers>

namespace Tolvane::Engine::Audio {

// Second-order IIR filter section (the well-known "cookbook" designs), in
// transposed direct form II. Coefficients and state are kept apart so one set
// of coefficients can drive the left and right channel states of a group.
struct BiquadCoefficients {
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;

    static BiquadCoefficients LowPass(float cutoffHz, float q, float sampleRate) {
        const Prototype p = Design(cutoffHz, q, sampleRate);
        const float b1 = (1.0f - p.cosw);
        return Normalise(b1 * 0.5f, b1, b1 * 0.5f, p);
    }
    static BiquadCoefficients HighPass(float cutoffHz, float q, float sampleRate) {
        const Prototype p = Design(cutoffHz, q, sampleRate);
        const float b1 = -(1.0f + p.cosw);
        return Normalise(-b1 * 0.5f, b1, -b1 * 0.5f, p);
    }
    // Band-pass with 0 dB gain at the centre.
    static BiquadCoefficients BandPass(float centreHz, float q, float sampleRate) {
        const Prototype p = Design(centreHz, q, sampleRate);
        return Normalise(p.alpha, 0.0f, -p.alpha, p);
    }
    // Bell boost or cut of gainDb around the centre.
    static BiquadCoefficients Peak(float centreHz, float q, float gainDb, float sampleRate) {
        const float a = std::pow(10.0f, gainDb / 40.0f);
        const Prototype p = Design(centreHz, q, sampleRate);
        const float a0 = 1.0f + p.alpha / a;
        BiquadCoefficients c;
        c.b0 = (1.0f + p.alpha * a) / a0;
        c.b1 = (-2.0f * p.cosw) / a0;
        c.b2 = (1.0f - p.alpha * a) / a0;
        c.a1 = (-2.0f * p.cosw) / a0;
        c.a2 = (1.0f - p.alpha / a) / a0;
        return c;
    }

private:
    struct Prototype {
        float cosw;
        float alpha;
    };
    static Prototype Design(float hz, float q, float sampleRate) {
        const float nyquistSafe = 0.49f * sampleRate;
        const float f = hz < 1.0f ? 1.0f : (hz > nyquistSafe ? nyquistSafe : hz);
        const float w = 2.0f * std::numbers::pi_v<float> * f / sampleRate;
        return {std::cos(w), std::sin(w) / (2.0f * (q > 0.01f ? q : 0.01f))};
    }
    static BiquadCoefficients Normalise(float b0, float b1, float b2, const Prototype& p) {
        const float a0 = 1.0f + p.alpha;
        BiquadCoefficients c;
        c.b0 = b0 / a0;
        c.b1 = b1 / a0;
        c.b2 = b2 / a0;
        c.a1 = (-2.0f * p.cosw) / a0;
        c.a2 = (1.0f - p.alpha) / a0;
        return c;
    }
};

struct BiquadState {
    float z1 = 0.0f;
    float z2 = 0.0f;

    float Process(const BiquadCoefficients& c, float x) {
        const float y = c.b0 * x + z1;
        z1 = c.b1 * x - c.a1 * y + z2;
        z2 = c.b2 * x - c.a2 * y;
        return y;
    }
    void Reset() { z1 = z2 = 0.0f; }
};

// Convenience pairing of coefficients and one state, for mono synthesis.
struct Biquad {
    BiquadCoefficients c;
    BiquadState s;

    Biquad() = default;
    explicit Biquad(const BiquadCoefficients& coefficients) : c(coefficients) {}
    float Process(float x) { return s.Process(c, x); }
};

} // namespace Tolvane::Engine::Audio
