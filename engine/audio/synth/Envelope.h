#pragma once

// Synth envelopes: ADSR, percussive and swell shapes.

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::Audio::Synth {

// Attack, decay, sustain, release, in seconds; the note is held for `hold`
// seconds from its start, then released. Curves are exponential-looking
// (squared ramps) which sound more natural than straight lines.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.2f;

    float At(float t, float hold) const {
        if (t < 0.0f) {
            return 0.0f;
        }
        const float held = Held(std::min(t, hold));
        if (t <= hold) {
            return held;
        }
        const float r = (t - hold) / std::max(release, 1e-4f);
        if (r >= 1.0f) {
            return 0.0f;
        }
        const float k = 1.0f - r;
        return held * k * k;
    }
    float Length(float hold) const { return hold + release; }

private:
    float Held(float t) const {
        if (t < attack) {
            const float a = t / std::max(attack, 1e-5f);
            return a * (2.0f - a);
        }
        const float d = (t - attack) / std::max(decay, 1e-5f);
        if (d >= 1.0f) {
            return sustain;
        }
        const float k = 1.0f - d;
        return sustain + (1.0f - sustain) * k * k;
    }
};

// A short rise then an exponential fall with time constant `decay`: plucks,
// knocks and hits.
inline float Percussive(float t, float attack, float decay) {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < attack) {
        const float a = t / attack;
        return a * (2.0f - a);
    }
    return std::exp(-(t - attack) / decay);
}

// Smooth bump from 0 up to 1 and back to 0 over `length` seconds, peaking at
// `peakAt` (0..1 of the length): swishes and swells.
inline float Swell(float t, float length, float peakAt = 0.5f) {
    if (t <= 0.0f || t >= length) {
        return 0.0f;
    }
    const float x = t / length;
    const float p = std::clamp(peakAt, 0.01f, 0.99f);
    const float u = x < p ? x / p : (1.0f - x) / (1.0f - p);
    return u * u * (3.0f - 2.0f * u);
}

} // namespace Tolvane::Engine::Audio::Synth
