#pragma once

// Decibel and linear gain conversions.

#include <cmath>

namespace Tolvane::Engine::Audio {

// Levels at or below this many decibels are treated as true silence (gain 0),
// so that "turn the sound off" really is off and not a faint whisper.
inline constexpr float kSilenceDb = -80.0f;
// Highest level a group or parameter may be raised to.
inline constexpr float kMaxDb = 20.0f;

// Linear amplitude factor for a level in decibels: 0 dB is 1, -6 dB about 0.5.
inline float DbToGain(float db) {
    if (db <= kSilenceDb) {
        return 0.0f;
    }
    if (db > kMaxDb) {
        db = kMaxDb;
    }
    return std::pow(10.0f, db / 20.0f);
}

// Inverse of DbToGain; a gain of 0 (or below) reads as kSilenceDb.
inline float GainToDb(float gain) {
    if (gain <= 0.0f) {
        return kSilenceDb;
    }
    const float db = 20.0f * std::log10(gain);
    return db < kSilenceDb ? kSilenceDb : db;
}

} // namespace Tolvane::Engine::Audio
