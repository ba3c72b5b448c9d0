#include "engine/audio/Voice.h"

#include "engine/audio/ClipStream.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::Audio {

namespace {

// Next sample after `index` for interpolation: past the end a looping clip wraps
// to its start, a one-shot clip reads silence.
inline float NextSample(const std::int16_t* samples, std::size_t index, std::size_t frames, int channels,
                        int channel, bool loop) {
    if (index + 1 < frames) {
        return static_cast<float>(
            samples[(index + 1) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)]);
    }
    return loop ? static_cast<float>(samples[static_cast<std::size_t>(channel)]) : 0.0f;
}

// Mixes `frames` frames of a voice into `destination`, its gains ramped from
// where they were to the targets: the sample at a position through `at`, the
// one after it (for interpolation) through `next`. A clip in memory wraps
// its position at its end when it loops (`wraps`); a stream reads on past the
// end by itself.
template <class At, class Next>
bool MixFrames(Voice& voice, float* destination, std::size_t frames, double step, float targetL,
               float targetR, int channels, double length, bool wraps, At at, Next next) {
    // The gains carry the 16-bit scale, so the samples are read as they are stored.
    constexpr float kToFloat = 1.0f / kPcm16Scale;
    float gainL = (voice.gainL < 0.0f ? targetL : voice.gainL) * kToFloat;
    float gainR = (voice.gainR < 0.0f ? targetR : voice.gainR) * kToFloat;
    const float deltaL = (targetL * kToFloat - gainL) / static_cast<float>(frames);
    const float deltaR = (targetR * kToFloat - gainR) / static_cast<float>(frames);
    double position = voice.position;
    bool alive = true;
    for (std::size_t i = 0; i < frames; ++i) {
        gainL += deltaL;
        gainR += deltaR;
        const auto index = static_cast<std::uint64_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        float left;
        float right;
        if (channels == 1) {
            const auto a = static_cast<float>(at(index, 0));
            const float b = next(index, 0);
            left = right = a + (b - a) * fraction;
        } else {
            const auto aL = static_cast<float>(at(index, 0));
            const auto aR = static_cast<float>(at(index, 1));
            const float bL = next(index, 0);
            const float bR = next(index, 1);
            left = aL + (bL - aL) * fraction;
            right = aR + (bR - aR) * fraction;
        }
        destination[i * 2] += left * gainL;
        destination[i * 2 + 1] += right * gainR;

        position += step;
        if (position >= length) {
            if (!voice.loop) {
                alive = false;
                break;
            }
            if (wraps) {
                position = std::fmod(position, length);
            }
        }
    }
    voice.position = position;
    voice.gainL = targetL;
    voice.gainR = targetR;
    return alive;
}

// A streamed voice, reading the stream's ring with the same arithmetic as a
// clip in memory, so a streamed clip sounds exactly as in memory.
bool MixStreamVoice(Voice& voice, ClipStream& stream, float* destination, std::size_t frames, double step,
                    float targetL, float targetR, bool wait) {
    const std::uint64_t clipFrames = stream.Frames();
    if (!voice.streamStarted) {
        voice.streamGeneration = stream.Start(static_cast<std::uint64_t>(voice.position));
        voice.streamStarted = true;
    }
    const std::uint32_t generation = voice.streamGeneration;
    const auto first = static_cast<std::uint64_t>(voice.position);
    if (!voice.loop && first >= clipFrames) {
        return false;
    }
    std::uint64_t last = static_cast<std::uint64_t>(voice.position + step * static_cast<double>(frames)) + 1;
    if (!voice.loop) {
        last = std::min(last, clipFrames - 1);
    }
    stream.Release(generation, first);
    if (!stream.Has(generation, first, last) && !(wait && stream.WaitFor(generation, first, last))) {
        // Another voice took the stream over (this one is a fading tail): done.
        // Otherwise the frames are not read in yet: silence, same place.
        return !wait && stream.IsCurrent(generation);
    }
    auto at = [&stream](std::uint64_t index, int channel) { return stream.At(index, channel); };
    auto next = [&](std::uint64_t index, int channel) {
        return voice.loop || index + 1 < clipFrames ? static_cast<float>(stream.At(index + 1, channel))
                                                    : 0.0f;
    };
    return MixFrames(voice, destination, frames, step, targetL, targetR, stream.Channels(),
                     static_cast<double>(clipFrames), false, at, next);
}

} // namespace

double ClipPosition(const Voice& voice) {
    if (voice.streamStarted && voice.clip) {
        const auto frames = static_cast<double>(voice.clip->Frames());
        return frames > 0.0 ? std::fmod(voice.position, frames) : 0.0;
    }
    return voice.position;
}

bool MixVoice(Voice& voice, float* destination, std::size_t frames, double step, float targetL, float targetR,
              bool waitForStream) {
    const AudioClip& clip = *voice.clip;
    if (ClipStream* stream = clip.Stream(); stream != nullptr && frames > 0) {
        return MixStreamVoice(voice, *stream, destination, frames, step, targetL, targetR, waitForStream);
    }
    const std::size_t clipFrames = clip.Frames();
    if (clipFrames == 0 || frames == 0) {
        return clipFrames != 0;
    }
    const std::int16_t* samples = clip.Samples().data();
    const int channels = clip.Channels();
    auto at = [samples, channels](std::uint64_t index, int channel) {
        return samples[index * static_cast<std::uint64_t>(channels) + static_cast<std::uint64_t>(channel)];
    };
    auto next = [&](std::uint64_t index, int channel) {
        return NextSample(samples, index, clipFrames, channels, channel, voice.loop);
    };
    return MixFrames(voice, destination, frames, step, targetL, targetR, channels,
                     static_cast<double>(clipFrames), true, at, next);
}

} // namespace Tolvane::Engine::Audio
