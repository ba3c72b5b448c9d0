#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace Tolvane::Engine::Audio::Testing {

// One step of a clip's 16-bit samples: how far a rendered sample may be from
// the float value the clip was made from.
inline constexpr float kClipStep = 1.0f / kPcm16Scale;

// A mono clip holding one value throughout: makes gains directly readable.
inline ClipPtr ConstantClip(float value, std::size_t frames) {
    return AudioClip::Mono("constant", std::vector<float>(frames, value));
}

// A mono clip whose sample i is i / frames: makes read positions readable.
inline ClipPtr RampClip(std::size_t frames) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<float>(i) / static_cast<float>(frames);
    }
    return AudioClip::Mono("ramp", std::move(samples));
}

inline ClipPtr SineClip(float hz, float seconds, float amplitude = 0.5f) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kSampleRate);
    }
    return AudioClip::Mono("sine", std::move(samples));
}

// A clip's interleaved samples, held in memory or read through its stream
// (which this then reads from the start).
inline std::vector<std::int16_t> SamplesOf(const AudioClip& clip) {
    ClipStream* stream = clip.Stream();
    if (stream == nullptr) {
        const auto samples = clip.Samples();
        return {samples.begin(), samples.end()};
    }
    std::vector<std::int16_t> samples;
    const std::uint32_t reader = stream->Start(0);
    const std::uint64_t piece = stream->CapacityFrames() / 2;
    for (std::uint64_t first = 0; first < stream->Frames(); first += piece) {
        const std::uint64_t last = std::min(first + piece, stream->Frames()) - 1;
        stream->Release(reader, first);
        if (!stream->WaitFor(reader, first, last)) {
            return {};
        }
        for (std::uint64_t f = first; f <= last; ++f) {
            for (int c = 0; c < stream->Channels(); ++c) {
                samples.push_back(stream->At(f, c));
            }
        }
    }
    return samples;
}

inline std::vector<float> Render(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * Mixer::kChannels);
    mixer.Render(out.data(), frames);
    return out;
}

// Root mean square of one channel of interleaved stereo, from frame `from`.
inline float Rms(const std::vector<float>& stereo, int channel = 0, std::size_t from = 0) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = from * 2 + static_cast<std::size_t>(channel); i < stereo.size(); i += 2) {
        sum += static_cast<double>(stereo[i]) * stereo[i];
        ++n;
    }
    return n == 0 ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

// Largest jump between neighbouring frames of one channel.
inline float MaxStep(const std::vector<float>& stereo, int channel = 0) {
    float step = 0.0f;
    for (std::size_t i = 2 + static_cast<std::size_t>(channel); i < stereo.size(); i += 2) {
        step = std::max(step, std::fabs(stereo[i] - stereo[i - 2]));
    }
    return step;
}

} // namespace Tolvane::Engine::Audio::Testing
