/*
 * Renders a decaying sine whose pitch glides evenly in octaves, so 800 to 200 Hz passes 400 Hz
 * halfway.
 */
#include "engine/audio/synth/Oscillators.h"

#include "engine/audio/synth/Envelope.h"

namespace Tolvane::Engine::Audio::Synth {

Buffer Chirp(float fromHz, float toHz, float seconds, float decay, float glideSeconds) {
    Buffer out(FramesOf(seconds));
    // Without a positive glide time the glide fills the sound; a shorter one holds toHz
    // afterwards.
    const float glide = glideSeconds > 0.0f ? glideSeconds : seconds;
    const float ratio = std::log2(toHz / fromHz);
    Oscillator osc;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = fromHz * std::exp2(ratio * std::min(1.0f, t / glide));
        out[i] = osc.Sine(hz) * Percussive(t, 0.001f, decay);
    }
    return out;
}

} // namespace Tolvane::Engine::Audio::Synth
