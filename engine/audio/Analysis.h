#pragma once

// Measurements of rendered audio (windowed levels, clicks) for tests and tools.

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Tolvane::Engine::Audio {

// Measurements for checking rendered audio (a run's WAV capture, a generated clip).

// Root mean square of both channels over [fromSeconds, toSeconds).
inline float WindowRms(const AudioClip& clip, float fromSeconds, float toSeconds) {
    const auto rate = static_cast<float>(clip.SampleRate());
    const auto from = static_cast<std::size_t>(std::max(0.0f, fromSeconds) * rate);
    const auto to = std::min(clip.Frames(), static_cast<std::size_t>(std::max(0.0f, toSeconds) * rate));
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = from; i < to; ++i) {
        for (int ch = 0; ch < clip.Channels(); ++ch) {
            sum += static_cast<double>(clip.At(i, ch)) * clip.At(i, ch);
            ++count;
        }
    }
    return count == 0 ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

// Largest second difference over [fromFrame, toFrame): the sharp kink that a
// click leaves in otherwise smooth audio. Compare a suspect spot (a loop seam)
// with a stretch of the same audio elsewhere.
inline float MaxKink(const AudioClip& clip, std::size_t fromFrame, std::size_t toFrame) {
    float worst = 0.0f;
    const std::size_t end = std::min(toFrame, clip.Frames());
    for (std::size_t i = std::max<std::size_t>(fromFrame, 1); i + 1 < end; ++i) {
        for (int ch = 0; ch < clip.Channels(); ++ch) {
            worst =
                std::max(worst, std::fabs(clip.At(i + 1, ch) - 2.0f * clip.At(i, ch) + clip.At(i - 1, ch)));
        }
    }
    return worst;
}

} // namespace Tolvane::Engine::Audio
