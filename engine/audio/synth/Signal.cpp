/*
 * Mixes, levels and trims sample buffers in place, then wraps the finished ones as clips.
 * Positions in seconds are turned into frames through FramesOf, and panning and timed mixing both
 * go through the same additive mixer. No state is kept between calls, so each filter or fade
 * treats its buffer as a complete sound.
 */
#include "engine/audio/synth/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tolvane::Engine::Audio::Synth {

void MixInto(Buffer& target, const Buffer& source, std::size_t offset, float gain) {
    if (target.size() < offset + source.size()) {
        target.resize(offset + source.size(), 0.0f);
    }
    // Taken after the resize, which may move the samples.
    float* t = target.data() + offset;
    const float* s = source.data();
    const std::size_t n = source.size();
    for (std::size_t i = 0; i < n; ++i) {
        t[i] += s[i] * gain;
    }
}

void MixAt(Buffer& target, const Buffer& source, float seconds, float gain) {
    MixInto(target, source, FramesOf(seconds), gain);
}

void Scale(Buffer& buffer, float gain) {
    for (float& s : buffer) {
        s *= gain;
    }
}

float Peak(const Buffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

void Normalize(Buffer& buffer, float peak) {
    const float current = Peak(buffer);
    // Near-silence is left alone, avoiding a division by zero or a huge boost of residue.
    if (current > 1e-9f) {
        Scale(buffer, peak / current);
    }
}

void FadeIn(Buffer& buffer, float seconds) {
    const std::size_t n = std::min(buffer.size(), FramesOf(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        // Starts at exactly 0 and stops one step short of 1: four frames get 0, 0.25, 0.5, 0.75,
        // and the next sample is at full level.
        buffer[i] *= static_cast<float>(i) / static_cast<float>(n);
    }
}

void FadeOut(Buffer& buffer, float seconds) {
    const std::size_t n = std::min(buffer.size(), FramesOf(seconds));
    // A single frame would make the divisor n - 1 zero.
    if (n < 2) {
        return;
    }
    // Down to exactly zero on the last sample.
    const std::size_t start = buffer.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        buffer[start + i] *= static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
    }
}

void TrimTail(Buffer& buffer, float threshold) {
    std::size_t end = buffer.size();
    while (end > 0 && std::fabs(buffer[end - 1]) < threshold) {
        --end;
    }
    // Keeps up to 5 ms beyond the last loud sample, so where that margin exists the fade of equal
    // length falls on the quiet part. A wholly quiet buffer shrinks to 5 ms at most.
    const std::size_t keep = std::min(buffer.size(), end + FramesOf(0.005f));
    buffer.resize(keep);
    FadeOut(buffer, 0.005f);
}

void SoftClip(Buffer& buffer, float drive) {
    // Makes an input of 1 come out as 1. Louder input can exceed that, up to this factor, about
    // 1.31 at drive 1; drive must not be zero.
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : buffer) {
        s = std::tanh(s * drive) * norm;
    }
}

void RemoveDc(Buffer& buffer) {
    // One-pole high-pass at about 10 Hz.
    const float r = 1.0f - 2.0f * std::numbers::pi_v<float> * 10.0f / kRate;
    float x1 = 0.0f;
    float y1 = 0.0f;
    for (float& s : buffer) {
        // A constant input has no difference between samples, so its output shrinks by r each
        // step.
        const float y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = y;
    }
}

void MixPanned(Stereo& target, const Buffer& source, std::size_t offset, float gain, float pan) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    // Equal power, scaled so that the centre keeps unit gain per side.
    const float l = std::cos(angle) * std::numbers::sqrt2_v<float>;
    const float r = std::sin(angle) * std::numbers::sqrt2_v<float>;
    // The cap holds the near side at unit gain, so panning only lowers the far side: pan 1 gives 0
    // left and 1 right, not 1.41.
    MixInto(target.left, source, offset, gain * std::min(1.0f, l));
    MixInto(target.right, source, offset, gain * std::min(1.0f, r));
}

// Taken by value and moved on, so a caller finished with the buffer can move it in.
ClipPtr ToClip(const std::string& name, Buffer buffer) {
    return AudioClip::Mono(name, std::move(buffer));
}

ClipPtr ToClip(const std::string& name, const Stereo& stereo) {
    return AudioClip::Stereo(name, stereo.left, stereo.right);
}

} // namespace Tolvane::Engine::Audio::Synth
