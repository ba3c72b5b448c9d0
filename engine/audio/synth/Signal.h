#pragma once

// Synth signal buffers and the helpers that mix and shape them.

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <vector>

namespace Tolvane::Engine::Audio::Synth {

// Mono working buffer of float samples at kSampleRate.
using Buffer = std::vector<float>;

inline constexpr float kRate = static_cast<float>(kSampleRate);

inline std::size_t FramesOf(float seconds) {
    return seconds > 0.0f ? static_cast<std::size_t>(seconds * kRate + 0.5f) : 0u;
}
inline Buffer Silence(float seconds) {
    return Buffer(FramesOf(seconds), 0.0f);
}

// Adds `source` x gain into `target` starting at frame `offset`, growing the target as needed.
void MixInto(Buffer& target, const Buffer& source, std::size_t offset = 0, float gain = 1.0f);
// Same with the start given in seconds.
void MixAt(Buffer& target, const Buffer& source, float seconds, float gain = 1.0f);
void Scale(Buffer& buffer, float gain);
float Peak(const Buffer& buffer);
// Scales so that the largest absolute sample equals `peak` (a silent buffer stays silent).
void Normalize(Buffer& buffer, float peak);
// Linear fade in/out over the first/last `seconds`.
void FadeIn(Buffer& buffer, float seconds);
void FadeOut(Buffer& buffer, float seconds);
// Removes trailing samples whose level stays below `threshold`, keeping a short fade.
void TrimTail(Buffer& buffer, float threshold = 1e-4f);
// Gentle saturation that rounds off peaks (warmth, and a safety for summed parts).
void SoftClip(Buffer& buffer, float drive = 1.0f);
// Removes any constant offset with a very low high-pass (keeps clips centred).
void RemoveDc(Buffer& buffer);

// Stereo pair of mono buffers.
struct Stereo {
    Buffer left;
    Buffer right;

    std::size_t Frames() const { return left.size() > right.size() ? left.size() : right.size(); }
    void Resize(std::size_t frames) {
        left.resize(frames, 0.0f);
        right.resize(frames, 0.0f);
    }
};

// Places a mono sound in the stereo field: pan -1 left, 0 centre, +1 right (equal power).
void MixPanned(Stereo& target, const Buffer& source, std::size_t offset, float gain, float pan);

ClipPtr ToClip(const std::string& name, Buffer buffer);
ClipPtr ToClip(const std::string& name, const Stereo& stereo);

} // namespace Tolvane::Engine::Audio::Synth
