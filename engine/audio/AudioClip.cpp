#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tolvane::Engine::Audio {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> interleaved)
    : m_name(std::move(name)), m_channels(channels), m_sampleRate(sampleRate), m_frames(0),
      m_samples(std::move(interleaved)) {
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("AudioClip " + m_name + ": only mono and stereo clips are supported");
    }
    if (sampleRate <= 0) {
        throw std::invalid_argument("AudioClip " + m_name + ": sample rate must be positive");
    }
    if (m_samples.size() % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("AudioClip " + m_name + ": sample count is not a whole number of frames");
    }
    m_frames = m_samples.size() / static_cast<std::size_t>(channels);
}

std::shared_ptr<const AudioClip> AudioClip::Mono(std::string name, std::vector<float> samples,
                                                 int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), 1, sampleRate, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Stereo(std::string name, const std::vector<float>& left,
                                                   const std::vector<float>& right, int sampleRate) {
    const std::size_t frames = std::max(left.size(), right.size());
    std::vector<float> interleaved(frames * 2, 0.0f);
    for (std::size_t i = 0; i < left.size(); ++i) {
        interleaved[i * 2] = left[i];
    }
    for (std::size_t i = 0; i < right.size(); ++i) {
        interleaved[i * 2 + 1] = right[i];
    }
    return std::make_shared<const AudioClip>(std::move(name), 2, sampleRate, std::move(interleaved));
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : m_samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

} // namespace Tolvane::Engine::Audio
