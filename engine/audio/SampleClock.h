#pragma once

// Sample clock: frame times turned into whole numbers of audio frames.

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Tolvane::Engine::Audio {

// Turns frame times into whole numbers of audio frames. A 60 Hz frame at 48 kHz
// is exactly 800 frames, but 1/144 s is not a whole number; the clock carries the
// fraction so that after any run the total rendered is floor(total seconds x rate)
// and audio never drifts from the game clock.
class SampleClock {
public:
    explicit SampleClock(int sampleRate) : m_sampleRate(sampleRate) {}

    std::size_t FramesFor(double seconds) {
        if (seconds > 0.0) {
            m_seconds += seconds;
        }
        // The small bias keeps 1/60 s summed in binary from landing just below a whole frame.
        const auto target = static_cast<std::uint64_t>(std::floor(m_seconds * m_sampleRate + 1e-6));
        const std::uint64_t frames = target > m_frames ? target - m_frames : 0;
        m_frames += frames;
        return static_cast<std::size_t>(frames);
    }

    double TotalSeconds() const { return m_seconds; }
    std::uint64_t TotalFrames() const { return m_frames; }

private:
    int m_sampleRate;
    double m_seconds = 0.0;
    std::uint64_t m_frames = 0;
};

} // namespace Tolvane::Engine::Audio
