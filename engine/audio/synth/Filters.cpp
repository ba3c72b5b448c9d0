/*
 * Filters whole buffers in place: each public function builds biquad coefficients for kRate and
 * hands them to one shared loop.
 */
#include "engine/audio/synth/Filters.h"

namespace Tolvane::Engine::Audio::Synth {

namespace {

void Run(Buffer& buffer, const BiquadCoefficients& c) {
    // The state is local to the call, so filtering a sound in pieces restarts the filter at each
    // piece.
    BiquadState state;
    for (float& s : buffer) {
        s = state.Process(c, s);
    }
}

} // namespace

void LowPass(Buffer& buffer, float cutoffHz, float q) {
    Run(buffer, BiquadCoefficients::LowPass(cutoffHz, q, kRate));
}

void HighPass(Buffer& buffer, float cutoffHz, float q) {
    Run(buffer, BiquadCoefficients::HighPass(cutoffHz, q, kRate));
}

void BandPass(Buffer& buffer, float centreHz, float q) {
    Run(buffer, BiquadCoefficients::BandPass(centreHz, q, kRate));
}

void PeakEq(Buffer& buffer, float centreHz, float q, float gainDb) {
    Run(buffer, BiquadCoefficients::Peak(centreHz, q, gainDb, kRate));
}

} // namespace Tolvane::Engine::Audio::Synth
