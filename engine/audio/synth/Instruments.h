#pragma once

// Synth instruments: plucked strings, modal resonators and struck bars, FM voices.

#include "engine/audio/synth/Signal.h"

#include <cstdint>
#include <span>

namespace Tolvane::Engine::Audio::Synth {

// --- Plucked string ---------------------------------------------------------
// Karplus-Strong: a burst of noise circulating in a tuned delay line with a
// loss filter. Soft, woody and warm at low brightness.
struct PluckParams {
    // 0 dark and soft .. 1 bright and twangy (shapes the initial burst).
    float brightness = 0.5f;
    // Fraction of level kept per second of ringing at the fundamental, roughly.
    float sustain = 0.5f;
    // Where along the string it is plucked (0..0.5): near 0.5 hollow, near 0 thin.
    float pickPosition = 0.2f;
    std::uint64_t seed = 1;
};
Buffer Pluck(float hz, float seconds, const PluckParams& params = {});

// --- Modal (struck) bodies ----------------------------------------------------
// A struck object rings at a few resonant modes, each a decaying sine. Bars,
// blocks, bells, glass and metal differ only in their mode tables.
struct Mode {
    float ratio;     // frequency relative to the base
    float amplitude; // relative level
    float decay;     // seconds for the level to fall to about a third (time constant)
};
// Rings the modes with an exciter signal (an impulse, a mallet pulse or a
// noise burst) through tuned two-pole resonators.
Buffer Resonate(const Buffer& exciter, float baseHz, std::span<const Mode> modes, float seconds);
// A raised-cosine pulse of `seconds` width: a mallet; shorter is harder.
Buffer MalletPulse(float seconds);
// A struck bar with the given modes and a mallet of the given hardness (0 soft .. 1 hard).
Buffer Strike(float baseHz, std::span<const Mode> modes, float seconds, float hardness);

// Common mode tables.
std::span<const Mode> MarimbaModes();   // tuned wooden bar: warm, round
std::span<const Mode> KalimbaModes();   // tine: bell-like, sweet
std::span<const Mode> WoodBlockModes(); // free wooden block: knock
std::span<const Mode> StoneModes();     // dense, heavily damped
std::span<const Mode> GlassModes();     // high, long, sparse
std::span<const Mode> MetalModes();     // inharmonic, long

// --- FM -------------------------------------------------------------------------
// Two-operator FM: a sine carrier whose phase is modulated by a sine at
// `ratio` x the carrier. The index (brightness) decays faster than the level:
// bells, chimes and soft electric pianos.
struct FmParams {
    float ratio = 1.0f;
    float index = 2.0f;
    float indexDecay = 0.2f;
    float attack = 0.002f;
    float decay = 0.6f;
};
Buffer Fm(float hz, float seconds, const FmParams& params);

// --- Noise shapes -------------------------------------------------------------
// Band-limited noise with a percussive envelope: the body of rustles, crunches,
// swishes and steam. `lowHz`..`highHz` is the band kept.
Buffer NoiseBurst(float seconds, float attack, float decay, float lowHz, float highHz, std::uint64_t seed,
                  bool pink = false);
// Band-pass noise whose centre moves from `fromHz` to `toHz` under a swell
// envelope peaking at `peakAt`: whooshes and swishes.
Buffer Swoosh(float seconds, float fromHz, float toHz, float resonance, float peakAt, std::uint64_t seed);

} // namespace Tolvane::Engine::Audio::Synth
