/*
 * Renders plucked, struck, FM and noise sounds, each call returning a new mono buffer whose length
 * comes from the requested seconds. The string feeds a noise burst round a tuned delay line, while
 * struck bodies send a short pulse through a bank of decaying resonators described by constant
 * mode tables. The FM and noise voices compute one sample at a time and shape it with an envelope.
 * No state outlives a call and noise comes from the given seed, so equal arguments repeat the same
 * sound.
 */
#include "engine/audio/synth/Instruments.h"

#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Filters.h"
#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/Oscillators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Tolvane::Engine::Audio::Synth {

// An empty length or a pitch of zero or less returns early, before the divisions by hz; the latter
// gives silence of the requested length.
Buffer Pluck(float hz, float seconds, const PluckParams& params) {
    Buffer out(FramesOf(seconds), 0.0f);
    if (out.empty() || hz <= 0.0f) {
        return out;
    }
    // Loop delay: the averaging loss filter adds half a sample and a first-order
    // all-pass supplies the fraction, so the string is in tune at any pitch.
    const float period = kRate / std::min(hz, kRate / 4.0f);
    // Flooring period - 0.6 keeps the fraction between 0.1 and 1.1, where the all-pass coefficient
    // stays small enough to be stable. A period of 100.3 gives length 99, fraction 0.8 and c = 0.2
    // / 1.8, about 0.11; line, averager and all-pass then add up to 99 + 0.5 + 0.8.
    const auto length = static_cast<std::size_t>(std::max(2.0f, std::floor(period - 0.6f)));
    const float fraction = period - 0.5f - static_cast<float>(length);
    const float c = (1.0f - fraction) / (1.0f + fraction);
    // The gain applies once per trip round the loop, about hz times a second, so the root spreads
    // the loss evenly: sustain 0.5 at 100 Hz gives about 0.9931 per trip and 0.5 after 100 trips.
    // The clamp keeps it below 1 so the string dies away.
    const float loopGain = std::pow(std::clamp(params.sustain, 0.001f, 0.9999f), 1.0f / hz);

    // Excitation: noise darkened by the brightness, with the comb of the pick position.
    Buffer line(length, 0.0f);
    WhiteNoise noise(params.seed);
    OnePole tone(300.0f + 9000.0f * params.brightness * params.brightness);
    for (float& s : line) {
        s = tone.LowPass(noise.Next());
    }
    const auto pick = static_cast<std::size_t>(std::clamp(params.pickPosition, 0.0f, 0.5f) * length);
    if (pick > 0) {
        // Runs from the end down so that line[i - pick] still holds the original noise; going
        // upward would subtract values that were already combed.
        for (std::size_t i = length; i-- > pick;) {
            line[i] -= line[i - pick];
        }
    }
    // A constant offset passes the averager and all-pass unchanged and would fade only through
    // loopGain, so it is taken out before the loop starts.
    float mean = 0.0f;
    for (float s : line) {
        mean += s;
    }
    mean /= static_cast<float>(length);
    for (float& s : line) {
        s -= mean;
    }

    std::size_t index = 0;
    float previous = 0.0f;
    float apIn = 0.0f;
    float apOut = 0.0f;
    float* data = line.data();
    for (float& o : out) {
        const float x = data[index];
        o = x;
        const float averaged = 0.5f * (x + previous);
        previous = x;
        // First-order all-pass: it delays by the fraction without changing the level of any
        // frequency. The result overwrites the slot just read and is heard again `length` samples
        // later.
        const float shifted = c * averaged + apIn - c * apOut;
        apIn = averaged;
        apOut = shifted;
        data[index] = loopGain * shifted;
        if (++index == length) {
            index = 0;
        }
    }
    Normalize(out, 0.9f);
    return out;
}

// Each mode runs over the whole output with its own two-sample memory and is added in, so the
// order of modes does not matter. The output is never shorter than the exciter. Modes at or above
// 0.45 of the sample rate are skipped, as are those without a positive amplitude.
Buffer Resonate(const Buffer& exciter, float baseHz, std::span<const Mode> modes, float seconds) {
    Buffer out(std::max(FramesOf(seconds), exciter.size()), 0.0f);
    const std::size_t n = out.size();
    const std::size_t inputs = exciter.size();
    for (const Mode& mode : modes) {
        const float hz = baseHz * mode.ratio;
        if (hz >= 0.45f * kRate || mode.amplitude <= 0.0f) {
            continue;
        }
        const float w = kTwoPi * hz / kRate;
        // Pole radius: r multiplied by itself over `decay` seconds of samples comes to 1/e, which
        // makes decay a time constant.
        const float r = std::exp(-1.0f / (std::max(mode.decay, 1e-4f) * kRate));
        const float a1 = 2.0f * r * std::cos(w);
        const float a2 = -r * r;
        // The bare resonator answers a unit impulse with a peak near 1 / sin(w); this factor
        // cancels that, so amplitude means the same at low and high pitches.
        const float g = std::sin(w) * mode.amplitude;
        float y1 = 0.0f;
        float y2 = 0.0f;
        float* o = out.data();
        const float* x = exciter.data();
        for (std::size_t i = 0; i < n; ++i) {
            // Past the end of the exciter the input is zero and the mode rings freely.
            const float in = i < inputs ? x[i] : 0.0f;
            const float y = a1 * y1 + a2 * y2 + g * in;
            y2 = y1;
            y1 = y;
            o[i] += y;
        }
    }
    return out;
}

Buffer MalletPulse(float seconds) {
    // Two samples are the minimum because the first is always 0: a single one would sum to zero
    // and break the division below. With two the pulse is 0, 1.
    Buffer pulse(std::max<std::size_t>(2, FramesOf(seconds)));
    const float n = static_cast<float>(pulse.size());
    for (std::size_t i = 0; i < pulse.size(); ++i) {
        pulse[i] = 0.5f - 0.5f * std::cos(kTwoPi * static_cast<float>(i) / n);
    }
    // Unit area, so the level of the ringing does not depend on the width.
    float sum = 0.0f;
    for (float s : pulse) {
        sum += s;
    }
    Scale(pulse, 1.0f / sum * 20.0f);
    return pulse;
}

// Hardness sets the pulse width, from 4 ms at 0 down to 0.3 ms at 1, capped at half a period: at
// 500 Hz the softest mallet is cut to 1 ms. Normalizing afterwards means hardness and mode levels
// change the tone, not the peak.
Buffer Strike(float baseHz, std::span<const Mode> modes, float seconds, float hardness) {
    const float h = std::clamp(hardness, 0.0f, 1.0f);
    // A mallet wider than half a period would hardly excite the fundamental and
    // high notes would come out thin, so the width follows the pitch.
    const float width = std::min(0.004f * (1.0f - h) + 0.0003f * h, 0.5f / std::max(baseHz, 1.0f));
    Buffer out = Resonate(MalletPulse(width), baseHz, modes, seconds);
    Normalize(out, 0.9f);
    return out;
}

namespace {

// Entries are ratio, amplitude, decay. On a 200 Hz base the second marimba mode rings at 798 Hz,
// at 0.30 of the fundamental's level, with a 0.16 s time constant.
constexpr std::array kMarimba{Mode{1.0f, 1.0f, 0.55f}, Mode{3.99f, 0.30f, 0.16f}, Mode{10.65f, 0.06f, 0.05f},
                              Mode{2.0f, 0.04f, 0.3f}};
constexpr std::array kKalimba{Mode{1.0f, 1.0f, 1.1f}, Mode{5.9f, 0.18f, 0.2f}, Mode{2.02f, 0.05f, 0.5f},
                              Mode{13.6f, 0.05f, 0.05f}};
constexpr std::array kWoodBlock{Mode{1.0f, 1.0f, 0.07f}, Mode{2.756f, 0.55f, 0.04f},
                                Mode{5.404f, 0.25f, 0.022f}, Mode{8.933f, 0.1f, 0.012f}};
constexpr std::array kStone{Mode{1.0f, 1.0f, 0.03f}, Mode{1.63f, 0.8f, 0.025f}, Mode{2.37f, 0.55f, 0.018f},
                            Mode{3.51f, 0.35f, 0.012f}, Mode{4.7f, 0.2f, 0.009f}};
constexpr std::array kGlass{Mode{1.0f, 1.0f, 0.9f}, Mode{2.32f, 0.5f, 0.55f}, Mode{4.25f, 0.25f, 0.3f},
                            Mode{6.63f, 0.1f, 0.18f}};
constexpr std::array kMetal{Mode{1.0f, 1.0f, 1.0f},   Mode{1.52f, 0.6f, 0.8f},  Mode{2.47f, 0.5f, 0.6f},
                            Mode{2.94f, 0.35f, 0.5f}, Mode{3.61f, 0.25f, 0.4f}, Mode{4.92f, 0.15f, 0.25f},
                            Mode{6.12f, 0.1f, 0.2f}};

} // namespace

// The span views a constant with static storage, so it stays valid after the call; the same holds
// for the other tables.
std::span<const Mode> MarimbaModes() {
    return kMarimba;
}
std::span<const Mode> KalimbaModes() {
    return kKalimba;
}
std::span<const Mode> WoodBlockModes() {
    return kWoodBlock;
}
std::span<const Mode> StoneModes() {
    return kStone;
}
std::span<const Mode> GlassModes() {
    return kGlass;
}
std::span<const Mode> MetalModes() {
    return kMetal;
}

Buffer Fm(float hz, float seconds, const FmParams& params) {
    Buffer out(FramesOf(seconds));
    // Phases are kept in double and wrapped each sample, so rounding does not build up into pitch
    // drift and the cast to float keeps its precision on long notes.
    const double wc = 2.0 * std::numbers::pi * hz / kRate;
    const double wm = wc * params.ratio;
    // Per-sample factor that takes the index to 1/e after indexDecay seconds; the floor avoids a
    // division by zero.
    const float indexStep = std::exp(-1.0f / (std::max(params.indexDecay, 1e-4f) * kRate));
    float index = params.index;
    double carrier = 0.0;
    double modulator = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const auto m = static_cast<float>(std::sin(modulator));
        out[i] =
            std::sin(static_cast<float>(carrier) + index * m) * Percussive(t, params.attack, params.decay);
        index *= indexStep;
        carrier = std::fmod(carrier + wc, 2.0 * std::numbers::pi);
        modulator = std::fmod(modulator + wm, 2.0 * std::numbers::pi);
    }
    return out;
}

Buffer NoiseBurst(float seconds, float attack, float decay, float lowHz, float highHz, std::uint64_t seed,
                  bool pink) {
    Buffer out(FramesOf(seconds));
    WhiteNoise white(seed);
    PinkNoise pinkNoise(seed);
    Svf high;
    Svf low;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = pink ? pinkNoise.Next() * 2.5f : white.Next();
        // The high-pass at lowHz feeds the low-pass at highHz, leaving the band between them. Each
        // has its own state, which must persist across samples.
        const float band = low.Process(high.Process(x, lowHz).high, highHz).low;
        out[i] = band * Percussive(t, attack, decay);
    }
    return out;
}

Buffer Swoosh(float seconds, float fromHz, float toHz, float resonance, float peakAt, std::uint64_t seed) {
    Buffer out(FramesOf(seconds));
    PinkNoise noise(seed);
    Svf filter;
    // The sweep is even in octaves, so both frequencies must be above zero: 500 to 2000 Hz gives
    // ratio 2 and passes 1000 Hz halfway.
    const float ratio = std::log2(toHz / fromHz);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = fromHz * std::exp2(ratio * t / seconds);
        out[i] = filter.Process(noise.Next() * 3.0f, hz, resonance).band * Swell(t, seconds, peakAt);
    }
    return out;
}

} // namespace Tolvane::Engine::Audio::Synth
