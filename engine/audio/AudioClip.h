#pragma once

// Audio clips: sample data at the audio layer's one sample rate.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine::Audio {

// Sample rate the whole audio layer works at: clips are made at it and the mixer
// renders at it (an SDL device converts when the hardware wants another rate).
inline constexpr int kSampleRate = 48000;

// A block of float PCM in [-1, 1], mono or stereo, interleaved. Clips are
// immutable once made and shared between sources (and the audio thread) by
// shared_ptr, so a clip stays alive while any voice still reads it.
class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> interleaved);

    static std::shared_ptr<const AudioClip> Mono(std::string name, std::vector<float> samples,
                                                 int sampleRate = kSampleRate);
    static std::shared_ptr<const AudioClip> Stereo(std::string name, const std::vector<float>& left,
                                                   const std::vector<float>& right,
                                                   int sampleRate = kSampleRate);

    const std::string& Name() const { return m_name; }
    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }
    std::size_t Frames() const { return m_frames; }
    // Nominal length in seconds at pitch 1.
    float Length() const { return static_cast<float>(m_frames) / static_cast<float>(m_sampleRate); }
    const std::vector<float>& Samples() const { return m_samples; }
    // Sample of one channel; a mono clip answers the same value for either channel.
    float At(std::size_t frame, int channel) const {
        return m_samples[frame * static_cast<std::size_t>(m_channels) +
                         static_cast<std::size_t>(channel < m_channels ? channel : 0)];
    }
    // Largest absolute sample value.
    float Peak() const;

private:
    std::string m_name;
    int m_channels;
    int m_sampleRate;
    std::size_t m_frames;
    std::vector<float> m_samples;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

} // namespace Tolvane::Engine::Audio
