/*
 * Adds a room to a stereo pair. Both channels are summed to one signal that drives two banks of
 * delay lines, one per output side, where parallel combs build the decaying echoes and all-passes
 * in series then thicken them. The two results are blended by width and added to the dry input.
 * The copying entry point delegates to the in-place one, and the length stays that of the longer
 * side, so a tail beyond it is cut.
 */
#include "engine/audio/synth/Reverb.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Tolvane::Engine::Audio::Synth {

namespace {

// Tunings in samples at 44.1 kHz, scaled to our rate.
constexpr std::array<int, 8> kCombTuning{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPassTuning{556, 441, 341, 225};
constexpr int kStereoSpread = 23;

// Delay line whose feedback runs through a one-pole low-pass, so high frequencies die sooner than
// low ones. The slot is read before it is overwritten, giving a delay of exactly `length` samples;
// length must be at least 1.
class Comb {
public:
    explicit Comb(std::size_t length) : m_buffer(length, 0.0f) {}
    float Process(float x, float feedback, float damp) {
        const float y = m_buffer[m_index];
        m_store = y * (1.0f - damp) + m_store * damp;
        m_buffer[m_index] = x + m_store * feedback;
        if (++m_index == m_buffer.size()) {
            m_index = 0;
        }
        return y;
    }

private:
    std::vector<float> m_buffer;
    std::size_t m_index = 0;
    float m_store = 0.0f;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : m_buffer(length, 0.0f) {}
    float Process(float x) {
        const float b = m_buffer[m_index];
        // An impulse of 1 comes out as -1 at once, then as 1, 0.5, 0.25 at each further `length`
        // samples.
        const float y = b - x;
        m_buffer[m_index] = x + b * 0.5f;
        if (++m_index == m_buffer.size()) {
            m_index = 0;
        }
        return y;
    }

private:
    std::vector<float> m_buffer;
    std::size_t m_index = 0;
};

struct Side {
    std::vector<Comb> combs;
    std::vector<AllPass> allPasses;

    // The spread lengthens each delay of one side, so its echoes fall at different times from the
    // other's: 1116 becomes 1139 before scaling.
    explicit Side(int spread) {
        const float scale = kRate / 44100.0f;
        for (int t : kCombTuning) {
            combs.emplace_back(static_cast<std::size_t>(static_cast<float>(t + spread) * scale));
        }
        for (int t : kAllPassTuning) {
            allPasses.emplace_back(static_cast<std::size_t>(static_cast<float>(t + spread) * scale));
        }
    }
    float Process(float x, float feedback, float damp) {
        float sum = 0.0f;
        for (Comb& comb : combs) {
            sum += comb.Process(x, feedback, damp);
        }
        for (AllPass& allPass : allPasses) {
            sum = allPass.Process(sum);
        }
        return sum;
    }
};

} // namespace

Stereo ApplyReverb(const Stereo& input, const ReverbParams& params, bool circular) {
    Stereo out = input;
    ApplyReverbInPlace(out, params, circular);
    return out;
}

void ApplyReverbInPlace(Stereo& io, const ReverbParams& params, bool circular) {
    const std::size_t frames = io.Frames();
    // Pads the shorter side so both can be indexed up to `frames`.
    io.Resize(frames);
    if (frames == 0) {
        return;
    }
    // Feedback stays within 0.7 to 0.98, below 1, so the echoes decay at any size.
    const float feedback = 0.7f + 0.28f * std::clamp(params.size, 0.0f, 1.0f);
    const float damp = 0.4f * std::clamp(params.damping, 0.0f, 1.0f);
    const float inputGain = 0.015f;
    // The two gains add up to wet: width 1 keeps each side to itself, width 0 gives both sides the
    // same half-and-half mix.
    const float wet1 = params.wet * (params.width / 2.0f + 0.5f);
    const float wet2 = params.wet * ((1.0f - params.width) / 2.0f);
    Side left(0);
    Side right(kStereoSpread);

    // Each frame is read before it is written, so the room runs in place.
    const int passes = circular ? 2 : 1;
    // In circular mode the first pass only fills the delay lines. Nothing is written until the
    // last pass, so the second reads the untouched input while the echoes of the loop's end are
    // still sounding.
    for (int pass = 0; pass < passes; ++pass) {
        const bool keep = pass == passes - 1;
        for (std::size_t i = 0; i < frames; ++i) {
            const float inL = io.left[i];
            const float inR = io.right[i];
            const float x = (inL + inR) * inputGain;
            const float l = left.Process(x, feedback, damp);
            const float r = right.Process(x, feedback, damp);
            if (keep) {
                io.left[i] = l * wet1 + r * wet2 + inL * params.dry;
                io.right[i] = r * wet1 + l * wet2 + inR * params.dry;
            }
        }
    }
}

} // namespace Tolvane::Engine::Audio::Synth
