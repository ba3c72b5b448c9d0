#pragma once

// Synth oscillators and note frequencies.

#include "engine/audio/synth/Signal.h"

#include <cmath>
#include <numbers>

namespace Tolvane::Engine::Audio::Synth {

inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline float NoteHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

// Phase accumulator in cycles [0, 1) with band-limited classic waveforms
// (polyBLEP corrections on the saw and square steps, so they do not alias).
class Oscillator {
public:
    explicit Oscillator(float phase = 0.0f) : m_phase(phase) {}

    float Sine(float hz) {
        const float v = std::sin(kTwoPi * m_phase);
        Advance(hz);
        return v;
    }
    float Triangle(float hz) {
        const float v = 1.0f - 4.0f * std::fabs(m_phase - 0.5f);
        Advance(hz);
        return v;
    }
    float Saw(float hz) {
        const float dt = hz / kRate;
        const float v = 2.0f * m_phase - 1.0f - Blep(m_phase, dt);
        Advance(hz);
        return v;
    }
    float Square(float hz, float width = 0.5f) {
        const float dt = hz / kRate;
        float v = m_phase < width ? 1.0f : -1.0f;
        v += Blep(m_phase, dt);
        float shifted = m_phase - width;
        if (shifted < 0.0f) {
            shifted += 1.0f;
        }
        v -= Blep(shifted, dt);
        Advance(hz);
        return v;
    }
    float Phase() const { return m_phase; }
    void Advance(float hz) {
        m_phase += hz / kRate;
        m_phase -= std::floor(m_phase);
    }

private:
    static float Blep(float t, float dt) {
        if (dt <= 0.0f) {
            return 0.0f;
        }
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }

    float m_phase;
};

// A sine whose frequency glides exponentially from `fromHz` to `toHz` over the
// buffer, with an exponential decay of time constant `decay` seconds. The
// workhorse of thumps, pops, bubbles and chirps.
Buffer Chirp(float fromHz, float toHz, float seconds, float decay, float glideSeconds = -1.0f);

} // namespace Tolvane::Engine::Audio::Synth
